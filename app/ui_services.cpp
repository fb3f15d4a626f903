#include "app/ui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>

#include <algorithm>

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
  // Reached only by a value outside the enumerators.
  return QMessageBox::NoIcon;
}

}  // namespace

void FitCaption(QWidget& dialog) {
  // The window manager draws the caption in a font of its own, often bold
  // and larger, beside the window's icon and its three buttons: the
  // application's font, bold and a quarter larger, and room for four
  // squares of two lines' height stand in.
  QFont font = dialog.font();
  font.setBold(true);
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * 1.25);
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(font.pixelSize() * 5 / 4);
  }
  const QFontMetrics metrics(font);
  const int wanted = metrics.horizontalAdvance(dialog.windowTitle()) + 8 * QFontMetrics(dialog.font()).height();
  dialog.ensurePolished();
  const int width = std::max(dialog.sizeHint().width(), wanted);
  dialog.setMinimumWidth(width);
  dialog.resize(width, dialog.sizeHint().height());
}

UiServices DefaultUiServices() {
  UiServices services;
  services.beep = [] { QApplication::beep(); };
  services.inputQuery = [](const QString& caption, const QString& prompt) -> std::optional<QString> {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Normal);
    FitCaption(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
  };
  services.messageBox = [](MessageIcon icon, const QString& caption, const QString& text) {
    QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  };
  services.showProgress = [](const QString& label, const QString& cancel_label, std::function<double()> progress,
                             std::function<void()> cancel) -> std::shared_ptr<void> {
    struct Shown {
      QProgressDialog dialog;
      QTimer ticks;
    };
    constexpr int kSteps = 1000;
    auto shown = std::make_shared<Shown>();
    QProgressDialog& dialog = shown->dialog;
    dialog.setParent(QApplication::activeWindow(), dialog.windowFlags());
    dialog.setLabelText(label);
    dialog.setCancelButtonText(cancel_label);
    dialog.setRange(0, kSteps);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    // Full is not done: what remains after the last step (the output box's
    // text made ready, say) is waited for with the dialog up.
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, std::move(cancel));
    QObject::connect(&shown->ticks, &QTimer::timeout, &dialog, [&dialog, progress = std::move(progress)] {
      dialog.setValue(static_cast<int>(kSteps * progress()));
    });
    shown->ticks.start(50);
    dialog.show();
    return shown;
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
