// THTMLEncoding::Decode on any text.
//
// Input: one option byte, then the text.
//   bit 0: the text is UTF-16 code units (two bytes each), else UTF-8
//
// Properties:
//  * neither direction fails;
//  * Decode equals the rule written out plainly: the four names, then "&#"
//    with the text up to the next ";" (or the end) read by TryStrToInt; a
//    value up to U+FFFF is one unit, up to U+10FFFF a surrogate pair, any
//    other value U+FFFD; every other "&" stands for itself;
//  * Encode grows the text by exactly the length of the four references, and
//    Decode(Encode(x)) is x for any text, decoder outputs included.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net_encoding.h"
#include "engine/text_helpers.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/html_reference.h"

namespace {

using runeweave::fuzz::Show;

void CheckRoundTrip(std::u16string_view text) {
  using namespace runeweave;
  const std::u16string encoded = fuzz::NeverFails("HTML Encode", [&] { return TNetEncoding::HTML().Encode(text); });
  std::size_t want_size = text.size();
  for (const char16_t c : text) {
    want_size += c == u'"' ? 5 : c == u'&' ? 4 : (c == u'<' || c == u'>') ? 3 : 0;
  }
  RW_FUZZ_CHECK(encoded.size() == want_size, "HTML Encode(" + Show(text) + ") = " + Show(encoded) + ", want " +
                                                 std::to_string(want_size) + " characters");
  const std::u16string back = fuzz::NeverFails("HTML Decode", [&] { return TNetEncoding::HTML().Decode(encoded); });
  RW_FUZZ_CHECK(back == text, "HTML Decode(Encode(" + Show(text) + ")) = " + Show(back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::u16string text = input.RestAsText(options & 1);

  const std::u16string out = NeverFails("HTML Decode", [&] { return TNetEncoding::HTML().Decode(text); });
  const std::u16string want = runeweave::testing::PlainHtmlDecode(text);
  RW_FUZZ_CHECK(out == want, "HTML Decode(" + Show(text) + ") = " + Show(out) + ", want " + Show(want));

  CheckRoundTrip(out);
  CheckRoundTrip(text);
  return 0;
}
