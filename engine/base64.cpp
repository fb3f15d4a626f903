#include "engine/base64.h"

#include <algorithm>
#include <array>

#include "engine/output_buffer.h"
#include "engine/simd.h"
#include "engine/utf8.h"

#if RUNEWEAVE_X86_64
#include <tmmintrin.h>
#endif

namespace runeweave {
namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each character below U+0080 in the alphabet, or -1 for every
// character the decoder skips ("=" included).
constexpr std::array<std::int8_t, 128> MakeDecodeTable() {
  std::array<std::int8_t, 128> table{};
  for (auto& entry : table) entry = -1;
  for (int v = 0; v < 64; ++v) table[static_cast<unsigned char>(kAlphabet[v])] = static_cast<std::int8_t>(v);
  return table;
}
constexpr auto kDecodeTable = MakeDecodeTable();

inline int ValueOf(char16_t c) { return c < 128 ? kDecodeTable[c] : -1; }
inline int ValueOf(char c) { return ValueOf(static_cast<char16_t>(static_cast<unsigned char>(c))); }

// Groups (three bytes, four characters) converted per step, so that the
// result is filled in small steps (see OutputBuffer).
constexpr std::size_t kBlockGroups = 1024;
constexpr std::size_t kBlockChars = 4 * kBlockGroups;
// Room the vector steps write beyond what they keep.
constexpr std::size_t kSlack = 16;

// Writes the four characters of each of `count` groups of three bytes.
template <typename CharT>
CharT* EncodeGroupsPlain(const unsigned char* p, std::size_t count, CharT* o) noexcept {
  for (std::size_t g = 0; g < count; ++g, p += 3, o += 4) {
    const unsigned b0 = p[0], b1 = p[1], b2 = p[2];
    o[0] = static_cast<CharT>(kAlphabet[b0 >> 2]);
    o[1] = static_cast<CharT>(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
    o[2] = static_cast<CharT>(kAlphabet[((b1 & 15) << 2) | (b2 >> 6)]);
    o[3] = static_cast<CharT>(kAlphabet[b2 & 63]);
  }
  return o;
}

// Decodes whole groups of four alphabet characters from the start of `p`,
// at most `count`, stopping before the first group with any other
// character; returns how many groups were decoded.
template <typename CharT>
std::size_t DecodeGroupsPlain(const CharT* p, std::size_t count, unsigned char* o) noexcept {
  std::size_t g = 0;
  for (; g < count; ++g, p += 4, o += 3) {
    const int a = ValueOf(p[0]), b = ValueOf(p[1]), c = ValueOf(p[2]), d = ValueOf(p[3]);
    if ((a | b | c | d) < 0) break;
    const unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d);
    o[0] = static_cast<unsigned char>(v >> 16);
    o[1] = static_cast<unsigned char>(v >> 8);
    o[2] = static_cast<unsigned char>(v);
  }
  return g;
}

#if RUNEWEAVE_X86_64
#define RUNEWEAVE_SSSE3 __attribute__((target("ssse3")))

// Sixteen 6-bit values to their alphabet characters: each value range gets
// the offset that takes it to its characters (after W. Muła, "Base64
// encoding with SIMD instructions"). The saturated difference from 51 tells
// the ranges 52-61 (1 to 10), "+" (11) and "/" (12) apart; 0-25 is marked 13
// and 26-51 stays 0.
RUNEWEAVE_SSSE3 inline __m128i ToAlphabet(__m128i values) {
  const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                        '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62,
                                        '/' - 63, 'A', 0, 0);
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

// EncodeGroupsPlain four groups at a time; reads 16 bytes per 12 used, so
// the last steps go the plain way.
template <typename CharT>
RUNEWEAVE_SSSE3 CharT* EncodeGroupsSsse3(const unsigned char* p, std::size_t count, CharT* o) {
  const __m128i zero = _mm_setzero_si128();
  for (; count >= 6; count -= 4, p += 12, o += 16) {
    const __m128i chars = ToAlphabet(SplitGroups(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
    if constexpr (sizeof(CharT) == 1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), chars);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(chars, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(chars, zero));
    }
  }
  return EncodeGroupsPlain(p, count, o);
}

// Sixteen characters (as bytes) to their 6-bit values; false when any is
// outside the alphabet. Ranges by signed comparison: a byte at or above 0x80
// (also a unit above 0xFF, saturated to 0xFF) is negative and in no range.
RUNEWEAVE_SSSE3 inline bool FromAlphabet(__m128i chars, __m128i& values) {
  const __m128i upper = simd::BytesInRange(chars, 'A', 'Z');
  const __m128i lower = simd::BytesInRange(chars, 'a', 'z');
  const __m128i digit = simd::BytesInRange(chars, '0', '9');
  const __m128i plus = _mm_cmpeq_epi8(chars, _mm_set1_epi8('+'));
  const __m128i slash = _mm_cmpeq_epi8(chars, _mm_set1_epi8('/'));
  const __m128i known = _mm_or_si128(_mm_or_si128(upper, lower), _mm_or_si128(digit, _mm_or_si128(plus, slash)));
  if (_mm_movemask_epi8(known) != 0xFFFF) return false;
  const __m128i offset = _mm_or_si128(
      _mm_or_si128(_mm_and_si128(upper, _mm_set1_epi8(-'A')), _mm_and_si128(lower, _mm_set1_epi8(26 - 'a'))),
      _mm_or_si128(_mm_and_si128(digit, _mm_set1_epi8(52 - '0')),
                   _mm_or_si128(_mm_and_si128(plus, _mm_set1_epi8(62 - '+')),
                                _mm_and_si128(slash, _mm_set1_epi8(63 - '/')))));
  values = _mm_add_epi8(chars, offset);
  return true;
}

// DecodeGroupsPlain four groups at a time; writes 16 bytes per 12 kept.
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
    const __m128i bytes = _mm_shuffle_epi8(groups, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), bytes);
  }
  return g + DecodeGroupsPlain(p, count - g, o);
}

inline bool UseSsse3() noexcept { return ActiveSimdLevel() >= SimdLevel::kSsse3; }
#endif

template <typename CharT>
CharT* EncodeGroups(const unsigned char* p, std::size_t count, CharT* o) {
#if RUNEWEAVE_X86_64
  if (UseSsse3()) return EncodeGroupsSsse3(p, count, o);
#endif
  return EncodeGroupsPlain(p, count, o);
}

template <typename CharT>
std::size_t DecodeGroups(const CharT* p, std::size_t count, unsigned char* o) {
#if RUNEWEAVE_X86_64
  if (UseSsse3()) return DecodeGroupsSsse3(p, count, o);
#endif
  return DecodeGroupsPlain(p, count, o);
}

}  // namespace

std::size_t TBase64Encoding::EncodedLengthBound(std::size_t byte_count) const noexcept {
  const std::size_t groups = byte_count / 3;
  std::size_t length = (groups + (byte_count % 3 != 0 ? 1 : 0)) * 4;
  if (CharsPerLine > 0) {
    const std::size_t per_line = CharsPerLine / 4 > 0 ? static_cast<std::size_t>(CharsPerLine / 4) : 1;
    length += groups / per_line * LineSeparator.size();
  }
  return length;
}

template <typename CharT>
std::basic_string<CharT> TBase64Encoding::EncodeTo(std::string_view bytes) const {
  OutputBuffer<CharT> out(EncodedLengthBound(bytes.size()) + kSlack);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t groups = bytes.size() / 3;
  // Groups per line; a CharsPerLine of 1 to 3 breaks after every group.
  const std::size_t per_line =
      CharsPerLine <= 0 ? 0 : (CharsPerLine / 4 > 0 ? static_cast<std::size_t>(CharsPerLine / 4) : 1);
  const std::size_t line_groups = per_line != 0 ? per_line : kBlockGroups;
  std::size_t g = 0;
  while (g < groups) {
    // The groups up to the next separator (or a block of them on one line).
    const std::size_t run = std::min(groups - g, line_groups);
    for (std::size_t done = 0; done < run;) {
      const std::size_t block = std::min(run - done, kBlockGroups);
      CharT* o = out.Room(4 * block + kSlack);
      out.Commit(EncodeGroups(p, block, o));
      p += 3 * block;
      done += block;
    }
    g += run;
    // The separator also follows the last complete group, so 57 bytes end
    // with one; a final partial group is never followed by one.
    if (per_line != 0 && run == per_line) {
      CharT* o = out.Room(LineSeparator.size());
      for (char16_t c : LineSeparator) *o++ = static_cast<CharT>(c);
      out.Commit(o);
    }
  }
  CharT* o = out.Room(4);
  switch (bytes.size() % 3) {
    case 1: {
      const unsigned b0 = p[0];
      *o++ = static_cast<CharT>(kAlphabet[b0 >> 2]);
      *o++ = static_cast<CharT>(kAlphabet[(b0 & 3) << 4]);
      *o++ = '=';
      *o++ = '=';
      break;
    }
    case 2: {
      const unsigned b0 = p[0], b1 = p[1];
      *o++ = static_cast<CharT>(kAlphabet[b0 >> 2]);
      *o++ = static_cast<CharT>(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
      *o++ = static_cast<CharT>(kAlphabet[(b1 & 15) << 2]);
      *o++ = '=';
      break;
    }
    default:
      break;
  }
  out.Commit(o);
  return std::move(out).Finish();
}

std::u16string TBase64Encoding::EncodeBytes(std::string_view bytes) const { return EncodeTo<char16_t>(bytes); }

std::string TBase64Encoding::EncodeBytesToAscii(std::string_view bytes) const { return EncodeTo<char>(bytes); }

std::u16string TBase64Encoding::Encode(std::u16string_view text) const {
  return EncodeBytes(EncodeUtf8(text));
}

namespace {

// Decodes the groups of `text`, going on from a group begun before
// (`accumulator` and `pending`); the values of a group left unfinished stay
// there for the next text.
template <typename CharT>
std::string DecodeText(std::basic_string_view<CharT> text, unsigned& accumulator, int& pending) {
  // Three bytes per four characters at most, and a step's room.
  OutputBuffer<char> bytes(text.size() / 4 * 3 + 6 + kSlack);
  const CharT* p = text.data();
  const CharT* const end = p + text.size();
  while (p < end) {
    const CharT* const stop = p + std::min<std::size_t>(static_cast<std::size_t>(end - p), kBlockChars);
    auto* o = reinterpret_cast<unsigned char*>(bytes.Room(static_cast<std::size_t>(stop - p) / 4 * 3 + 3 + kSlack));
    while (p < stop) {
      // Fast path: whole groups of alphabet characters at the start of a group.
      if (pending == 0) {
        const std::size_t groups = DecodeGroups(p, static_cast<std::size_t>(stop - p) / 4, o);
        p += 4 * groups;
        o += 3 * groups;
        if (p == stop) break;
      }
      const int value = ValueOf(*p++);
      if (value < 0) continue;  // outside the alphabet: skipped wherever it stands
      accumulator = (accumulator << 6) | static_cast<unsigned>(value);
      if (++pending == 4) {
        o[0] = static_cast<unsigned char>(accumulator >> 16);
        o[1] = static_cast<unsigned char>(accumulator >> 8);
        o[2] = static_cast<unsigned char>(accumulator);
        o += 3;
        accumulator = 0;
        pending = 0;
      }
    }
    bytes.Commit(reinterpret_cast<char*>(o));
  }
  return std::move(bytes).Finish();
}

// A cut-off last group: two values give one byte, three give two; the
// leftover low bits are dropped unchecked, and a single value gives nothing.
void FinishGroup(unsigned accumulator, int pending, std::string& bytes) {
  if (pending == 2) {
    bytes += static_cast<char>(accumulator >> 4);
  } else if (pending == 3) {
    bytes += static_cast<char>(accumulator >> 10);
    bytes += static_cast<char>(accumulator >> 2);
  }
}

template <typename CharT>
std::string DecodeText(std::basic_string_view<CharT> text) {
  unsigned accumulator = 0;  // the pending values, six bits each
  int pending = 0;           // values of the current group seen so far
  std::string bytes = DecodeText(text, accumulator, pending);
  FinishGroup(accumulator, pending, bytes);
  return bytes;
}

}  // namespace

std::string TBase64Encoding::DecodeToBytes(std::u16string_view text) { return DecodeText(text); }

std::string TBase64Encoding::DecodeToBytes(std::string_view text) { return DecodeText(text); }

std::u16string TBase64Encoding::Decode(std::u16string_view text) const {
  return DecodeUtf8Strict(DecodeToBytes(text));
}

std::size_t CountBase64Alphabet(std::u16string_view text) noexcept {
  std::size_t count = 0;
  for (const char16_t c : text) count += ValueOf(c) >= 0 ? 1 : 0;
  return count;
}

std::size_t CountBase64Alphabet(std::string_view bytes) noexcept {
  std::size_t count = 0;
  for (const char c : bytes) count += ValueOf(c) >= 0 ? 1 : 0;
  return count;
}

std::string TBase64Decoder::Decode(std::u16string_view text) { return DecodeText(text, accumulator_, pending_); }

std::string TBase64Decoder::Decode(std::string_view text) { return DecodeText(text, accumulator_, pending_); }

std::string TBase64Decoder::Finish() {
  std::string bytes;
  FinishGroup(accumulator_, pending_, bytes);
  accumulator_ = 0;
  pending_ = 0;
  return bytes;
}

}  // namespace runeweave
