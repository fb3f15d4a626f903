// x86 kernels of the simple cipher's decryption (engine/simple_cipher.cpp):
// eight or sixteen bytes a step, the states of a step found at once.

#include <array>
#include <cstdint>
#include <type_traits>

#include "engine/simple_cipher.h"
#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {
namespace {

// M to the powers 0 to 16, modulo 65536.
constexpr std::array<std::uint16_t, 17> kMultiplierPowers = [] {
  std::array<std::uint16_t, 17> powers{};
  std::uint32_t power = 1;
  for (auto& p : powers) {
    p = static_cast<std::uint16_t>(power);
    power = power * kStateMultiplier & 0xFFFF;
  }
  return powers;
}();

inline __m128i Splat(std::uint16_t value) { return _mm_set1_epi16(static_cast<short>(value)); }

// The sixteen digits at `hex` as bytes.
inline __m128i LoadDigits(const char16_t* hex) noexcept {
  // Units above 0xFF saturate to 0xFF, which is no hex digit.
  return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hex)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(hex + 8)));
}
inline __m128i LoadDigits(const char* hex) noexcept { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(hex)); }

// Sixteen hex digits (eight bytes) to the eight cipher bytes in 16-bit
// lanes; false when any is not a hex digit.
template <typename CharT>
inline bool ReadCipherBytes(const CharT* hex, __m128i& cipher) noexcept {
  const __m128i chars = LoadDigits(hex);
  const __m128i digit = BytesInRange(chars, '0', '9');
  const __m128i upper = BytesInRange(chars, 'A', 'F');
  const __m128i lower = BytesInRange(chars, 'a', 'f');
  if (_mm_movemask_epi8(_mm_or_si128(digit, _mm_or_si128(upper, lower))) != 0xFFFF) return false;
  const __m128i offset = _mm_or_si128(
      _mm_and_si128(digit, _mm_set1_epi8('0')),
      _mm_or_si128(_mm_and_si128(upper, _mm_set1_epi8('A' - 10)), _mm_and_si128(lower, _mm_set1_epi8('a' - 10))));
  // Each 16-bit lane holds the high digit's value in its low byte and the
  // low digit's in its high byte.
  const __m128i values = _mm_sub_epi8(chars, offset);
  cipher = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(values, Splat(0x00FF)), 4), _mm_srli_epi16(values, 8));
  return true;
}

// The plain decryption eight bytes at a time; returns how many it did,
// stopping before eight with a pair that is not two hex digits (the plain
// loop finds it). The state after byte j is
//   s[j+1] = M * s[j] + g[j],  g[j] = M * c[j] + A  (mod 65536),
// and the cipher bytes c are all known, so
//   s[k] = M^k * s[0] + y[k-1],  y[j] = sum of M^(j-i) * g[i] for i <= j,
// a prefix sum that three shifted multiply-adds of 16-bit lanes compute.
template <typename CharT>
std::size_t DecryptBlockSse2(const CharT* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
  const __m128i powers =
      _mm_setr_epi16(static_cast<short>(kMultiplierPowers[0]), static_cast<short>(kMultiplierPowers[1]),
                     static_cast<short>(kMultiplierPowers[2]), static_cast<short>(kMultiplierPowers[3]),
                     static_cast<short>(kMultiplierPowers[4]), static_cast<short>(kMultiplierPowers[5]),
                     static_cast<short>(kMultiplierPowers[6]), static_cast<short>(kMultiplierPowers[7]));
  __m128i s = Splat(state);
  std::size_t i = 0;
  for (; count - i >= 8; i += 8) {
    __m128i cipher;
    if (!ReadCipherBytes(hex + 2 * i, cipher)) break;
    __m128i y = _mm_add_epi16(_mm_mullo_epi16(cipher, Splat(kStateMultiplier)), Splat(kStateAddend));
    y = _mm_add_epi16(y, _mm_mullo_epi16(_mm_slli_si128(y, 2), Splat(kMultiplierPowers[1])));
    y = _mm_add_epi16(y, _mm_mullo_epi16(_mm_slli_si128(y, 4), Splat(kMultiplierPowers[2])));
    y = _mm_add_epi16(y, _mm_mullo_epi16(_mm_slli_si128(y, 8), Splat(kMultiplierPowers[4])));
    const __m128i states = _mm_add_epi16(_mm_mullo_epi16(s, powers), _mm_slli_si128(y, 2));
    const __m128i plain = _mm_xor_si128(cipher, _mm_srli_epi16(states, 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(plain, plain));
    // s[8] = M^8 * s[0] + y[7], in every lane.
    const __m128i last = _mm_shufflehi_epi16(y, 0xFF);
    s = _mm_add_epi16(_mm_mullo_epi16(s, Splat(kMultiplierPowers[8])), _mm_unpackhi_epi64(last, last));
  }
  state = static_cast<std::uint16_t>(_mm_cvtsi128_si32(s));
  return i;
}

// The 32 digits at `hex` as bytes, in order.
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i LoadDigits32(const char16_t* hex) noexcept {
  // The pack works within each 128-bit half; the permute puts the quarters
  // back in order.
  const __m256i packed = _mm256_packus_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(hex)),
                                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hex + 16)));
  return _mm256_permute4x64_epi64(packed, 0xD8);
}
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i LoadDigits32(const char* hex) noexcept {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hex));
}

// DecryptBlockSse2 sixteen bytes at a time, which then goes on with what is
// left: the prefix sum runs within each half of eight lanes, then the low
// half's last sum, times M^1..M^8, is added to the high half.
// M^0 .. M^15, and M^1 .. M^8 in each half.
constexpr auto kPowers0To15 = [] {
  std::array<std::uint16_t, 16> lanes{};
  for (std::size_t k = 0; k < 16; ++k) lanes[k] = kMultiplierPowers[k];
  return lanes;
}();
constexpr auto kPowers1To8Twice = [] {
  std::array<std::uint16_t, 16> lanes{};
  for (std::size_t k = 0; k < 16; ++k) lanes[k] = kMultiplierPowers[1 + k % 8];
  return lanes;
}();

RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i Splat32(std::uint16_t value) noexcept {
  return _mm256_set1_epi16(static_cast<short>(value));
}

template <typename CharT>
RUNEWEAVE_AVX2 std::size_t DecryptBlockAvx2(const CharT* hex, std::size_t count, std::uint16_t& state,
                                            unsigned char* out) noexcept {
  const __m256i powers_0_15 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kPowers0To15.data()));
  const __m256i powers_1_8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kPowers1To8Twice.data()));
  __m256i s = Splat32(state);
  std::size_t i = 0;
  for (; count - i >= 16; i += 16) {
    const __m256i chars = LoadDigits32(hex + 2 * i);
    const __m256i digit = BytesInRange(chars, '0', '9');
    const __m256i upper = BytesInRange(chars, 'A', 'F');
    const __m256i lower = BytesInRange(chars, 'a', 'f');
    if (_mm256_movemask_epi8(_mm256_or_si256(digit, _mm256_or_si256(upper, lower))) != -1) break;
    const __m256i offset = _mm256_or_si256(_mm256_and_si256(digit, _mm256_set1_epi8('0')),
                                           _mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi8('A' - 10)),
                                                           _mm256_and_si256(lower, _mm256_set1_epi8('a' - 10))));
    const __m256i values = _mm256_sub_epi8(chars, offset);
    const __m256i cipher =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(values, Splat32(0x00FF)), 4), _mm256_srli_epi16(values, 8));
    __m256i y = _mm256_add_epi16(_mm256_mullo_epi16(cipher, Splat32(kStateMultiplier)), Splat32(kStateAddend));
    y = _mm256_add_epi16(y, _mm256_mullo_epi16(_mm256_slli_si256(y, 2), Splat32(kMultiplierPowers[1])));
    y = _mm256_add_epi16(y, _mm256_mullo_epi16(_mm256_slli_si256(y, 4), Splat32(kMultiplierPowers[2])));
    y = _mm256_add_epi16(y, _mm256_mullo_epi16(_mm256_slli_si256(y, 8), Splat32(kMultiplierPowers[4])));
    // Each half's last sum in all its lanes.
    const __m256i last_high = _mm256_shufflehi_epi16(y, 0xFF);
    const __m256i last = _mm256_unpackhi_epi64(last_high, last_high);
    y = _mm256_add_epi16(y, _mm256_mullo_epi16(_mm256_permute2x128_si256(last, last, 0x08), powers_1_8));
    // s[k] = M^k * s[0] + y[k-1]: y moved up one lane across the halves.
    const __m256i low_in_high = _mm256_permute2x128_si256(y, y, 0x08);
    const __m256i states = _mm256_add_epi16(_mm256_mullo_epi16(s, powers_0_15), _mm256_alignr_epi8(y, low_in_high, 14));
    const __m256i plain = _mm256_xor_si256(cipher, _mm256_srli_epi16(states, 8));
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(plain, plain), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
    // s[16] = M^16 * s[0] + y[15], in every lane.
    const __m256i y15 = _mm256_shufflehi_epi16(y, 0xFF);
    const __m256i y15_all = _mm256_permute2x128_si256(_mm256_unpackhi_epi64(y15, y15), y15, 0x11);
    s = _mm256_add_epi16(_mm256_mullo_epi16(s, Splat32(kMultiplierPowers[16])), y15_all);
  }
  state = static_cast<std::uint16_t>(_mm256_cvtsi256_si32(s));
  return i + DecryptBlockSse2(hex + 2 * i, count - i, state, out + i);
}

// ---- Advancing the state without decrypting.
//
// Over k pairs of cipher bytes c[0..k) the state goes from s to
//   M^k * s + sum of M^(k-i) * c[i] + A * (M^(k-1) + ... + 1),
// whose last term ZeroPairsMap gives. The sum needs no state at all, so it
// is taken lane by lane, Horner's way: each step the sums so far are
// multiplied by M to the pairs of the step, and the step's bytes, each
// times M to its place from the step's end, are added.

// The values of sixteen digit bytes; `valid` holds 0xFF in the bytes that
// were hex digits.
RUNEWEAVE_SSSE3 RUNEWEAVE_INLINE __m128i DigitValues(__m128i chars, __m128i& valid) noexcept {
  const __m128i d = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
  const __m128i l = _mm_sub_epi8(_mm_or_si128(chars, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(l, _mm_set1_epi8(5)), l);
  valid = _mm_or_si128(digit, letter);
  return _mm_or_si128(_mm_and_si128(digit, d), _mm_andnot_si128(digit, _mm_add_epi8(l, _mm_set1_epi8(10))));
}
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i DigitValues(__m256i chars, __m256i& valid) noexcept {
  const __m256i d = _mm256_sub_epi8(chars, _mm256_set1_epi8('0'));
  const __m256i digit = _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(9)), d);
  const __m256i l = _mm256_sub_epi8(_mm256_or_si256(chars, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
  const __m256i letter = _mm256_cmpeq_epi8(_mm256_min_epu8(l, _mm256_set1_epi8(5)), l);
  valid = _mm256_or_si256(digit, letter);
  return _mm256_blendv_epi8(_mm256_add_epi8(l, _mm256_set1_epi8(10)), d, digit);
}

// Each 16-bit lane of a pair of digit values: high * 16 + low.
constexpr short kHighLowWeights = 0x0110;

// The weights of a step's lanes: lane j of `pair_of_lane` holds pair
// pair_of_lane[j] of the step, whose weight is M^(after - pair).
template <std::size_t N>
constexpr std::array<std::uint16_t, N> LaneWeights(const std::array<int, N>& pair_of_lane, int after) {
  std::array<std::uint16_t, N> weights{};
  for (std::size_t j = 0; j < N; ++j) {
    std::uint32_t power = 1;
    for (int k = 0; k < after - pair_of_lane[j]; ++k) power = power * kStateMultiplier & 0xFFFF;
    weights[j] = static_cast<std::uint16_t>(power);
  }
  return weights;
}

constexpr std::array<int, 8> kPairsInOrder = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr auto kWeights16Of8 = LaneWeights(kPairsInOrder, 16);
constexpr auto kWeights8Of8 = LaneWeights(kPairsInOrder, 8);
// A 256-bit pack of units interleaves the two loads' halves.
constexpr std::array<int, 16> kPairsPacked = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15};
constexpr auto kWeights32Of16 = LaneWeights(kPairsPacked, 32);
constexpr auto kWeights16Of16 = LaneWeights(kPairsPacked, 16);
// A 256-bit load of bytes keeps them in order.
constexpr std::array<int, 16> kSixteenPairsInOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr auto kWeights32Of16InOrder = LaneWeights(kSixteenPairsInOrder, 32);
constexpr auto kWeights16Of16InOrder = LaneWeights(kSixteenPairsInOrder, 16);

// The sum of the eight lanes, modulo 65536.
RUNEWEAVE_SSSE3 RUNEWEAVE_INLINE std::uint16_t SumLanes(__m128i v) noexcept {
  v = _mm_add_epi16(v, _mm_srli_si128(v, 8));
  v = _mm_add_epi16(v, _mm_srli_si128(v, 4));
  v = _mm_add_epi16(v, _mm_srli_si128(v, 2));
  return static_cast<std::uint16_t>(_mm_cvtsi128_si32(v));
}

// Sixteen pairs a step.
template <typename CharT>
RUNEWEAVE_SSSE3 std::size_t AdvanceSsse3(const CharT* hex, std::size_t count, std::uint16_t& state) noexcept {
  const __m128i w_high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kWeights16Of8.data()));
  const __m128i w_low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kWeights8Of8.data()));
  const __m128i step_power = Splat(kMultiplierPowers[16]);
  __m128i sums = _mm_setzero_si128();
  std::size_t i = 0;
  for (; count - i >= 16; i += 16) {
    const CharT* p = hex + 2 * i;
    __m128i valid0;
    __m128i valid1;
    const __m128i v0 = DigitValues(LoadDigits(p), valid0);
    const __m128i v1 = DigitValues(LoadDigits(p + 16), valid1);
    if (_mm_movemask_epi8(_mm_and_si128(valid0, valid1)) != 0xFFFF) break;
    const __m128i c0 = _mm_maddubs_epi16(v0, _mm_set1_epi16(kHighLowWeights));
    const __m128i c1 = _mm_maddubs_epi16(v1, _mm_set1_epi16(kHighLowWeights));
    sums = _mm_add_epi16(_mm_mullo_epi16(sums, step_power),
                         _mm_add_epi16(_mm_mullo_epi16(c0, w_high), _mm_mullo_epi16(c1, w_low)));
  }
  state = static_cast<std::uint16_t>(ZeroPairsMap(i)(state) + SumLanes(sums));
  return i;
}

// M^32.
constexpr auto kPower32 = static_cast<std::uint16_t>(std::uint32_t{kMultiplierPowers[16]} * kMultiplierPowers[16]);

// The 32 units at `p` as bytes, each load's halves interleaved.
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i LoadPacked32(const char16_t* p) noexcept {
  return _mm256_packus_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16)));
}

// The 32 bytes at `p` as they are.
RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i LoadPacked32(const char* p) noexcept {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Thirty-two pairs a step.
template <typename CharT>
RUNEWEAVE_AVX2 std::size_t AdvanceAvx2(const CharT* hex, std::size_t count, std::uint16_t& state) noexcept {
  constexpr bool kUnits = std::is_same_v<CharT, char16_t>;
  const __m256i w_high = _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(kUnits ? kWeights32Of16.data() : kWeights32Of16InOrder.data()));
  const __m256i w_low = _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(kUnits ? kWeights16Of16.data() : kWeights16Of16InOrder.data()));
  const __m256i step_power = Splat32(kPower32);
  __m256i sums = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; count - i >= 32; i += 32) {
    const CharT* p = hex + 2 * i;
    __m256i valid0;
    __m256i valid1;
    const __m256i v0 = DigitValues(LoadPacked32(p), valid0);
    const __m256i v1 = DigitValues(LoadPacked32(p + 32), valid1);
    if (_mm256_movemask_epi8(_mm256_and_si256(valid0, valid1)) != -1) break;
    const __m256i c0 = _mm256_maddubs_epi16(v0, _mm256_set1_epi16(kHighLowWeights));
    const __m256i c1 = _mm256_maddubs_epi16(v1, _mm256_set1_epi16(kHighLowWeights));
    sums = _mm256_add_epi16(_mm256_mullo_epi16(sums, step_power),
                            _mm256_add_epi16(_mm256_mullo_epi16(c0, w_high), _mm256_mullo_epi16(c1, w_low)));
  }
  const __m128i halves = _mm_add_epi16(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  state = static_cast<std::uint16_t>(ZeroPairsMap(i)(state) + SumLanes(halves));
  return i + AdvanceSsse3(hex + 2 * i, count - i, state);
}

}  // namespace

std::size_t AdvancePairsSsse3(const char16_t* hex, std::size_t count, std::uint16_t& state) noexcept {
  return AdvanceSsse3(hex, count, state);
}

std::size_t AdvancePairsAvx2(const char16_t* hex, std::size_t count, std::uint16_t& state) noexcept {
  return AdvanceAvx2(hex, count, state);
}

std::size_t AdvancePairsSsse3(const char* hex, std::size_t count, std::uint16_t& state) noexcept {
  return AdvanceSsse3(hex, count, state);
}

std::size_t AdvancePairsAvx2(const char* hex, std::size_t count, std::uint16_t& state) noexcept {
  return AdvanceAvx2(hex, count, state);
}

std::size_t DecryptSse2(const char* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
  return DecryptBlockSse2(hex, count, state, out);
}

std::size_t DecryptSse2(const char16_t* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
  return DecryptBlockSse2(hex, count, state, out);
}

std::size_t DecryptAvx2(const char* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
  return DecryptBlockAvx2(hex, count, state, out);
}

std::size_t DecryptAvx2(const char16_t* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
  return DecryptBlockAvx2(hex, count, state, out);
}

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
