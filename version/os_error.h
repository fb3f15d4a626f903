// EOSError: a failed call to the operating system, raised where a file the
// program reads about itself (its version block) cannot be read.

#ifndef RUNEWEAVE_VERSION_OS_ERROR_H_
#define RUNEWEAVE_VERSION_OS_ERROR_H_

#include "engine/errors.h"

namespace runeweave {

// The message is "System Error.  Code: <code>.\r\n<the system's text for the
// code>", or "A call to an OS function failed" when there is no code.
class EOSError : public NamedError {
 public:
  explicit EOSError(int error_code);
  int ErrorCode() const noexcept { return error_code_; }
  RUNEWEAVE_ERROR_NAME(EOSError)

 private:
  int error_code_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_VERSION_OS_ERROR_H_
