/*
 * Drives the window from environment variables: it can fill the input box, announce that the
 * program is ready, open the about box, and save a picture and end the program. The variables are
 * read once and copied into a callback on the event loop, which takes the steps in that order.
 */
#include "app/demo_hooks.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>

#include "app/app_form.h"
#include "editor/text_box_widget.h"

namespace runeweave {

void InstallDemoHooks(TAppForm& form) {
  const QString text = qEnvironmentVariable("RUNEWEAVE_DEMO_TEXT");
  const QString screenshot = qEnvironmentVariable("RUNEWEAVE_DEMO_SCREENSHOT");
  const bool announce = qEnvironmentVariableIsSet("RUNEWEAVE_ANNOUNCE_READY");
  const bool about = qEnvironmentVariableIsSet("RUNEWEAVE_DEMO_ABOUT");
  if (text.isEmpty() && screenshot.isEmpty() && !announce && !about) return;

  // Runs from the event loop, after the window has been shown and laid out.
  QTimer::singleShot(0, &form, [&form, text, screenshot, announce, about] {
    if (!text.isEmpty()) {
      if (auto* encode = form.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))) {
        encode->setChecked(true);
      }
      if (auto* input = form.findChild<TextBox*>(QStringLiteral("Memo1"))) input->setText(text);
    }
    if (announce) {
      std::puts("ready");
      // Flushed at once, since output to a pipe is buffered and a reader waiting for the line
      // would not see it yet.
      std::fflush(stdout);
    }
    if (about) {
      if (!screenshot.isEmpty()) {
        // Set before the trigger below, which blocks: the timer fires in the box's own event loop
        // and finds the box as the active modal widget. No box, or a failed save, ends with code
        // 1.
        QTimer::singleShot(2000, &form, [screenshot] {
          QWidget* box = QApplication::activeModalWidget();
          const bool saved = box && box->grab().save(screenshot, "PNG");
          QCoreApplication::exit(saved ? 0 : 1);
        });
      }
      // Returns once the box has closed.
      if (auto* about1 = form.findChild<QAction*>(QStringLiteral("About1"))) about1->trigger();
      return;
    }
    if (!screenshot.isEmpty()) {
      const bool saved = form.grab().save(screenshot, "PNG");
      QCoreApplication::exit(saved ? 0 : 1);
    }
  });
}

}  // namespace runeweave
