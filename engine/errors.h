// Error classes raised by the conversion engine, and the base of every
// error class of the program.
//
// Every failed operation raises one of these; nothing reports failure through
// a special return value. All of them derive from NamedError, which carries
// the message (UTF-8) and the class name, so a front end can show or log a
// failure without knowing which part of the program raised it. Each error
// class is declared with RUNEWEAVE_ERROR_CLASS.

#ifndef RUNEWEAVE_ENGINE_ERRORS_H_
#define RUNEWEAVE_ENGINE_ERRORS_H_

#include <stdexcept>
#include <string>

namespace runeweave {

class NamedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The name of the most derived class, e.g. "EEncodingError".
  virtual const char* ClassName() const noexcept { return "NamedError"; }
};

// The name of error class `Name`, in its class body.
#define RUNEWEAVE_ERROR_NAME(Name) \
  const char* ClassName() const noexcept override { return #Name; }

// Error class `Name`: a NamedError with its constructors and its name.
#define RUNEWEAVE_ERROR_CLASS(Name)  \
  class Name : public NamedError {   \
   public:                           \
    using NamedError::NamedError;    \
    RUNEWEAVE_ERROR_NAME(Name)       \
  }

// Bytes that are not well-formed UTF-8 (or that a code page cannot map).
RUNEWEAVE_ERROR_CLASS(EEncodingError);
// A text that is not a number, a malformed escape, an empty Binary group.
RUNEWEAVE_ERROR_CLASS(EConvertError);
// A "%" cut short at the end of a URL-encoded text.
RUNEWEAVE_ERROR_CLASS(EHTTPException);
// An unpaired surrogate where a whole character is required.
RUNEWEAVE_ERROR_CLASS(EArgumentOutOfRangeException);

// The message of EEncodingError for ill-formed UTF-8.
inline constexpr const char kNoMappingMessage[] =
    "No mapping for the Unicode character exists in the target multi-byte code page";

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_ERRORS_H_
