// BinaryToText on any text.
//
// Input: one option byte, then the text.
//   bit 0: the text is UTF-16 code units (two bytes each), else UTF-8
//   bit 1: Trim the text first, as the pipeline does
//
// Properties:
//  * it fails exactly when a piece between spaces is empty, with
//    EConvertError "Empty binary group at position N", N the first such
//    piece's start;
//  * otherwise each piece gives one unit, the sum of the weights 128..1 of
//    those of its first eight positions that hold "1";
//  * that result (every unit at most 0xFF) survives TextToBinary and back;
//  * TextToBinary writes every unit of any text as its binary digits, at
//    least eight of them, one space between groups.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/binary_codec.h"
#include "engine/text_helpers.h"
#include "fuzz/fuzz_support.h"

namespace {

using runeweave::fuzz::Show;

// The value of a piece, read the slow way.
char16_t PieceValue(std::u16string_view piece) {
  unsigned value = 0;
  for (std::size_t position = 0; position < 8 && position < piece.size(); ++position) {
    if (piece[position] == u'1') value += 128u >> position;
  }
  return static_cast<char16_t>(value);
}

void CheckEncoding(std::u16string_view text) {
  const std::u16string encoded = runeweave::TextToBinary(text);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t end = i + 1 == text.size() ? encoded.size() : encoded.find(u' ', start);
    RW_FUZZ_CHECK(end != std::u16string::npos && end <= encoded.size(),
                  "TextToBinary(" + Show(text) + ") has too few groups: " + Show(encoded));
    const std::u16string_view group = std::u16string_view(encoded).substr(start, end - start);
    const char16_t unit = text[i];
    const auto digits =
        static_cast<std::size_t>(std::max(8, static_cast<int>(std::bit_width(static_cast<unsigned>(unit)))));
    unsigned value = 0;
    bool only_digits = true;
    for (const char16_t c : group) {
      only_digits = only_digits && (c == u'0' || c == u'1');
      value = value << 1 | (c == u'1' ? 1u : 0u);
    }
    RW_FUZZ_CHECK(only_digits && group.size() == digits && value == unit,
                  "TextToBinary(" + Show(text) + ") writes unit " + std::to_string(i) + " as " + Show(group));
    start = end + 1;
  }
  RW_FUZZ_CHECK(start == encoded.size() + 1 || (text.empty() && encoded.empty()),
                "TextToBinary(" + Show(text) + ") has more groups than units: " + Show(encoded));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runeweave;
  using namespace runeweave::fuzz;
  if (size > kMaxInputSize) return 0;
  FuzzInput input(data, size);
  const std::uint8_t options = input.TakeByte();
  std::u16string text = input.RestAsText(options & 1);
  if (options & 2) text = std::u16string(Trim(text));

  // The pieces between single spaces; an empty text has none.
  std::vector<std::u16string_view> pieces;
  std::optional<std::size_t> first_empty;
  if (!text.empty()) {
    std::size_t start = 0;
    while (true) {
      const std::size_t space = text.find(u' ', start);
      const std::size_t end = space == std::u16string::npos ? text.size() : space;
      if (end == start && !first_empty) first_empty = start;
      pieces.push_back(std::u16string_view(text).substr(start, end - start));
      if (space == std::u16string::npos) break;
      start = space + 1;
    }
  }

  const Outcome decoded = Attempt("BinaryToText", [&] { return BinaryToText(text); });
  if (first_empty) {
    ExpectError("BinaryToText", decoded, "EConvertError",
                "Empty binary group at position " + std::to_string(*first_empty), text);
    CheckEncoding(text);
    return 0;
  }
  RW_FUZZ_CHECK(decoded.ok(), "BinaryToText(" + Show(text) + ") " + decoded.Describe() + " although no piece is empty");
  const std::u16string& out = *decoded.text;
  RW_FUZZ_CHECK(out.size() == pieces.size(), "BinaryToText(" + Show(text) + ") = " + Show(out) +
                                                 ", want one unit per piece (" + std::to_string(pieces.size()) + ")");
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    RW_FUZZ_CHECK(out[k] == PieceValue(pieces[k]), "BinaryToText(" + Show(text) + ") = " + Show(out) + ": piece " +
                                                       std::to_string(k) + " " + Show(pieces[k]) + " should give " +
                                                       std::to_string(PieceValue(pieces[k])));
  }

  const std::u16string again = NeverFails("BinaryToText", [&] { return BinaryToText(TextToBinary(out)); });
  RW_FUZZ_CHECK(again == out, "BinaryToText(TextToBinary(" + Show(out) + ")) = " + Show(again));

  CheckEncoding(text);
  return 0;
}
