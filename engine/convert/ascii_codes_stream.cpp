// "ASCII Code" a piece at a time.

#include <optional>
#include <string>
#include <string_view>

#include "engine/char_codes.h"
#include "engine/convert/piece_converters.h"
#include "engine/errors.h"
#include "engine/text_helpers.h"

namespace runeweave::convert {
namespace {

// "ASCII Code" DECODE: the separator is "-" if the whole text holds one,
// else a space. Known from a survey of the whole text, the text is cut
// after separators; without one, it is held back whole.
class AsciiDecodeConverter final : public stream::CutConverter {
 public:
  AsciiDecodeConverter(StreamInput input, const TextSurvey* survey) : CutConverter(input) {
    if (survey != nullptr) separator_ = CodeSeparator(*survey);
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return separator_ ? AsciiCodesDecodeCut(known, from, *separator_) : 0;
  }
  void Convert(std::u16string_view piece, std::size_t offset, bool last, StreamSink& out) override {
    if (!separator_) {  // the whole text
      try {
        out.AppendOwned(AsciiCodesToText(piece));
      } catch (NamedError& e) {
        e.Shift(offset);
        throw;
      }
      return;
    }
    if (last) {
      out.AppendOwned(AsciiCodesToText(piece, *separator_, offset));
      return;
    }
    // The piece ends in its separator, and more codes follow: its own codes
    // must not end in an empty one. Its codes are read first, so that an
    // earlier bad code is the one reported.
    const std::u16string_view codes = piece.substr(0, piece.size() - 1);
    std::u16string text = AsciiCodesToText(codes, *separator_, offset);
    if (codes.empty() || codes.back() == *separator_) ThrowBadCode(u"", offset + codes.size());
    out.AppendOwned(std::move(text));
  }

 private:
  std::optional<char16_t> separator_;
};

std::u16string Encode(std::u16string_view text, const SchemeOptions&) { return TextToAsciiCodes(text, u' '); }

std::size_t Cut(std::u16string_view known, std::size_t from, const TextSurvey& survey) noexcept {
  return AsciiCodesDecodeCut(known, from, CodeSeparator(survey));
}

}  // namespace

const StreamTraits kAsciiEncode{.pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
  return Make<SeparatedConverter>(in, Encode, o);
}};

const StreamTraits kAsciiDecode{
    .pieces = [](const SchemeOptions&, StreamInput in,
                 const TextSurvey* survey) { return Make<AsciiDecodeConverter>(in, survey); },
    .fails = Fails::kOnSomeInput,
    .first = FirstStep::kSurvey,
    .cut = Cut,
    .bound = Bound::kCompute};

}  // namespace runeweave::convert
