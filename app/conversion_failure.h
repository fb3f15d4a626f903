// What the status bar says after a conversion failed: the scheme, the piece
// of the input that failed and where it stands (line and column, from 1, in
// characters), and why.

#ifndef RUNEWEAVE_APP_CONVERSION_FAILURE_H_
#define RUNEWEAVE_APP_CONVERSION_FAILURE_H_

#include <QString>

#include <string_view>

#include "engine/schemes.h"

namespace runeweave {

class EngineError;

// The sentence for `error`, raised converting `text` (the whole input box's
// text) by `scheme` in `direction`; e.g. ASCII Code: "x" at line 1, column 8
// is not a number. May convert the text again to find where the failure
// lies (see FailureInText): call it off the window's thread for a large text.
QString DescribeFailure(const Scheme& scheme, Direction direction, std::u16string_view text,
                        const SchemeOptions& options, const EngineError& error);

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_CONVERSION_FAILURE_H_
