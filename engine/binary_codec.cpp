#include "binary_codec.h"

#include <bit>
#include <cstddef>
#include <string>

#include "errors.h"

namespace runeweave {
namespace {

// A group never has fewer than eight digits.
constexpr int kMinGroupDigits = 8;
// A 16-bit code unit has at most sixteen significant bits.
constexpr std::size_t kMaxGroupDigits = 16;

// Number of digits in the group of `code`.
constexpr int GroupDigits(std::uint16_t code) noexcept {
  const int bits = std::bit_width(code);
  return bits < kMinGroupDigits ? kMinGroupDigits : bits;
}

// Writes the group of `code` at `out` and returns the end of what it wrote.
char16_t* WriteGroup(std::uint16_t code, char16_t* out) noexcept {
  const int digits = GroupDigits(code);
  for (int i = digits - 1; i >= 0; --i) *out++ = ((code >> i) & 1u) ? u'1' : u'0';
  return out;
}

}  // namespace

std::u16string IntToBin(std::uint16_t code) {
  std::u16string group(static_cast<std::size_t>(GroupDigits(code)), u'0');
  WriteGroup(code, group.data());
  return group;
}

std::uint8_t BinToInt(std::u16string_view piece) noexcept {
  // Positions 1..8 weigh 128..1; a short piece simply has fewer positions.
  const std::size_t positions = piece.size() < 8 ? piece.size() : 8;
  unsigned value = 0;
  for (std::size_t i = 0; i < positions; ++i) {
    if (piece[i] == u'1') value |= 0x80u >> i;
  }
  return static_cast<std::uint8_t>(value);
}

std::u16string TextToBinary(std::u16string_view text) {
  if (text.empty()) return {};
  // Upper estimate: every group at its longest, one space between groups.
  std::u16string out(text.size() * (kMaxGroupDigits + 1) - 1, u'\0');
  char16_t* const begin = out.data();
  char16_t* p = WriteGroup(text[0], begin);
  for (std::size_t i = 1; i < text.size(); ++i) {
    *p++ = u' ';
    p = WriteGroup(text[i], p);
  }
  out.resize(static_cast<std::size_t>(p - begin));
  return out;
}

std::u16string BinaryToText(std::u16string_view text) {
  if (text.empty()) return {};
  // Every piece but the last is at least one character and one space, so
  // there are at most (size + 1) / 2 pieces.
  std::u16string out((text.size() + 1) / 2, u'\0');
  char16_t* const begin = out.data();
  char16_t* p = begin;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = text.find(u' ', start);
    const std::size_t end = space == std::u16string_view::npos ? text.size() : space;
    if (end == start) {
      throw EConvertError("Empty binary group at position " + std::to_string(start));
    }
    *p++ = BinToInt(text.substr(start, end - start));
    if (space == std::u16string_view::npos) break;
    start = space + 1;
  }
  out.resize(static_cast<std::size_t>(p - begin));
  return out;
}

}  // namespace runeweave
