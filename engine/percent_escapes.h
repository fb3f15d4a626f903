// Writing "%XX" escapes (RFC 3986 section 2.1, upper-case hex digits) fast,
// and reading the usual ones back: shared by the URL and URL path codecs.

#ifndef RUNEWEAVE_ENGINE_PERCENT_ESCAPES_H_
#define RUNEWEAVE_ENGINE_PERCENT_ESCAPES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/simd.h"
#include "engine/text_helpers.h"
#include "engine/utf8.h"

#if RUNEWEAVE_X86_64
#include <tmmintrin.h>
#endif

namespace runeweave {

// What an encoder writes for one ASCII character: up to three units, and
// how many, packed into four units so one 8-byte store writes it (the
// fourth unit, the count, is overwritten by what follows).
using UnitPattern = std::array<char16_t, 4>;

constexpr UnitPattern MakeEscapePattern(unsigned byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  return {u'%', static_cast<char16_t>(kHex[byte >> 4]), static_cast<char16_t>(kHex[byte & 15]), 3};
}

constexpr UnitPattern MakeLiteralPattern(char16_t c) { return {c, 0, 0, 1}; }

// "%XX" for every byte.
inline constexpr std::array<UnitPattern, 256> kEscapePatterns = [] {
  std::array<UnitPattern, 256> table{};
  for (unsigned b = 0; b < 256; ++b) table[b] = MakeEscapePattern(b);
  return table;
}();

// Writes `pattern` at `o` (four units; the room must allow it) and returns
// the end of what counts.
inline char16_t* WritePattern(const UnitPattern& pattern, char16_t* o) noexcept {
  std::memcpy(o, pattern.data(), sizeof(UnitPattern));
  return o + pattern[3];
}

// "%XX" for each of `n` bytes at `o`, which has room for 3 * n + 1 units.
inline char16_t* WriteEscapes(const unsigned char* bytes, std::size_t n, char16_t* o) noexcept {
  for (std::size_t i = 0; i < n; ++i) o = WritePattern(kEscapePatterns[bytes[i]], o);
  return o;
}

// Writes the run of units from U+0080 up that starts at text[i] and ends
// before `stop` (or before an ASCII unit) as UTF-8 at `o`, and returns where
// the run ends. A surrogate pair never straddles the run's ends: ASCII units
// and `stop`, a block's end, bound it.
inline std::size_t WriteNonAsciiRun(std::u16string_view text, std::size_t i, std::size_t stop, char*& o) noexcept {
  std::size_t end = i + 1;
  while (end < stop && text[end] >= 0x80) ++end;
  o = WriteUtf8(text.substr(i, end - i), o);
  return end;
}

// ---- Writing many at once ----------------------------------------------------

// What an encoder writes for each byte, with what its vector steps need to
// know of it: which bytes below 0x80 stand for themselves (bit h of row l
// for the byte 16 * h + l; every byte from 0x80 on is escaped), and the one
// of them, if any, that is written as another character.
struct ByteEscaper {
  std::array<UnitPattern, 256> patterns{};
  std::array<std::uint8_t, 16> literal_rows{};
  unsigned char replaced = 0;  // 0 (always escaped) when there is none
  unsigned char replacement = 0;
};

// `patterns` must escape every byte from 0x80 on and U+0000 (the vector
// steps mark the places for "%" with zeros), and write every other byte as
// "%XX" or as one unit below U+0080.
constexpr ByteEscaper MakeByteEscaper(const std::array<UnitPattern, 256>& patterns) {
  ByteEscaper escaper;
  escaper.patterns = patterns;
  for (unsigned b = 0; b < 128; ++b) {
    if (patterns[b][3] != 1) continue;
    escaper.literal_rows[b & 15] = static_cast<std::uint8_t>(escaper.literal_rows[b & 15] | 1u << (b >> 4));
    if (patterns[b][0] != b) {
      escaper.replaced = static_cast<unsigned char>(b);
      escaper.replacement = static_cast<unsigned char>(patterns[b][0]);
    }
  }
  return escaper;
}

namespace escapes_detail {

// For each mask of eight bytes to escape: where each unit written comes
// from, 0..7 the byte itself or its high hex digit, 8..15 its low hex digit
// and 0x80 a "%"; and how many units that is.
struct EscapeShuffles {
  std::array<std::array<std::uint8_t, 32>, 256> index{};
  std::array<std::uint8_t, 256> length{};
};

inline constexpr EscapeShuffles kEscapeShuffles = [] {
  EscapeShuffles table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    unsigned k = 0;
    for (unsigned b = 0; b < 8; ++b) {
      if (mask >> b & 1) {
        table.index[mask][k++] = 0x80;
        table.index[mask][k++] = static_cast<std::uint8_t>(b);
        table.index[mask][k++] = static_cast<std::uint8_t>(8 + b);
      } else {
        table.index[mask][k++] = static_cast<std::uint8_t>(b);
      }
    }
    table.length[mask] = static_cast<std::uint8_t>(k);
    for (; k < 32; ++k) table.index[mask][k] = 0x80;
  }
  return table;
}();

#if RUNEWEAVE_X86_64
// Eight bytes' units from `source` (the bytes as written or their high hex
// digits, then their low hex digits) for the escape mask `mask`; writes 24
// units at `o` and returns the end of those that count.
__attribute__((target("ssse3"))) inline char16_t* WriteEightEscaped(__m128i source, unsigned mask,
                                                                   char16_t* o) noexcept {
  const __m128i zero = _mm_setzero_si128();
  const auto* index = reinterpret_cast<const __m128i*>(kEscapeShuffles.index[mask].data());
  __m128i first = _mm_shuffle_epi8(source, _mm_loadu_si128(index));
  __m128i rest = _mm_shuffle_epi8(source, _mm_loadu_si128(index + 1));
  // Only the places for "%" are zero: no byte written as itself is.
  first = _mm_or_si128(first, _mm_and_si128(_mm_cmpeq_epi8(first, zero), _mm_set1_epi8('%')));
  rest = _mm_or_si128(rest, _mm_and_si128(_mm_cmpeq_epi8(rest, zero), _mm_set1_epi8('%')));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(first, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(first, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpacklo_epi8(rest, zero));
  return o + kEscapeShuffles.length[mask];
}

// WriteBytePatterns sixteen bytes at a time; returns the bytes done.
__attribute__((target("ssse3"))) inline std::size_t WriteEscapedVector(const ByteEscaper& escaper,
                                                                      const unsigned char* bytes, std::size_t n,
                                                                      char16_t*& out) noexcept {
  const __m128i rows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(escaper.literal_rows.data()));
  const __m128i row_bits = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, static_cast<char>(128), 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i hex = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kHexDigits));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i replaced = _mm_set1_epi8(static_cast<char>(escaper.replaced));
  const __m128i replacement = _mm_set1_epi8(static_cast<char>(escaper.replacement));
  char16_t* o = out;
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), nibble);
    const __m128i low = _mm_and_si128(v, nibble);
    // Escaped: the byte's row has no bit for its high half (none from 0x80 on).
    const __m128i escaped = _mm_cmpeq_epi8(
        _mm_and_si128(_mm_shuffle_epi8(rows, low), _mm_shuffle_epi8(row_bits, high)), _mm_setzero_si128());
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(escaped));
    const __m128i is_replaced = _mm_cmpeq_epi8(v, replaced);
    const __m128i as_written =
        _mm_or_si128(_mm_andnot_si128(is_replaced, v), _mm_and_si128(is_replaced, replacement));
    const __m128i first = _mm_or_si128(_mm_and_si128(escaped, _mm_shuffle_epi8(hex, high)),
                                       _mm_andnot_si128(escaped, as_written));
    const __m128i second = _mm_shuffle_epi8(hex, low);
    o = WriteEightEscaped(_mm_unpacklo_epi64(first, second), mask & 0xFF, o);
    o = WriteEightEscaped(_mm_unpackhi_epi64(first, second), mask >> 8, o);
  }
  out = o;
  return i;
}
#endif

}  // namespace escapes_detail

// Each of bytes[0, n) as `escaper` writes it, at `o`, which has room for
// 3 * n + 1 units; returns the end of what was written.
inline char16_t* WriteBytePatterns(const ByteEscaper& escaper, const unsigned char* bytes, std::size_t n,
                                   char16_t* o) noexcept {
  std::size_t i = 0;
#if RUNEWEAVE_X86_64
  if (ActiveSimdLevel() >= SimdLevel::kSsse3) i = escapes_detail::WriteEscapedVector(escaper, bytes, n, o);
#endif
  for (; i < n; ++i) o = WritePattern(escaper.patterns[bytes[i]], o);
  return o;
}

// ---- Reading "%XX" back ------------------------------------------------------
//
// Both decoders spend nearly all their time on two kinds of input: ASCII
// characters that stand for themselves and "%XX" escapes with two hex
// digits. ReadSimpleEscapes takes the longest stretch of these it can and
// leaves everything else (other escapes, characters from U+0080 on) to the
// decoder's own rules.

namespace escapes_detail {

// For each mask of eight bytes to keep: the shuffle that moves them to the
// front, in order (0x80 clears the rest), and how many they are.
struct KeepShuffles {
  std::array<std::array<std::uint8_t, 8>, 256> index{};
  std::array<std::uint8_t, 256> count{};
};

inline constexpr KeepShuffles kKeepShuffles = [] {
  KeepShuffles table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    unsigned k = 0;
    for (unsigned b = 0; b < 8; ++b) {
      if (mask >> b & 1) table.index[mask][k++] = static_cast<std::uint8_t>(b);
    }
    table.count[mask] = static_cast<std::uint8_t>(k);
    for (; k < 8; ++k) table.index[mask][k] = 0x80;
  }
  return table;
}();

// One step of the plain rule at in[i]: writes its byte and returns the
// units it took, or 0 when the unit is not one to take here.
template <bool kPlusAsSpace>
inline std::size_t ReadSimpleToken(const char16_t* in, std::size_t i, std::size_t available,
                                   char*& out) noexcept {
  const char16_t c = in[i];
  if (c == u'%') {
    const int value = available - i > 2 ? HexPairValue(in[i + 1], in[i + 2]) : -1;
    if (value < 0) return 0;
    *out++ = static_cast<char>(value);
    return 3;
  }
  if (c >= 0x80) return 0;
  *out++ = kPlusAsSpace && c == u'+' ? ' ' : static_cast<char>(c);
  return 1;
}

#if RUNEWEAVE_X86_64
// Hex digit values of the bytes of `v` that are hex digits (anything below
// 0x20 for the rest), and a mask of which are.
__attribute__((target("ssse3"))) inline __m128i HexValues(__m128i v, unsigned& is_hex) noexcept {
  // Unsigned x <= limit as min(x, limit) == x.
  const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
  const __m128i l = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i is_letter = _mm_cmpeq_epi8(_mm_min_epu8(l, _mm_set1_epi8(5)), l);
  is_hex = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(is_digit, is_letter)));
  // "0".."9" are 0x30..0x39, "A".."F" and "a".."f" end in 1..6 and lie
  // above "9": the low four bits, plus 9 for a letter.
  return _mm_add_epi8(_mm_and_si128(v, _mm_set1_epi8(0x0F)),
                      _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('9')), _mm_set1_epi8(9)));
}

// ReadSimpleEscapes sixteen units at a time, while a step starts before
// `limit` and the 18 units it reads are within `available`; returns the
// units taken. Each step takes all sixteen or stops for good at the first
// unit not to take. An escape in a step's last two places reads its digits
// from the next one, which then skips them, so that every step starts 16
// units after the one before and the loads never wait for the arithmetic.
template <bool kPlusAsSpace>
__attribute__((target("ssse3"))) inline std::size_t ReadSimpleVector(const char16_t* in, std::size_t limit,
                                                                     std::size_t available,
                                                                     char*& out) noexcept {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wide = _mm_set1_epi16(static_cast<short>(0xFF80));
  char* o = out;
  std::size_t i = 0;
  unsigned skip = 0;  // the units at the start of this step that are digits of the last escape
  for (; i < limit && available - i >= 18; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 10));
    const unsigned ascii = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(
        _mm_cmpeq_epi16(_mm_and_si128(a, wide), zero), _mm_cmpeq_epi16(_mm_and_si128(b, wide), zero))));
    // Units 0..15 as bytes, exact for the ASCII ones; units above 0xFF
    // saturate, and no unit from U+0080 on becomes "%" or a hex digit.
    const __m128i v = _mm_packus_epi16(a, b);
    // Units 16 and 17 in the first two bytes.
    const __m128i next = _mm_srli_si128(_mm_packus_epi16(c, c), 6);
    // Each place's next unit and the one after: an escape's two digits.
    unsigned first_hex, second_hex;
    const __m128i first = HexValues(_mm_alignr_epi8(next, v, 1), first_hex);
    const __m128i second = HexValues(_mm_alignr_epi8(next, v, 2), second_hex);
    const __m128i percent = _mm_cmpeq_epi8(v, _mm_set1_epi8('%'));
    const unsigned escapes = static_cast<unsigned>(_mm_movemask_epi8(percent));
    const unsigned bad = escapes & ~(first_hex & second_hex);
    const unsigned digits = escapes << 1 | escapes << 2 | skip;
    unsigned keep = ~digits & 0xFFFFu;
    const unsigned stops = (~ascii | bad) & 0xFFFFu;
    if (stops != 0) keep &= (1u << __builtin_ctz(stops)) - 1;

    // The value of the digits at each place, kept to four bits so that
    // shifting it within its 16-bit lane leaves the other byte alone.
    const __m128i values =
        _mm_or_si128(_mm_slli_epi16(_mm_and_si128(first, _mm_set1_epi8(0x0F)), 4), second);
    __m128i bytes = v;
    if (kPlusAsSpace) {
      const __m128i plus = _mm_cmpeq_epi8(v, _mm_set1_epi8('+'));
      bytes = _mm_or_si128(_mm_andnot_si128(plus, bytes), _mm_and_si128(plus, _mm_set1_epi8(' ')));
    }
    bytes = _mm_or_si128(_mm_andnot_si128(percent, bytes), _mm_and_si128(percent, values));
    const unsigned low = keep & 0xFF;
    const unsigned high = keep >> 8;
    const __m128i low_shuffle = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kKeepShuffles.index[low].data()));
    const __m128i high_shuffle = _mm_add_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kKeepShuffles.index[high].data())), _mm_set1_epi8(8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(bytes, low_shuffle));
    o += kKeepShuffles.count[low];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(bytes, high_shuffle));
    o += kKeepShuffles.count[high];
    if (stops != 0) {
      out = o;
      return i + static_cast<std::size_t>(__builtin_ctz(stops));
    }
    skip = digits >> 16;
  }
  out = o;
  // The digits of an escape that began in the last step.
  return i + (skip & 1) + (skip >> 1);
}
#endif

}  // namespace escapes_detail

// Converts the leading units of in[0, available) that are ASCII characters
// other than "%", each its own byte ("+" a space when kPlusAsSpace), and
// "%XX" escapes with two hex digits (either case), each one byte. Returns
// how many units it took: it stops at the first unit it does not take (a
// "%" not followed by two hex digits, a unit from U+0080 on), or once it
// has taken `limit` units or more (at most 17 more, an escape started
// before `limit` taken whole).
//
// Writes at `out`, which needs room for `limit` + 16 bytes, and moves it
// past what it wrote.
template <bool kPlusAsSpace>
inline std::size_t ReadSimpleEscapes(const char16_t* in, std::size_t limit, std::size_t available,
                                     char*& out) noexcept {
  std::size_t i = 0;
#if RUNEWEAVE_X86_64
  if (ActiveSimdLevel() >= SimdLevel::kSsse3) {
    i = escapes_detail::ReadSimpleVector<kPlusAsSpace>(in, limit, available, out);
    // It stopped at a unit not to take, or near the end of what it may read.
    if (i < limit && available - i >= 18) return i;
  }
#endif
  while (i < limit) {
    const std::size_t taken = escapes_detail::ReadSimpleToken<kPlusAsSpace>(in, i, available, out);
    if (taken == 0) break;
    i += taken;
  }
  return i;
}

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_PERCENT_ESCAPES_H_
