// x86 kernels of the character codes (engine/char_codes.cpp): reading runs
// of short decimal pieces (SSE2 sixty-four units a step; SSSE3 and AVX2 in
// blocks of 32 by a table of shuffles), and writing "\uXXXX" escapes eight
// or sixteen units a step.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/kernels.h"
#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {
namespace {

// "\u" and four hex digits.
constexpr std::size_t kEscapeLength = 6;
constexpr std::array<char16_t, 2> kEscapeStart = {u'\\', u'u'};

// Units the vector path of AsciiCodesToText looks at per step. A step ends
// at most 32 pieces (a digit and a separator each), and writes at most 32
// units (two at a time): kDigitPieceStepRoom.
constexpr std::size_t kScanUnits = kDigitPieceScanUnits;

// The longest piece the vector path reads: eight digits (a code unit has
// at most five, and leading zeros are allowed).
constexpr std::size_t kMaxScanDigits = 8;

// Eight zero lanes, then set lanes: the eight from index `count` keep the
// last `count` (up to eight) units of a piece. Long enough for any count
// below kScanUnits.
alignas(16) constexpr std::array<std::uint16_t, 8 + kScanUnits + 8> kPieceLanes = [] {
  std::array<std::uint16_t, 8 + kScanUnits + 8> lanes{};
  for (std::size_t k = 8; k < lanes.size(); ++k) lanes[k] = 0xFFFF;
  return lanes;
}();

// The digit values of the `count` digits that end just before `end` (which
// has eight readable units before it), in the last `count` of eight 16-bit
// lanes, the lanes before them zero.
inline __m128i PieceDigits(const char16_t* end, std::size_t count) noexcept {
  const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 8));
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPieceLanes.data() + count));
  return _mm_and_si128(_mm_sub_epi16(units, _mm_set1_epi16(u'0')), keep);
}

// Writes the low 16 bits of the values of two pieces' digits (from
// PieceDigits) to out[0] and out[1]: pairs of digits, then fours, then all
// eight, each step one multiply-add of neighbouring lanes.
inline void WriteTwoValues(__m128i first, __m128i second, char16_t* out) noexcept {
  const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(first, _mm_set1_epi32(0x0001000A)),
                                        _mm_madd_epi16(second, _mm_set1_epi32(0x0001000A)));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
  const __m128i values = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
  const __m128i low_units = _mm_shufflelo_epi16(values, _MM_SHUFFLE(3, 3, 2, 0));
  const std::uint32_t both = static_cast<std::uint32_t>(_mm_cvtsi128_si32(low_units));
  std::memcpy(out, &both, sizeof(both));
}

// Bit k of the two masks set where unit k of the 16 at `p` equals
// `separator` (eight copies), and where it is a decimal digit. The units are
// packed to bytes with unsigned saturation: a unit above 0xFF becomes 0xFF
// or (at or above 0x8000) 0x00, neither a digit, so the digits are found
// among the bytes; so is a separator from 0x01 to 0xFE (`byte_separator`),
// which no other unit becomes. Any other separator is compared unit by unit.
template <bool byte_separator>
inline void MarkUnits(const char16_t* p, __m128i separator, std::uint64_t& separators, std::uint64_t& digits) noexcept {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m128i bytes = _mm_packus_epi16(low, high);
  if constexpr (byte_separator) {
    const __m128i separator_bytes = _mm_packus_epi16(separator, separator);
    separators = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, separator_bytes)));
  } else {
    separators = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(low, separator), _mm_cmpeq_epi16(high, separator))));
  }
  // Moved so that "0" to "9" are the ten lowest signed bytes.
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - u'0')));
  digits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_set1_epi8(-128 + 10), shifted)));
}

// The separators (bit k for unit k of a scan) that end the pieces of one to
// eight digits from the scan's start, given where the separators and the
// digits are. The pieces stop at a unit that is neither, a separator that
// ends an empty piece (the unit before the scan is a separator), and the
// ninth digit in a row.
inline std::uint64_t PieceEnds(std::uint64_t separators, std::uint64_t digits) noexcept {
  const std::uint64_t empty = separators & (separators << 1 | 1);
  const std::uint64_t two = digits & digits << 1;
  const std::uint64_t four = two & two << 2;
  const std::uint64_t eight = four & four << 4;
  const std::uint64_t nine = eight & digits << kMaxScanDigits;
  const std::uint64_t stop = ~(separators | digits) | empty | nine;
  return separators & ((stop & (0 - stop)) - 1);
}

// Reads the pieces of one to eight decimal digits, each ended by the
// separator, that follow one another from `at`, a piece's start with eight
// readable units before it and kScanUnits after it; writes their code units
// at `out`, and may write one unit more. Returns how many units it read
// (through the last separator), 0 when the first piece is not such a piece.
template <bool byte_separator>
inline std::size_t ReadDigitPieces(const char16_t* at, __m128i separator, char16_t*& out) noexcept {
  std::uint64_t separators = 0;
  std::uint64_t digits = 0;
  for (std::size_t k = 0; k < kScanUnits; k += 16) {
    std::uint64_t s, d;
    MarkUnits<byte_separator>(at + k, separator, s, d);
    separators |= s << k;
    digits |= d << k;
  }
  std::uint64_t ends = PieceEnds(separators, digits);
  if (ends == 0) return 0;
  const std::size_t last = 63 - static_cast<std::size_t>(std::countl_zero(ends));
  // Two pieces at a time; with an odd number the second of the last two
  // reads the units before the end of the scan, and its unit is not kept.
  // (Counted here: without POPCNT in the baseline, std::popcount would be
  // a library call.)
  std::size_t start = 0;
  char16_t* o = out;
  bool odd = false;
  do {
    const std::size_t first = static_cast<std::size_t>(std::countr_zero(ends));
    ends &= ends - 1;
    odd = ends == 0;
    const std::size_t second = static_cast<std::size_t>(std::countr_zero(ends));
    ends &= ends - 1;
    WriteTwoValues(PieceDigits(at + first, first - start), PieceDigits(at + second, second - first - 1), o);
    o += 2;
    start = second + 1;
  } while (ends != 0);
  out = o - (odd ? 1 : 0);
  return last + 1;
}

// The SSSE3 and AVX2 levels read blocks of 32 units at fixed places, each
// as four windows of eight, so that no step waits on where the one before it
// stopped. A window takes the pieces whose separator is among its eight
// units: at most four, since no piece is empty. Their digits are in the
// window and the eight units before it (no piece is longer than eight
// digits), sixteen bytes once packed; a byte shuffle puts each piece's
// digits at the end of an eight-byte slot of its own, zeros before them,
// and multiply-adds give the four values together. The shuffle depends only
// on where the window's separators are and where its first piece starts,
// so it comes from a table.
constexpr std::size_t kWindowUnits = 8;
constexpr std::size_t kBlockUnits = 4 * kWindowUnits;

// The bytes of a window: 0-7 the eight units before it, 8-15 its own.
struct alignas(16) WindowShuffle {
  std::uint8_t bytes[16];
};

struct PieceShuffleTable {
  // Slots 0 and 1 (the window's first two pieces), by the byte where the
  // first piece starts (0 to 8: after the last separator before the window)
  // and the window's separators (bit k for unit k): row first * 256 + seps.
  WindowShuffle first_two[(kWindowUnits + 1) * 256];
  // The row of first_two by the separators before the window.
  std::uint16_t first_row[256];
  // Slots 2 and 3, by the separators alone.
  WindowShuffle last_two[256];
  // The window's pieces, by its separators (counted here: the SSSE3 level
  // has no POPCNT).
  std::uint8_t count[256];
};

// (Plain arrays and few steps, within what compilers allow a constant
// expression.)
constexpr PieceShuffleTable MakePieceShuffleTable() {
  PieceShuffleTable table{};
  for (unsigned separators = 0; separators < 256; ++separators) {
    // The slots of pieces that start at byte 0, or after the separator
    // before them; the shuffle's high bit gives a zero byte.
    std::uint8_t slots[32] = {};
    for (std::uint8_t& b : slots) b = 0x80;
    unsigned start = 0;
    unsigned slot = 0;
    for (unsigned k = 0; k < kWindowUnits && slot < 4; ++k) {
      if ((separators >> k & 1) == 0) continue;
      for (unsigned from = start < k ? k : start; from < kWindowUnits + k; ++from) {
        slots[8 * slot + from - k] = static_cast<std::uint8_t>(from);
      }
      start = kWindowUnits + k + 1;
      ++slot;
    }
    for (unsigned b = 0; b < 16; ++b) table.last_two[separators].bytes[b] = slots[16 + b];
    // A later first start leaves out the first slot's bytes before it.
    for (unsigned first = 0; first <= kWindowUnits; ++first) {
      WindowShuffle& row = table.first_two[first * 256 + separators];
      for (unsigned b = 0; b < 16; ++b) row.bytes[b] = b < 8 && slots[b] < first ? 0x80 : slots[b];
    }
  }
  for (unsigned before = 0; before < 256; ++before) {
    table.first_row[before] = static_cast<std::uint16_t>(std::bit_width(before) * 256);
    table.count[before] = static_cast<std::uint8_t>(std::popcount(before));
  }
  return table;
}

alignas(16) constexpr PieceShuffleTable kPieceShuffles = MakePieceShuffleTable();

RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i TwoShuffles(const WindowShuffle& low, const WindowShuffle& high) noexcept {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(low.bytes))),
                                 _mm_load_si128(reinterpret_cast<const __m128i*>(high.bytes)), 1);
}

// Two windows packed to bytes, the one at `w` in the low half and the one at
// w + 8 in the high half (the packs work in each half: units w - 8 to w + 7
// and w to w + 15); their separators and digits as bits of two masks, bit k
// for byte k. A unit above 0xFF becomes 0xFF or (at or above 0x8000) 0x00,
// neither a digit nor a byte separator (0x01 to 0xFE); any other separator
// is compared unit by unit.
template <bool byte_separator>
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i PackWindows(const char16_t* w, __m256i separator_units,
                                                    std::uint32_t& separators, std::uint32_t& digits) noexcept {
  const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w - kWindowUnits));
  const __m256i own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w));
  const __m256i bytes = _mm256_packus_epi16(before, own);
  __m256i marks;
  if constexpr (byte_separator) {
    marks = _mm256_cmpeq_epi8(bytes, _mm256_packus_epi16(separator_units, separator_units));
  } else {
    marks = _mm256_packs_epi16(_mm256_cmpeq_epi16(before, separator_units), _mm256_cmpeq_epi16(own, separator_units));
  }
  separators = static_cast<std::uint32_t>(_mm256_movemask_epi8(marks));
  const __m256i values = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  digits = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(values, _mm256_set1_epi8(9)), values)));
  return values;
}

// The shuffle of one window's slots 0 and 1 and of slots 2 and 3, from the
// separator bits of its sixteen bytes; `count` its pieces.
struct WindowPieces {
  const WindowShuffle* first_two;
  const WindowShuffle* last_two;
  unsigned count;
};

inline WindowPieces PiecesOf(std::uint32_t separators) noexcept {
  const unsigned own = separators >> 8 & 0xFF;
  return {&kPieceShuffles.first_two[kPieceShuffles.first_row[separators & 0xFF] + own], &kPieceShuffles.last_two[own],
          kPieceShuffles.count[own]};
}

// Whether a block's separators and digits (bits 16k to 16k + 15 for window
// k, as packed) are pieces of one to eight digits, each ended by the
// separator, in each window's own units: no other unit, no empty piece, no
// nine digits in a row. Each bit's unit follows the one of the bit below it,
// and the eight bits below a window's own are the units before it.
inline bool OnlyShortPieces(std::uint64_t separators, std::uint64_t digits) noexcept {
  constexpr std::uint64_t kOwn = 0xFF00FF00FF00FF00;
  const std::uint64_t two = digits & digits << 1;
  const std::uint64_t four = two & two << 2;
  const std::uint64_t nine = four & four << 4 & digits << 8;
  const std::uint64_t empty = separators & separators << 1;
  return ((~(separators | digits) | empty | nine) & kOwn) == 0;
}

// Where the piece that `w` is in starts, after the separator before it (at
// `from` at the earliest, a piece's start).
inline std::size_t PieceStartBefore(const char16_t* text, std::size_t from, std::size_t w,
                                    char16_t separator) noexcept {
  while (w > from && text[w - 1] != separator) --w;
  return w;
}

// Writes the pieces of the two windows of PackWindows (`values`, their
// separators `separators`), four units each, at `out`, which moves on by
// their count.
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE void WriteWindows(__m256i values, std::uint32_t separators, char16_t*& out) noexcept {
  const WindowPieces low = PiecesOf(separators);
  const WindowPieces high = PiecesOf(separators >> 16);
  const __m256i slots01 = _mm256_shuffle_epi8(values, TwoShuffles(*low.first_two, *high.first_two));
  const __m256i slots23 = _mm256_shuffle_epi8(values, TwoShuffles(*low.last_two, *high.last_two));
  // Pairs of digits, fours, then all eight of each slot.
  const __m256i tens = _mm256_set1_epi16(0x010A);
  const __m256i hundreds = _mm256_set1_epi32(0x00010064);
  const __m256i fours01 = _mm256_madd_epi16(_mm256_maddubs_epi16(slots01, tens), hundreds);
  const __m256i fours23 = _mm256_madd_epi16(_mm256_maddubs_epi16(slots23, tens), hundreds);
  const __m256i pieces = _mm256_madd_epi16(_mm256_packs_epi32(fours01, fours23), _mm256_set1_epi32(0x00012710));
  const __m256i units =
      _mm256_shuffle_epi8(pieces, _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                                   0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(units));
  out += low.count;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm256_extracti128_si256(units, 1));
  out += high.count;
}

// Whole blocks from `i`, a piece's start after a separator, while a block's
// units and its room are there; false when a block holds anything but
// pieces of one to eight digits, each ended by the separator. `i` is left at
// the start of the piece the last block read ended in.
template <bool byte_separator>
RUNEWEAVE_AVX2 bool ReadDigitBlocksAvx2(const char16_t* text, std::size_t n, std::size_t& i, char16_t separator,
                                        char16_t*& out, const char16_t* limit) noexcept {
  const __m256i separator_units = _mm256_set1_epi16(static_cast<short>(separator));
  std::size_t w = i;
  bool taken = true;
  char16_t* o = out;
  while (n - w >= kBlockUnits && static_cast<std::size_t>(limit - o) >= kDigitPieceStepRoom) {
    std::uint32_t separators0, digits0, separators1, digits1;
    const __m256i values0 = PackWindows<byte_separator>(text + w, separator_units, separators0, digits0);
    const __m256i values1 =
        PackWindows<byte_separator>(text + w + 2 * kWindowUnits, separator_units, separators1, digits1);
    if (!OnlyShortPieces(separators0 | std::uint64_t{separators1} << 32, digits0 | std::uint64_t{digits1} << 32)) {
      taken = false;
      break;
    }
    WriteWindows(values0, separators0, o);
    WriteWindows(values1, separators1, o);
    w += kBlockUnits;
  }
  out = o;
  i = PieceStartBefore(text, i, w, separator);
  return taken;
}

// The SSSE3 level of the same, a window at a time.
template <bool byte_separator>
RUNEWEAVE_SSSE3 RUNEWEAVE_INLINE __m128i PackWindowSsse3(const char16_t* w, __m128i separator_units,
                                                         std::uint64_t& separators, std::uint64_t& digits) noexcept {
  const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w - kWindowUnits));
  const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
  const __m128i bytes = _mm_packus_epi16(before, own);
  __m128i marks;
  if constexpr (byte_separator) {
    marks = _mm_cmpeq_epi8(bytes, _mm_packus_epi16(separator_units, separator_units));
  } else {
    marks = _mm_packs_epi16(_mm_cmpeq_epi16(before, separator_units), _mm_cmpeq_epi16(own, separator_units));
  }
  separators = static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
  const __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  digits =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values)));
  return values;
}

RUNEWEAVE_SSSE3 RUNEWEAVE_INLINE void WriteWindowSsse3(__m128i values, std::uint64_t separators,
                                                       char16_t*& out) noexcept {
  const WindowPieces pieces = PiecesOf(static_cast<std::uint32_t>(separators));
  const auto shuffle = [](const WindowShuffle* s) { return _mm_load_si128(reinterpret_cast<const __m128i*>(s)); };
  const __m128i tens = _mm_set1_epi16(0x010A);
  const __m128i hundreds = _mm_set1_epi32(0x00010064);
  const __m128i fours01 =
      _mm_madd_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(values, shuffle(pieces.first_two)), tens), hundreds);
  const __m128i fours23 =
      _mm_madd_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(values, shuffle(pieces.last_two)), tens), hundreds);
  const __m128i values4 = _mm_madd_epi16(_mm_packs_epi32(fours01, fours23), _mm_set1_epi32(0x00012710));
  const __m128i units =
      _mm_shuffle_epi8(values4, _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), units);
  out += pieces.count;
}

template <bool byte_separator>
RUNEWEAVE_SSSE3 bool ReadDigitBlocksSsse3(const char16_t* text, std::size_t n, std::size_t& i, char16_t separator,
                                          char16_t*& out, const char16_t* limit) noexcept {
  const __m128i separator_units = _mm_set1_epi16(static_cast<short>(separator));
  std::size_t w = i;
  bool taken = true;
  char16_t* o = out;
  while (n - w >= kBlockUnits && static_cast<std::size_t>(limit - o) >= kDigitPieceStepRoom) {
    __m128i values[4];
    std::uint64_t separators = 0;
    std::uint64_t digits = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      std::uint64_t s, d;
      values[k] = PackWindowSsse3<byte_separator>(text + w + k * kWindowUnits, separator_units, s, d);
      separators |= s << (16 * k);
      digits |= d << (16 * k);
    }
    if (!OnlyShortPieces(separators, digits)) {
      taken = false;
      break;
    }
    for (std::size_t k = 0; k < 4; ++k) WriteWindowSsse3(values[k], separators >> (16 * k), o);
    w += kBlockUnits;
  }
  out = o;
  i = PieceStartBefore(text, i, w, separator);
  return taken;
}

// The escapes of four units are 24 units of output, three vectors of eight:
// output unit q is character q % 6 of the escape of unit q / 6. The hex
// digits of four units are sixteen bytes (see WriteEscapesSsse3), four per
// unit in the order of its nibbles 1, 0, 3, 2; a byte shuffle puts each
// digit in the low byte of its output lane and zero in every other byte,
// and the "\" and "u" are OR-ed into the lanes left zero. The lanes are
// laid out for eight units, the second four as the first, so that a 32-byte
// vector can take any two neighbouring vectors of eight.
constexpr std::size_t kEscapeStepUnits = 8;
constexpr std::size_t kEscapeStepOutput = kEscapeStepUnits * kEscapeLength;

struct EscapeStepLanes {
  std::uint8_t shuffle[2 * kEscapeStepOutput];
  std::uint16_t fixed[kEscapeStepOutput];
};

alignas(32) constexpr EscapeStepLanes kEscapeStep = [] {
  EscapeStepLanes lanes{};
  // Where nibbles 3, 2, 1, 0 of a unit are among its four digit bytes.
  constexpr std::uint8_t kNibbleAt[4] = {2, 3, 0, 1};
  for (std::size_t q = 0; q < kEscapeStepOutput; ++q) {
    const std::size_t unit = q / kEscapeLength % 4;
    const std::size_t at = q % kEscapeLength;
    lanes.shuffle[2 * q] = at < 2 ? 0x80 : static_cast<std::uint8_t>(4 * unit + kNibbleAt[at - 2]);  // 0x80: zero
    lanes.shuffle[2 * q + 1] = 0x80;
    lanes.fixed[q] = at < 2 ? kEscapeStart[at] : 0;
  }
  return lanes;
}();

alignas(16) constexpr char kHexLanes[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

// The escapes of the leading units of in[0, n), eight at a time, at `out`;
// returns how many units it wrote (n rounded down to a multiple of eight).
RUNEWEAVE_SSSE3 std::size_t WriteEscapesSsse3(const char16_t* in, std::size_t n, char16_t*& out) noexcept {
  const auto lanes = [](const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); };
  const __m128i low_nibbles = _mm_set1_epi8(0x0F);
  const __m128i hex = lanes(kHexLanes);
  char16_t* o = out;
  std::size_t k = 0;
  for (; k + kEscapeStepUnits <= n; k += kEscapeStepUnits) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    // Per byte (the low byte of a unit first): its high nibble, then its low.
    const __m128i high = _mm_and_si128(_mm_srli_epi16(units, 4), low_nibbles);
    const __m128i low = _mm_and_si128(units, low_nibbles);
    const __m128i first = _mm_shuffle_epi8(hex, _mm_unpacklo_epi8(high, low));
    const __m128i second = _mm_shuffle_epi8(hex, _mm_unpackhi_epi8(high, low));
    for (std::size_t q = 0; q < kEscapeStepOutput; q += 8) {
      const __m128i placed =
          _mm_shuffle_epi8(q < kEscapeStepOutput / 2 ? first : second, lanes(kEscapeStep.shuffle + 2 * q));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + q), _mm_or_si128(placed, lanes(kEscapeStep.fixed + q)));
    }
    o += kEscapeStepOutput;
  }
  out = o;
  return k;
}

RUNEWEAVE_AVX2 inline __m256i Lanes256(const void* p) noexcept {
  return _mm256_load_si256(static_cast<const __m256i*>(p));
}

// Sixteen output units: the digits of `source` placed by `shuffle`, with
// the "\" and "u" of `fixed`.
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE void StoreEscapesAvx2(__m256i source, __m256i shuffle, __m256i fixed,
                                                      char16_t* o) noexcept {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_or_si256(_mm256_shuffle_epi8(source, shuffle), fixed));
}

// As WriteEscapesSsse3, sixteen units at a time in 32-byte vectors. The
// shuffles work in each 16-byte half: the digits of units 0-3 and 8-11 come
// in one vector, those of 4-7 and 12-15 in the other, and each output
// vector gets the two groups of four it needs moved into its halves.
RUNEWEAVE_AVX2 std::size_t WriteEscapesAvx2(const char16_t* in, std::size_t n, char16_t*& out) noexcept {
  const __m256i low_nibbles = _mm256_set1_epi8(0x0F);
  const __m256i hex = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kHexLanes)));
  const __m256i shuffles[3] = {Lanes256(kEscapeStep.shuffle), Lanes256(kEscapeStep.shuffle + 32),
                               Lanes256(kEscapeStep.shuffle + 64)};
  const __m256i fixed[3] = {Lanes256(kEscapeStep.fixed), Lanes256(kEscapeStep.fixed + 16),
                            Lanes256(kEscapeStep.fixed + 32)};
  char16_t* o = out;
  std::size_t k = 0;
  for (; k + 2 * kEscapeStepUnits <= n; k += 2 * kEscapeStepUnits) {
    const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + k));
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(units, 4), low_nibbles);
    const __m256i low = _mm256_and_si256(units, low_nibbles);
    const __m256i first = _mm256_shuffle_epi8(hex, _mm256_unpacklo_epi8(high, low));   // units 0-3, 8-11
    const __m256i second = _mm256_shuffle_epi8(hex, _mm256_unpackhi_epi8(high, low));  // units 4-7, 12-15
    // Written out, not looped: as a loop the six sources and the lane
    // tables went through the stack.
    StoreEscapesAvx2(_mm256_permute4x64_epi64(first, 0x44), shuffles[0], fixed[0], o);                // 0-3, 0-3
    StoreEscapesAvx2(_mm256_permute2x128_si256(first, second, 0x20), shuffles[1], fixed[1], o + 16);  // 0-3, 4-7
    StoreEscapesAvx2(_mm256_permute4x64_epi64(second, 0x44), shuffles[2], fixed[2], o + 32);          // 4-7, 4-7
    StoreEscapesAvx2(_mm256_permute4x64_epi64(first, 0xEE), shuffles[0], fixed[0], o + 48);           // 8-11, 8-11
    StoreEscapesAvx2(_mm256_permute2x128_si256(first, second, 0x31), shuffles[1], fixed[1], o + 64);  // 8-11, 12-15
    StoreEscapesAvx2(_mm256_permute4x64_epi64(second, 0xEE), shuffles[2], fixed[2], o + 80);          // 12-15, 12-15
    o += 2 * kEscapeStepOutput;
  }
  out = o;
  return k;
}

}  // namespace

bool ReadDigitPiecesSse2(const char16_t* text, std::size_t n, std::size_t& i, char16_t separator, char16_t*& out,
                         const char16_t* limit) noexcept {
  const __m128i separator_units = _mm_set1_epi16(static_cast<short>(separator));
  const bool byte_separator = separator >= 0x01 && separator <= 0xFE;
  while (n - i >= kScanUnits && static_cast<std::size_t>(limit - out) >= kDigitPieceStepRoom) {
    const std::size_t read = byte_separator ? ReadDigitPieces<true>(text + i, separator_units, out)
                                            : ReadDigitPieces<false>(text + i, separator_units, out);
    if (read == 0) return false;
    i += read;
  }
  return true;
}

bool ReadDigitPiecesAvx2(const char16_t* text, std::size_t n, std::size_t& i, char16_t separator, char16_t*& out,
                         const char16_t* limit) noexcept {
  return separator >= 0x01 && separator <= 0xFE ? ReadDigitBlocksAvx2<true>(text, n, i, separator, out, limit)
                                                : ReadDigitBlocksAvx2<false>(text, n, i, separator, out, limit);
}

bool ReadDigitPiecesSsse3(const char16_t* text, std::size_t n, std::size_t& i, char16_t separator, char16_t*& out,
                          const char16_t* limit) noexcept {
  return separator >= 0x01 && separator <= 0xFE ? ReadDigitBlocksSsse3<true>(text, n, i, separator, out, limit)
                                                : ReadDigitBlocksSsse3<false>(text, n, i, separator, out, limit);
}

std::size_t WriteUnicodeEscapesSsse3(const char16_t* in, std::size_t n, char16_t*& out) noexcept {
  return WriteEscapesSsse3(in, n, out);
}

std::size_t WriteUnicodeEscapesAvx2(const char16_t* in, std::size_t n, char16_t*& out) noexcept {
  return WriteEscapesAvx2(in, n, out);
}

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
