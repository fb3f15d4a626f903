// Error classes raised by the application around the engine: operating-system
// failures and operations a control cannot carry out. Like the engine's
// errors they carry their message as UTF-8; the general error handler shows
// any of them.

#ifndef RUNEWEAVE_APP_APP_ERRORS_H_
#define RUNEWEAVE_APP_APP_ERRORS_H_

#include <stdexcept>
#include <string>

namespace runeweave {

// A failed call to the operating system. The message is
// "System Error.  Code: <code>.\r\n<the system's text for the code>", or
// "A call to an OS function failed" when there is no code to report.
class EOSError : public std::runtime_error {
 public:
  explicit EOSError(int error_code);
  int ErrorCode() const noexcept { return error_code_; }

 private:
  int error_code_;
};

// An operation a control cannot carry out, such as a text box asked to take
// more text than it can hold.
class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message of EInvalidOperation for a text too large for a text box.
inline constexpr const char kMemoCapacityMessage[] = "Text exceeds memo capacity";

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_APP_ERRORS_H_
