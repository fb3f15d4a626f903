// TIdURI::URLDecode on any text, and TIdURI::PathEncode back.
//
// Input: one option byte, then the text.
//   bit 0: the text is UTF-16 code units (two bytes each), else UTF-8
//   bit 1: convert with the 8-bit byte encoding instead of UTF-8
//
// Properties:
//  * URLDecode never fails, and equals the rule written out one escape at a
//    time: "%u" or "%U" takes up to four more characters, any other "%" up
//    to two; trailing characters at or below U+0020 are removed from them,
//    and what is left, when it is all hex digits, is one unit or one byte;
//    an escape that cannot be read gives nothing;
//  * PathEncode fails exactly on the first unpaired surrogate, with
//    EArgumentOutOfRangeException naming its index; otherwise it escapes
//    every character that is not path-safe, and URLDecode gives the text
//    back (for the 8-bit encoding: when every unit is at most 0xFF);
//  * every URLDecode output survives PathEncode and URLDecode again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/byte_encoding.h"
#include "engine/errors.h"
#include "engine/text_helpers.h"
#include "engine/url_path.h"
#include "engine/utf16.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;

using runeweave::IsHighSurrogate;
using runeweave::IsLowSurrogate;
bool IsUpperHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }

// The value of an escape's digits, or -1.
int EscapeValue(std::u16string_view digits) {
  while (!digits.empty() && digits.back() <= u' ') digits.remove_suffix(1);
  if (digits.empty()) return -1;
  int value = 0;
  for (const char16_t c : digits) {
    if (runeweave::HexDigitValue(c) < 0) return -1;
    value = value * 16 + runeweave::HexDigitValue(c);
  }
  return value;
}

std::u16string PlainDecode(std::u16string_view text, const runeweave::ByteEncoding& encoding) {
  std::string bytes;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c != u'%') {
      const std::size_t length = IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1]) ? 2 : 1;
      bytes += encoding.ToBytes(text.substr(i, length));
      i += length;
    } else if (i + 1 < n && (text[i + 1] == u'u' || text[i + 1] == u'U')) {
      const std::u16string_view digits = text.substr(i + 2, 4);
      const int value = EscapeValue(digits);
      if (value >= 0) {
        const std::u16string unit(1, static_cast<char16_t>(value));
        bytes += encoding.ToBytes(unit);
      }
      i += 2 + digits.size();
    } else {
      const std::u16string_view digits = text.substr(i + 1, 2);
      const int value = EscapeValue(digits);
      if (value >= 0) bytes += static_cast<char>(value);
      i += 1 + digits.size();
    }
  }
  return encoding.FromBytes(bytes);
}

// The message PathEncode gives for `text`, or "" when it has no unpaired
// surrogate.
std::string LoneSurrogateMessage(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i])) {
      if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        ++i;
        continue;
      }
      return "High surrogate char without a following low surrogate char at index: " + std::to_string(i) +
             ". Check that the string is encoded properly";
    }
    if (IsLowSurrogate(text[i])) {
      return "Low surrogate char without a preceding high surrogate char at index: " + std::to_string(i) +
             ". Check that the string is encoded properly";
    }
  }
  return {};
}

void CheckRoundTrip(std::u16string_view text, const runeweave::ByteEncoding* encoding, bool eight_bit) {
  using namespace runeweave;
  const fuzz::Outcome encoded = fuzz::Attempt("PathEncode", [&] { return TIdURI::PathEncode(text, encoding); });
  const std::string lone = LoneSurrogateMessage(text);
  if (!lone.empty()) {
    fuzz::ExpectError("PathEncode", encoded, "EArgumentOutOfRangeException", lone, text);
    return;
  }
  RW_FUZZ_CHECK(encoded.ok(), "PathEncode(" + Show(text) + ") " + encoded.Describe());
  const std::u16string& escaped = *encoded.text;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == u'%') {
      const bool upper_hex = i + 2 < escaped.size() && IsUpperHex(escaped[i + 1]) && IsUpperHex(escaped[i + 2]);
      RW_FUZZ_CHECK(upper_hex, "PathEncode(" + Show(text) + ") = " + Show(escaped) + " has a malformed escape at " +
                                   std::to_string(i));
      i += 2;
    } else {
      RW_FUZZ_CHECK(IsPathSafe(escaped[i]), "PathEncode(" + Show(text) + ") = " + Show(escaped) +
                                                " leaves an unsafe character at " + std::to_string(i));
    }
  }
  bool reversible = true;
  if (eight_bit) {
    for (const char16_t c : text) reversible = reversible && c <= 0xFF;
  }
  if (reversible) {
    const std::u16string back = fuzz::NeverFails("URLDecode", [&] { return TIdURI::URLDecode(escaped, encoding); });
    RW_FUZZ_CHECK(back == text, "URLDecode(PathEncode(" + Show(text) + ")) = " + Show(back));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::u16string text = input.RestAsText(options & 1);
  const bool eight_bit = options & 2;
  // The system passes no encoding, which means UTF-8.
  const ByteEncoding* encoding = eight_bit ? &k8BitByteEncoding : nullptr;

  const std::u16string out = NeverFails("URLDecode", [&] { return TIdURI::URLDecode(text, encoding); });
  const std::u16string want = PlainDecode(text, eight_bit ? k8BitByteEncoding : kUtf8ByteEncoding);
  RW_FUZZ_CHECK(out == want, "URLDecode(" + Show(text) + ") = " + Show(out) + ", want " + Show(want));

  CheckRoundTrip(out, encoding, eight_bit);
  CheckRoundTrip(text, encoding, eight_bit);
  return 0;
}
