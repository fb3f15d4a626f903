// Two small facilities the windows share: the lookup through which run-time
// interface texts pass, and a message dialog whose caption and button
// captions the caller supplies.

#ifndef RUNEWEAVE_APP_SHARED_DIALOGS_H_
#define RUNEWEAVE_APP_SHARED_DIALOGS_H_

#include <QFlags>
#include <QString>
#include <QStringList>

#include "app/ui_services.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace runeweave {

// The context under which run-time texts are looked up.
inline constexpr char kTranslationContext[] = "Runeweave";

// The text to display for `text`: Qt's translation of it when one is
// installed, otherwise `text` itself.
QString TranslateText(const char* text);
QString TranslateText(const QString& text);

// The kind of a message dialog, which decides its icon.
enum class DialogKind { kWarning, kError, kInformation, kConfirmation, kCustom };

// The buttons a message dialog can have. They are laid out left to right in
// the order declared here, whatever order the set names them in.
enum class DialogButton : unsigned {
  kYes = 1u << 0,
  kNo = 1u << 1,
  kOk = 1u << 2,
  kCancel = 1u << 3,
  kAbort = 1u << 4,
  kRetry = 1u << 5,
  kIgnore = 1u << 6,
  kAll = 1u << 7,
  kNoToAll = 1u << 8,
  kYesToAll = 1u << 9,
  kHelp = 1u << 10,
  kClose = 1u << 11,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// The code a message dialog returns: the button that closed it.
enum class ModalResult : int {
  kNone = 0,
  kOk = 1,
  kCancel = 2,
  kAbort = 3,
  kRetry = 4,
  kIgnore = 5,
  kYes = 6,
  kNo = 7,
  kClose = 8,
  kHelp = 9,
  kAll = 12,
  kNoToAll = 13,
  kYesToAll = 14,
};

// Shows a modal message dialog (through ui.execDialog): the icon of `kind`
// (a question mark for kConfirmation, none for kCustom), `message`, and one
// push button per member of `buttons`, in the fixed order above. The n-th
// button gets the n-th of `captions` while there are captions; the rest keep
// their standard captions. Enter presses OK if there is one, else Yes; Escape
// and the window's close box press Cancel if there is one, else No, else OK.
// Returns the result of the button pressed (kCancel when none was, which
// only a dialog without any of those three buttons allows).
ModalResult CustomMessageDlg(const UiServices& ui, const QString& message, DialogKind kind, DialogButtons buttons,
                             const QString& caption, const QStringList& captions, QWidget* parent = nullptr);

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_SHARED_DIALOGS_H_
