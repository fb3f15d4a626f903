// AsciiCodesToText with either separator, on any text.
//
// Input: one option byte, then the text.
//   bit 0: the text is UTF-16 code units (two bytes each), else UTF-8
//   bit 1: the separator is "-", else a space
//   bits 2-3: how many vector levels below the highest supported one the
//     decoder runs at (down to the plain loops), so that every level's
//     digit reader meets the same inputs
//
// Properties:
//  * it fails exactly when a piece (an empty last piece aside) is not an
//    integer by the integer text rule, with EConvertError "'<piece>' is not
//    a valid integer value" naming the first such piece;
//  * otherwise each piece gives the low 16 bits of its value;
//  * StrToInt and TryStrToInt agree on every piece, and the value survives
//    IntToStr and "$" + IntToHex;
//  * TextToAsciiCodes and back gives any text unchanged, and writes exactly
//    the decimal digits of each unit with one separator between them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/char_codes.h"
#include "engine/simd.h"
#include "engine/text_helpers.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;

std::size_t DecimalDigits(char16_t unit) { return std::to_string(unsigned{unit}).size(); }

void CheckRoundTrip(std::u16string_view text, char16_t separator) {
  using namespace runeweave;
  const std::u16string codes = TextToAsciiCodes(text, separator);
  std::size_t want_size = text.empty() ? 0 : text.size() - 1;
  for (const char16_t unit : text) want_size += DecimalDigits(unit);
  RW_FUZZ_CHECK(codes.size() == want_size, "TextToAsciiCodes(" + Show(text) + ") = " + Show(codes) + ", want " +
                                               std::to_string(want_size) + " characters");
  const std::u16string back = fuzz::NeverFails("AsciiCodesToText", [&] { return AsciiCodesToText(codes, separator); });
  RW_FUZZ_CHECK(back == text, "AsciiCodesToText(TextToAsciiCodes(" + Show(text) + ")) = " + Show(back));
}

// The integer rule's own consistency on one piece.
void CheckIntegerRule(std::u16string_view piece, std::optional<std::int32_t> value) {
  using namespace runeweave;
  const fuzz::Outcome strict = fuzz::Attempt("StrToInt", [&] { return IntToStr(StrToInt(piece)); });
  if (!value) {
    fuzz::ExpectError("StrToInt", strict, "EConvertError",
                      "'" + ToMessageText(piece) + "' is not a valid integer value", piece);
    return;
  }
  RW_FUZZ_CHECK(strict.ok() && *strict.text == IntToStr(*value),
                "StrToInt(" + Show(piece) + ") " + strict.Describe() + ", TryStrToInt gives " + std::to_string(*value));
  const std::u16string decimal = IntToStr(*value);
  const std::u16string hex = u"$" + IntToHex(static_cast<std::uint32_t>(*value), 1);
  RW_FUZZ_CHECK(TryStrToInt(decimal) == value && TryStrToInt(hex) == value,
                "the value " + std::to_string(*value) + " of " + Show(piece) + " does not survive " + Show(decimal) +
                    " or " + Show(hex));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  const std::u16string text = input.RestAsText(options & 1);
  const char16_t separator = (options & 2) ? u'-' : u' ';
  struct LevelForThisInput {
    explicit LevelForThisInput(int below) {
      SetSimdLevel(static_cast<SimdLevel>(std::max(0, static_cast<int>(SupportedSimdLevel()) - below)));
    }
    ~LevelForThisInput() { SetSimdLevel(SupportedSimdLevel()); }
  } const level(options >> 2 & 3);

  // The pieces; an empty last piece (the text ends with the separator, or is
  // empty) adds nothing.
  std::vector<std::u16string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    if (i < text.size() || start < text.size()) {
      pieces.push_back(std::u16string_view(text).substr(start, i - start));
    }
    start = i + 1;
  }

  std::u16string want;
  std::optional<std::u16string_view> first_bad;
  for (const std::u16string_view piece : pieces) {
    const std::optional<std::int32_t> value = TryStrToInt(piece);
    CheckIntegerRule(piece, value);
    if (!value) {
      first_bad = piece;
      break;
    }
    want += static_cast<char16_t>(static_cast<std::uint32_t>(*value) & 0xFFFF);
  }

  const Outcome decoded = Attempt("AsciiCodesToText", [&] { return AsciiCodesToText(text, separator); });
  if (first_bad) {
    ExpectError("AsciiCodesToText", decoded, "EConvertError",
                "'" + ToMessageText(*first_bad) + "' is not a valid integer value", text);
  } else {
    RW_FUZZ_CHECK(decoded.ok() && *decoded.text == want,
                  "AsciiCodesToText(" + Show(text) + ") " + decoded.Describe() + ", want " + Show(want));
    CheckRoundTrip(want, separator);
  }
  CheckRoundTrip(text, separator);
  return 0;
}
