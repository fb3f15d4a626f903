// Error classes raised by the text-file rules.
//
// They derive from runeweave::NamedError like the engine's own errors, so a
// front end shows them the same way. The messages carry the file's full path
// and the system's own explanation (strerror).

#ifndef RUNEWEAVE_TEXTFILES_FILE_ERRORS_H_
#define RUNEWEAVE_TEXTFILES_FILE_ERRORS_H_

#include "engine/errors.h"

namespace runeweave {

// A file to load cannot be opened or read:
// "Cannot open file \"<full path>\". <system message>".
RUNEWEAVE_ERROR_CLASS(EFOpenError);

// A file to save cannot be created, written or put in place:
// "Cannot create file \"<full path>\". <system message>".
RUNEWEAVE_ERROR_CLASS(EFCreateError);

// A code-page name that the conversion library does not know:
// "Unknown code page \"<name>\"".
RUNEWEAVE_ERROR_CLASS(ECodePageError);

}  // namespace runeweave

#endif  // RUNEWEAVE_TEXTFILES_FILE_ERRORS_H_
