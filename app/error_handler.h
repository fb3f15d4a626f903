// The application's general error handling: an error that escapes a menu
// command (or a window's creation) is shown in a message box, and the
// program goes on.

#ifndef RUNEWEAVE_APP_ERROR_HANDLER_H_
#define RUNEWEAVE_APP_ERROR_HANDLER_H_

#include <QString>

#include <exception>
#include <utility>

#include "app/ui_services.h"

namespace runeweave {

// The application title: the caption of the general error message box.
inline constexpr char kApplicationTitle[] = "Runeweave";

// The text shown for an error message: a full stop is appended when the last
// character's code is above that of "." (so "!" or ")" end it as they are,
// and an empty message stays empty).
QString ErrorMessageText(const QString& message);

// Shows `error` in a message box: its text by ErrorMessageText, the caption
// kApplicationTitle, the error icon.
void HandleException(const UiServices& ui, const std::exception& error);

// Runs `command`; an error it raises goes to HandleException.
template <typename Command>
void RunCommand(const UiServices& ui, Command&& command) {
  try {
    std::forward<Command>(command)();
  } catch (const std::exception& error) {
    HandleException(ui, error);
  }
}

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_ERROR_HANDLER_H_
