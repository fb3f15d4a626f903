#include "engine/char_codes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/output_buffer.h"
#include "engine/simd.h"
#include "engine/text_helpers.h"

#if RUNEWEAVE_X86_64
#include <immintrin.h>
#endif

namespace runeweave {
namespace {

// A code unit is at most 65535: five decimal digits.
constexpr std::size_t kMaxDecimalDigits = 5;
// "\u" and four hex digits.
constexpr std::size_t kEscapeLength = 6;

// Writes `code` in decimal (no leading zeros) at `out`; returns the end.
constexpr char16_t* WriteDecimal(std::uint16_t code, char16_t* out) noexcept {
  char16_t digits[kMaxDecimalDigits];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + code % 10);
    code = static_cast<std::uint16_t>(code / 10);
  } while (code != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// Code units converted per step, so that the result is filled in small
// steps (see OutputBuffer).
constexpr std::size_t kBlockUnits = 1024;

// Units whose codes TextToAsciiCodes looks at to size its result.
constexpr std::size_t kSampleUnits = 4096;

// The decimal digits of the codes below 1000 in the low units of a 64-bit
// word, the units after them zero, so that one store writes a code and the
// separator OR-ed in after it (the fast path works on little-endian words).
constexpr std::array<std::uint64_t, 1000> kShortDigits = [] {
  std::array<std::uint64_t, 1000> table{};
  for (unsigned code = 0; code < 1000; ++code) {
    char16_t digits[kMaxDecimalDigits] = {};
    const char16_t* end = WriteDecimal(static_cast<std::uint16_t>(code), digits);
    const std::size_t count = static_cast<std::size_t>(end - digits);
    for (std::size_t k = 0; k < count; ++k) table[code] |= std::uint64_t{digits[k]} << (16 * k);
  }
  return table;
}();

// How many digits each of kShortDigits has, and one for the separator.
constexpr std::array<std::uint8_t, 1000> kShortSteps = [] {
  std::array<std::uint8_t, 1000> table{};
  for (unsigned code = 0; code < 1000; ++code) table[code] = code < 10 ? 2 : code < 100 ? 3 : 4;
  return table;
}();

// The two digits of 0-99, leading zero included, in the low units.
constexpr std::array<std::uint64_t, 100> kDigitPairs = [] {
  std::array<std::uint64_t, 100> table{};
  for (unsigned pair = 0; pair < 100; ++pair) {
    table[pair] = std::uint64_t{u'0' + pair / 10} | std::uint64_t{u'0' + pair % 10} << 16;
  }
  return table;
}();

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

constexpr std::array<char16_t, 2> kEscapeStart = {u'\\', u'u'};

// The two upper-case hex digits of every byte.
constexpr std::array<std::array<char16_t, 2>, 256> kHexPairs = [] {
  std::array<std::array<char16_t, 2>, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    table[b] = {static_cast<char16_t>(kHexDigits[b >> 4]), static_cast<char16_t>(kHexDigits[b & 15])};
  }
  return table;
}();

#if RUNEWEAVE_X86_64
// Units the vector path of AsciiCodesToText looks at per step. A step ends
// at most 32 pieces (a digit and a separator each), and writes at most 32
// units (two at a time).
constexpr std::size_t kScanUnits = 64;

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
inline void MarkUnits(const char16_t* p, __m128i separator, std::uint64_t& separators,
                      std::uint64_t& digits) noexcept {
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
  // Where the pieces stop being such pieces: a unit that is neither, a
  // separator that ends an empty piece (the unit before `at` is a
  // separator), and the ninth digit in a row.
  const std::uint64_t empty = separators & (separators << 1 | 1);
  const std::uint64_t two = digits & digits << 1;
  const std::uint64_t four = two & two << 2;
  const std::uint64_t eight = four & four << 4;
  const std::uint64_t nine = eight & digits << 8;
  const std::uint64_t stop = ~(separators | digits) | empty | nine;
  // The separators before it end pieces of one to eight digits.
  std::uint64_t ends = separators & ((stop & (0 - stop)) - 1);
  if (ends == 0) return 0;
  const std::size_t pieces = static_cast<std::size_t>(std::popcount(ends));
  const std::size_t last = 63 - static_cast<std::size_t>(std::countl_zero(ends));
  // Two pieces at a time; with an odd number the second of the last two
  // reads the units before the end of the scan, and its unit is not kept.
  std::size_t start = 0;
  char16_t* o = out;
  do {
    const std::size_t first = static_cast<std::size_t>(std::countr_zero(ends));
    ends &= ends - 1;
    const std::size_t second = static_cast<std::size_t>(std::countr_zero(ends));
    ends &= ends - 1;
    WriteTwoValues(PieceDigits(at + first, first - start), PieceDigits(at + second, second - first - 1), o);
    o += 2;
    start = second + 1;
  } while (ends != 0);
  out += pieces;
  return last + 1;
}
#endif

#if RUNEWEAVE_X86_64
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
__attribute__((target("ssse3"))) std::size_t WriteEscapesSsse3(const char16_t* in, std::size_t n,
                                                                char16_t*& out) noexcept {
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

__attribute__((target("avx2"))) inline __m256i Lanes256(const void* p) noexcept {
  return _mm256_load_si256(static_cast<const __m256i*>(p));
}

// As WriteEscapesSsse3, sixteen units at a time in 32-byte vectors. The
// shuffles work in each 16-byte half: the digits of units 0-3 and 8-11 come
// in one vector, those of 4-7 and 12-15 in the other, and each output
// vector gets the two groups of four it needs moved into its halves.
__attribute__((target("avx2"))) std::size_t WriteEscapesAvx2(const char16_t* in, std::size_t n,
                                                              char16_t*& out) noexcept {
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
    const __m256i first = _mm256_shuffle_epi8(hex, _mm256_unpacklo_epi8(high, low));    // units 0-3, 8-11
    const __m256i second = _mm256_shuffle_epi8(hex, _mm256_unpackhi_epi8(high, low));   // units 4-7, 12-15
    const __m256i sources[6] = {
        _mm256_permute4x64_epi64(first, 0x44),           // 0-3, 0-3
        _mm256_permute2x128_si256(first, second, 0x20),  // 0-3, 4-7
        _mm256_permute4x64_epi64(second, 0x44),          // 4-7, 4-7
        _mm256_permute4x64_epi64(first, 0xEE),           // 8-11, 8-11
        _mm256_permute2x128_si256(first, second, 0x31),  // 8-11, 12-15
        _mm256_permute4x64_epi64(second, 0xEE),          // 12-15, 12-15
    };
    for (std::size_t v = 0; v < 6; ++v) {
      const __m256i placed = _mm256_shuffle_epi8(sources[v], shuffles[v % 3]);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 16 * v), _mm256_or_si256(placed, fixed[v % 3]));
    }
    o += 2 * kEscapeStepOutput;
  }
  out = o;
  return k;
}
#endif

// The value of the four hex digits at `p`, or -1 when any is not one.
inline int EscapeCode(const char16_t* p) noexcept {
  const int high = HexPairValue(p[0], p[1]);
  const int low = HexPairValue(p[2], p[3]);
  return (high | low) < 0 ? -1 : high << 8 | low;
}

}  // namespace

std::u16string TextToAsciiCodes(std::u16string_view text, char16_t separator) {
  if (text.empty()) return {};
  // Reserved for three digits and a separator per code, and two more per
  // code of 1000 and above (four or five digits) in the share the first
  // units have of them, and a step's room; if the rest has more, the buffer
  // grows.
  const std::size_t sample = std::min(text.size(), kSampleUnits);
  std::size_t long_codes = 0;
  for (std::size_t k = 0; k < sample; ++k) long_codes += text[k] >= kShortDigits.size() ? 1 : 0;
  if (sample < text.size()) long_codes *= text.size() / sample + 1;
  OutputBuffer<char16_t> out(text.size() * 4 + long_codes * 2 + kBlockUnits * (kMaxDecimalDigits + 1) + 1);
  const bool fast = kLittleEndian && UseFastPaths();
  // The separator in the unit after a short code, by the code's step.
  std::uint64_t separator_after[5] = {};
  for (unsigned step = 1; step <= 4; ++step) {
    separator_after[step] = std::uint64_t{separator} << (16 * (step - 1));
  }
  char16_t* p = nullptr;
  for (std::size_t i = 0; i < text.size(); i += kBlockUnits) {
    const std::size_t block = std::min(text.size() - i, kBlockUnits);
    // Each code: up to five digits and its separator; the 8-byte stores of
    // the fast path write up to one unit beyond.
    p = out.Room(block * (kMaxDecimalDigits + 1) + 1);
    if (!fast) {
      for (std::size_t k = i; k < i + block; ++k) {
        if (k != 0) *p++ = separator;
        p = WriteDecimal(text[k], p);
      }
      out.Commit(p);
      continue;
    }
    // The separator goes after every code, the last one taken back at the
    // end: a short code and its separator are one store.
    for (std::size_t k = i; k < i + block; ++k) {
      const char16_t c = text[k];
      if (c < kShortDigits.size()) {
        const unsigned step = kShortSteps[c];
        const std::uint64_t word = kShortDigits[c] | separator_after[step];
        std::memcpy(p, &word, sizeof(word));
        p += step;
      } else {
        // 1000 and above: the hundreds (10 to 655) as a short code, then
        // the last two digits and the separator.
        const unsigned high = c / 100u;
        std::memcpy(p, &kShortDigits[high], sizeof(kShortDigits[high]));
        p += kShortSteps[high] - 1;
        const std::uint64_t word = kDigitPairs[c - high * 100u] | separator_after[3];
        std::memcpy(p, &word, sizeof(word));
        p += 3;
      }
    }
    out.Commit(p);
  }
  if (fast) out.Commit(p - 1);  // no separator after the last code
  return std::move(out).Finish();
}

std::size_t AsciiCodesDecodeCut(std::u16string_view known, std::size_t from, char16_t separator) noexcept {
  for (std::size_t k = known.size(); k > from; --k) {
    if (known[k - 1] == separator) return k;
  }
  return 0;
}

std::u16string AsciiCodesToText(std::u16string_view text, char16_t separator) {
  // Every piece but the last is at least one character and one separator;
  // the room is taken a block of pieces at a time.
  const std::size_t n = text.size();
  const std::size_t bound = (n + 1) / 2;
  OutputBuffer<char16_t> out(bound);
  char16_t* p = nullptr;
  const char16_t* limit = nullptr;
  // A digit as separator would end a number; then every piece goes by the
  // general rule.
  const bool digit_separator = static_cast<unsigned>(separator - u'0') < 10u || !UseFastPaths();
#if RUNEWEAVE_X86_64
  const bool vector = !digit_separator && ActiveSimdLevel() >= SimdLevel::kSse2;
  const __m128i separator_units = _mm_set1_epi16(static_cast<short>(separator));
  const bool byte_separator = separator >= 0x01 && separator <= 0xFE;
  std::size_t vector_from = 8;
#endif
  // The room a vector step needs: it writes at most 32 units (kScanUnits /
  // 2). The last room, up to the bound, may be smaller; the pieces left then
  // go one at a time.
  constexpr std::size_t kStepRoom = 32;
  std::size_t i = 0;  // where the current piece starts
  while (i < n) {
    if (static_cast<std::size_t>(limit - p) < kStepRoom) {
      if (p != nullptr) out.Commit(p);
      const std::size_t room = std::min(bound - out.size(), kBlockUnits);
      p = out.Room(room);
      limit = p + room;
    }
#if RUNEWEAVE_X86_64
    // Runs of short pieces of digits, a step at a time, where the eight
    // units before the piece and kScanUnits from it can be read. After a
    // piece it cannot take, the next try is a step's units later, so that
    // a text of such pieces is not scanned again at each one.
    if (vector && i >= vector_from && n - i >= kScanUnits &&
        static_cast<std::size_t>(limit - p) >= kStepRoom) {
      const std::size_t read = byte_separator ? ReadDigitPieces<true>(text.data() + i, separator_units, p)
                                              : ReadDigitPieces<false>(text.data() + i, separator_units, p);
      if (read != 0) {
        i += read;
        continue;
      }
      vector_from = i + kScanUnits;
    }
#endif
    // One piece. The usual one: one to nine decimal digits and then the
    // separator or the end, which StrToInt reads as this same number.
    unsigned value = 0;
    std::size_t k = i;
    while (!digit_separator && k < n && k - i < 9 && static_cast<unsigned>(text[k] - u'0') < 10u) {
      value = value * 10 + static_cast<unsigned>(text[k++] - u'0');
    }
    if (k > i && (k == n || text[k] == separator)) {
      *p++ = static_cast<char16_t>(value);
      i = k + 1;
      continue;
    }
    // Anything else: the piece up to the separator, by StrToInt, which
    // refuses an empty piece and names the piece in its message.
    k = i + simd::FindAnyOf(text.data() + i, n - i, separator, separator, separator, separator);
    *p++ = static_cast<char16_t>(StrToInt(text.substr(i, k - i)));
    i = k + 1;
  }
  if (p != nullptr) out.Commit(p);
  // A text that ends with the separator ends the loop with i == n: the
  // empty last piece adds nothing.
  return std::move(out).Finish();
}

std::u16string TextToUnicodeEscapes(std::u16string_view text) {
  OutputBuffer<char16_t> out(text.size() * kEscapeLength);
  const bool fast = UseFastPaths();
#if RUNEWEAVE_X86_64
  const SimdLevel level = fast ? ActiveSimdLevel() : SimdLevel::kNone;
#endif
  for (std::size_t i = 0; i < text.size(); i += kBlockUnits) {
    const std::size_t block = std::min(text.size() - i, kBlockUnits);
    char16_t* p = out.Room(block * kEscapeLength);
    // Whole vector steps first; the units left, fewer than a step, one at
    // a time.
    std::size_t done = 0;
#if RUNEWEAVE_X86_64
    if (level >= SimdLevel::kAvx2) {
      done = WriteEscapesAvx2(text.data() + i, block, p);
    } else if (level >= SimdLevel::kSsse3) {
      done = WriteEscapesSsse3(text.data() + i, block, p);
    }
#endif
    for (std::size_t k = i + done; k < i + block; ++k) {
      const char16_t c = text[k];
      if (!fast) {
        *p++ = u'\\';
        *p++ = u'u';
        for (int shift = 12; shift >= 0; shift -= 4) *p++ = static_cast<char16_t>(kHexDigits[(c >> shift) & 15]);
        continue;
      }
      std::memcpy(p, kEscapeStart.data(), sizeof(kEscapeStart));
      std::memcpy(p + 2, kHexPairs[c >> 8].data(), sizeof(kHexPairs[0]));
      std::memcpy(p + 4, kHexPairs[c & 0xFF].data(), sizeof(kHexPairs[0]));
      p += kEscapeLength;
    }
    out.Commit(p);
  }
  return std::move(out).Finish();
}

std::size_t UnicodeEscapesDecodeCut(std::u16string_view known, std::size_t from) noexcept {
  return LastCutOutsideEscapes(known, from, u'\\', 6);
}

std::u16string UnicodeEscapesToText(std::u16string_view text) {
  const std::size_t n = text.size();
  OutputBuffer<char16_t> out(n);
  std::size_t i = 0;
  while (i < n) {
    if (text[i] != u'\\') {
      // Everything up to the next backslash is copied as it is.
      const std::size_t block = std::min(n - i, kBlockUnits);
      char16_t* p = out.Room(block);
      const std::size_t run = simd::CopyUntilAnyOf(text.data() + i, block, p, u'\\', u'\\', u'\\', u'\\');
      out.Commit(p + run);
      i += run;
      continue;
    }
    // Backslashes and the escapes that follow, one unit of output each at
    // most per input character.
    const std::size_t stop = std::min(n, i + kBlockUnits);
    char16_t* p = out.Room(stop - i);
    while (i < stop && text[i] == u'\\') {
      // Only a lower-case "u" introduces an escape, and it needs four hex
      // digits (no sign, space or prefix). Anything else, a malformed
      // escape included, is copied one character at a time, exactly as
      // written: here the backslash, and the rest as ordinary text.
      const int code = n - i >= kEscapeLength && text[i + 1] == u'u' ? EscapeCode(text.data() + i + 2) : -1;
      if (code >= 0) {
        *p++ = static_cast<char16_t>(code);
        i += kEscapeLength;
      } else {
        *p++ = u'\\';
        ++i;
      }
    }
    out.Commit(p);
  }
  return std::move(out).Finish();
}

}  // namespace runeweave
