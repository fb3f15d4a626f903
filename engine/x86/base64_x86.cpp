// Vector kernels of Base64 (engine/base64.cpp): the SSSE3 encoder and
// decoder, four groups of three bytes and four characters a step, and the
// count of the alphabet's characters.

#include <cstdint>

#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {
namespace {

// Sixteen 6-bit values to their alphabet characters: each value range gets
// the offset that takes it to its characters (after W. Muła, "Base64
// encoding with SIMD instructions"). The saturated difference from 51 tells
// the ranges 52-61 (1 to 10), "+" (11) and "/" (12) apart; 0-25 is marked 13
// and 26-51 stays 0.
RUNEWEAVE_SSSE3 inline __m128i ToAlphabet(__m128i values) {
  const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                        '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  __m128i range = _mm_subs_epu8(values, _mm_set1_epi8(51));
  const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(26), values);
  range = _mm_or_si128(range, _mm_and_si128(upper, _mm_set1_epi8(13)));
  return _mm_add_epi8(_mm_shuffle_epi8(offsets, range), values);
}

// Twelve bytes (of sixteen read) to sixteen 6-bit values, one per byte:
// each group of three bytes is spread over four bytes by a shuffle, and two
// multiplications move each 6-bit field into place.
RUNEWEAVE_SSSE3 inline __m128i SplitGroups(__m128i in) {
  in = _mm_shuffle_epi8(in, _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1));
  const __m128i t0 = _mm_and_si128(in, _mm_set1_epi32(0x0FC0FC00));
  const __m128i t1 = _mm_mulhi_epu16(t0, _mm_set1_epi32(0x04000040));
  const __m128i t2 = _mm_and_si128(in, _mm_set1_epi32(0x003F03F0));
  const __m128i t3 = _mm_mullo_epi16(t2, _mm_set1_epi32(0x01000010));
  return _mm_or_si128(t1, t3);
}

// The plain encoder's groups four at a time; reads 16 bytes per 12 used, so
// the last groups, fewer than six, are left to the plain loop.
template <typename CharT>
RUNEWEAVE_SSSE3 std::size_t EncodeGroupsSsse3(const unsigned char* p, std::size_t count, CharT* o) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t g = 0;
  for (; count - g >= 6; g += 4, p += 12, o += 16) {
    const __m128i chars = ToAlphabet(SplitGroups(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
    if constexpr (sizeof(CharT) == 1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), chars);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(chars, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(chars, zero));
    }
  }
  return g;
}

// Sixteen characters (as bytes) to their 6-bit values; false when any is
// outside the alphabet. Ranges by signed comparison: a byte at or above 0x80
// (also a unit above 0xFF, saturated to 0xFF) is negative and in no range.
RUNEWEAVE_SSSE3 inline bool FromAlphabet(__m128i chars, __m128i& values) {
  const __m128i upper = BytesInRange(chars, 'A', 'Z');
  const __m128i lower = BytesInRange(chars, 'a', 'z');
  const __m128i digit = BytesInRange(chars, '0', '9');
  const __m128i plus = _mm_cmpeq_epi8(chars, _mm_set1_epi8('+'));
  const __m128i slash = _mm_cmpeq_epi8(chars, _mm_set1_epi8('/'));
  const __m128i known = _mm_or_si128(_mm_or_si128(upper, lower), _mm_or_si128(digit, _mm_or_si128(plus, slash)));
  if (_mm_movemask_epi8(known) != 0xFFFF) return false;
  const __m128i offset = _mm_or_si128(
      _mm_or_si128(_mm_and_si128(upper, _mm_set1_epi8(-'A')), _mm_and_si128(lower, _mm_set1_epi8(26 - 'a'))),
      _mm_or_si128(
          _mm_and_si128(digit, _mm_set1_epi8(52 - '0')),
          _mm_or_si128(_mm_and_si128(plus, _mm_set1_epi8(62 - '+')), _mm_and_si128(slash, _mm_set1_epi8(63 - '/')))));
  values = _mm_add_epi8(chars, offset);
  return true;
}

// The plain decoder's groups four at a time, stopping before four groups
// with any character outside the alphabet; writes 16 bytes per 12 kept.
template <typename CharT>
RUNEWEAVE_SSSE3 std::size_t DecodeGroupsSsse3(const CharT* p, std::size_t count, unsigned char* o) {
  std::size_t g = 0;
  for (; count - g >= 4; g += 4, p += 16, o += 12) {
    __m128i chars;
    if constexpr (sizeof(CharT) == 1) {
      chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    } else {
      chars = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
    }
    __m128i values;
    if (!FromAlphabet(chars, values)) break;
    // Pairs of values to 12 bits, pairs of those to 24, then the three bytes
    // of each group in order.
    const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
    const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
    const __m128i bytes =
        _mm_shuffle_epi8(groups, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), bytes);
  }
  return g;
}

// 0xFF in each byte of `v` that is in the alphabet: a letter (either case,
// once ORed with 0x20), a digit, "+" or "/". A byte at or above 0x80 is
// negative and in none.
inline __m128i AlphabetBytes(__m128i v) {
  const __m128i letter = BytesInRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
  const __m128i digit = BytesInRange(v, '0', '9');
  const __m128i sign = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('+')), _mm_cmpeq_epi8(v, _mm_set1_epi8('/')));
  return _mm_or_si128(_mm_or_si128(letter, digit), sign);
}

RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i AlphabetBytes(__m256i v) {
  const __m256i letter = BytesInRange(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), 'a', 'z');
  const __m256i digit = BytesInRange(v, '0', '9');
  const __m256i sign =
      _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('+')), _mm256_cmpeq_epi8(v, _mm256_set1_epi8('/')));
  return _mm256_or_si256(_mm256_or_si256(letter, digit), sign);
}

// Sixteen characters as sixteen bytes; a unit above 0xFF becomes 0xFF,
// which is in no range.
inline __m128i LoadBytes(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i LoadBytes(const char16_t* p) {
  return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
}

// Thirty-two of them; packing in lanes changes their order, which a count
// does not see.
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i LoadBytes32(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i LoadBytes32(const char16_t* p) {
  return _mm256_packus_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16)));
}

// The marks are added up in byte lanes (each -1 for a mark), summed into
// the count before a lane can overflow.
template <typename CharT>
std::size_t CountAlphabetSse2(const CharT* p, std::size_t n, std::size_t& count) {
  std::size_t i = 0;
  while (n - i >= 16) {
    __m128i marks = _mm_setzero_si128();
    for (int step = 0; step < 255 && n - i >= 16; ++step, i += 16) {
      marks = _mm_sub_epi8(marks, AlphabetBytes(LoadBytes(p + i)));
    }
    const __m128i sums = _mm_sad_epu8(marks, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
  return i;
}

template <typename CharT>
RUNEWEAVE_AVX2 std::size_t CountAlphabetAvx2(const CharT* p, std::size_t n, std::size_t& count) {
  std::size_t i = 0;
  while (n - i >= 32) {
    __m256i marks = _mm256_setzero_si256();
    for (int step = 0; step < 255 && n - i >= 32; ++step, i += 32) {
      marks = _mm256_sub_epi8(marks, AlphabetBytes(LoadBytes32(p + i)));
    }
    const __m256i sums = _mm256_sad_epu8(marks, _mm256_setzero_si256());
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
    count += static_cast<std::size_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
  }
  return i;
}

}  // namespace

std::size_t Base64EncodeSsse3(const unsigned char* p, std::size_t groups, char* o) noexcept {
  return EncodeGroupsSsse3(p, groups, o);
}

std::size_t Base64EncodeSsse3(const unsigned char* p, std::size_t groups, char16_t* o) noexcept {
  return EncodeGroupsSsse3(p, groups, o);
}

std::size_t Base64DecodeSsse3(const char* p, std::size_t groups, unsigned char* o) noexcept {
  return DecodeGroupsSsse3(p, groups, o);
}

std::size_t Base64DecodeSsse3(const char16_t* p, std::size_t groups, unsigned char* o) noexcept {
  return DecodeGroupsSsse3(p, groups, o);
}

std::size_t CountBase64AlphabetSse2(const char* p, std::size_t n, std::size_t& count) noexcept {
  return CountAlphabetSse2(p, n, count);
}

std::size_t CountBase64AlphabetSse2(const char16_t* p, std::size_t n, std::size_t& count) noexcept {
  return CountAlphabetSse2(p, n, count);
}

std::size_t CountBase64AlphabetAvx2(const char* p, std::size_t n, std::size_t& count) noexcept {
  return CountAlphabetAvx2(p, n, count);
}

std::size_t CountBase64AlphabetAvx2(const char16_t* p, std::size_t n, std::size_t& count) noexcept {
  return CountAlphabetAvx2(p, n, count);
}

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
