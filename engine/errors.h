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

#include <cstddef>
#include <stdexcept>
#include <string>

namespace runeweave {

// What kind of piece of the text a conversion failed on.
enum class FailureReason {
  kUnknown,
  kNotANumber,         // a piece that is not an integer ("ASCII Code")
  kEmptyPiece,         // nothing between two separators
  kBadEscape,          // a "%" not followed by two hex digits
  kCutEscape,          // a "%" cut short by the end of the text
  kNotUtf8,            // the bytes decoded from here on are not UTF-8
  kUnpairedSurrogate,  // half of a surrogate pair
};

// Where a conversion failed: the piece of the text that failed, as a
// zero-based offset and a length in UTF-16 units of the text the codec read
// (after the scheme's own trimming, FirstStep::kTrim). The messages
// stay the codecs' own; this is carried beside them.
struct FailureSpot {
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
  std::size_t position = kNowhere;
  std::size_t length = 0;
  FailureReason reason = FailureReason::kUnknown;

  bool Known() const noexcept { return position != kNowhere; }
};

class NamedError : public std::runtime_error {
 public:
  explicit NamedError(const std::string& message, FailureSpot spot = {}) : std::runtime_error(message), spot_(spot) {}
  explicit NamedError(const char* message, FailureSpot spot = {}) : std::runtime_error(message), spot_(spot) {}
  // The name of the most derived class, e.g. "EEncodingError".
  virtual const char* ClassName() const noexcept { return "NamedError"; }

  const FailureSpot& spot() const noexcept { return spot_; }
  void set_spot(const FailureSpot& spot) noexcept { spot_ = spot; }
  // The same spot moved by `units`, for a text that is a part of a longer one.
  void Shift(std::size_t units) noexcept {
    if (spot_.Known()) spot_.position += units;
  }

 private:
  FailureSpot spot_;
};

// The name of error class `Name`, in its class body.
#define RUNEWEAVE_ERROR_NAME(Name) \
  const char* ClassName() const noexcept override { return #Name; }

// Error class `Name`: a NamedError with its constructors and its name.
#define RUNEWEAVE_ERROR_CLASS(Name) \
  class Name : public NamedError {  \
   public:                          \
    using NamedError::NamedError;   \
    RUNEWEAVE_ERROR_NAME(Name)      \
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
