// "Unicode Escaping" a piece at a time.

#include <string>
#include <string_view>

#include "engine/char_codes.h"
#include "engine/convert/piece_converters.h"

namespace runeweave::convert {
namespace {

// Runs the whole-text escape functions a piece at a time: encoding may split its input anywhere,
// while decoding splits only where UnicodeEscapesDecodeCut allows, so an escape is not torn
// between two pieces.
std::u16string Encode(std::u16string_view text, const SchemeOptions&) { return TextToUnicodeEscapes(text); }
std::u16string Decode(std::u16string_view text, const SchemeOptions&) { return UnicodeEscapesToText(text); }

// Each UTF-16 unit becomes six, so the length is known before encoding: a surrogate pair counts as
// two units and gives 12.
std::size_t EncodeLength(std::u16string_view text) noexcept { return 6 * text.size(); }

std::size_t Cut(std::u16string_view known, std::size_t from, const TextSurvey&) noexcept {
  return UnicodeEscapesDecodeCut(known, from);
}

}  // namespace

const StreamTraits kUnicodeEncode{.pieces = [](const SchemeOptions& o, StreamInput in,
                                               const TextSurvey*) { return Make<AnywhereConverter>(in, Encode, o); },
                                  .known_length = {.of = EncodeLength}};

// The converter and Cut must keep using the same cut rule, or they would disagree on where a piece
// may end.
const StreamTraits kUnicodeDecode{
    .pieces = [](const SchemeOptions&, StreamInput in,
                 const TextSurvey*) { return Make<RuleConverter>(in, UnicodeEscapesDecodeCut, Decode); },
    .cut = Cut,
    .bound = Bound::kCompute};

}  // namespace runeweave::convert
