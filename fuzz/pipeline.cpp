// ConvertText, the one conversion step behind every front end, on any text.
//
// Input: one option byte, two key bytes (little-endian), then the text.
//   bits 0-3: the scheme, its index in Schemes() (taken modulo 10; 9 is a
//             name that matches no scheme)
//   bit 4:    ENCODE, else DECODE
//   bit 5:    "Remove Null Characters" is on
//   bit 6:    the text is UTF-16 code units (two bytes each), else UTF-8
//
// Properties:
//  * only the schemes that may fail do, each with its own error classes:
//    DECODE of Base64 (EEncodingError), URL Encoding (EConvertError,
//    EHTTPException, EEncodingError), Binary and ASCII Code (EConvertError);
//    ENCODE of URL Path Encoding (EArgumentOutOfRangeException), exactly
//    when the text has an unpaired surrogate;
//  * an unknown scheme name gives "";
//  * ENCODE then DECODE gives the text back as each scheme promises, for the
//    input and for every DECODE output: unchanged, or with unpaired
//    surrogates as U+FFFD where the scheme goes through UTF-8, with its line
//    ends normalised and one added (quoted-printable), followed by CR LF
//    (Simple Encryption, decoded line by line);
//  * the plain loops give exactly what the fast paths give, in both
//    directions, failures included.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/pipeline.h"
#include "engine/text_box.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;

// A name that is none of the nine (they compare case-sensitively).
constexpr std::u16string_view kUnknownScheme = u"base64";

bool HasLoneSurrogate(std::u16string_view text) { return runeweave::fuzz::ReplaceLoneSurrogates(text) != text; }

bool Fits8Bits(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c > 0xFF) return false;
  }
  return true;
}

// What DECODE of ENCODE of `text` gives, when the scheme promises anything.
std::optional<std::u16string> RoundTrip(std::u16string_view scheme, std::u16string_view text, bool remove_nulls) {
  using runeweave::fuzz::ReplaceLoneSurrogates;
  if (scheme == u"Base64" || scheme == u"URL Encoding") return ReplaceLoneSurrogates(text);
  if (scheme == u"URL Path Encoding" || scheme == u"HTML Encoding" || scheme == u"ASCII Code" ||
      scheme == u"Unicode Escaping") {
    return std::u16string(text);
  }
  if (scheme == u"Binary") {
    if (!Fits8Bits(text)) return std::nullopt;
    return std::u16string(text);
  }
  if (scheme == u"Simple Encryption") {
    if (text.empty()) return std::u16string();
    return ReplaceLoneSurrogates(text) + u"\r\n";
  }
  if (scheme == u"Quoted-Printable Encoding") {
    // Removing "=00" drops each U+0000, and with it what made the white
    // space before it not trailing; no promise then.
    if (remove_nulls && text.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    std::u16string lines = runeweave::NormalizeLineBreaks(ReplaceLoneSurrogates(text));
    if (!lines.empty() && !lines.ends_with(u"\r\n")) lines += u"\r\n";
    return lines;
  }
  return std::u16string();  // an unknown scheme gives "" both ways
}

bool MayFail(std::u16string_view scheme, runeweave::Direction direction, std::string_view error_class) {
  if (direction == runeweave::Direction::kEncode) {
    return scheme == u"URL Path Encoding" && error_class == "EArgumentOutOfRangeException";
  }
  if (scheme == u"Base64") return error_class == "EEncodingError";
  if (scheme == u"URL Encoding") {
    return error_class == "EConvertError" || error_class == "EHTTPException" || error_class == "EEncodingError";
  }
  if (scheme == u"Binary" || scheme == u"ASCII Code") return error_class == "EConvertError";
  return false;
}

std::string Describe(std::u16string_view scheme, runeweave::Direction direction, std::u16string_view text,
                     bool remove_nulls, std::uint16_t key) {
  return "ConvertText(" + Show(scheme) + (direction == runeweave::Direction::kEncode ? ", ENCODE, " : ", DECODE, ") +
         Show(text) + ", remove_nulls " + std::to_string(remove_nulls) + ", key " + std::to_string(key) + ")";
}

void CheckRoundTrip(std::u16string_view scheme, std::u16string_view text, bool remove_nulls, std::uint16_t key) {
  using namespace runeweave;
  const std::string encode_call = Describe(scheme, Direction::kEncode, text, remove_nulls, key);
  const fuzz::Outcome encoded =
      fuzz::Attempt("ConvertText", [&] { return ConvertText(scheme, Direction::kEncode, text, remove_nulls, key); });
  fuzz::ExpectSameWithoutFastPaths(encode_call, encoded,
                                   [&] { return ConvertText(scheme, Direction::kEncode, text, remove_nulls, key); });
  if (!encoded.ok()) {
    RW_FUZZ_CHECK(MayFail(scheme, Direction::kEncode, encoded.error_class) && HasLoneSurrogate(text),
                  encode_call + " " + encoded.Describe());
    return;
  }
  RW_FUZZ_CHECK(!(scheme == u"URL Path Encoding" && HasLoneSurrogate(text)),
                encode_call + " succeeds on an unpaired surrogate");
  const fuzz::Outcome decoded = fuzz::Attempt(
      "ConvertText", [&] { return ConvertText(scheme, Direction::kDecode, *encoded.text, remove_nulls, key); });
  RW_FUZZ_CHECK(decoded.ok(), "DECODE of " + encode_call + " = " + Show(*encoded.text) + " " + decoded.Describe());
  const std::optional<std::u16string> want = RoundTrip(scheme, text, remove_nulls);
  RW_FUZZ_CHECK(!want || *decoded.text == *want,
                "DECODE of " + encode_call + " = " + Show(*decoded.text) + ", want " + Show(*want));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::uint16_t key = input.TakeUint16();
  const std::size_t scheme_index = (options & 15u) % 10;
  const std::u16string_view scheme =
      scheme_index < runeweave::Schemes().size() ? runeweave::Schemes()[scheme_index].name : kUnknownScheme;
  const Direction direction = (options & 16) ? Direction::kEncode : Direction::kDecode;
  const bool remove_nulls = options & 32;
  const std::u16string text = input.RestAsText(options & 64);

  const Outcome converted =
      Attempt("ConvertText", [&] { return ConvertText(scheme, direction, text, remove_nulls, key); });
  const std::string call = Describe(scheme, direction, text, remove_nulls, key);
  ExpectSameWithoutFastPaths(call, converted, [&] { return ConvertText(scheme, direction, text, remove_nulls, key); });
  if (!converted.ok()) {
    RW_FUZZ_CHECK(MayFail(scheme, direction, converted.error_class),
                  call + " " + converted.Describe() + ", which this scheme never raises");
  } else if (scheme == kUnknownScheme) {
    RW_FUZZ_CHECK(converted.text->empty(), call + " = " + Show(*converted.text) + ", want \"\"");
  } else if (direction == Direction::kDecode) {
    CheckRoundTrip(scheme, *converted.text, remove_nulls, key);
  }
  CheckRoundTrip(scheme, text, remove_nulls, key);
  return 0;
}
