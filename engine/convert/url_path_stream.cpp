// "URL Path Encoding" a piece at a time.

#include <string>
#include <string_view>

#include "engine/convert/piece_converters.h"
#include "engine/url_path.h"

namespace runeweave::convert {
namespace {

// "URL Path Encoding" ENCODE: as AnywhereConverter, with the index of an
// unpaired surrogate counted in the whole text.
class PathEncodeConverter final : public stream::CutConverter {
 public:
  using CutConverter::CutConverter;

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t) const override { return known.size(); }
  void Convert(std::u16string_view piece, std::size_t offset, bool, StreamSink& out) override {
    if (!piece.empty()) out.AppendOwned(TIdURI::PathEncode(piece, nullptr, offset));
  }
};

// "URL Path Encoding" DECODE: escapes to bytes, read as lenient UTF-8.
class UrlPathDecodeConverter final : public Utf8ResultConverter {
 public:
  explicit UrlPathDecodeConverter(StreamInput input) : Utf8ResultConverter(input, stream::Utf8Reader::Mode::kLenient) {}

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return UrlPathDecodeCut(known, from);
  }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    Read(TIdURI::URLDecodeToBytes(piece), out);
  }
};

std::size_t Cut(std::u16string_view known, std::size_t from, const TextSurvey&) noexcept {
  return UrlPathDecodeCut(known, from);
}

}  // namespace

// Only an unpaired surrogate fails it, and UTF-8 holds none.
const StreamTraits kUrlPathEncode{
    .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) { return Make<PathEncodeConverter>(in); },
    .fails = Fails::kOnLoneSurrogate};

const StreamTraits kUrlPathDecode{
    .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) { return Make<UrlPathDecodeConverter>(in); },
    .cut = Cut,
    .utf8 = Utf8Result::kLenient};

}  // namespace runeweave::convert
