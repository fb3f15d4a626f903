// EInvalidOperation: an operation a text box cannot carry out, such as
// taking more text than it can hold.

#ifndef RUNEWEAVE_EDITOR_EDITOR_ERRORS_H_
#define RUNEWEAVE_EDITOR_EDITOR_ERRORS_H_

#include "engine/errors.h"

namespace runeweave {

RUNEWEAVE_ERROR_CLASS(EInvalidOperation);

// The message of EInvalidOperation for a text too large for a text box.
inline constexpr const char kMemoCapacityMessage[] = "Text exceeds memo capacity";

}  // namespace runeweave

#endif  // RUNEWEAVE_EDITOR_EDITOR_ERRORS_H_
