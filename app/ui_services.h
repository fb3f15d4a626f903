// The few modal and system services the window logic calls on: the alert
// sound, the input prompt, message boxes, the progress of a long wait, the
// shell's "open" of an address, showing a dialog modally and starting a
// program. They are function objects so that tests can watch and answer
// them without a display; DefaultUiServices() gives the real ones.

#ifndef RUNEWEAVE_APP_UI_SERVICES_H_
#define RUNEWEAVE_APP_UI_SERVICES_H_

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QDialog;
class QWidget;
class QWindow;
QT_END_NAMESPACE

namespace runeweave {

enum class MessageIcon { kInformation, kWarning, kError };

struct UiServices {
  // The platform's default alert sound.
  std::function<void()> beep;
  // A modal prompt with OK and Cancel and an empty text field: the entered
  // text, or nullopt when the prompt was cancelled or closed.
  std::function<std::optional<QString>(const QString& caption, const QString& prompt)> inputQuery;
  // A modal message box with an icon and an OK button.
  std::function<void(MessageIcon icon, const QString& caption, const QString& text)> messageBox;
  // A modal progress dialog with `label`, a bar that follows `progress` (0
  // to 1) and a button `cancel_label` that calls `cancel` (and hides the
  // dialog); it shows until the returned handle is gone. The caller's event
  // loop runs it.
  std::function<std::shared_ptr<void>(const QString& label, const QString& cancel_label,
                                      std::function<double()> progress, std::function<void()> cancel)>
      showProgress;
  // Hands an address to the user's browser; false when that failed.
  std::function<bool(const QUrl& url)> openUrl;
  // Shows a dialog the caller has set up (file, font, colour and message
  // dialogs) modally and returns its result, QDialog::Accepted or Rejected.
  // Tests fill in or press the dialog's controls here instead.
  std::function<int(QDialog& dialog)> execDialog;
  // Starts `program` as a process of its own, with no arguments and directly
  // (no shell); false, with `error` set, when it could not be started.
  std::function<bool(const QString& program, QString& error)> startProgram;
  // Hands a drag of a frameless window to the window system, which alone
  // can move a window on Wayland; false where it cannot, and the window
  // then follows the mouse itself. Unset, QWindow::startSystemMove().
  std::function<bool(QWindow& window)> startSystemMove;
};

// Widens `dialog` where its caption would not fit its title bar, so that a
// short prompt's caption shows whole.
void FitCaption(QWidget& dialog);

// The real services: QApplication::beep(), QInputDialog, QMessageBox,
// QProgressDialog and QDesktopServices, parented to the active window;
// QDialog::exec(); and QProcess::startDetached().
UiServices DefaultUiServices();

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_UI_SERVICES_H_
