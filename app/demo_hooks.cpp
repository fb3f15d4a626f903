#include "app/demo_hooks.h"

#include <QCoreApplication>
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
  if (text.isEmpty() && screenshot.isEmpty() && !announce) return;

  // Runs from the event loop, after the window has been shown and laid out.
  QTimer::singleShot(0, &form, [&form, text, screenshot, announce] {
    if (!text.isEmpty()) {
      if (auto* encode = form.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))) {
        encode->setChecked(true);
      }
      if (auto* input = form.findChild<TextBox*>(QStringLiteral("Memo1"))) input->setText(text);
    }
    if (announce) {
      std::puts("ready");
      std::fflush(stdout);
    }
    if (!screenshot.isEmpty()) {
      const bool saved = form.grab().save(screenshot, "PNG");
      QCoreApplication::exit(saved ? 0 : 1);
    }
  });
}

}  // namespace runeweave
