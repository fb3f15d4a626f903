// "Quoted-Printable Encoding" a piece at a time.

#include <string>
#include <string_view>

#include "engine/byte_encoding.h"
#include "engine/convert/piece_converters.h"
#include "engine/quoted_printable.h"
#include "engine/simd.h"

namespace runeweave::convert {
namespace {

// Where "=00" first stands in `bytes`, or bytes.size().
std::size_t FindNullCode(std::string_view bytes) {
  return simd::FindSequence(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                            reinterpret_cast<const unsigned char*>("=00"), 3);
}

// `bytes` without its "=00" codes (left to right, as RemoveNullCodes).
std::string RemoveNullCodeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at; (at = FindNullCode(bytes)) < bytes.size();) {
    out.append(bytes.substr(0, at));
    bytes.remove_prefix(at + 3);
  }
  out.append(bytes);
  return out;
}

// "Quoted-Printable Encoding" DECODE: cut where no step of the decoder
// reaches across, the decoded bytes read as lenient UTF-8 as they come. An
// ASCII text is decoded straight from its bytes, one per character.
class QuotedPrintableDecodeConverter final : public Utf8ResultConverter {
 public:
  QuotedPrintableDecodeConverter(StreamInput input, bool remove_nulls)
      : Utf8ResultConverter(input, stream::Utf8Reader::Mode::kLenient),
        ascii_(input == StreamInput::kAscii),
        remove_nulls_(remove_nulls) {}

  void Feed(std::string_view bytes, StreamSink& out) override {
    if (!ascii_) return CutConverter::Feed(bytes, out);
    bytes_.Feed(
        bytes, [](std::string_view known, std::size_t from) { return QuotedPrintableDecodeCut(known, from); },
        [&](std::string_view piece) { Decode(piece, out); });
  }
  void Finish(StreamSink& out) override {
    if (!ascii_) return Utf8ResultConverter::Finish(out);
    bytes_.Finish([&](std::string_view piece) { Decode(piece, out); });
    FinishBytes(out);
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return QuotedPrintableDecodeCut(known, from);
  }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    Decode(k8BitByteEncoding.ToBytes(piece), out);
  }

 private:
  // The bytes of a piece, one per character, without its "=00" codes when
  // they are removed (none is cut apart).
  void Decode(std::string_view bytes, StreamSink& out) {
    if (bytes.empty()) return;
    if (remove_nulls_ && FindNullCode(bytes) < bytes.size()) {
      Read(decoder_.DecodeBytes(RemoveNullCodeBytes(bytes)), out);
    } else {
      Read(decoder_.DecodeBytes(bytes), out);
    }
  }

  bool ascii_;
  bool remove_nulls_;
  const TIdDecoderQuotedPrintable decoder_;
  ByteCutter bytes_;  // ASCII input
};

// "Quoted-Printable Encoding" ENCODE: whole lines at a time, on the text's
// UTF-8 where the input is that, else on its units.
class QuotedPrintableEncodeConverter final : public stream::CutConverter {
 public:
  explicit QuotedPrintableEncodeConverter(StreamInput input)
      : CutConverter(input), bytes_(input != StreamInput::kText) {}

  void Feed(std::string_view bytes, StreamSink& out) override {
    lines_.Feed(
        bytes, [](std::string_view known, std::size_t from) { return QuotedPrintableEncodeCut(known, from); },
        [&](std::string_view piece) { Encode(piece, out); });
  }
  void Finish(StreamSink& out) override {
    if (!bytes_) return CutConverter::Finish(out);
    lines_.Finish([&](std::string_view piece) { Encode(piece, out); });
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return QuotedPrintableEncodeCut(known, from);
  }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    if (!piece.empty()) out.AppendOwned(TIdEncoderQuotedPrintable::EncodeString(piece, &kUtf8ByteEncoding));
  }

 private:
  void Encode(std::string_view bytes, StreamSink& out) {
    if (!bytes.empty()) out.AppendUtf8(encoder_.EncodeBytes(bytes));
  }

  bool bytes_;
  const TIdEncoderQuotedPrintable encoder_;
  ByteCutter lines_;  // UTF-8 input
};

// After a line end: each line is encoded on its own.
std::size_t CutLines(std::u16string_view known, std::size_t from, const TextSurvey&) noexcept {
  return QuotedPrintableEncodeCut(known, from);
}
std::size_t CutDecode(std::u16string_view known, std::size_t from, const TextSurvey&) noexcept {
  return QuotedPrintableDecodeCut(known, from);
}

}  // namespace

const StreamTraits kQuotedPrintableEncode{
    .pieces = [](const SchemeOptions&, StreamInput in,
                 const TextSurvey*) { return Make<QuotedPrintableEncodeConverter>(in); },
    .cut = CutLines};

const StreamTraits kQuotedPrintableDecode{
    .pieces = [](const SchemeOptions& o, StreamInput in,
                 const TextSurvey*) { return Make<QuotedPrintableDecodeConverter>(in, o.remove_nulls); },
    .cut = CutDecode,
    .utf8 = Utf8Result::kLenient};

}  // namespace runeweave::convert
