// "HTML Encoding" a piece at a time.

#include <string>
#include <string_view>

#include "engine/convert/piece_converters.h"
#include "engine/html_encoding.h"
#include "engine/net_encoding.h"

namespace runeweave::convert {
namespace {

// Encodes and decodes HTML a piece at a time: encoding may be cut anywhere, decoding only where
// HtmlDecodeCut allows.
std::u16string Encode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::HTML().Encode(text); }
std::u16string Decode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::HTML().Decode(text); }

// Drops the survey, since the rule needs only the text, and so gives the traits the same cuts the
// converter makes.
std::size_t Cut(std::u16string_view known, std::size_t from, const TextSurvey&) noexcept {
  return HtmlDecodeCut(known, from);
}

}  // namespace

const StreamTraits kHtmlEncode{.pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
  return Make<AnywhereConverter>(in, Encode, o);
}};

// RuleConverter passes default options, which Decode ignores.
const StreamTraits kHtmlDecode{
    .pieces = [](const SchemeOptions&, StreamInput in,
                 const TextSurvey*) { return Make<RuleConverter>(in, HtmlDecodeCut, Decode); },
    .cut = Cut};

}  // namespace runeweave::convert
