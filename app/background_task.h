// Work the window waits for without freezing: the conversion of a large
// input, the load of a large file, the post of the feedback form. While it
// runs off the user-interface thread, the window goes on painting and
// running its timers but takes no input; after a moment the wait shows its
// progress with a Cancel button, through UiServices::showProgress.

#ifndef RUNEWEAVE_APP_BACKGROUND_TASK_H_
#define RUNEWEAVE_APP_BACKGROUND_TASK_H_

#include <QEventLoop>
#include <QString>

#include <atomic>
#include <functional>

#include "app/ui_services.h"

namespace runeweave {

// How a wait shows itself.
struct WaitSetup {
  // The text over the progress and that of its button; with an empty label
  // the wait never shows, and takes no input however long it lasts.
  QString label;
  QString cancelLabel;
  // How far the work has come, 0 to 1.
  std::function<double()> progress;
  // What the Cancel button does; the wait goes on until the work ends.
  std::function<void()> cancel;
  // How long the wait takes no input at all before its progress shows.
  int delayMs = 250;
};

// One wait on the user-interface thread for work done elsewhere.
class PatientWait {
 public:
  // Ends the wait; safe from any thread, and before wait() too.
  void finish();

  // Handles events until finish(), taking no input from the user; once
  // `setup.delayMs` have passed, the progress shows (and takes the input)
  // until then. False when the user pressed Cancel.
  bool wait(const UiServices& ui, const WaitSetup& setup);

 private:
  QEventLoop loop_;
  std::atomic<bool> finished_{false};
  bool cancelled_ = false;
};

// Runs `work` on a thread of its own and waits for it as PatientWait does;
// what `work` raises is raised here once its thread has ended. False when
// the user pressed Cancel (the work has ended all the same).
bool RunInBackground(const UiServices& ui, const WaitSetup& setup, const std::function<void()>& work);

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_BACKGROUND_TASK_H_
