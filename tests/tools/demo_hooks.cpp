/*
 * Turns environment variables into scripted actions on the running window, so that a test can
 * stage a state and read the result from a PNG file, standard output or the exit code.
 * InstallDemoHooks reads the variables and queues the matching helper on the event loop with
 * timers. The helpers look widgets and actions up by object name and then set, press or trigger
 * them. A modal dialog keeps its caller waiting in a nested loop, so the timer that acts on a
 * dialog has to be queued before the command that opens it. The helpers finish through
 * QCoreApplication::exit, with 0 for success and 1 for failure.
 */
#include "tests/tools/demo_hooks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "app/app_form.h"
#include "app/conversion_controller.h"
#include "app/new_version_form.h"
#include "editor/text_box_widget.h"
#include "editor/text_view.h"

namespace runeweave {

namespace {

// A dark palette of the kind dark desktop themes give.
QPalette DarkPalette() {
  const QColor window(0x35, 0x35, 0x35);
  const QColor base(0x24, 0x24, 0x24);
  const QColor text(0xE8, 0xE8, 0xE8);
  const QColor disabled(0x80, 0x80, 0x80);
  const QColor highlight(0x2A, 0x82, 0xDA);
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabled);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::red);
  // The bevel shades are derived from the window colour so that they follow it: 53 per channel
  // becomes about 79 with lighter(150) and about 35 with darker(150).
  palette.setColor(QPalette::Light, window.lighter(150));
  palette.setColor(QPalette::Midlight, window.lighter(125));
  palette.setColor(QPalette::Mid, window.darker(120));
  palette.setColor(QPalette::Dark, window.darker(150));
  palette.setColor(QPalette::Shadow, Qt::black);
  palette.setColor(QPalette::Link, highlight.lighter(130));
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  // setColor without a group writes the active, inactive and disabled groups alike, so these
  // disabled shades must come last or the calls above would overwrite them.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabled);
  }
  return palette;
}

// See RUNEWEAVE_DEMO_POPUP_SCREENSHOT in the header.
void ScreenshotPopupWhenShown(TAppForm& form, const QString& path) {
  auto* poll = new QTimer(&form);
  // Shared ownership keeps the clock alive for the timer's lambda, which goes on running after
  // this function has returned.
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(poll, &QTimer::timeout, &form, [&form, poll, path, waited] {
    // Asked for again on each tick, because the popup may not exist yet when the polling starts.
    const TNewVer* popup = form.newVersionPopup();
    if (!popup || !popup->isVisible()) {
      if (waited->elapsed() > 20000) QCoreApplication::exit(1);
      return;
    }
    // Stopped before the delayed grab is queued, so one popup gives one line of output and one
    // picture.
    poll->stop();
    std::printf("popup shown %lld ms after the window\n", static_cast<long long>(waited->elapsed()));
    // Output to a pipe is buffered, so without the flush a waiting script would not see the line
    // yet.
    std::fflush(stdout);
    // The grow effect takes 100 ms.
    QTimer::singleShot(400, &form, [path] {
      QScreen* screen = QGuiApplication::primaryScreen();
      // A missing screen and a failed save both end in exit code 1.
      const bool saved = screen && screen->grabWindow(0).save(path, "PNG");
      QCoreApplication::exit(saved ? 0 : 1);
    });
  });
  poll->start(20);
}

// See RUNEWEAVE_DEMO_FEEDBACK_SCREENSHOT in the header.
void ScreenshotFeedbackWindow(TAppForm& form, const QString& path) {
  QTimer::singleShot(300, &form, [&form, path] {
    // Runs once the modal window is up, from its own event loop.
    QTimer::singleShot(300, &form, [path] {
      QWidget* window = QApplication::activeModalWidget();
      if (!window) QCoreApplication::exit(1);
      if (auto* like = window->findChild<QWidget*>(QStringLiteral("Panel4"))) {
        const QPointF centre = QPointF(like->rect().center());
        // The widget is looked up as a plain QWidget, which has no click() to call, so a left
        // press at its centre is built by hand. sendEvent delivers it before returning, so its
        // effect is in place before the fields below are filled.
        QMouseEvent press(QEvent::MouseButtonPress, centre, like->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(like, &press);
      }
      if (auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))) {
        memo->setPlainText(QStringLiteral("The live preview saves me a lot of time.\nThank you!"));
      }
      if (auto* edit = window->findChild<QLineEdit*>(QStringLiteral("Edit1"))) {
        edit->setText(QStringLiteral("user@example.com"));
      }
      // The pause lets the window repaint with the new content. With the window as context, the
      // timer is dropped if the window is destroyed first.
      QTimer::singleShot(200, window, [window, path] {
        const bool saved = window->grab().save(path, "PNG");
        QCoreApplication::exit(saved ? 0 : 1);
      });
    });
    // Comes after the inner timer is queued, since trigger() does not return while the modal
    // window runs its own loop.
    if (auto* command = form.findChild<QAction*>(QStringLiteral("SendFeedback1"))) command->trigger();
  });
}

// See RUNEWEAVE_DEMO_DETECT_SCREENSHOT in the header.
void ScreenshotDetection(TAppForm& form, const QString& path) {
  QTimer::singleShot(300, &form, [&form, path] {
    // DECODE with Base64 fails on this, so the status bar's hint shows.
    if (auto* input = form.findChild<TextBox*>(QStringLiteral("Memo1"))) {
      input->setText(QStringLiteral("Gr%C3%BC%C3%9Fe+aus+K%C3%B6ln%2C+%E2%82%AC+42+pro+Person%21"));
    }
    // Gives the window time to convert the text and show the hint before the first picture.
    QTimer::singleShot(300, &form, [&form, path] {
      if (!form.grab().save(path, "PNG")) QCoreApplication::exit(1);
      // Runs once the dialog is up, from its own event loop.
      QTimer::singleShot(300, &form, [path] {
        QWidget* dialog = QApplication::activeModalWidget();
        QString dialog_path = path;
        // The first picture keeps the given name and the dialog gets one beside it: "out/a.png"
        // becomes "out/a-dialog.png". The match is case-sensitive and only at the end of the path.
        dialog_path.replace(QRegularExpression(QStringLiteral("\\.png$")), QStringLiteral("-dialog.png"));
        const bool saved = dialog && dialog->grab().save(dialog_path, "PNG");
        QCoreApplication::exit(saved ? 0 : 1);
      });
      if (auto* command = form.findChild<QAction*>(QStringLiteral("DetectEncoding1"))) command->trigger();
    });
  });
}

// See RUNEWEAVE_DEMO_DIALOG in the header.
void OpenDialog(TAppForm& form, const QString& dialog, const QString& screenshot) {
  // Queued before the dialog is opened below, because the call that opens it may not return until
  // the dialog closes.
  if (!screenshot.isEmpty()) {
    // Runs from the dialog's own event loop, once it is up and painted.
    QTimer::singleShot(800, &form, [&form, screenshot] {
      QWidget* shown = QApplication::activeModalWidget();
      // With the window manager's frame and caption where there is one.
      const QRect frame = shown ? shown->frameGeometry() : QRect();
      QScreen* screen = shown ? shown->screen() : nullptr;
      // The picture is cut out of the screen at the frame's rectangle, as QWidget::grab would
      // leave out the frame and caption. With no modal dialog up, the null checks skip the grab
      // and the exit code is 1.
      const bool saved =
          shown && shown != &form && screen &&
          screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(screenshot, "PNG");
      QCoreApplication::exit(saved ? 0 : 1);
    });
  }
  if (dialog == QLatin1String("KeyPrompt")) {
    auto* schemes = form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    // findText gives -1 for an unknown entry, so the one test below covers both a missing list and
    // a missing scheme.
    const int index = schemes ? schemes->findText(QStringLiteral("Simple Encryption")) : -1;
    if (index < 0) {
      QCoreApplication::exit(1);
      return;
    }
    schemes->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted here to take the same path as a real pick.
    emit schemes->activated(index);
  } else if (auto* command = form.findChild<QAction*>(dialog)) {
    command->trigger();
  } else {
    // An unknown action name ends the program at once, so the script is not left waiting for a
    // dialog.
    QCoreApplication::exit(1);
  }
}

// See RUNEWEAVE_DEMO_DIALOG_SCREENSHOT in the header.
void ScreenshotDialog(TAppForm& form, const QString& request) {
  // Only the first bar divides the request, so a path may hold bars itself:
  // "ChangeFont1|out/a.png" gives the command ChangeFont1 and the path out/a.png.
  const QString command = request.section(u'|', 0, 0);
  const QString path = request.section(u'|', 1);
  QTimer::singleShot(300, &form, [&form, command, path] {
    if (command == QLatin1String("FixBrokenEncoding1")) {
      // "Привет, мир! Café." as UTF-8 shown in windows-1251.
      if (auto* output = form.findChild<TextBox*>(QStringLiteral("Memo2"))) {
        // Each UTF-8 byte appears as one windows-1251 character: the first letter is the bytes D0
        // 9F, shown as U+0420 U+045F, and the last letter is C3 A9, shown as U+0413 U+00A9. The
        // box must be filled before the command is triggered below.
        output->setText(
            QString::fromUtf16(u"\u0420\u045F\u0421\u0402\u0420\u0451\u0420\u0406\u0420\u00B5"
                               u"\u0421\u201A, \u0420\u0458\u0420\u0451\u0421\u0402! "
                               u"Caf\u0413\u00A9."));
      }
    }
    // Runs once the modal dialog is up, from its own event loop.
    QTimer::singleShot(400, &form, [path] {
      QWidget* window = QApplication::activeModalWidget();
      if (!window) QCoreApplication::exit(1);
      // Both lookups are optional, so the same steps serve dialogs that have the button, the
      // search field or neither.
      if (auto* detect = window->findChild<QAbstractButton*>(QStringLiteral("RepairDetect"))) detect->click();
      if (auto* search = window->findChild<QLineEdit*>(QStringLiteral("EncodingSearch"))) {
        search->setText(QStringLiteral("win"));
      }
      QTimer::singleShot(300, window, [window, path] {
        const bool saved = window->grab().save(path, "PNG");
        QCoreApplication::exit(saved ? 0 : 1);
      });
    });
    if (auto* action = form.findChild<QAction*>(command)) action->trigger();
  });
}

// See RUNEWEAVE_DEMO_PRINT_INPUT in the header. A message box about the
// file is up (and this runs from its event loop) when the file failed.
void PrintInput(TAppForm& form) {
  // The cast gives null both when no modal widget is up and when it is some other dialog, and then
  // no message line is printed.
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
    std::printf("message: %s\n", box->text().toUtf8().constData());
  }
  if (auto* input = form.findChild<TextBox*>(QStringLiteral("Memo1"))) {
    std::printf("input: %s\n", input->text().toUtf8().constData());
  }
  std::fflush(stdout);
  // Ends the message box's loop as well as the window's.
  QCoreApplication::exit(0);
}

// See RUNEWEAVE_DEMO_TYPING in the header.
void WatchTyping(TAppForm& form, const QString& request) {
  // "Base64|1000|5" means that scheme, 1000 units of text and 5 keys. A part left off takes its
  // default, but one that is present and empty, as in "Base64||5", reads as 0.
  const QStringList parts = request.split(u'|');
  const QString scheme = parts.value(0);
  const qsizetype units = parts.value(1, QStringLiteral("10485760")).toLongLong();
  const int keys = parts.value(2, QStringLiteral("30")).toInt();
  auto* input = form.findChild<TextBox*>(QStringLiteral("Memo1"));
  auto* combo = form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  auto* encode = form.findChild<QRadioButton*>(QStringLiteral("RadioButton2"));
  if (!input || !combo || !encode) return;
  encode->setChecked(true);
  // No scheme named: the one the list shows now.
  const int index = scheme.isEmpty() ? combo->currentIndex() : combo->findText(scheme);
  combo->setCurrentIndex(index);
  // A scheme that asks for a key: the prompt is answered as a user would,
  // from within its own loop.
  auto* answer = new QTimer(&form);
  // Tries every 20 ms until an input dialog is the active modal widget. Accepting it ends its
  // loop, which lets the activated signal emitted below return.
  QObject::connect(answer, &QTimer::timeout, &form, [answer] {
    auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (prompt == nullptr) return;
    prompt->setTextValue(QStringLiteral("1234"));
    prompt->accept();
    answer->deleteLater();
  });
  // Has to be running before activated is emitted, since the prompt may block that call until it
  // is answered.
  answer->start(20);
  emit combo->activated(index);
  // Covers a scheme that never asks for a key. After an answered prompt this is a second request,
  // which deleteLater allows.
  answer->deleteLater();
  // Prose, twelve words to a line.
  QString text;
  // The last word may run a little past the requested size, and the spare room avoids a
  // reallocation for it.
  text.reserve(units + 64);
  const char* const words[] = {"the", "quick", "brown", "fox", "jumps", "over",
                               "the", "lazy",  "dog",   "and", "runs",  "away"};
  // A full line is 57 characters and a line break, 59 units in all. The loop adds whole words and
  // the cut after it makes the length exact: for 8 units it builds "the quick " and keeps "the
  // quic".
  for (int n = 0; text.size() < units; ++n) {
    text += QLatin1String(words[n % 12]);
    text += n % 12 == 11 ? QStringLiteral("\r\n") : QStringLiteral(" ");
  }
  text.truncate(units);
  input->setText(text);
  // Ctrl+End puts the caret at the end of the text, so the keys that follow are appended.
  QKeyEvent to_end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QCoreApplication::sendEvent(input->editor(), &to_end);
  input->editor()->setFocus();
  // Read back from the box, so that the later comparison uses the length as the box itself reports
  // it.
  const qsizetype start_size = input->text().size();

  // Starts its clock at the first key press the editor receives. The count is raised on each
  // press, so later ones do not restart the clock, and returning false lets the key go on to the
  // editor.
  struct Watch : QObject {
    QElapsedTimer since_first;
    int pressed = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress && pressed++ == 0) since_first.start();
      return false;
    }
  };
  auto* watch = new Watch;
  watch->setParent(&form);
  // Installed after the Ctrl+End sent above, which would otherwise count as the first key.
  input->editor()->installEventFilter(watch);
  ConversionController* controller = &form.controller();
  // Runs after each conversion and reports only when all the keys are in and the output matches
  // them. From 1000 units with 5 keys the text must measure exactly 1005, so each key has to add
  // one unit.
  auto report = [controller, input, watch, start_size, keys] {
    if (input->text().size() != start_size + keys || !controller->isCurrent()) return;
    std::printf("handled %d keys %lld ms after the first\n", keys,
                static_cast<long long>(watch->since_first.elapsed()));
    std::fflush(stdout);
    QCoreApplication::exit(0);
  };
  QObject::connect(controller, &ConversionController::pipelineRan, &form, report);
  // Ready once the first conversion is shown.
  auto* poll = new QTimer(&form);
  // Stops at the first current result, so "ready" is printed once. A script should wait for it
  // before typing, or the first conversion would be part of the measured time.
  QObject::connect(poll, &QTimer::timeout, &form, [controller, poll] {
    if (!controller->isCurrent()) return;
    poll->stop();
    std::puts("ready");
    std::fflush(stdout);
  });
  poll->start(50);
}

}  // namespace

// Reads the variables once and only queues work, so the effects come when the event loop runs. The
// order of the checks sets precedence: typing excludes everything else, and a dialog screenshot
// excludes all but the palette, which is queued before it. The form is the context of the timers,
// so those still pending are dropped if it is destroyed.
void InstallDemoHooks(TAppForm& form) {
  const QString typing = qEnvironmentVariable("RUNEWEAVE_DEMO_TYPING");
  if (!typing.isEmpty()) {
    QTimer::singleShot(0, &form, [&form, typing] { WatchTyping(form, typing); });
    return;
  }
  if (qEnvironmentVariable("RUNEWEAVE_DEMO_PALETTE") == QLatin1String("dark")) {
    // From the event loop, as a change of desktop theme arrives.
    QTimer::singleShot(0, &form, [] { QApplication::setPalette(DarkPalette()); });
  }
  const QString dialog_screenshot = qEnvironmentVariable("RUNEWEAVE_DEMO_DIALOG_SCREENSHOT");
  if (!dialog_screenshot.isEmpty()) {
    ScreenshotDialog(form, dialog_screenshot);
    return;
  }
  const QString feedback_screenshot = qEnvironmentVariable("RUNEWEAVE_DEMO_FEEDBACK_SCREENSHOT");
  // This option and the two after it do not return, so the general options further down are still
  // read and applied.
  if (!feedback_screenshot.isEmpty()) ScreenshotFeedbackWindow(form, feedback_screenshot);
  const QString detect_screenshot = qEnvironmentVariable("RUNEWEAVE_DEMO_DETECT_SCREENSHOT");
  if (!detect_screenshot.isEmpty()) ScreenshotDetection(form, detect_screenshot);
  const QString popup_screenshot = qEnvironmentVariable("RUNEWEAVE_DEMO_POPUP_SCREENSHOT");
  if (!popup_screenshot.isEmpty()) ScreenshotPopupWhenShown(form, popup_screenshot);
  const QString text = qEnvironmentVariable("RUNEWEAVE_DEMO_TEXT");
  const QString screenshot = qEnvironmentVariable("RUNEWEAVE_DEMO_SCREENSHOT");
  const bool announce = qEnvironmentVariableIsSet("RUNEWEAVE_ANNOUNCE_READY");
  const bool about = qEnvironmentVariableIsSet("RUNEWEAVE_DEMO_ABOUT");
  const QString dialog = qEnvironmentVariable("RUNEWEAVE_DEMO_DIALOG");
  const bool select_output = qEnvironmentVariableIsSet("RUNEWEAVE_DEMO_SELECT_OUTPUT");
  const bool print_input = qEnvironmentVariableIsSet("RUNEWEAVE_DEMO_PRINT_INPUT");
  if (!dialog.isEmpty()) {
    // The screenshot path is handed to the dialog here, and the return keeps the main window's
    // picture from being taken for the same file.
    QTimer::singleShot(0, &form, [&form, dialog, screenshot] { OpenDialog(form, dialog, screenshot); });
    return;
  }
  // Selecting the output is not among these conditions, so it takes effect only together with one
  // of them.
  if (text.isEmpty() && screenshot.isEmpty() && !announce && !about && !print_input) return;

  // Runs from the event loop, after the window has been shown and laid out.
  QTimer::singleShot(0, &form, [&form, text, screenshot, announce, about, print_input, select_output] {
    // Printing the input ends the program, so the remaining options are passed over.
    if (print_input) {
      PrintInput(form);
      return;
    }
    if (!text.isEmpty()) {
      // The mode is chosen before the text goes in, so that the text is converted under ENCODE.
      if (auto* encode = form.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))) {
        encode->setChecked(true);
      }
      if (auto* input = form.findChild<TextBox*>(QStringLiteral("Memo1"))) input->setText(text);
    }
    if (select_output) {
      if (auto* output = form.findChild<TextBox*>(QStringLiteral("Memo2")); output && output->view()) {
        // A widget gets keyboard focus only in the active window, so activation is requested
        // first. Both may arrive later, which is why the screenshot below waits for the focus.
        form.activateWindow();
        output->setFocus(Qt::TabFocusReason);
        TextView* view = output->view();
        view->setSelection(0, view->buffer().lineEnd(0));
      }
    }
    // Comes after the text and selection are set but before the about box, whose trigger() would
    // hold the line back until the box closed.
    if (announce) {
      std::puts("ready");
      std::fflush(stdout);
    }
    if (about) {
      if (!screenshot.isEmpty()) {
        // Queued before the box opens, so that it fires inside the box's own loop.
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
      // Once a palette set above has reached every widget, and the focus
      // the output box was given has arrived (both come through the event
      // loop), or after three seconds all the same.
      auto* settle = new QTimer(&form);
      auto waited = std::make_shared<QElapsedTimer>();
      waited->start();
      QObject::connect(settle, &QTimer::timeout, &form, [&form, settle, waited, screenshot, select_output] {
        auto* output = form.findChild<TextBox*>(QStringLiteral("Memo2"));
        // The form's palette equals the application's palette for it once a change has been passed
        // down.
        const bool themed = form.palette() == QApplication::palette(&form);
        const bool focused = !select_output || (output && output->editor()->hasFocus());
        // Goes on waiting only while something is missing and time is left: with the focus still
        // absent at 1000 ms it returns, and from 3000 ms on the picture is taken anyway.
        if (!(themed && focused) && waited->elapsed() < 3000) return;
        // Ends the polling, so the picture is saved only once.
        settle->stop();
        const bool saved = form.grab().save(screenshot, "PNG");
        QCoreApplication::exit(saved ? 0 : 1);
      });
      settle->start(20);
    }
  });
}

}  // namespace runeweave
