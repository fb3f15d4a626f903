// "Binary" a piece at a time.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/binary_codec.h"
#include "engine/convert/piece_converters.h"

namespace runeweave::convert {
namespace {

// "Binary" DECODE. The whole text is trimmed first: white space (up to
// U+0020) is skipped until the first other character, and a run of it at
// the end of what has come is held back until something else follows it.
// Positions in messages count in the trimmed text.
class BinaryDecodeConverter final : public stream::CutConverter {
 public:
  using CutConverter::CutConverter;

  void Feed(std::u16string_view text, StreamSink& out) override {
    if (!started_) text = SkipLeadingSpace(text);
    if (!text.empty()) CutConverter::Feed(text, out);
  }
  void Feed(std::string_view bytes, StreamSink& out) override {
    // Every character up to U+0020 is one byte in UTF-8.
    if (!started_) bytes = SkipLeadingSpace(bytes);
    if (!bytes.empty()) CutConverter::Feed(bytes, out);
  }
  // A part of a text that was trimmed already.
  void Place(std::size_t offset, bool last, bool raw) override {
    CutConverter::Place(offset, last, raw);
    started_ = true;
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return BinaryDecodeCut(known, from);
  }
  void Convert(std::u16string_view piece, std::size_t offset, bool last, StreamSink& out) override {
    if (last) {
      while (!piece.empty() && piece.back() <= u' ') piece.remove_suffix(1);
      out.AppendOwned(BinaryToText(piece, offset));
      return;
    }
    // The piece ends in its space; more groups follow it.
    const std::u16string_view groups = piece.substr(0, piece.size() - 1);
    if (groups.empty()) ThrowEmptyBinaryGroup(offset);
    out.AppendOwned(BinaryToText(groups, offset));
  }

 private:
  template <typename CharT>
  std::basic_string_view<CharT> SkipLeadingSpace(std::basic_string_view<CharT> text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<std::make_unsigned_t<CharT>>(text[i]) <= 0x20) ++i;
    started_ = i < text.size();
    return text.substr(i);
  }

  bool started_ = false;
};

std::u16string Encode(std::u16string_view text, const SchemeOptions&) { return TextToBinary(text); }

std::size_t Cut(std::u16string_view known, std::size_t from, const TextSurvey&) noexcept {
  return BinaryDecodeCut(known, from);
}

}  // namespace

const StreamTraits kBinaryEncode{.pieces = [](const SchemeOptions& o, StreamInput in,
                                              const TextSurvey*) { return Make<SeparatedConverter>(in, Encode, o); },
                                 .known_length = {.of = BinaryLength, .separator = u' '}};

const StreamTraits kBinaryDecode{
    .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) { return Make<BinaryDecodeConverter>(in); },
    .fails = Fails::kOnSomeInput,
    .first = FirstStep::kTrim,
    .cut = Cut,
    .bound = Bound::kCompute};

}  // namespace runeweave::convert
