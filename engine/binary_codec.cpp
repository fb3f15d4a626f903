#include "binary_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>

#include "errors.h"
#include "output_buffer.h"
#include "simd.h"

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

// Each byte with its bits in reverse order.
constexpr std::array<std::uint8_t, 256> kReversedBits = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned r = 0;
    for (int i = 0; i < 8; ++i) r |= ((b >> i) & 1u) << (7 - i);
    table[b] = static_cast<std::uint8_t>(r);
  }
  return table;
}();

// Writes the group of `code` at `out` and returns the end of what it wrote.
char16_t* WriteGroup(std::uint16_t code, char16_t* out) noexcept {
  const int digits = GroupDigits(code);
  for (int i = digits - 1; i >= 0; --i) *out++ = ((code >> i) & 1u) ? u'1' : u'0';
  return out;
}

// The groups of 0 to 255: eight digits each.
constexpr std::array<std::array<char16_t, kMinGroupDigits>, 256> kByteGroups = [] {
  std::array<std::array<char16_t, kMinGroupDigits>, 256> groups{};
  for (unsigned code = 0; code < 256; ++code) {
    for (int i = 0; i < kMinGroupDigits; ++i) {
      groups[code][i] = (code >> (kMinGroupDigits - 1 - i)) & 1u ? u'1' : u'0';
    }
  }
  return groups;
}();

// Code units converted per step, so that the result is filled in small
// steps (see OutputBuffer).
constexpr std::size_t kBlockUnits = 512;

// The value of a piece of exactly eight characters at `p` (of `n`), that is
// eight characters that are not spaces followed by a space or the end, as
// BinToInt reads it; -1 for any other piece, and always -1 when only the
// plain loops are to run.
int ReadByteGroup(const char16_t* p, std::size_t n) noexcept {
  if (!UseFastPaths()) return -1;
  if (n < kMinGroupDigits || (n > kMinGroupDigits && p[kMinGroupDigits] != u' ')) return -1;
#if RUNEWEAVE_X86_64
  if (ActiveSimdLevel() >= SimdLevel::kSse2) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i ones = _mm_cmpeq_epi16(units, _mm_set1_epi16(u'1'));
    const __m128i spaces = _mm_cmpeq_epi16(units, _mm_set1_epi16(u' '));
    if (_mm_movemask_epi8(spaces) != 0) return -1;
    // One bit per position, the first position lowest; the first weighs 128.
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ones, ones))) & 0xFF;
    return kReversedBits[bits];
  }
#endif
  unsigned value = 0;
  for (int i = 0; i < kMinGroupDigits; ++i) {
    if (p[i] == u' ') return -1;
    if (p[i] == u'1') value |= 0x80u >> i;
  }
  return static_cast<int>(value);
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
  // Reserved for groups of eight digits, exact for code units up to 255;
  // longer groups make the buffer grow.
  OutputBuffer<char16_t> out(text.size() * (kMinGroupDigits + 1));
  const bool fast = UseFastPaths();
  for (std::size_t i = 0; i < text.size(); i += kBlockUnits) {
    const std::size_t block = std::min(text.size() - i, kBlockUnits);
    const bool short_groups = simd::FindAbove(text.data() + i, block, 256) == block;
    char16_t* o = out.Room(block * ((short_groups ? kMinGroupDigits : kMaxGroupDigits) + 1));
    for (std::size_t k = i; k < i + block; ++k) {
      if (k != 0) *o++ = u' ';
      const char16_t c = text[k];
      if (fast && c < 256) {
        std::memcpy(o, kByteGroups[c].data(), sizeof(kByteGroups[c]));
        o += kMinGroupDigits;
      } else {
        o = WriteGroup(c, o);
      }
    }
    out.Commit(o);
  }
  return std::move(out).Finish();
}

std::u16string BinaryToText(std::u16string_view text) {
  if (text.empty()) return {};
  const std::size_t n = text.size();
  // Every piece but the last is at least one character and one space, so
  // there are at most (size + 1) / 2 pieces; the room is taken a block of
  // pieces at a time.
  OutputBuffer<char16_t> out((n + 1) / 2);
  char16_t* o = out.Room(std::min((n + 1) / 2, kBlockUnits));
  const char16_t* limit = o + std::min((n + 1) / 2, kBlockUnits);
  std::size_t start = 0;
  while (true) {
    if (o == limit) {
      out.Commit(o);
      const std::size_t room = std::min((n + 1) / 2 - out.size(), kBlockUnits);
      o = out.Room(room);
      limit = o + room;
    }
    // The usual piece: eight digits and a space (or the end).
    if (const int value = ReadByteGroup(text.data() + start, n - start); value >= 0) {
      *o++ = static_cast<char16_t>(value);
      if (start + kMinGroupDigits == n) break;
      start += kMinGroupDigits + 1;
      continue;
    }
    const std::size_t space = text.find(u' ', start);
    const std::size_t end = space == std::u16string_view::npos ? n : space;
    if (end == start) {
      throw EConvertError("Empty binary group at position " + std::to_string(start));
    }
    *o++ = BinToInt(text.substr(start, end - start));
    if (space == std::u16string_view::npos) break;
    start = space + 1;
  }
  out.Commit(o);
  return std::move(out).Finish();
}

}  // namespace runeweave
