// Error classes raised by the text-file rules.
//
// They derive from runeweave::EngineError like the engine's own errors, so a
// front end shows them the same way. The messages carry the file's full path
// and the system's own explanation (strerror).

#ifndef RUNEWEAVE_TEXTFILES_FILE_ERRORS_H_
#define RUNEWEAVE_TEXTFILES_FILE_ERRORS_H_

#include "engine/errors.h"

namespace runeweave {

// A file to load cannot be opened or read:
// "Cannot open file \"<full path>\". <system message>".
class EFOpenError : public EngineError {
 public:
  using EngineError::EngineError;
  const char* ClassName() const noexcept override { return "EFOpenError"; }
};

// A file to save cannot be created, written or put in place:
// "Cannot create file \"<full path>\". <system message>".
class EFCreateError : public EngineError {
 public:
  using EngineError::EngineError;
  const char* ClassName() const noexcept override { return "EFCreateError"; }
};

// A code-page name that the conversion library does not know:
// "Unknown code page \"<name>\"".
class ECodePageError : public EngineError {
 public:
  using EngineError::EngineError;
  const char* ClassName() const noexcept override { return "ECodePageError"; }
};

}  // namespace runeweave

#endif  // RUNEWEAVE_TEXTFILES_FILE_ERRORS_H_
