#include "app/shared_dialogs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace runeweave {
namespace {

// Flag and result values are unrelated (kYes is bit 0 but result 6), so a row is what links them.
struct ButtonInfo {
  DialogButton button;
  const char* caption;  // the standard caption
  ModalResult result;
};

// The order in which buttons are laid out and captions handed out.
constexpr ButtonInfo kButtons[] = {
    {DialogButton::kYes, QT_TRANSLATE_NOOP("Runeweave", "Yes"), ModalResult::kYes},
    {DialogButton::kNo, QT_TRANSLATE_NOOP("Runeweave", "No"), ModalResult::kNo},
    {DialogButton::kOk, QT_TRANSLATE_NOOP("Runeweave", "OK"), ModalResult::kOk},
    {DialogButton::kCancel, QT_TRANSLATE_NOOP("Runeweave", "Cancel"), ModalResult::kCancel},
    {DialogButton::kAbort, QT_TRANSLATE_NOOP("Runeweave", "Abort"), ModalResult::kAbort},
    {DialogButton::kRetry, QT_TRANSLATE_NOOP("Runeweave", "Retry"), ModalResult::kRetry},
    {DialogButton::kIgnore, QT_TRANSLATE_NOOP("Runeweave", "Ignore"), ModalResult::kIgnore},
    {DialogButton::kAll, QT_TRANSLATE_NOOP("Runeweave", "All"), ModalResult::kAll},
    {DialogButton::kNoToAll, QT_TRANSLATE_NOOP("Runeweave", "No to All"), ModalResult::kNoToAll},
    {DialogButton::kYesToAll, QT_TRANSLATE_NOOP("Runeweave", "Yes to All"), ModalResult::kYesToAll},
    {DialogButton::kHelp, QT_TRANSLATE_NOOP("Runeweave", "Help"), ModalResult::kHelp},
    {DialogButton::kClose, QT_TRANSLATE_NOOP("Runeweave", "Close"), ModalResult::kClose},
};

QMessageBox::Icon IconOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::kWarning:
      return QMessageBox::Warning;
    case DialogKind::kError:
      return QMessageBox::Critical;
    case DialogKind::kInformation:
      return QMessageBox::Information;
    case DialogKind::kConfirmation:
      return QMessageBox::Question;
    case DialogKind::kCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QString TranslateText(const char* text) { return QCoreApplication::translate(kTranslationContext, text); }

// The temporary UTF-8 array lives until the call returns. A U+0000 in `text` would end the lookup
// there.
QString TranslateText(const QString& text) { return TranslateText(text.toUtf8().constData()); }

ModalResult CustomMessageDlg(const UiServices& ui, const QString& message, DialogKind kind, DialogButtons buttons,
                             const QString& caption, const QStringList& captions, QWidget* parent) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("CustomMessageDlg"));
  box.setIcon(IconOf(kind));
  box.setText(message);
  box.setWindowTitle(caption);

  // All buttons share one role, so the box keeps them in the order added
  // instead of arranging Yes and No by the desktop's custom.
  std::vector<std::pair<QPushButton*, const ButtonInfo*>> added;
  for (const ButtonInfo& info : kButtons) {
    if (!buttons.testFlag(info.button)) continue;
    const qsizetype n = static_cast<qsizetype>(added.size());
    const QString text = n < captions.size() ? captions[n] : TranslateText(info.caption);
    added.emplace_back(box.addButton(text, QMessageBox::ActionRole), &info);
  }
  auto find = [&](DialogButton button) -> QPushButton* {
    for (const auto& [push, info] : added) {
      if (info->button == button) return push;
    }
    return nullptr;
  };
  if (QPushButton* ok = find(DialogButton::kOk)) {
    box.setDefaultButton(ok);
  } else if (QPushButton* yes = find(DialogButton::kYes)) {
    box.setDefaultButton(yes);
  }
  for (const DialogButton escape : {DialogButton::kCancel, DialogButton::kNo, DialogButton::kOk}) {
    if (QPushButton* push = find(escape)) {
      box.setEscapeButton(push);
      break;
    }
  }

  ui.execDialog(box);
  for (const auto& [push, info] : added) {
    if (box.clickedButton() == push) return info->result;
  }
  return ModalResult::kCancel;
}

}  // namespace runeweave
