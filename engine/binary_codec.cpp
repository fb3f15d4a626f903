#include "engine/binary_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/output_buffer.h"
#include "engine/simd.h"

#if RUNEWEAVE_X86_64
#include <immintrin.h>
#endif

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

// Code units converted per step, so that the result is filled in small
// steps (see OutputBuffer).
constexpr std::size_t kBlockUnits = 512;

// Units TextToBinary looks at to size its result.
constexpr std::size_t kSampleUnits = 4096;

// Room the fast paths write beyond the space after the last group: a unit's
// vector store covers sixteen digits however short its group is.
constexpr std::size_t kSlack = kMaxGroupDigits;

// The fast paths write a space after every group (the last one is taken
// back at the end); these write the groups of in[0, n) at `out` that way
// and return the end of what they wrote.

#if !RUNEWEAVE_X86_64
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

// Without vectors: the groups of 0 to 255 from the table.
char16_t* WriteGroupsFromTable(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  for (std::size_t k = 0; k < n; ++k) {
    const char16_t c = in[k];
    if (c < 256) {
      std::memcpy(out, kByteGroups[c].data(), sizeof(kByteGroups[c]));
      out += kMinGroupDigits;
    } else {
      out = WriteGroup(c, out);
    }
    *out++ = u' ';
  }
  return out;
}
#endif

#if RUNEWEAVE_X86_64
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
__attribute__((target("ssse3"))) char16_t* WriteGroupsSsse3(const char16_t* in, std::size_t n,
                                                             char16_t* out) noexcept {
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

#define RUNEWEAVE_AVX2 __attribute__((target("avx2")))

RUNEWEAVE_AVX2 inline __m256i LoadLanes256(const void* p) noexcept {
  return _mm256_load_si256(static_cast<const __m256i*>(p));
}

// One unit: one store of all sixteen digits.
RUNEWEAVE_AVX2 inline char16_t* WriteGroupAvx2(char16_t c, char16_t* out) noexcept {
  std::uint16_t top;
  const int digits = ShiftedToTop(c, top);
  const __m256i unit = _mm256_set1_epi16(static_cast<short>(top));
  const __m256i clear = _mm256_cmpeq_epi16(_mm256_and_si256(unit, LoadLanes256(kUnitBits.data())),
                                           _mm256_setzero_si256());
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
#endif

// The length of the result, estimated from the first units: every unit's
// group and space, the digits beyond eight in the share the first units
// have of them, and what the room of a block asks beyond that (it allows
// sixteen digits for every unit). A text whose rest has more makes the
// buffer grow.
std::size_t EstimatedLength(std::u16string_view text) noexcept {
  const std::size_t sample = std::min(text.size(), kSampleUnits);
  std::size_t extra = 0;
  for (std::size_t k = 0; k < sample; ++k) extra += static_cast<std::size_t>(GroupDigits(text[k]) - kMinGroupDigits);
  if (sample < text.size()) extra *= text.size() / sample + 1;
  return text.size() * (kMinGroupDigits + 1) + extra +
         std::min(text.size(), kBlockUnits) * (kMaxGroupDigits - kMinGroupDigits) + kSlack;
}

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
  OutputBuffer<char16_t> out(EstimatedLength(text));
  const bool fast = UseFastPaths();
#if RUNEWEAVE_X86_64
  const SimdLevel level = ActiveSimdLevel();
#endif
  char16_t* o = nullptr;
  for (std::size_t i = 0; i < text.size(); i += kBlockUnits) {
    const std::size_t block = std::min(text.size() - i, kBlockUnits);
    // Room for the longest groups; what a block does not use is the next
    // block's, so the zeros are written once either way.
    o = out.Room(block * (kMaxGroupDigits + 1) + kSlack);
    if (!fast) {
      for (std::size_t k = i; k < i + block; ++k) {
        if (k != 0) *o++ = u' ';
        o = WriteGroup(text[k], o);
      }
      out.Commit(o);
      continue;
    }
    const char16_t* in = text.data() + i;
#if RUNEWEAVE_X86_64
    if (level >= SimdLevel::kAvx2) {
      o = WriteGroupsAvx2(in, block, o);
    } else if (level >= SimdLevel::kSsse3) {
      o = WriteGroupsSsse3(in, block, o);
    } else {
      o = WriteGroupsSse2(in, block, o);
    }
#else
    o = WriteGroupsFromTable(in, block, o);
#endif
    out.Commit(o);
  }
  if (fast) out.Commit(o - 1);  // no space after the last group
  return std::move(out).Finish();
}

[[noreturn]] void ThrowEmptyBinaryGroup(std::size_t position) {
  throw EConvertError("Empty binary group at position " + std::to_string(position));
}

std::size_t BinaryDecodeCut(std::u16string_view known, std::size_t from) noexcept {
  std::size_t end = known.size();
  while (end > 0 && known[end - 1] <= u' ') --end;  // trailing white space may be trimmed
  for (std::size_t k = end; k > from; --k) {
    if (known[k - 1] == u' ' && k < end) return k;
  }
  return 0;
}

std::u16string BinaryToText(std::u16string_view text, std::size_t position_base) {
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
    if (end == start) ThrowEmptyBinaryGroup(position_base + start);
    *o++ = BinToInt(text.substr(start, end - start));
    if (space == std::u16string_view::npos) break;
    start = space + 1;
  }
  out.Commit(o);
  return std::move(out).Finish();
}

}  // namespace runeweave
