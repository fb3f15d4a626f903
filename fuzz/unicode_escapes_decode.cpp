// UnicodeEscapesToText on any text.
//
// Input: one option byte, then the text.
//   bit 0: the text is UTF-16 code units (two bytes each), else UTF-8
//
// Properties:
//  * it never fails;
//  * it equals the rule written out plainly: at a backslash followed by a
//    lower-case "u" and at least four more characters, those four with "$"
//    in front are read by TryStrToInt, and on success the six characters
//    become that unit; every other character is copied;
//  * TextToUnicodeEscapes writes "\u" and four upper-case hex digits per
//    unit, and decoding that gives the text back, for any text and for every
//    decoder output.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/char_codes.h"
#include "engine/text_helpers.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;

std::u16string PlainDecode(std::u16string_view text) {
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'u' && text.size() - (i + 2) >= 4) {
      const std::optional<std::int32_t> value = runeweave::TryStrToInt(u"$" + std::u16string(text.substr(i + 2, 4)));
      if (value) {
        out += static_cast<char16_t>(*value);
        i += 6;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

void CheckRoundTrip(std::u16string_view text) {
  using namespace runeweave;
  const std::u16string escaped = TextToUnicodeEscapes(text);
  RW_FUZZ_CHECK(escaped.size() == 6 * text.size(), "TextToUnicodeEscapes(" + Show(text) + ") = " + Show(escaped));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::u16string want = u"\\u" + IntToHex(text[i], 4);
    RW_FUZZ_CHECK(std::u16string_view(escaped).substr(6 * i, 6) == want,
                  "TextToUnicodeEscapes(" + Show(text) + ") = " + Show(escaped) + ": unit " + std::to_string(i) +
                      " should be " + Show(want));
  }
  const std::u16string back = fuzz::NeverFails("UnicodeEscapesToText", [&] { return UnicodeEscapesToText(escaped); });
  RW_FUZZ_CHECK(back == text, "UnicodeEscapesToText(TextToUnicodeEscapes(" + Show(text) + ")) = " + Show(back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::u16string text = input.RestAsText(options & 1);

  const std::u16string out = NeverFails("UnicodeEscapesToText", [&] { return UnicodeEscapesToText(text); });
  const std::u16string want = PlainDecode(text);
  RW_FUZZ_CHECK(out == want, "UnicodeEscapesToText(" + Show(text) + ") = " + Show(out) + ", want " + Show(want));

  CheckRoundTrip(out);
  CheckRoundTrip(text);
  return 0;
}
