/*
 * Words an error for display and shows it through the message box the caller's UiServices
 * supplies.
 */
#include "app/error_handler.h"

namespace runeweave {

QString ErrorMessageText(const QString& message) {
  // The empty test must come first, as back() needs a character. A final "t" (0x74) gains a stop,
  // "!" (0x21) does not.
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

void HandleException(const UiServices& ui, const std::exception& error) {
  ui.messageBox(MessageIcon::kError, QString::fromUtf8(kApplicationTitle),
                ErrorMessageText(QString::fromUtf8(error.what())));
}

}  // namespace runeweave
