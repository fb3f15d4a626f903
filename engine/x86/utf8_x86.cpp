// x86 kernels of the UTF-8 conversions (engine/utf8.cpp): the check, the
// conversion of well-formed UTF-8 to UTF-16, UTF-16 to UTF-8, and the
// length of the UTF-8 form.

#include <array>
#include <cstdint>

#include "engine/utf16.h"
#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {
namespace {

constexpr bool IsContinuation(unsigned b) { return (b & 0b1100'0000) == 0b1000'0000; }

using Bytes16 = std::array<std::uint8_t, 16>;

// ---- Checking UTF-8 sixteen bytes at a time --------------------------------
//
// The lookup method of Keiser and Lemire ("Validating UTF-8 in less than one
// instruction per byte", 2021). Each byte is looked at together with the one
// before it: three 16-entry tables, indexed by the high and low half of the
// previous byte and the high half of this byte, each give the set of errors
// that pair could be part of; a pair is an error when all three agree.
// Sequences of three and four bytes are checked further by requiring a
// continuation byte two and three places after their lead byte.
//
// Error bits of the tables (the pair "previous byte, this byte"):
constexpr std::uint8_t kTooShort = 1 << 0;      // 11______ 0_______ or 11______ 11______
constexpr std::uint8_t kTooLong = 1 << 1;       // 0_______ 10______
constexpr std::uint8_t kOverlong3 = 1 << 2;     // 11100000 100_____
constexpr std::uint8_t kTooLarge = 1 << 3;      // 11110100 1001____ and above
constexpr std::uint8_t kSurrogate = 1 << 4;     // 11101101 101_____
constexpr std::uint8_t kOverlong2 = 1 << 5;     // 1100000_ 10______
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // 11110101 1000____ and above
constexpr std::uint8_t kOverlong4 = 1 << 6;     // 11110000 1000____
constexpr std::uint8_t kTwoConts = 1 << 7;      // 10______ 10______
// Errors decided by the previous byte's high half alone.
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

// clang-format off
constexpr Bytes16 kByte1High = {
    // 0_______: ASCII
    kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
    // 10______: continuation
    kTwoConts, kTwoConts, kTwoConts, kTwoConts,
    // 1100____, 1101____: lead of two bytes
    kTooShort | kOverlong2, kTooShort,
    // 1110____: lead of three bytes
    kTooShort | kOverlong3 | kSurrogate,
    // 1111____: lead of four bytes or more
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
constexpr Bytes16 kByte1Low = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4,      // ____0000
    kCarry | kOverlong2,                                // ____0001
    kCarry, kCarry,                                     // ____001_
    kCarry | kTooLarge,                                 // ____0100
    kCarry | kTooLarge | kTooLarge1000,                 // ____0101
    kCarry | kTooLarge | kTooLarge1000,                 // ____011_
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,                 // ____1___
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000 | kSurrogate,    // ____1101
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000};
constexpr Bytes16 kByte2High = {
    // ________ 0_______: ASCII
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    // ________ 1000____
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
    // ________ 1001____
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
    // ________ 101_____
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    // ________ 11______
    kTooShort, kTooShort, kTooShort, kTooShort};
// clang-format on

RUNEWEAVE_SSSE3 inline __m128i Table(const Bytes16& table) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data()));
}

// The running state of the check: the previous sixteen bytes and the errors
// found so far.
struct Utf8Check {
  __m128i previous = _mm_setzero_si128();
  __m128i error = _mm_setzero_si128();
};

RUNEWEAVE_SSSE3 inline void CheckBlock(Utf8Check& check, __m128i input) {
  const __m128i low_half = _mm_set1_epi8(0x0F);
  const __m128i prev1 = _mm_alignr_epi8(input, check.previous, 15);
  const __m128i byte_1_high = _mm_shuffle_epi8(Table(kByte1High), _mm_and_si128(_mm_srli_epi16(prev1, 4), low_half));
  const __m128i byte_1_low = _mm_shuffle_epi8(Table(kByte1Low), _mm_and_si128(prev1, low_half));
  const __m128i byte_2_high = _mm_shuffle_epi8(Table(kByte2High), _mm_and_si128(_mm_srli_epi16(input, 4), low_half));
  const __m128i special = _mm_and_si128(_mm_and_si128(byte_1_high, byte_1_low), byte_2_high);
  // A byte two places after a lead of three or four bytes, or three places
  // after a lead of four, must be a continuation byte: only the saturated
  // differences of such leads keep their top bit.
  const __m128i prev2 = _mm_alignr_epi8(input, check.previous, 14);
  const __m128i prev3 = _mm_alignr_epi8(input, check.previous, 13);
  const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
  const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
  const __m128i must_continue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
  // The two-continuation error of the tables is exactly what is expected
  // there, so the two cancel out and anything left is an error.
  check.error = _mm_or_si128(check.error, _mm_xor_si128(must_continue, special));
  check.previous = input;
}

// Checks [p, p + n), the rest of a text whose bytes before are in `check`,
// up to its end: true when no error was found in the whole text. Clears
// `ascii` when a byte is not ASCII.
RUNEWEAVE_SSSE3 bool FinishCheckSsse3(Utf8Check& check, const unsigned char* p, std::size_t n, bool& ascii) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i kOpenAtEnd =
      _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                    static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // ASCII needs no tables unless a sequence of the block before is still
    // open: a lead byte in its last place, a lead of three or four bytes in
    // the place before, or of four in the one before that.
    if (_mm_movemask_epi8(input) == 0 &&
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(check.previous, kOpenAtEnd), zero)) == 0xFFFF) {
      check.previous = input;
      continue;
    }
    ascii = false;
    CheckBlock(check, input);
  }
  // The last bytes, padded with zeros, and then zeros once more: a sequence
  // cut short at the end meets a zero where its continuation should be.
  alignas(16) unsigned char last[16] = {};
  for (std::size_t k = 0; i + k < n; ++k) last[k] = p[i + k];
  const __m128i tail = _mm_load_si128(reinterpret_cast<const __m128i*>(last));
  if (_mm_movemask_epi8(tail) != 0) ascii = false;
  CheckBlock(check, tail);
  CheckBlock(check, _mm_setzero_si128());
  return _mm_movemask_epi8(_mm_cmpeq_epi8(check.error, _mm_setzero_si128())) == 0xFFFF;
}

// True when [p, p + n) is well-formed UTF-8 on its own: also no sequence cut
// short at its end. `ascii` tells whether all of it is ASCII.
RUNEWEAVE_SSSE3 bool IsWellFormedSsse3(const unsigned char* p, std::size_t n, bool& ascii) {
  Utf8Check check;
  ascii = true;
  return FinishCheckSsse3(check, p, n, ascii);
}

// IsWellFormedSsse3 thirty-two bytes at a time: the same tables in both
// halves of the vector. The bytes before each byte come from the block
// before across the middle of the vector as well (the byte shift works on
// each half on its own, so the halves are first put together with the
// block before). The last bytes go to FinishCheckSsse3.
RUNEWEAVE_AVX2 bool IsWellFormedAvx2(const unsigned char* p, std::size_t n, bool& ascii) {
  const __m256i byte_1_high_table =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kByte1High.data())));
  const __m256i byte_1_low_table =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kByte1Low.data())));
  const __m256i byte_2_high_table =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kByte2High.data())));
  const __m256i low_half = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i open_at_end = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                               static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
  __m256i previous = zero;
  __m256i error = zero;
  ascii = true;
  std::size_t i = 0;
  for (; n - i >= 32; i += 32) {
    const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    if (_mm256_movemask_epi8(input) == 0 &&
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_subs_epu8(previous, open_at_end), zero)) == -1) {
      previous = input;
      continue;
    }
    ascii = false;
    // [last half of the block before, first half of this one].
    const __m256i before = _mm256_permute2x128_si256(previous, input, 0x21);
    const __m256i prev1 = _mm256_alignr_epi8(input, before, 15);
    const __m256i prev2 = _mm256_alignr_epi8(input, before, 14);
    const __m256i prev3 = _mm256_alignr_epi8(input, before, 13);
    const __m256i byte_1_high =
        _mm256_shuffle_epi8(byte_1_high_table, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), low_half));
    const __m256i byte_1_low = _mm256_shuffle_epi8(byte_1_low_table, _mm256_and_si256(prev1, low_half));
    const __m256i byte_2_high =
        _mm256_shuffle_epi8(byte_2_high_table, _mm256_and_si256(_mm256_srli_epi16(input, 4), low_half));
    const __m256i special = _mm256_and_si256(_mm256_and_si256(byte_1_high, byte_1_low), byte_2_high);
    const __m256i third = _mm256_subs_epu8(prev2, _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(prev3, _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i must_continue =
        _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    error = _mm256_or_si256(error, _mm256_xor_si256(must_continue, special));
    previous = input;
  }
  Utf8Check check;
  check.previous = _mm256_extracti128_si256(previous, 1);
  check.error = _mm_or_si128(_mm256_castsi256_si128(error), _mm256_extracti128_si256(error, 1));
  return FinishCheckSsse3(check, p + i, n - i, ascii);
}

// ---- Well-formed UTF-8 to UTF-16 -----------------------------------------
//
// Each step reads sixteen bytes and converts the code points that end
// within the first twelve, as many as fit in four 16-bit units (a code
// point of four bytes takes two). The places where code points end (the
// byte before each lead byte) select, from a table, how many units are
// written, how many bytes they use, and a shuffle that moves the bytes of
// each unit into a 32-bit lane of its own, last byte lowest:
//   1 byte   0xxxxxxx                    -> 0        0        0xxxxxxx
//   2 bytes  110yyyyy 10xxxxxx           -> 0        110yyyyy 10xxxxxx
//   3 bytes  1110zzzz 10yyyyyy 10xxxxxx  -> 1110zzzz 10yyyyyy 10xxxxxx
//   4 bytes  11110uuu 10uuzzzz 10yyyyyy 10xxxxxx, in two lanes:
//            high half                   -> 11110uuu 10uuzzzz 10yyyyyy
//            low half                    -> 0        10yyyyyy 10xxxxxx
// From there one formula serves every lane: the low 7 bits of the lowest
// byte (bit 6 of a continuation byte is 0), the low 6 of the middle byte
// (bit 5 of a two-byte lead is 0) and the low 4 of the top byte. For the
// high half of a pair that is the code point without its last six bits;
// for the low half, its last twelve. The halves are told apart by their
// top bytes (F0..F4 for the high half; nothing else starts 10______ in its
// middle byte with a zero top byte).

struct DecodeStep {
  std::uint16_t shape;    // the lengths of the code points (see kDecodeShapes)
  std::uint8_t consumed;  // bytes used
  std::uint8_t units;     // units written, 1 to 4
};

// The lengths (1 to 4) of up to four code points as a number in base 5,
// the first code point lowest; 0 for none.
constexpr unsigned kDecodeShapes = 5 * 5 * 5 * 5;

constexpr std::array<DecodeStep, 4096> MakeDecodeSteps() {
  std::array<DecodeStep, 4096> steps{};
  for (unsigned ends = 0; ends < 4096; ++ends) {
    DecodeStep step{};
    unsigned start = 0;
    unsigned digit = 1;
    while (step.units < 4) {
      unsigned last = start;
      while (last < 12 && !(ends >> last & 1)) ++last;
      if (last == 12) break;  // not within twelve
      const unsigned length = last - start + 1;
      const unsigned units = length == 4 ? 2 : 1;
      if (length > 4 || step.units + units > 4) break;
      step.shape = static_cast<std::uint16_t>(step.shape + length * digit);
      step.units = static_cast<std::uint8_t>(step.units + units);
      digit *= 5;
      start = last + 1;
    }
    step.consumed = static_cast<std::uint8_t>(start);
    steps[ends] = step;
  }
  return steps;
}
constexpr std::array<DecodeStep, 4096> kDecodeSteps = MakeDecodeSteps();

constexpr std::array<Bytes16, kDecodeShapes> MakeDecodeShuffles() {
  std::array<Bytes16, kDecodeShapes> shuffles{};
  for (unsigned shape = 0; shape < kDecodeShapes; ++shape) {
    Bytes16 shuffle{};
    for (auto& b : shuffle) b = 0x80;  // zero
    unsigned start = 0;
    unsigned lane = 0;
    for (unsigned rest = shape; rest != 0 && lane < 4; rest /= 5) {
      const unsigned length = rest % 5;
      if (length == 0) break;
      if (length == 4) {
        if (lane + 2 > 4) break;
        for (unsigned j = 0; j < 3; ++j) shuffle[4 * lane + (2 - j)] = static_cast<std::uint8_t>(start + j);
        ++lane;
        for (unsigned j = 0; j < 2; ++j) shuffle[4 * lane + (1 - j)] = static_cast<std::uint8_t>(start + 2 + j);
        ++lane;
      } else {
        // Byte j of the code point goes to lane byte (length - 1 - j).
        for (unsigned j = 0; j < length; ++j) {
          shuffle[4 * lane + (length - 1 - j)] = static_cast<std::uint8_t>(start + j);
        }
        ++lane;
      }
      start += length;
    }
    shuffles[shape] = shuffle;
  }
  return shuffles;
}
constexpr std::array<Bytes16, kDecodeShapes> kDecodeShuffles = MakeDecodeShuffles();

// One step of the conversion of well-formed UTF-8 at `p`, with at least 16
// readable bytes; writes up to 16 units at `o` and advances both.
RUNEWEAVE_SSSE3 RUNEWEAVE_INLINE void DecodeStepSsse3(const unsigned char*& p, char16_t*& o) {
  const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(input));
  // Eight or more ASCII bytes first: widen all sixteen, keep what is ASCII.
  // (Shorter runs, as between the words of most scripts, take the table
  // step with the rest, which keeps this branch easy to foresee.)
  if ((high & 0xFF) == 0) {
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(input, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(input, zero));
    const unsigned ascii = high == 0 ? 16 : static_cast<unsigned>(__builtin_ctz(high));
    p += ascii;
    o += ascii;
    return;
  }
  // Signed: 0x00-0x7F and 0xC0-0xFF lie above 0xBF read as -65.
  const unsigned leads =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(input, _mm_set1_epi8(static_cast<char>(0xBF)))));
  const DecodeStep step = kDecodeSteps[(leads >> 1) & 0xFFF];
  const __m128i lanes =
      _mm_shuffle_epi8(input, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kDecodeShuffles[step.shape].data())));
  const __m128i values = _mm_or_si128(_mm_and_si128(lanes, _mm_set1_epi32(0x7F)),
                                      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(lanes, 2), _mm_set1_epi32(0xFC0)),
                                                   _mm_and_si128(_mm_srli_epi32(lanes, 4), _mm_set1_epi32(0xF000))));
  // The halves of a pair: (value >> 4) - 0x40 + 0xD800 and 0xDC00 | the
  // last ten bits.
  const __m128i high_half = _mm_cmpgt_epi32(lanes, _mm_set1_epi32(0xEFFFFF));
  const __m128i low_half =
      _mm_and_si128(_mm_cmpgt_epi32(lanes, _mm_set1_epi32(0x7FFF)), _mm_cmplt_epi32(lanes, _mm_set1_epi32(0xC000)));
  const __m128i pair_high = _mm_add_epi32(_mm_srli_epi32(values, 4), _mm_set1_epi32(0xD800 - 0x40));
  const __m128i pair_low = _mm_or_si128(_mm_and_si128(values, _mm_set1_epi32(0x3FF)), _mm_set1_epi32(0xDC00));
  const __m128i halves = _mm_or_si128(high_half, low_half);
  const __m128i units = _mm_or_si128(_mm_andnot_si128(halves, values), _mm_or_si128(_mm_and_si128(high_half, pair_high),
                                                                                    _mm_and_si128(low_half, pair_low)));
  const __m128i low_units = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(units, low_units));
  o += step.units;
  p += step.consumed;
}

// UTF-16 units that the well-formed UTF-8 [p, p + n) gives: one per byte
// that is not a continuation byte, and one more per lead of four bytes.
RUNEWEAVE_SSSE3 std::size_t CountUnitsSsse3(const unsigned char* p, std::size_t n) {
  const __m128i one = _mm_set1_epi8(1);
  __m128i sums = _mm_setzero_si128();
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // 1 for a byte that is not a continuation byte, 1 more for F0 and above.
    const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(input, _mm_set1_epi8(static_cast<char>(0xBF))), one);
    // Signed, F0..FF are -16..-1: above 0xEF and below zero.
    const __m128i four = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi8(input, _mm_set1_epi8(static_cast<char>(0xEF))),
                                                     _mm_cmplt_epi8(input, _mm_setzero_si128())),
                                       one);
    const __m128i both = _mm_add_epi8(lead, four);
    sums = _mm_add_epi64(sums, _mm_sad_epu8(both, _mm_setzero_si128()));
  }
  std::size_t units = static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                      static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  for (; i < n; ++i) units += !IsContinuation(p[i]) + (p[i] >= 0xF0);
  return units;
}

// The constants of DecodeTwoStepsAvx2. They are made once and hidden from
// the compiler, which would otherwise build each again from an immediate at
// every step (several instructions on the busiest port) instead of keeping
// it in a register or reading it from the stack.
struct DecodeConstants {
  __m256i bf, low7, mid6, top4, high_above, low_above, low_not_above, high_base, ten_bits, low_base, narrow;
};

RUNEWEAVE_AVX2 RUNEWEAVE_INLINE DecodeConstants MakeDecodeConstants() {
  DecodeConstants k{_mm256_set1_epi8(static_cast<char>(0xBF)),
                    _mm256_set1_epi32(0x7F),
                    _mm256_set1_epi32(0xFC0),
                    _mm256_set1_epi32(0xF000),
                    _mm256_set1_epi32(0xEFFFFF),
                    _mm256_set1_epi32(0x7FFF),
                    _mm256_set1_epi32(0xBFFF),
                    _mm256_set1_epi32(0xD800 - 0x40),
                    _mm256_set1_epi32(0x3FF),
                    _mm256_set1_epi32(0xDC00),
                    _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 4, 5, 8, 9, 12, 13,
                                     -1, -1, -1, -1, -1, -1, -1, -1)};
  asm("" : "+x"(k.bf), "+x"(k.low7), "+x"(k.mid6), "+x"(k.top4), "+x"(k.high_above), "+x"(k.low_above));
  asm("" : "+x"(k.low_not_above), "+x"(k.high_base), "+x"(k.ten_bits), "+x"(k.low_base), "+x"(k.narrow));
  return k;
}

// Two steps of DecodeStepSsse3 at once, one at `p` and one at `q`, each
// in one half of the vector.
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE void DecodeTwoStepsAvx2(const unsigned char*& p, char16_t*& o, const unsigned char*& q,
                                                        char16_t*& r, const DecodeConstants& k) {
  const __m256i input =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), 1);
  const unsigned high = static_cast<unsigned>(_mm256_movemask_epi8(input));
  if ((high & 0xFF) == 0 || (high & 0xFF0000) == 0) {
    DecodeStepSsse3(p, o);  // ASCII runs
    DecodeStepSsse3(q, r);
    return;
  }
  const unsigned leads = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(input, k.bf)));
  // Read in place: each field is a load of its own, not a shift.
  const DecodeStep& a = kDecodeSteps[(leads >> 1) & 0xFFF];
  const DecodeStep& b = kDecodeSteps[(leads >> 17) & 0xFFF];
  const __m256i shuffle = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kDecodeShuffles[a.shape].data()))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(kDecodeShuffles[b.shape].data())), 1);
  const __m256i lanes = _mm256_shuffle_epi8(input, shuffle);
  const __m256i values = _mm256_or_si256(_mm256_and_si256(lanes, k.low7),
                                         _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(lanes, 2), k.mid6),
                                                         _mm256_and_si256(_mm256_srli_epi32(lanes, 4), k.top4)));
  const __m256i high_half = _mm256_cmpgt_epi32(lanes, k.high_above);
  const __m256i low_half =
      _mm256_andnot_si256(_mm256_cmpgt_epi32(lanes, k.low_not_above), _mm256_cmpgt_epi32(lanes, k.low_above));
  const __m256i pair_high = _mm256_add_epi32(_mm256_srli_epi32(values, 4), k.high_base);
  const __m256i pair_low = _mm256_or_si256(_mm256_and_si256(values, k.ten_bits), k.low_base);
  const __m256i units = _mm256_blendv_epi8(_mm256_blendv_epi8(values, pair_high, high_half), pair_low, low_half);
  const __m256i narrow = _mm256_shuffle_epi8(units, k.narrow);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(narrow));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(r), _mm256_extracti128_si256(narrow, 1));
  o += a.units;
  p += a.consumed;
  r += b.units;
  q += b.consumed;
}

// Converts [p, stop), which is well-formed UTF-8 on its own, to `o`; writes
// at most one unit per byte plus kSlack. Returns the end of what it wrote.
//
// Each step depends on the one before (where it starts), so the bytes are
// cut in two at a lead byte and the two halves are converted side by side,
// the second written after as many units as the first gives.
RUNEWEAVE_SSSE3 char16_t* DecodeWellFormedSsse3(const unsigned char* p, const unsigned char* stop, char16_t* o) {
  const unsigned char* mid = p + (stop - p) / 2;
  while (mid > p && IsContinuation(*mid)) --mid;
  const std::size_t first_units = CountUnitsSsse3(p, static_cast<std::size_t>(mid - p));
  const unsigned char* q = mid;
  char16_t* const second = o + first_units;
  char16_t* r = second;
  // A step writes up to 16 units, so the first half takes vector steps only
  // while 16 or more of its units are still to come: it never writes into
  // the second half's units.
  while (mid - p >= 16 && second - o >= 16 && stop - q >= 16) {
    DecodeStepSsse3(p, o);
    DecodeStepSsse3(q, r);
  }
  while (mid - p >= 16 && second - o >= 16) DecodeStepSsse3(p, o);
  DecodeUtf8Plain(p, mid, o);
  while (stop - q >= 16) DecodeStepSsse3(q, r);
  return DecodeUtf8Plain(q, stop, r);
}

// DecodeWellFormedSsse3 with the bytes cut in four, and the steps of two
// parts taken in one vector.
RUNEWEAVE_AVX2 char16_t* DecodeWellFormedAvx2(const unsigned char* p, const unsigned char* stop, char16_t* o) {
  constexpr int kParts = 4;
  const std::size_t n = static_cast<std::size_t>(stop - p);
  const unsigned char* from[kParts + 1];  // where each part starts, then `stop`
  char16_t* to[kParts + 1];               // where its units go
  from[0] = p;
  to[0] = o;
  from[kParts] = stop;
  for (int k = 1; k < kParts; ++k) {
    const unsigned char* cut = p + n * static_cast<std::size_t>(k) / kParts;
    while (cut > from[k - 1] && IsContinuation(*cut)) --cut;
    from[k] = cut;
    to[k] = to[k - 1] + CountUnitsSsse3(from[k - 1], static_cast<std::size_t>(cut - from[k - 1]));
  }
  const DecodeConstants k = MakeDecodeConstants();
  const unsigned char* q0 = from[0];
  const unsigned char* q1 = from[1];
  const unsigned char* q2 = from[2];
  const unsigned char* q3 = from[3];
  char16_t* r0 = to[0];
  char16_t* r1 = to[1];
  char16_t* r2 = to[2];
  char16_t* r3 = to[3];
  // A part takes vector steps only while 16 or more of its bytes and (but
  // for the last) of its units are still to come: a step never writes into
  // the next part's units.
  while (from[1] - q0 >= 16 && to[1] - r0 >= 16 && from[2] - q1 >= 16 && to[2] - r1 >= 16 && from[3] - q2 >= 16 &&
         to[3] - r2 >= 16 && stop - q3 >= 16) {
    DecodeTwoStepsAvx2(q0, r0, q1, r1, k);
    DecodeTwoStepsAvx2(q2, r2, q3, r3, k);
  }
  while (from[1] - q0 >= 16 && to[1] - r0 >= 16) DecodeStepSsse3(q0, r0);
  DecodeUtf8Plain(q0, from[1], r0);
  while (from[2] - q1 >= 16 && to[2] - r1 >= 16) DecodeStepSsse3(q1, r1);
  DecodeUtf8Plain(q1, from[2], r1);
  while (from[3] - q2 >= 16 && to[3] - r2 >= 16) DecodeStepSsse3(q2, r2);
  DecodeUtf8Plain(q2, from[3], r2);
  while (stop - q3 >= 16) DecodeStepSsse3(q3, r3);
  return DecodeUtf8Plain(q3, stop, r3);
}

// ---- UTF-16 to UTF-8 -----------------------------------------------------
//
// Eight code units at a time, surrogates included. Each unit's bytes are
// made in a 32-bit lane of its own, lead byte first, and a shuffle chosen by
// the units' lengths packs each four together:
//   below U+0080              1 byte    0xxxxxxx
//   below U+0800              2 bytes   110yyyyy 10xxxxxx
//   the rest of the BMP       3 bytes   1110zzzz 10yyyyyy 10xxxxxx
//   (and U+FFFD for an unpaired surrogate)
//   high half of a pair       2 bytes   11110uuu 10uuzzzz
//   low half of a pair        2 bytes   10zzyyyy 10xxxxxx
// where uuuuu is the plane (bits 6..9 of the high half, plus one), zzzz
// its bits 2..5 and zz its bits 0..1. The halves of a pair are written
// apart, each knowing the unit beside it, so a pair may straddle two steps.
//
// A high half is the three-byte form of ((high & 0x3FF) + 0x40) << 4 with
// 0x10 more in its lead, and a low half the two-byte form of
// (high & 3) << 10 | (low & 0x3FF) with 0x40 less in its lead.

struct EncodeShuffles {
  std::array<Bytes16, 256> shuffle{};
  std::array<std::uint8_t, 256> length{};
};

// Indexed by bit k: unit k takes two bytes or more, bit 4 + k: it takes
// three.
constexpr EncodeShuffles MakeEncodeShuffles() {
  EncodeShuffles table{};
  for (unsigned index = 0; index < 256; ++index) {
    Bytes16 shuffle{};
    for (auto& b : shuffle) b = 0x80;
    unsigned out = 0;
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned length = 1 + (index >> k & 1) + (index >> (4 + k) & 1);
      for (unsigned j = 0; j < length; ++j) shuffle[out++] = static_cast<std::uint8_t>(4 * k + j);
    }
    table.shuffle[index] = shuffle;
    table.length[index] = static_cast<std::uint8_t>(out);
  }
  return table;
}
constexpr EncodeShuffles kEncodeShuffles = MakeEncodeShuffles();

// The 16-bit lanes of one step: the first two bytes of each unit's form
// (lead byte low), the third byte, and which units take two bytes or more
// and which three (bit k for unit k).
struct EncodeLanes {
  __m128i first;
  __m128i third;
  unsigned two;
  unsigned three;
};

// `units` are eight code units, `before` the unit before each and `after`
// the unit after each.
RUNEWEAVE_SSSE3 RUNEWEAVE_INLINE EncodeLanes MakeEncodeLanes(__m128i units, __m128i before, __m128i after) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ten_bits = _mm_set1_epi16(0x3FF);
  const __m128i six_bits = _mm_set1_epi16(0x3F);
  const __m128i cont = _mm_set1_epi16(0x80);
  const __m128i half_bits = _mm_set1_epi16(static_cast<short>(0xFC00));
  const __m128i high_half = _mm_set1_epi16(static_cast<short>(0xD800));
  const __m128i low_half = _mm_set1_epi16(static_cast<short>(0xDC00));
  const __m128i high = _mm_cmpeq_epi16(_mm_and_si128(units, half_bits), high_half);
  const __m128i low = _mm_cmpeq_epi16(_mm_and_si128(units, half_bits), low_half);
  const __m128i pair_high = _mm_and_si128(high, _mm_cmpeq_epi16(_mm_and_si128(after, half_bits), low_half));
  const __m128i pair_low = _mm_and_si128(low, _mm_cmpeq_epi16(_mm_and_si128(before, half_bits), high_half));
  const __m128i paired = _mm_or_si128(pair_high, pair_low);
  const __m128i lone = _mm_andnot_si128(paired, _mm_or_si128(high, low));
  const __m128i v =
      _mm_or_si128(_mm_andnot_si128(lone, units), _mm_and_si128(lone, _mm_set1_epi16(static_cast<short>(0xFFFD))));
  const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7F)), zero);
  const __m128i below_800 = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7FF)), zero);
  // The value each form is made from (see above).
  const __m128i high_value = _mm_slli_epi16(_mm_add_epi16(_mm_and_si128(v, ten_bits), _mm_set1_epi16(0x40)), 4);
  const __m128i low_value =
      _mm_or_si128(_mm_slli_epi16(_mm_and_si128(before, _mm_set1_epi16(3)), 10), _mm_and_si128(v, ten_bits));
  const __m128i w = _mm_or_si128(_mm_andnot_si128(paired, v), _mm_or_si128(_mm_and_si128(pair_high, high_value),
                                                                           _mm_and_si128(pair_low, low_value)));
  const __m128i last = _mm_or_si128(_mm_and_si128(w, six_bits), cont);
  const __m128i w6 = _mm_srli_epi16(w, 6);
  const __m128i form2 = _mm_or_si128(_mm_or_si128(w6, _mm_set1_epi16(0xC0)), _mm_slli_epi16(last, 8));
  const __m128i form3 = _mm_or_si128(_mm_or_si128(_mm_srli_epi16(w, 12), _mm_set1_epi16(0xE0)),
                                     _mm_slli_epi16(_mm_or_si128(_mm_and_si128(w6, six_bits), cont), 8));
  // The three-byte form for the rest of the BMP and for a high half.
  const __m128i not_three = _mm_or_si128(below_800, pair_low);
  __m128i first = _mm_or_si128(_mm_and_si128(not_three, form2), _mm_andnot_si128(not_three, form3));
  first = _mm_or_si128(_mm_and_si128(ascii, v), _mm_andnot_si128(ascii, first));
  first = _mm_xor_si128(first, _mm_or_si128(_mm_and_si128(pair_high, _mm_set1_epi16(0x10)),
                                            _mm_and_si128(pair_low, _mm_set1_epi16(0x40))));
  // Both masks through signed saturation keep one byte per unit.
  const unsigned one_byte = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ascii, zero)));
  // A high half takes the first two bytes of its three-byte form.
  const unsigned below_three =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(_mm_or_si128(below_800, paired), zero)));
  return {first, last, ~one_byte & 0xFF, ~below_three & 0xFF};
}

// Packs four units' lanes (made by MakeEncodeLanes, unpacked to 32 bits)
// chosen by `index` to `out`; writes 16 bytes and returns how many count.
RUNEWEAVE_SSSE3 RUNEWEAVE_INLINE unsigned PackFour(__m128i lanes, unsigned index, unsigned char* out) {
  const __m128i packed =
      _mm_shuffle_epi8(lanes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kEncodeShuffles.shuffle[index].data())));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
  return kEncodeShuffles.length[index];
}

// WriteUtf8 of [p, stop) in vector steps, `p` the start of the text or
// where an earlier call stopped (never between the halves of a pair); reads
// the unit at `stop` and writes up to kSlack bytes beyond 3 per unit. Stops
// fewer than eight units before `stop`, never between the halves of a pair.
RUNEWEAVE_SSSE3 unsigned char* EncodeSsse3(const char16_t*& p, const char16_t* stop, unsigned char* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i non_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
  __m128i previous = zero;  // nothing before the text
  const char16_t* const start = p;
  while (stop - p >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, non_ascii), zero)) == 0xFFFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
      previous = units;
      p += 8;
      out += 8;
      continue;
    }
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const EncodeLanes lanes = MakeEncodeLanes(units, _mm_alignr_epi8(units, previous, 14), after);
    out += PackFour(_mm_unpacklo_epi16(lanes.first, lanes.third), (lanes.two & 0xF) | (lanes.three & 0xF) << 4, out);
    out += PackFour(_mm_unpackhi_epi16(lanes.first, lanes.third), (lanes.two >> 4) | (lanes.three & 0xF0), out);
    previous = units;
    p += 8;
  }
  // A high half written last whose low half is still to come: taken back,
  // so that the pair is written whole by what follows.
  if (p > start && IsHighSurrogate(p[-1]) && IsLowSurrogate(*p)) {
    --p;
    out -= 2;
  }
  return out;
}

// MakeEncodeLanes for sixteen units, the same in both halves of the vector;
// bit k of `two` and `three` is unit k of the first half, bit 16 + k of the
// second.
struct EncodeLanes16 {
  __m256i first;
  __m256i third;
  unsigned two;
  unsigned three;
};

// The constants of MakeEncodeLanes16, made once (see DecodeConstants).
struct EncodeConstants {
  __m256i ten_bits, six_bits, cont, half_bits, high_half, low_half, replacement, below_80, below_800, x40, x3, xc0, xe0,
      x10;
};

RUNEWEAVE_AVX2 RUNEWEAVE_INLINE EncodeConstants MakeEncodeConstants() {
  EncodeConstants k{_mm256_set1_epi16(0x3FF),
                    _mm256_set1_epi16(0x3F),
                    _mm256_set1_epi16(0x80),
                    _mm256_set1_epi16(static_cast<short>(0xFC00)),
                    _mm256_set1_epi16(static_cast<short>(0xD800)),
                    _mm256_set1_epi16(static_cast<short>(0xDC00)),
                    _mm256_set1_epi16(static_cast<short>(0xFFFD)),
                    _mm256_set1_epi16(0x7F),
                    _mm256_set1_epi16(0x7FF),
                    _mm256_set1_epi16(0x40),
                    _mm256_set1_epi16(3),
                    _mm256_set1_epi16(0xC0),
                    _mm256_set1_epi16(0xE0),
                    _mm256_set1_epi16(0x10)};
  asm(""
      : "+x"(k.ten_bits), "+x"(k.six_bits), "+x"(k.cont), "+x"(k.half_bits), "+x"(k.high_half), "+x"(k.low_half),
        "+x"(k.replacement));
  asm("" : "+x"(k.below_80), "+x"(k.below_800), "+x"(k.x40), "+x"(k.x3), "+x"(k.xc0), "+x"(k.xe0), "+x"(k.x10));
  return k;
}

RUNEWEAVE_AVX2 RUNEWEAVE_INLINE EncodeLanes16 MakeEncodeLanes16(__m256i units, __m256i before, __m256i after,
                                                                const EncodeConstants& k) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i high = _mm256_cmpeq_epi16(_mm256_and_si256(units, k.half_bits), k.high_half);
  const __m256i low = _mm256_cmpeq_epi16(_mm256_and_si256(units, k.half_bits), k.low_half);
  const __m256i pair_high =
      _mm256_and_si256(high, _mm256_cmpeq_epi16(_mm256_and_si256(after, k.half_bits), k.low_half));
  const __m256i pair_low =
      _mm256_and_si256(low, _mm256_cmpeq_epi16(_mm256_and_si256(before, k.half_bits), k.high_half));
  const __m256i paired = _mm256_or_si256(pair_high, pair_low);
  const __m256i lone = _mm256_andnot_si256(paired, _mm256_or_si256(high, low));
  const __m256i v = _mm256_blendv_epi8(units, k.replacement, lone);
  const __m256i ascii = _mm256_cmpeq_epi16(_mm256_subs_epu16(v, k.below_80), zero);
  const __m256i below_800 = _mm256_cmpeq_epi16(_mm256_subs_epu16(v, k.below_800), zero);
  const __m256i high_value = _mm256_slli_epi16(_mm256_add_epi16(_mm256_and_si256(v, k.ten_bits), k.x40), 4);
  const __m256i low_value =
      _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(before, k.x3), 10), _mm256_and_si256(v, k.ten_bits));
  const __m256i w = _mm256_blendv_epi8(_mm256_blendv_epi8(v, high_value, pair_high), low_value, pair_low);
  const __m256i last = _mm256_or_si256(_mm256_and_si256(w, k.six_bits), k.cont);
  const __m256i w6 = _mm256_srli_epi16(w, 6);
  const __m256i form2 = _mm256_or_si256(_mm256_or_si256(w6, k.xc0), _mm256_slli_epi16(last, 8));
  const __m256i form3 =
      _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi16(w, 12), k.xe0),
                      _mm256_slli_epi16(_mm256_or_si256(_mm256_and_si256(w6, k.six_bits), k.cont), 8));
  const __m256i not_three = _mm256_or_si256(below_800, pair_low);
  __m256i first = _mm256_blendv_epi8(_mm256_blendv_epi8(form3, form2, not_three), v, ascii);
  first =
      _mm256_xor_si256(first, _mm256_or_si256(_mm256_and_si256(pair_high, k.x10), _mm256_and_si256(pair_low, k.x40)));
  const unsigned one_byte = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_packs_epi16(ascii, zero)));
  const unsigned below_three =
      static_cast<unsigned>(_mm256_movemask_epi8(_mm256_packs_epi16(_mm256_or_si256(below_800, paired), zero)));
  return {first, last, ~one_byte & 0x00FF00FF, ~below_three & 0x00FF00FF};
}

// EncodeSsse3 sixteen units at a time.
RUNEWEAVE_AVX2 unsigned char* EncodeAvx2(const char16_t*& p, const char16_t* stop, unsigned char* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i non_ascii = _mm256_set1_epi16(static_cast<short>(0xFF80));
  const char16_t* const start = p;
  const EncodeConstants k = MakeEncodeConstants();
  __m256i previous = zero;
  while (stop - p >= 16) {
    const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_and_si256(units, non_ascii), zero)) == -1) {
      const __m256i bytes = _mm256_packus_epi16(units, units);  // 0-7 0-7 | 8-15 8-15
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 8), _mm256_extracti128_si256(bytes, 1));
      previous = units;
      p += 16;
      out += 16;
      continue;
    }
    // [unit before the first, units 0-14].
    const __m256i before = _mm256_alignr_epi8(units, _mm256_permute2x128_si256(previous, units, 0x21), 14);
    const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const EncodeLanes16 l = MakeEncodeLanes16(units, before, after, k);
    const __m256i lo = _mm256_unpacklo_epi16(l.first, l.third);  // units 0-3 | 8-11
    const __m256i hi = _mm256_unpackhi_epi16(l.first, l.third);  // units 4-7 | 12-15
    out += PackFour(_mm256_castsi256_si128(lo), (l.two & 0xF) | (l.three & 0xF) << 4, out);
    out += PackFour(_mm256_castsi256_si128(hi), (l.two >> 4 & 0xF) | (l.three & 0xF0), out);
    out += PackFour(_mm256_extracti128_si256(lo, 1), (l.two >> 16 & 0xF) | (l.three >> 16 & 0xF) << 4, out);
    out += PackFour(_mm256_extracti128_si256(hi, 1), (l.two >> 20 & 0xF) | (l.three >> 16 & 0xF0), out);
    previous = units;
    p += 16;
  }
  if (p > start && IsHighSurrogate(p[-1]) && IsLowSurrogate(*p)) {
    --p;
    out -= 2;
  }
  return out;
}

}  // namespace

bool IsWellFormedUtf8Ssse3(const unsigned char* p, std::size_t n, bool& ascii) noexcept {
  return IsWellFormedSsse3(p, n, ascii);
}

bool IsWellFormedUtf8Avx2(const unsigned char* p, std::size_t n, bool& ascii) noexcept {
  return IsWellFormedAvx2(p, n, ascii);
}

char16_t* DecodeWellFormedUtf8Ssse3(const unsigned char* p, const unsigned char* stop, char16_t* o) noexcept {
  return DecodeWellFormedSsse3(p, stop, o);
}

char16_t* DecodeWellFormedUtf8Avx2(const unsigned char* p, const unsigned char* stop, char16_t* o) noexcept {
  return DecodeWellFormedAvx2(p, stop, o);
}

unsigned char* EncodeUtf8Ssse3(const char16_t*& p, const char16_t* stop, unsigned char* out) noexcept {
  return EncodeSsse3(p, stop, out);
}

// The 32-byte steps, then the 16-byte ones for what is left.
unsigned char* EncodeUtf8Avx2(const char16_t*& p, const char16_t* stop, unsigned char* out) noexcept {
  out = EncodeAvx2(p, stop, out);
  return EncodeSsse3(p, stop, out);
}

namespace {

// The UTF-8 length of units [i, stop) of in[0, n), and of the low half of a
// pair that the last of them begins; `i` moves past them.
std::size_t PlainUtf8Length(const char16_t* in, std::size_t n, std::size_t& i, std::size_t stop) {
  std::size_t length = 0;
  if (IsHighSurrogate(in[stop - 1]) && stop < n && IsLowSurrogate(in[stop])) ++stop;
  for (; i < stop; ++i) {
    const char16_t c = in[i];
    if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(in[i + 1])) {
      length += 4;
      ++i;
    } else {
      length += 1 + (c >= 0x80) + (c >= 0x800);  // U+FFFD for a lone surrogate
    }
  }
  return length;
}

}  // namespace

std::size_t Utf8LengthSse2(const char16_t* in, std::size_t n, std::size_t& i) noexcept {
  std::size_t length = 0;
  // Eight units without surrogates at a time: three bytes each, less one
  // below U+0800 and one more below U+0080. A true comparison is -1, so
  // the comparisons are added up in 16-bit lanes (summed before a lane can
  // overflow) and their sum, which is negative, added to three per unit.
  const __m128i zero = _mm_setzero_si128();
  while (n - i >= 8) {
    __m128i counts = zero;
    std::size_t steps = 0;
    for (; n - i >= 8 && steps < 16384; i += 8, ++steps) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      const __m128i surrogate = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xF800))),
                                                _mm_set1_epi16(static_cast<short>(0xD800)));
      if (_mm_movemask_epi8(surrogate) != 0) break;
      const __m128i below_80 = _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(0x7F)), zero);
      const __m128i below_800 = _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(0x7FF)), zero);
      counts = _mm_add_epi16(counts, _mm_add_epi16(below_80, below_800));
      length += 24;
    }
    // `counts` holds minus the number of units below each limit.
    const __m128i sums = _mm_madd_epi16(counts, _mm_set1_epi16(1));
    alignas(16) std::int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
    const std::int64_t below = -(static_cast<std::int64_t>(lanes[0]) + lanes[1] + lanes[2] + lanes[3]);
    length -= static_cast<std::size_t>(below);
    // Surrogates among the next eight: these the plain way.
    if (n - i >= 8 && steps < 16384) length += PlainUtf8Length(in, n, i, i + 8);
  }
  return length;
}

// Utf8LengthSse2 sixteen units a step; fewer than sixteen left go to it.
RUNEWEAVE_AVX2 std::size_t Utf8LengthAvx2(const char16_t* in, std::size_t n, std::size_t& i) noexcept {
  std::size_t length = 0;
  const __m256i zero = _mm256_setzero_si256();
  while (n - i >= 16) {
    __m256i counts = zero;
    std::size_t steps = 0;
    for (; n - i >= 16 && steps < 16384; i += 16, ++steps) {
      const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
      const __m256i surrogate =
          _mm256_cmpeq_epi16(_mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800))),
                             _mm256_set1_epi16(static_cast<short>(0xD800)));
      if (_mm256_movemask_epi8(surrogate) != 0) break;
      const __m256i below_80 = _mm256_cmpeq_epi16(_mm256_subs_epu16(units, _mm256_set1_epi16(0x7F)), zero);
      const __m256i below_800 = _mm256_cmpeq_epi16(_mm256_subs_epu16(units, _mm256_set1_epi16(0x7FF)), zero);
      counts = _mm256_add_epi16(counts, _mm256_add_epi16(below_80, below_800));
      length += 48;
    }
    const __m256i sums = _mm256_madd_epi16(counts, _mm256_set1_epi16(1));
    alignas(32) std::int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
    std::int64_t below = 0;
    for (const std::int32_t lane : lanes) below -= lane;
    length -= static_cast<std::size_t>(below);
    // Surrogates among the next sixteen: these the plain way.
    if (n - i >= 16 && steps < 16384) length += PlainUtf8Length(in, n, i, i + 16);
  }
  return length + Utf8LengthSse2(in, n, i);
}

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
