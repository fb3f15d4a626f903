// SSSE3 and AVX2 kernels of the "%XX" escapes (engine/percent_escapes.h),
// shared by the URL and URL path codecs: writing sixteen (AVX2: 32) bytes'
// escapes a step, and reading sixteen units of plain characters and usual
// escapes a step.

#include <array>
#include <cstdint>

#include "engine/percent_escapes.h"
#include "engine/text_helpers.h"
#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {
namespace {

// For each mask of eight bytes to escape: where each unit written comes
// from, 0..7 the byte itself or its high hex digit, 8..15 its low hex digit
// and 0x80 a "%"; and how many units that is.
struct EscapeShuffles {
  std::array<std::array<std::uint8_t, 32>, 256> index{};
  std::array<std::uint8_t, 256> length{};
};

constexpr EscapeShuffles kEscapeShuffles = [] {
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

// Eight bytes' units from `source` (the bytes as written or their high hex
// digits, then their low hex digits) for the escape mask `mask`; writes 24
// units at `o` and returns the end of those that count.
RUNEWEAVE_SSSE3 inline char16_t* WriteEightEscaped(__m128i source, unsigned mask, char16_t* o) noexcept {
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
RUNEWEAVE_SSSE3 std::size_t WriteEscapedVector(const ByteEscaper& escaper, const unsigned char* bytes, std::size_t n,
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
    const __m128i escaped = _mm_cmpeq_epi8(_mm_and_si128(_mm_shuffle_epi8(rows, low), _mm_shuffle_epi8(row_bits, high)),
                                           _mm_setzero_si128());
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(escaped));
    const __m128i is_replaced = _mm_cmpeq_epi8(v, replaced);
    const __m128i as_written = _mm_or_si128(_mm_andnot_si128(is_replaced, v), _mm_and_si128(is_replaced, replacement));
    const __m128i first =
        _mm_or_si128(_mm_and_si128(escaped, _mm_shuffle_epi8(hex, high)), _mm_andnot_si128(escaped, as_written));
    const __m128i second = _mm_shuffle_epi8(hex, low);
    o = WriteEightEscaped(_mm_unpacklo_epi64(first, second), mask & 0xFF, o);
    o = WriteEightEscaped(_mm_unpackhi_epi64(first, second), mask >> 8, o);
  }
  out = o;
  return i;
}

// The same for AVX2, 32 bytes a step: one shuffle of the eight bytes'
// units, in both halves of the vector, gives all 24 units.
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE char16_t* WriteEightEscapedAvx2(__m128i source, unsigned mask, char16_t* o) noexcept {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kEscapeShuffles.index[mask].data()));
  __m256i units = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(source), index);
  units = _mm256_or_si256(units, _mm256_and_si256(_mm256_cmpeq_epi8(units, zero), _mm256_set1_epi8('%')));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(units)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_cvtepu8_epi16(_mm256_extracti128_si256(units, 1)));
  return o + kEscapeShuffles.length[mask];
}

RUNEWEAVE_AVX2 std::size_t WriteEscapedAvx2(const ByteEscaper& escaper, const unsigned char* bytes, std::size_t n,
                                            char16_t*& out) noexcept {
  const __m256i rows =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(escaper.literal_rows.data())));
  const __m256i row_bits = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, static_cast<char>(128), 0, 0, 0, 0, 0, 0, 0, 0));
  const __m256i hex = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kHexDigits)));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i replaced = _mm256_set1_epi8(static_cast<char>(escaper.replaced));
  const __m256i replacement = _mm256_set1_epi8(static_cast<char>(escaper.replacement));
  char16_t* o = out;
  std::size_t i = 0;
  for (; n - i >= 32; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
    const __m256i low = _mm256_and_si256(v, nibble);
    const __m256i escaped = _mm256_cmpeq_epi8(
        _mm256_and_si256(_mm256_shuffle_epi8(rows, low), _mm256_shuffle_epi8(row_bits, high)), _mm256_setzero_si256());
    const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(escaped));
    const __m256i is_replaced = _mm256_cmpeq_epi8(v, replaced);
    const __m256i as_written = _mm256_blendv_epi8(v, replacement, is_replaced);
    const __m256i first = _mm256_blendv_epi8(as_written, _mm256_shuffle_epi8(hex, high), escaped);
    const __m256i second = _mm256_shuffle_epi8(hex, low);
    // Bytes 0-7 and 16-23, then 8-15 and 24-31, each with its low digits.
    const __m256i even = _mm256_unpacklo_epi64(first, second);
    const __m256i odd = _mm256_unpackhi_epi64(first, second);
    o = WriteEightEscapedAvx2(_mm256_castsi256_si128(even), mask & 0xFF, o);
    o = WriteEightEscapedAvx2(_mm256_castsi256_si128(odd), mask >> 8 & 0xFF, o);
    o = WriteEightEscapedAvx2(_mm256_extracti128_si256(even, 1), mask >> 16 & 0xFF, o);
    o = WriteEightEscapedAvx2(_mm256_extracti128_si256(odd, 1), mask >> 24, o);
  }
  out = o;
  return i + WriteEscapedVector(escaper, bytes + i, n - i, out);
}

// ---- Reading "%XX" back

// For each mask of eight bytes to keep: the shuffle that moves them to the
// front, in order (0x80 clears the rest), and how many they are.
struct KeepShuffles {
  std::array<std::array<std::uint8_t, 8>, 256> index{};
  std::array<std::uint8_t, 256> count{};
};

constexpr KeepShuffles kKeepShuffles = [] {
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

// Hex digit values of the bytes of `v` that are hex digits (anything below
// 0x20 for the rest), and a mask of which are.
RUNEWEAVE_SSSE3 inline __m128i HexValues(__m128i v, unsigned& is_hex) noexcept {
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
RUNEWEAVE_SSSE3 std::size_t ReadSimpleVector(const char16_t* in, std::size_t limit, std::size_t available,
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
    const unsigned ascii = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(a, wide), zero), _mm_cmpeq_epi16(_mm_and_si128(b, wide), zero))));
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
    const __m128i values = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(first, _mm_set1_epi8(0x0F)), 4), second);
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

}  // namespace

std::size_t WriteBytePatternsSsse3(const ByteEscaper& escaper, const unsigned char* bytes, std::size_t n,
                                   char16_t*& out) noexcept {
  return WriteEscapedVector(escaper, bytes, n, out);
}

std::size_t WriteBytePatternsAvx2(const ByteEscaper& escaper, const unsigned char* bytes, std::size_t n,
                                  char16_t*& out) noexcept {
  return WriteEscapedAvx2(escaper, bytes, n, out);
}

template <bool kPlusAsSpace>
std::size_t ReadSimpleEscapesSsse3(const char16_t* in, std::size_t limit, std::size_t available, char*& out) noexcept {
  return ReadSimpleVector<kPlusAsSpace>(in, limit, available, out);
}

template std::size_t ReadSimpleEscapesSsse3<false>(const char16_t*, std::size_t, std::size_t, char*&) noexcept;
template std::size_t ReadSimpleEscapesSsse3<true>(const char16_t*, std::size_t, std::size_t, char*&) noexcept;

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
