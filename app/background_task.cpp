/*
 * Keeps the user-interface thread handling events while work runs on another thread.
 * RunInBackground starts that thread and stays in PatientWait::wait; the worker stores whatever
 * the work threw, then calls finish() to end the event loop.
 */
#include "app/background_task.h"

#include <QTimer>

#include <exception>
#include <memory>
#include <thread>

namespace runeweave {

void PatientWait::finish() {
  finished_ = true;
  // Queued, so quit runs on the loop's own thread, and one posted just before exec() still ends
  // it.
  QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
}

bool PatientWait::wait(const UiServices& ui, const WaitSetup& setup) {
  // A short wait takes no input at all; a longer one shows its progress,
  // with a way out.
  QTimer patience;
  patience.setSingleShot(true);
  QObject::connect(&patience, &QTimer::timeout, &loop_, [this] { loop_.exit(1); });
  patience.start(setup.delayMs);
  // Only the timer exits with 1; quit gives 0. The last check catches work that ended just as the
  // timer fired.
  if (finished_ || loop_.exec(QEventLoop::ExcludeUserInputEvents) != 1 || finished_) return !cancelled_;
  if (setup.label.isEmpty() || !ui.showProgress) {
    loop_.exec(QEventLoop::ExcludeUserInputEvents);
    return !cancelled_;
  }
  const std::shared_ptr<void> shown = ui.showProgress(setup.label, setup.cancelLabel, setup.progress, [this, &setup] {
    cancelled_ = true;
    if (setup.cancel) setup.cancel();
  });
  if (!finished_) loop_.exec();
  return !cancelled_;
}

bool RunInBackground(const UiServices& ui, const WaitSetup& setup, const std::function<void()>& work) {
  PatientWait wait;
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    wait.finish();
  });
  const bool waited = wait.wait(ui, setup);
  // The join comes before `error` is read and before `wait`, which finish() may still be using, is
  // destroyed.
  worker.join();
  if (error) std::rethrow_exception(error);
  return waited;
}

}  // namespace runeweave
