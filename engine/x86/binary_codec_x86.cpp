// x86 kernels of the binary codes (engine/binary_codec.cpp): the groups of
// sixteen units below 256 a step, or one unit's group a store; and reading
// the pieces back, a window of 64 units a step.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {
namespace {

// A group has eight digits at least and sixteen at most.
constexpr int kMinGroupDigits = 8;
constexpr std::size_t kMaxGroupDigits = 16;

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

// Every group has the width of its digits when its unit is shifted up to
// the top of the 16 bits: the digits are then the first lanes of a vector
// of sixteen, the highest bit in lane 0, and the unit's group is the first
// GroupDigits(c) of them. The lanes after it are overwritten by the space
// and by the next group.
inline int ShiftedToTop(char16_t c, std::uint16_t& top) noexcept {
  // Bit 7 set: at least eight digits.
  const int digits = std::bit_width(static_cast<unsigned>(c) | 0x80u);
  top = static_cast<std::uint16_t>(static_cast<unsigned>(c) << (kMaxGroupDigits - digits));
  return digits;
}

// Lane k holds bit 15 - k: the sixteen digits of a unit, the highest first.
// The unit is broadcast to every lane, and the lanes where (unit & bit) == 0
// get all ones (-1), which turns the "1" added to them into "0".
alignas(32) constexpr std::array<std::uint16_t, kMaxGroupDigits> kUnitBits = [] {
  std::array<std::uint16_t, kMaxGroupDigits> bits{};
  for (std::size_t k = 0; k < kMaxGroupDigits; ++k) bits[k] = static_cast<std::uint16_t>(0x8000u >> k);
  return bits;
}();

// Sixteen units below 256 are 144 units of output, nine groups of eight
// digits and a space: output unit p is digit p % 9 of input unit p / 9, or
// the space when that is 8. A byte shuffle puts the input unit (as a byte)
// in the low byte of each output lane. Multiplying the lane by 2^(8 + d)
// moves bit 7 - d of the byte, its digit d, to the top bit, a shift by 15
// leaves it as 0 or 1, and "0" is added; a space lane is multiplied by 0
// and gets " " added.
constexpr std::size_t kStepUnits = 16;
constexpr std::size_t kByteStepOutput = kStepUnits * (kMinGroupDigits + 1);

struct ByteStepLanes {
  std::uint8_t shuffle[2 * kByteStepOutput];  // per output lane: the unit's index, then zero
  std::uint16_t multiplier[kByteStepOutput];
  std::uint16_t base[kByteStepOutput];
};

alignas(32) constexpr ByteStepLanes kByteStep = [] {
  ByteStepLanes lanes{};
  for (std::size_t p = 0; p < kByteStepOutput; ++p) {
    const std::size_t unit = p / (kMinGroupDigits + 1);
    const std::size_t digit = p % (kMinGroupDigits + 1);
    const bool space = digit == kMinGroupDigits;
    lanes.shuffle[2 * p] = static_cast<std::uint8_t>(space ? 0x80 : unit);  // 0x80: zero
    lanes.shuffle[2 * p + 1] = 0x80;
    lanes.multiplier[p] = static_cast<std::uint16_t>(space ? 0 : 0x100u << digit);
    lanes.base[p] = static_cast<std::uint16_t>(space ? u' ' : u'0');
  }
  return lanes;
}();

// A step writes 288 bytes: once the output is on a boundary of the vector
// width, every store of every step of units below 256 is. A group of eight
// digits and its space move it by 18 bytes, so up to fifteen such units one
// at a time get it there. (Longer groups may never get it there; the steps
// are right at any alignment.)
constexpr std::size_t kMaxAligningUnits = kStepUnits - 1;

template <std::size_t kWidth>
bool Misaligned(const char16_t* out) noexcept {
  return reinterpret_cast<std::uintptr_t>(out) % kWidth != 0;
}

inline __m128i LoadLanes(const void* p) noexcept { return _mm_load_si128(static_cast<const __m128i*>(p)); }

// One unit in two halves of eight digits; the second half is written only
// for a group longer than eight digits.
inline char16_t* WriteGroupSse2(char16_t c, char16_t* out) noexcept {
  std::uint16_t top;
  const int digits = ShiftedToTop(c, top);
  const __m128i unit = _mm_set1_epi16(static_cast<short>(top));
  const __m128i ones = _mm_set1_epi16(u'1');
  const __m128i zero = _mm_setzero_si128();
  const auto half = [&](std::size_t first_bit) {
    return _mm_add_epi16(_mm_cmpeq_epi16(_mm_and_si128(unit, LoadLanes(kUnitBits.data() + first_bit)), zero), ones);
  };
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), half(0));
  if (digits > kMinGroupDigits) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), half(8));
  out[digits] = u' ';
  return out + digits + 1;
}

char16_t* WriteGroupsSse2(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  for (std::size_t k = 0; k < n; ++k) out = WriteGroupSse2(in[k], out);
  return out;
}

// Sixteen units at a time: a step of kByteStep where all are below 256,
// else one at a time.
RUNEWEAVE_SSSE3 char16_t* WriteGroupsSsse3(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  const __m128i zero = _mm_setzero_si128();
  std::size_t k = 0;
  while (k < std::min(n, kMaxAligningUnits) && Misaligned<16>(out)) out = WriteGroupSse2(in[k++], out);
  for (; k + kStepUnits <= n; k += kStepUnits) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 8));
    const __m128i high_bytes = _mm_srli_epi16(_mm_or_si128(first, second), 8);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high_bytes, zero)) != 0xFFFF) {
      for (std::size_t j = k; j < k + kStepUnits; ++j) out = WriteGroupSse2(in[j], out);
      continue;
    }
    const __m128i bytes = _mm_packus_epi16(first, second);
    for (std::size_t p = 0; p < kByteStepOutput; p += 8) {
      const __m128i units = _mm_shuffle_epi8(bytes, LoadLanes(kByteStep.shuffle + 2 * p));
      const __m128i bit = _mm_srli_epi16(_mm_mullo_epi16(units, LoadLanes(kByteStep.multiplier + p)), 15);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + p), _mm_add_epi16(bit, LoadLanes(kByteStep.base + p)));
    }
    out += kByteStepOutput;
  }
  return WriteGroupsSse2(in + k, n - k, out);
}

RUNEWEAVE_AVX2 inline __m256i LoadLanes256(const void* p) noexcept {
  return _mm256_load_si256(static_cast<const __m256i*>(p));
}

// One unit: one store of all sixteen digits.
RUNEWEAVE_AVX2 inline char16_t* WriteGroupAvx2(char16_t c, char16_t* out) noexcept {
  std::uint16_t top;
  const int digits = ShiftedToTop(c, top);
  const __m256i unit = _mm256_set1_epi16(static_cast<short>(top));
  const __m256i clear =
      _mm256_cmpeq_epi16(_mm256_and_si256(unit, LoadLanes256(kUnitBits.data())), _mm256_setzero_si256());
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_add_epi16(clear, _mm256_set1_epi16(u'1')));
  out[digits] = u' ';
  return out + digits + 1;
}

// As WriteGroupsSsse3, with a step of 32-byte vectors (the shuffle works in
// each 16-byte half, so both halves get the sixteen bytes).
RUNEWEAVE_AVX2 char16_t* WriteGroupsAvx2(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  std::size_t k = 0;
  while (k < std::min(n, kMaxAligningUnits) && Misaligned<32>(out)) out = WriteGroupAvx2(in[k++], out);
  for (; k + kStepUnits <= n; k += kStepUnits) {
    // Units 0-7 in both halves of one vector and 8-15 in both of the other,
    // so that one pack gives the sixteen bytes in both halves.
    const __m256i first = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)));
    const __m256i second = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 8)));
    if (!_mm256_testz_si256(_mm256_or_si256(first, second), _mm256_set1_epi16(static_cast<short>(0xFF00)))) {
      for (std::size_t j = k; j < k + kStepUnits; ++j) out = WriteGroupAvx2(in[j], out);
      continue;
    }
    const __m256i both = _mm256_packus_epi16(first, second);
    for (std::size_t p = 0; p < kByteStepOutput; p += 16) {
      const __m256i lanes = _mm256_shuffle_epi8(both, LoadLanes256(kByteStep.shuffle + 2 * p));
      const __m256i bit = _mm256_srli_epi16(_mm256_mullo_epi16(lanes, LoadLanes256(kByteStep.multiplier + p)), 15);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + p), _mm256_add_epi16(bit, LoadLanes256(kByteStep.base + p)));
    }
    out += kByteStepOutput;
  }
  for (; k < n; ++k) out = WriteGroupAvx2(in[k], out);
  return out;
}

// ---- Reading pieces back

// The text is read in windows of 64 units, each a mask of where its spaces
// are; every space ends a piece, which started after the space before it,
// in this window or an earlier one. The windows follow one another at a
// fixed stride, so that loading one never waits for the pieces of the one
// before, and a piece's length costs no branch.
constexpr std::size_t kWindowUnits = 64;

// Bit k set where unit k of a, then of b (eight each), is " ".
inline unsigned SpaceMask(__m128i a, __m128i b) noexcept {
  const __m128i space = _mm_set1_epi16(u' ');
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, space), _mm_cmpeq_epi16(b, space))));
}

RUNEWEAVE_INLINE std::uint64_t WindowSpacesSse2(const char16_t* p) noexcept {
  std::uint64_t spaces = 0;
  for (std::size_t k = 0; k < kWindowUnits; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 8));
    spaces |= static_cast<std::uint64_t>(SpaceMask(a, b)) << k;
  }
  return spaces;
}

// The pack works within each half (units 0-7 of a, 0-7 of b, 8-15 of a,
// 8-15 of b); the permute puts them in order.
RUNEWEAVE_AVX2 inline std::uint64_t WindowSpacesAvx2(const char16_t* p) noexcept {
  const __m256i space = _mm256_set1_epi16(u' ');
  std::uint64_t spaces = 0;
  for (std::size_t k = 0; k < kWindowUnits; k += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k + 16));
    const __m256i packed = _mm256_packs_epi16(_mm256_cmpeq_epi16(a, space), _mm256_cmpeq_epi16(b, space));
    spaces |= static_cast<std::uint64_t>(
                  static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_permute4x64_epi64(packed, 0xD8))))
              << k;
  }
  return spaces;
}

// The value of the piece of `length` units at `p` (eight of which may be
// read) as BinToInt reads it: the "1"s of its first eight positions, the
// first weighing 128.
RUNEWEAVE_INLINE char16_t PieceValue(const char16_t* p, std::size_t length) noexcept {
  const __m128i ones = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi16(u'1'));
  const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ones, ones))) & 0xFF;
  return kReversedBits[length < kMinGroupDigits ? bits & ((1u << length) - 1) : bits];
}

// The spaces of a window in which every piece has eight digits, the first
// space at 0: one every nine units.
constexpr std::uint64_t kEveryNinth = [] {
  std::uint64_t mask = 0;
  for (std::size_t k = 0; k < kWindowUnits; k += kMinGroupDigits + 1) mask |= std::uint64_t{1} << k;
  return mask;
}();
// The most pieces of eight digits that end in a window.
constexpr std::size_t kMaxByteGroups = (kWindowUnits + kMinGroupDigits) / (kMinGroupDigits + 1);
static_assert(kMaxByteGroups == 8);

// The values of the eight pieces of eight digits at p, p + 9, ..., p + 63,
// as BinToInt reads them, at `out`. Two pieces' "1"s as bytes, each kept
// as its weight, summed by one SAD against zero, eight bytes a sum.
RUNEWEAVE_INLINE void WriteEightByteGroups(const char16_t* p, char16_t* out) noexcept {
  const __m128i one = _mm_set1_epi16(u'1');
  const auto weight = [](int position) { return static_cast<char>(0x80 >> position); };
  const __m128i weights =
      _mm_setr_epi8(weight(0), weight(1), weight(2), weight(3), weight(4), weight(5), weight(6), weight(7), weight(0),
                    weight(1), weight(2), weight(3), weight(4), weight(5), weight(6), weight(7));
  constexpr std::size_t kStride = kMinGroupDigits + 1;
  __m128i sums[4];  // dwords: the value of piece 2k, 0, that of piece 2k + 1, 0
  for (std::size_t k = 0; k < 4; ++k) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * k * kStride));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + (2 * k + 1) * kStride));
    const __m128i ones = _mm_packs_epi16(_mm_cmpeq_epi16(first, one), _mm_cmpeq_epi16(second, one));
    sums[k] = _mm_sad_epu8(_mm_and_si128(ones, weights), _mm_setzero_si128());
  }
  // The values are below 256: the packs drop the zeros between them.
  const __m128i values = _mm_packs_epi32(_mm_packs_epi32(sums[0], sums[1]), _mm_packs_epi32(sums[2], sums[3]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), values);
}

// The pieces that end at the spaces `spaces` of the window at text[base],
// the first of them starting at text[piece], one unit each at `out` while it
// is before `limit`; `piece` moves to where the next one starts. False when
// it stopped before one of them: an empty piece, or no room.
//
// The usual window, where every piece has eight digits, is read without a
// branch a piece: its spaces are where the first piece says, and its seven
// or eight pieces are read in one go (eight written, all that count).
RUNEWEAVE_INLINE bool ReadWindow(const char16_t* text, std::size_t base, std::uint64_t spaces, std::size_t& piece,
                                 char16_t*& out, const char16_t* limit) noexcept {
  char16_t* o = out;
  std::size_t at = piece;
  const std::size_t first_space = at + kMinGroupDigits - base;  // where an eight-digit first piece ends
  if (first_space < kWindowUnits && spaces == kEveryNinth << first_space &&
      static_cast<std::size_t>(limit - o) >= kMaxByteGroups) {
    WriteEightByteGroups(text + at, o);
    const std::size_t count = (kWindowUnits - 1 - first_space) / (kMinGroupDigits + 1) + 1;
    out = o + count;
    piece = at + count * (kMinGroupDigits + 1);
    return true;
  }
  bool whole = true;
  for (; spaces != 0; spaces &= spaces - 1) {
    const std::size_t end = base + static_cast<unsigned>(std::countr_zero(spaces));
    if (end == at || o == limit) {
      whole = false;
      break;
    }
    *o++ = PieceValue(text + at, end - at);
    at = end + 1;
  }
  out = o;
  piece = at;
  return whole;
}

// The pieces of exactly eight digits and a space (or the end) from text[s],
// for the last units, where a window does not fit; true when the last piece
// ended the text.
RUNEWEAVE_INLINE bool ReadLastByteGroups(const char16_t* text, std::size_t n, std::size_t& s, char16_t*& out,
                                         const char16_t* limit) noexcept {
  const __m128i one = _mm_set1_epi16(u'1');
  const __m128i space = _mm_set1_epi16(u' ');
  char16_t* o = out;
  bool ended = false;
  while (o != limit) {
    const std::size_t left = n - s;
    if (left < kMinGroupDigits || (left > kMinGroupDigits && text[s + kMinGroupDigits] != u' ')) break;
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + s));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(units, space)) != 0) break;
    // One bit per position, the first position lowest; the first weighs 128.
    const __m128i ones = _mm_cmpeq_epi16(units, one);
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ones, ones))) & 0xFF;
    *o++ = kReversedBits[bits];
    if (s + kMinGroupDigits == n) {
      ended = true;
      break;
    }
    s += kMinGroupDigits + 1;
  }
  out = o;
  return ended;
}

// Windows while they fit with the eight units a piece's value may read
// beyond them, then the last pieces; `kSpaces` gives a window's spaces.
template <std::uint64_t (*kSpaces)(const char16_t*) noexcept>
RUNEWEAVE_INLINE bool ReadGroups(const char16_t* text, std::size_t n, std::size_t& start, char16_t*& out,
                                 const char16_t* limit) noexcept {
  std::size_t piece = start;
  char16_t* o = out;
  bool whole = true;
  for (std::size_t base = start; whole && n - base >= kWindowUnits + kMinGroupDigits; base += kWindowUnits) {
    whole = ReadWindow(text, base, kSpaces(text + base), piece, o, limit);
  }
  const bool ended = whole && ReadLastByteGroups(text, n, piece, o, limit);
  start = piece;
  out = o;
  return ended;
}

RUNEWEAVE_AVX2 bool ReadGroupsAvx2(const char16_t* text, std::size_t n, std::size_t& start, char16_t*& out,
                                   const char16_t* limit) noexcept {
  return ReadGroups<WindowSpacesAvx2>(text, n, start, out, limit);
}

}  // namespace

char16_t* WriteBinaryGroupsSse2(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  return WriteGroupsSse2(in, n, out);
}

char16_t* WriteBinaryGroupsSsse3(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  return WriteGroupsSsse3(in, n, out);
}

char16_t* WriteBinaryGroupsAvx2(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  return WriteGroupsAvx2(in, n, out);
}

bool ReadByteGroupsSse2(const char16_t* text, std::size_t n, std::size_t& start, char16_t*& out,
                        const char16_t* limit) noexcept {
  return ReadGroups<WindowSpacesSse2>(text, n, start, out, limit);
}

bool ReadByteGroupsAvx2(const char16_t* text, std::size_t n, std::size_t& start, char16_t*& out,
                        const char16_t* limit) noexcept {
  return ReadGroupsAvx2(text, n, start, out, limit);
}

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
