// The wait for work done off the user-interface thread: nothing shows for a
// short one, a long one shows its progress and can be cancelled, and what
// the work raises reaches the caller.

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/background_task.h"

namespace runeweave {
namespace {

// Services whose progress is a stand-in that records what it is shown and
// presses Cancel at once when told to.
struct Progress {
  UiServices services(bool press_cancel) {
    UiServices ui;
    ui.showProgress = [this, press_cancel](const QString& text, const QString& cancel_text,
                                           std::function<double()> progress,
                                           std::function<void()> cancel) -> std::shared_ptr<void> {
      ++shown;
      label = text + u'|' + cancel_text;
      first_progress = progress();
      if (press_cancel) cancel();
      return nullptr;
    };
    return ui;
  }
  int shown = 0;
  QString label;
  double first_progress = -1;
};

WaitSetup Setup(std::atomic<bool>& cancel, int delay_ms) {
  WaitSetup setup;
  setup.label = QStringLiteral("Working...");
  setup.cancelLabel = QStringLiteral("Cancel");
  setup.progress = [] { return 0.5; };
  setup.cancel = [&cancel] { cancel = true; };
  setup.delayMs = delay_ms;
  return setup;
}

}  // namespace

class BackgroundTaskTest : public QObject {
  Q_OBJECT

 private slots:
  void aShortWaitShowsNothing() {
    Progress progress;
    std::atomic<bool> cancel{false};
    bool ran = false;
    QVERIFY(RunInBackground(progress.services(true), Setup(cancel, 2000), [&] { ran = true; }));
    QVERIFY(ran);
    QCOMPARE(progress.shown, 0);
    QVERIFY(!cancel);
  }

  void aLongWaitShowsItsProgressAndCancelEndsIt() {
    Progress progress;
    std::atomic<bool> cancel{false};
    const auto start = std::chrono::steady_clock::now();
    const bool finished = RunInBackground(progress.services(true), Setup(cancel, 20), [&] {
      while (!cancel && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    QVERIFY(!finished);
    QVERIFY(cancel);
    QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
    QCOMPARE(progress.shown, 1);
    QCOMPARE(progress.label, QStringLiteral("Working...|Cancel"));
    QCOMPARE(progress.first_progress, 0.5);
  }

  // The feedback form's post: no label, so nothing shows however long.
  void aWaitWithoutALabelNeverShows() {
    Progress progress;
    std::atomic<bool> cancel{false};
    WaitSetup setup;
    setup.delayMs = 10;
    QVERIFY(RunInBackground(progress.services(true), setup,
                            [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }));
    QCOMPARE(progress.shown, 0);
  }

  // The real one: a modal dialog that follows the progress, whose Cancel
  // button calls the cancel action, gone with its handle.
  void theDefaultProgressIsADialogWithCancel() {
    bool cancelled = false;
    std::shared_ptr<void> shown = DefaultUiServices().showProgress(
        QStringLiteral("Loading..."), QStringLiteral("Stop"), [] { return 0.25; }, [&] { cancelled = true; });
    QProgressDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<QProgressDialog*>(widget)) dialog = found;
    }
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->labelText(), QStringLiteral("Loading..."));
    QTRY_COMPARE(dialog->value(), 250);
    auto* button = dialog->findChild<QPushButton*>();
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Stop"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(cancelled);
    QVERIFY(!dialog->isVisible());
    const QPointer<QProgressDialog> watched(dialog);
    shown.reset();
    QVERIFY(!watched);
  }

  void whatTheWorkRaisesReachesTheCaller() {
    Progress progress;
    std::atomic<bool> cancel{false};
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunInBackground(progress.services(false), Setup(cancel, 20),
                                                                 [] { throw std::runtime_error("read error"); }));
  }
};

}  // namespace runeweave

QTEST_MAIN(runeweave::BackgroundTaskTest)
#include "background_task_test.moc"
