// The one conversion step behind every front end: the whole input text to
// the whole output text, by the rows of the scheme table (engine/schemes.h).
// Errors of the codecs propagate unchanged (all derive from NamedError).

#ifndef RUNEWEAVE_ENGINE_PIPELINE_H_
#define RUNEWEAVE_ENGINE_PIPELINE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/schemes.h"

namespace runeweave {

// Converts `input` by `scheme` in `direction`, with the scheme's steps before
// and after its codec.
inline std::u16string ConvertText(const Scheme& scheme, Direction direction, std::u16string_view input,
                                  const SchemeOptions& options) {
  return scheme[direction].convert(input, options);
}

// Converts `input` by the scheme named `scheme` (compared exactly, case
// sensitive; FindScheme). `remove_nulls` is the "Remove Null Characters"
// switch; `key` the Simple Encryption key. An unknown name gives "".
std::u16string ConvertText(std::u16string_view scheme, Direction direction, std::u16string_view input,
                           bool remove_nulls, std::uint16_t key);

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_PIPELINE_H_
