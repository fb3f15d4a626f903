// Error classes raised by the conversion engine.
//
// Every failed operation raises one of these; nothing reports failure through
// a special return value. All of them derive from EngineError, which carries
// the message (UTF-8) and the class name, so a front end can show or log a
// failure without knowing which codec raised it.

#ifndef RUNEWEAVE_ENGINE_ERRORS_H_
#define RUNEWEAVE_ENGINE_ERRORS_H_

#include <stdexcept>
#include <string>

namespace runeweave {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The name of the most derived class, e.g. "EEncodingError".
  virtual const char* ClassName() const noexcept { return "EngineError"; }
};

#define RUNEWEAVE_DECLARE_ERROR(Name)                                  \
  class Name : public EngineError {                                    \
   public:                                                             \
    using EngineError::EngineError;                                    \
    const char* ClassName() const noexcept override { return #Name; } \
  }

// Bytes that are not well-formed UTF-8 (or that a code page cannot map).
RUNEWEAVE_DECLARE_ERROR(EEncodingError);
// A text that is not a number, a malformed escape, an empty Binary group.
RUNEWEAVE_DECLARE_ERROR(EConvertError);
// A "%" cut short at the end of a URL-encoded text.
RUNEWEAVE_DECLARE_ERROR(EHTTPException);
// An unpaired surrogate where a whole character is required.
RUNEWEAVE_DECLARE_ERROR(EArgumentOutOfRangeException);

#undef RUNEWEAVE_DECLARE_ERROR

// The message of EEncodingError for ill-formed UTF-8.
inline constexpr const char kNoMappingMessage[] =
    "No mapping for the Unicode character exists in the target multi-byte code page";

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_ERRORS_H_
