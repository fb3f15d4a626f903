// TBase64Encoding::Decode on any text.
//
// Input: one option byte, then the text.
//   bit 0:    the text is UTF-16 code units (two bytes each), else UTF-8
//   bits 1-3: the line settings of the encoder used for the round trips
//
// Properties:
//  * DecodeToBytes equals a plain bit-by-bit decoder that skips every
//    character outside the alphabet;
//  * Decode fails exactly when those bytes are not well-formed UTF-8, with
//    EEncodingError and the no-mapping message, and otherwise gives their
//    text;
//  * the decoded bytes survive EncodeBytes and DecodeToBytes under every
//    line setting, and the encoded length is four characters per started
//    group of three bytes plus the separators, within EncodedLengthBound;
//  * Decode(Encode(x)) is x for any text (unpaired surrogates as U+FFFD).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base64.h"
#include "engine/errors.h"
#include "engine/net_encoding.h"
#include "engine/utf8.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;
using runeweave::fuzz::ShowBytes;

constexpr std::u16string_view kAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct LineSetting {
  std::int32_t chars_per_line;
  std::u16string_view separator;  // never holds an alphabet character
};
constexpr LineSetting kLineSettings[] = {
    {76, u"\r\n"}, {0, u"\r\n"}, {4, u"\r\n"}, {8, u"\n"}, {-1, u"-"}, {77, u" "}, {76, u""}, {12, u"=\t"},
};

std::string PlainDecode(std::u16string_view text) {
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char16_t c : text) {
    const std::size_t value = kAlphabet.find(c);
    if (value == std::u16string_view::npos) continue;
    bits = (bits << 6 | static_cast<unsigned>(value)) & 0xFFFFFF;
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>(bits >> count);
    }
  }
  return bytes;
}

void CheckBytesRoundTrip(const runeweave::TBase64Encoding& codec, std::string_view bytes) {
  const std::u16string encoded = codec.EncodeBytes(bytes);
  std::size_t want = (bytes.size() + 2) / 3 * 4;
  if (codec.CharsPerLine > 0) {
    want += bytes.size() / 3 / static_cast<std::size_t>(codec.CharsPerLine / 4) * codec.LineSeparator.size();
  }
  RW_FUZZ_CHECK(encoded.size() == want && encoded.size() <= codec.EncodedLengthBound(bytes.size()),
                "EncodeBytes(" + ShowBytes(bytes) + ") with " + std::to_string(codec.CharsPerLine) +
                    " characters per line = " + Show(encoded) + ", want " + std::to_string(want) +
                    " characters, bound " + std::to_string(codec.EncodedLengthBound(bytes.size())));
  const std::string back = runeweave::TBase64Encoding::DecodeToBytes(encoded);
  RW_FUZZ_CHECK(back == bytes, "DecodeToBytes(EncodeBytes(" + ShowBytes(bytes) + ")) = " + ShowBytes(back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::u16string text = input.RestAsText(options & 1);
  const LineSetting& setting = kLineSettings[(options >> 1) & 7];
  const TBase64Encoding codec(setting.chars_per_line, std::u16string(setting.separator));

  const std::string bytes = TBase64Encoding::DecodeToBytes(text);
  const std::string want_bytes = PlainDecode(text);
  RW_FUZZ_CHECK(bytes == want_bytes,
                "DecodeToBytes(" + Show(text) + ") = " + ShowBytes(bytes) + ", want " + ShowBytes(want_bytes));

  const Outcome decoded = Attempt("Decode", [&] { return TNetEncoding::Base64().Decode(text); });
  if (!IsWellFormedUtf8(bytes)) {
    ExpectError("Base64 Decode", decoded, "EEncodingError", kNoMappingMessage, text);
  } else {
    RW_FUZZ_CHECK(
        decoded.ok() && *decoded.text == DecodeUtf8Lenient(bytes),
        "Base64 Decode(" + Show(text) + ") " + decoded.Describe() + " for the well-formed bytes " + ShowBytes(bytes));
  }

  CheckBytesRoundTrip(codec, bytes);
  CheckBytesRoundTrip(TBase64Encoding(), bytes);

  const std::u16string encoded = codec.Encode(text);
  const Outcome again = Attempt("Decode", [&] { return codec.Decode(encoded); });
  RW_FUZZ_CHECK(again.ok() && *again.text == ReplaceLoneSurrogates(text),
                "Decode(Encode(" + Show(text) + ")) " + again.Describe());
  RW_FUZZ_CHECK(encoded == codec.EncodeBytes(EncodeUtf8(text)),
                "Encode(" + Show(text) + ") is not EncodeBytes of its UTF-8 bytes");
  return 0;
}
