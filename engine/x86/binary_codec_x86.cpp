// x86 kernels of the binary codes (engine/binary_codec.cpp): the groups of
// sixteen units below 256 a step, or one unit's group a store; and reading
// pieces of eight digits back.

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
  const __m128i one = _mm_set1_epi16(u'1');
  const __m128i space = _mm_set1_epi16(u' ');
  char16_t* o = out;
  std::size_t s = start;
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
  start = s;
  return ended;
}

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
