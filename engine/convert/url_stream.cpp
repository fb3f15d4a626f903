// "URL Encoding" a piece at a time.

#include <string>
#include <string_view>

#include "engine/convert/piece_converters.h"
#include "engine/net_encoding.h"
#include "engine/url_encoding.h"

namespace runeweave::convert {
namespace {

// "URL Encoding" DECODE: escapes to bytes, cut where no escape reaches
// across; the bytes are read as strict UTF-8 as they come.
class UrlDecodeConverter final : public Utf8ResultConverter {
 public:
  explicit UrlDecodeConverter(StreamInput input) : Utf8ResultConverter(input, stream::Utf8Reader::Mode::kStrict) {}

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override { return UrlDecodeCut(known, from); }
  void Convert(std::u16string_view piece, std::size_t offset, bool, StreamSink& out) override {
    const auto& url = static_cast<const TURLEncoding&>(TNetEncoding::URL());
    Read(url.DecodeToBytes(piece, offset), out);
  }
};

std::u16string Encode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::URL().Encode(text); }

std::size_t Cut(std::u16string_view known, std::size_t from, const TextSurvey&) noexcept {
  return UrlDecodeCut(known, from);
}

}  // namespace

const StreamTraits kUrlEncode{.pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
  return Make<AnywhereConverter>(in, Encode, o);
}};

const StreamTraits kUrlDecode{
    .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) { return Make<UrlDecodeConverter>(in); },
    .fails = Fails::kOnSomeInput,
    .cut = Cut,
    .utf8 = Utf8Result::kStrict};

}  // namespace runeweave::convert
