// TURLEncoding::Decode on any text.
//
// Input: one option byte, then the text.
//   bit 0: the text is UTF-16 code units (two bytes each), else UTF-8
//
// Properties:
//  * it equals the rule written out one character at a time, failing where
//    that rule fails, with the same class and message:
//      - EConvertError "Invalid URL encoded character (%XY) at position N"
//        for a "%" whose next two characters are not both hex digits,
//      - EHTTPException "Error decoding URL style (%XX) encoded string at
//        position N" for a "%" with fewer than two characters after it,
//        N the index of the character after the "%" (so within the input),
//      - EEncodingError with the no-mapping message for bytes that are not
//        well-formed UTF-8;
//  * Encode writes each UTF-8 byte as itself (the 72 unescaped characters),
//    "+" (a space) or "%XX", and Decode(Encode(x)) is x for any text
//    (unpaired surrogates as U+FFFD), decoder outputs included.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/net_encoding.h"
#include "engine/text_helpers.h"
#include "engine/url_encoding.h"
#include "engine/utf16.h"
#include "engine/utf8.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;

using runeweave::IsHighSurrogate;
using runeweave::IsLowSurrogate;

struct Expected {
  std::optional<std::string> bytes;  // when no escape is malformed
  std::string error_class;
  std::string message;
};

Expected PlainDecode(std::u16string_view text) {
  using runeweave::HexDigitValue;
  std::string bytes;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c == u'%') {
      if (i + 1 < n && text[i + 1] == u'%') {
        bytes += '%';
        i += 2;
      } else if (i + 2 >= n) {
        return {std::nullopt, "EHTTPException",
                "Error decoding URL style (%XX) encoded string at position " + std::to_string(i + 1)};
      } else if (HexDigitValue(text[i + 1]) < 0 || HexDigitValue(text[i + 2]) < 0) {
        return {std::nullopt, "EConvertError",
                "Invalid URL encoded character (" + runeweave::ToMessageText(text.substr(i, 3)) + ") at position " +
                    std::to_string(i + 1)};
      } else {
        bytes += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
        i += 3;
      }
    } else if (c == u'+') {
      bytes += ' ';
      ++i;
    } else {
      // One character: a surrogate pair together, anything else alone.
      const std::size_t length = IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1]) ? 2 : 1;
      bytes += runeweave::EncodeUtf8(text.substr(i, length));
      i += length;
    }
  }
  return {bytes, {}, {}};
}

void CheckRoundTrip(std::u16string_view text) {
  using namespace runeweave;
  const std::u16string encoded = TNetEncoding::URL().Encode(text);
  std::size_t want_size = 0;
  for (const char b : EncodeUtf8(text)) {
    want_size += IsUrlUnescaped(static_cast<unsigned char>(b)) || b == ' ' ? 1 : 3;
  }
  RW_FUZZ_CHECK(encoded.size() == want_size, "URL Encode(" + Show(text) + ") = " + Show(encoded) + ", want " +
                                                 std::to_string(want_size) + " characters");
  const fuzz::Outcome back = fuzz::Attempt("URL Decode", [&] { return TNetEncoding::URL().Decode(encoded); });
  RW_FUZZ_CHECK(back.ok() && *back.text == fuzz::ReplaceLoneSurrogates(text),
                "URL Decode(Encode(" + Show(text) + ")) " + back.Describe());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::u16string text = input.RestAsText(options & 1);

  const Outcome decoded = Attempt("URL Decode", [&] { return TNetEncoding::URL().Decode(text); });
  const Expected expected = PlainDecode(text);
  if (!expected.bytes) {
    ExpectError("URL Decode", decoded, expected.error_class, expected.message, text);
  } else if (!IsWellFormedUtf8(*expected.bytes)) {
    ExpectError("URL Decode", decoded, "EEncodingError", kNoMappingMessage, text);
  } else {
    const std::u16string want = DecodeUtf8Strict(*expected.bytes);
    RW_FUZZ_CHECK(decoded.ok() && *decoded.text == want,
                  "URL Decode(" + Show(text) + ") " + decoded.Describe() + ", want " + Show(want));
    CheckRoundTrip(want);
  }
  CheckRoundTrip(text);
  return 0;
}
