#include "app/ui_services.h"

#include <QWindow>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>

namespace runeweave {
namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return QMessageBox::Information;
    case MessageIcon::kWarning:
      return QMessageBox::Warning;
    case MessageIcon::kError:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

UiServices DefaultUiServices() {
  UiServices services;
  services.beep = [] { QApplication::beep(); };
  services.inputQuery = [](const QString& caption, const QString& prompt) -> std::optional<QString> {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok) return std::nullopt;
    return text;
  };
  services.messageBox = [](MessageIcon icon, const QString& caption, const QString& text) {
    QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  };
  services.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  services.execDialog = [](QDialog& dialog) { return dialog.exec(); };
  services.startProgram = [](const QString& program, QString& error) {
    QProcess process;
    process.setProgram(program);
    if (process.startDetached()) return true;
    error = process.errorString();
    return false;
  };
  services.startSystemMove = [](QWindow& window) { return window.startSystemMove(); };
  return services;
}

}  // namespace runeweave
