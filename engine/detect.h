// Which scheme a text of unknown origin is written in.
//
// DetectSchemes runs each scheme's DECODE on the text and ranks the schemes
// whose decode succeeds by how much the result looks like text: the result
// must be well-formed (a scheme that goes through bytes yields UTF-8 with no
// replacement character the text did not hold), it should be made of
// printable characters and line breaks from one or two scripts, the scheme's
// own alphabet should cover the text, the text should be built the way that
// scheme's ENCODE builds it, and the decode must have done something (a
// scheme whose decode leaves the text as it stands is no explanation of it).
//
// A large text is judged by a sample: its first and its last
// DetectOptions::sample_units code units, each cut where the scheme can be
// cut, so a scheme's decode never sees half an escape or half a character.
// The time it takes therefore does not grow with the text.
//
// "Simple Encryption" cannot be checked without its key, so it is offered
// only for a text of hexadecimal pairs (an even number of digits per line),
// with no preview and `needs_key` set.

#ifndef RUNEWEAVE_ENGINE_DETECT_H_
#define RUNEWEAVE_ENGINE_DETECT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schemes.h"

namespace runeweave {

// Candidates at or above this confidence are worth offering: the command
// line's "detect" succeeds and the window names the best one after a failed
// DECODE. Plain prose, code and JSON stay below it.
inline constexpr double kDetectThreshold = 0.3;

struct DetectOptions {
  // "Remove Null Characters", read by the quoted-printable DECODE.
  bool remove_nulls = true;
  // A text longer than twice this many code units is judged by its first
  // and last this many.
  std::size_t sample_units = 192 * 1024;
  // Whether each result good enough to offer is looked at once more, to
  // say which scheme it is written in itself (`decodes_again`).
  bool look_inside = true;
};

struct DetectCandidate {
  const Scheme* scheme = nullptr;
  // 0 to 1; how sure the detector is that the text is in this scheme.
  double confidence = 0;
  // The first line of the decoded result (at most kPreviewUnits code units,
  // control characters shown as U+FFFD); empty when `needs_key`.
  std::u16string preview;
  // "Simple Encryption": the text is hexadecimal pairs, but what they
  // decrypt to depends on a key the detector does not know.
  bool needs_key = false;
  // The result looks encoded itself, in this scheme (nullptr: it does not).
  const Scheme* decodes_again = nullptr;
};

inline constexpr std::size_t kPreviewUnits = 80;

// The schemes whose DECODE succeeds on `text` and explains it, best first;
// candidates of confidence below 0.01 are left out. Never fails: a scheme
// whose decode raises an error is not a candidate.
std::vector<DetectCandidate> DetectSchemes(std::u16string_view text, const DetectOptions& options = {});

// A stand-in for `text` no longer than 2 * options.sample_units + 8 units,
// on which DetectSchemes gives what it gives on `text` itself: `text` when
// it is short, else its head and tail around a filler that keeps the
// length's remainder by four. For handing a large text's sample to another thread
// without copying the whole text.
std::u16string DetectSample(std::u16string_view text, const DetectOptions& options = {});

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_DETECT_H_
