#include "engine/simple_cipher.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/output_buffer.h"
#include "engine/simd.h"
#include "engine/text_helpers.h"
#include "engine/utf8.h"

#if RUNEWEAVE_X86_64
#include <immintrin.h>
#endif

namespace runeweave {
namespace {

// The state after a byte whose cipher form is `cipher`. Both directions
// advance with the cipher byte, so they stay in step.
constexpr std::uint16_t NextState(std::uint16_t state, std::uint8_t cipher) noexcept {
  // Unsigned 32-bit arithmetic cut to 16 bits: the product would overflow int.
  const std::uint32_t sum = std::uint32_t{state} + cipher;
  return static_cast<std::uint16_t>(sum * kStateMultiplier + kStateAddend);
}

constexpr std::uint8_t Mask(std::uint16_t state) noexcept {
  return static_cast<std::uint8_t>(state >> 8);
}

// Bytes converted per step, so that the result is filled in small steps
// (see OutputBuffer).
constexpr std::size_t kBlockBytes = 4096;

// The two upper-case hex digits of every byte.
template <typename CharT>
constexpr std::array<std::array<CharT, 2>, 256> kHexPairs = [] {
  std::array<std::array<CharT, 2>, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    table[b] = {static_cast<CharT>(kHexDigits[b >> 4]), static_cast<CharT>(kHexDigits[b & 15])};
  }
  return table;
}();

// Encrypts the `count` bytes at `p` from `state` into two hex digits each
// at `out`; returns the end of what was written.
template <typename CharT>
CharT* EncryptRun(const unsigned char* p, std::size_t count, std::uint16_t& state16, CharT* out) noexcept {
  // The state in 32 bits: only its low 16 bits are ever read, and bits
  // above them never reach those through the additions and the product.
  std::uint32_t state = state16;
  for (std::size_t k = 0; k < count; ++k) {
    // Each byte waits for the state of the one before, so the step is
    // written for the shortest wait: state * M + A is worked out while the
    // cipher byte is, and only cipher * M is left after it (the compiler
    // would otherwise fold the two products into one, after the byte).
    std::uint32_t base = state * kStateMultiplier + kStateAddend;
    asm("" : "+r"(base));
    const std::uint32_t cipher = p[k] ^ ((state >> 8) & 0xFF);
    state = base + cipher * kStateMultiplier;
    std::memcpy(out, kHexPairs<CharT>[cipher].data(), sizeof(kHexPairs<CharT>[cipher]));
    out += 2;
  }
  state16 = static_cast<std::uint16_t>(state);
  return out;
}

// Decrypts the `count` bytes spelled by the 2 * count hex digits at `hex`
// into `out`, advancing `state`; false when a pair is not two hex digits.
// The digits are the text's units or, for an ASCII text, its bytes.
template <typename CharT>
bool DecryptBlockPlain(const CharT* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
  const auto unit = [](CharT c) { return static_cast<char16_t>(static_cast<std::make_unsigned_t<CharT>>(c)); };
  for (std::size_t i = 0; i < count; ++i) {
    const int high = HexDigitValue(unit(hex[2 * i]));
    const int low = HexDigitValue(unit(hex[2 * i + 1]));
    if (high < 0 || low < 0) return false;
    const auto cipher = static_cast<std::uint8_t>(high << 4 | low);
    out[i] = static_cast<unsigned char>(cipher ^ Mask(state));
    state = NextState(state, cipher);
  }
  return true;
}

#if RUNEWEAVE_X86_64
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
inline __m128i LoadDigits(const char* hex) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(hex));
}

// Sixteen hex digits (eight bytes) to the eight cipher bytes in 16-bit
// lanes; false when any is not a hex digit.
template <typename CharT>
inline bool ReadCipherBytes(const CharT* hex, __m128i& cipher) noexcept {
  const __m128i chars = LoadDigits(hex);
  const __m128i digit = simd::BytesInRange(chars, '0', '9');
  const __m128i upper = simd::BytesInRange(chars, 'A', 'F');
  const __m128i lower = simd::BytesInRange(chars, 'a', 'f');
  if (_mm_movemask_epi8(_mm_or_si128(digit, _mm_or_si128(upper, lower))) != 0xFFFF) return false;
  const __m128i offset = _mm_or_si128(_mm_and_si128(digit, _mm_set1_epi8('0')),
                                      _mm_or_si128(_mm_and_si128(upper, _mm_set1_epi8('A' - 10)),
                                                   _mm_and_si128(lower, _mm_set1_epi8('a' - 10))));
  // Each 16-bit lane holds the high digit's value in its low byte and the
  // low digit's in its high byte.
  const __m128i values = _mm_sub_epi8(chars, offset);
  cipher = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(values, Splat(0x00FF)), 4), _mm_srli_epi16(values, 8));
  return true;
}

// DecryptBlockPlain eight bytes at a time. The state after byte j is
//   s[j+1] = M * s[j] + g[j],  g[j] = M * c[j] + A  (mod 65536),
// and the cipher bytes c are all known, so
//   s[k] = M^k * s[0] + y[k-1],  y[j] = sum of M^(j-i) * g[i] for i <= j,
// a prefix sum that three shifted multiply-adds of 16-bit lanes compute.
template <typename CharT>
bool DecryptBlockSse2(const CharT* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
  const __m128i powers = _mm_setr_epi16(
      static_cast<short>(kMultiplierPowers[0]), static_cast<short>(kMultiplierPowers[1]),
      static_cast<short>(kMultiplierPowers[2]), static_cast<short>(kMultiplierPowers[3]),
      static_cast<short>(kMultiplierPowers[4]), static_cast<short>(kMultiplierPowers[5]),
      static_cast<short>(kMultiplierPowers[6]), static_cast<short>(kMultiplierPowers[7]));
  __m128i s = Splat(state);
  std::size_t i = 0;
  for (; count - i >= 8; i += 8) {
    __m128i cipher;
    if (!ReadCipherBytes(hex + 2 * i, cipher)) return false;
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
  return DecryptBlockPlain(hex + 2 * i, count - i, state, out + i);
}

// The 32 digits at `hex` as bytes, in order.
__attribute__((target("avx2"), always_inline)) inline __m256i LoadDigits32(const char16_t* hex) noexcept {
  // The pack works within each 128-bit half; the permute puts the quarters
  // back in order.
  const __m256i packed = _mm256_packus_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(hex)),
                                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hex + 16)));
  return _mm256_permute4x64_epi64(packed, 0xD8);
}
__attribute__((target("avx2"), always_inline)) inline __m256i LoadDigits32(const char* hex) noexcept {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hex));
}

// DecryptBlockSse2 sixteen bytes at a time: the prefix sum runs within each
// half of eight lanes, then the low half's last sum, times M^1..M^8, is
// added to the high half.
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

__attribute__((target("avx2"), always_inline)) inline __m256i Splat32(std::uint16_t value) noexcept {
  return _mm256_set1_epi16(static_cast<short>(value));
}

template <typename CharT>
__attribute__((target("avx2"))) bool DecryptBlockAvx2(const CharT* hex, std::size_t count, std::uint16_t& state,
                                                      unsigned char* out) noexcept {
  const __m256i powers_0_15 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kPowers0To15.data()));
  const __m256i powers_1_8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kPowers1To8Twice.data()));
  __m256i s = Splat32(state);
  std::size_t i = 0;
  for (; count - i >= 16; i += 16) {
    const __m256i chars = LoadDigits32(hex + 2 * i);
    const __m256i digit = simd::BytesInRange(chars, '0', '9');
    const __m256i upper = simd::BytesInRange(chars, 'A', 'F');
    const __m256i lower = simd::BytesInRange(chars, 'a', 'f');
    if (_mm256_movemask_epi8(_mm256_or_si256(digit, _mm256_or_si256(upper, lower))) != -1) break;
    const __m256i offset =
        _mm256_or_si256(_mm256_and_si256(digit, _mm256_set1_epi8('0')),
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
  return DecryptBlockSse2(hex + 2 * i, count - i, state, out + i);
}
#endif

template <typename CharT>
bool DecryptBlock(const CharT* hex, std::size_t count, std::uint16_t& state, unsigned char* out) noexcept {
#if RUNEWEAVE_X86_64
  if (ActiveSimdLevel() >= SimdLevel::kAvx2) return DecryptBlockAvx2(hex, count, state, out);
  if (ActiveSimdLevel() >= SimdLevel::kSse2) return DecryptBlockSse2(hex, count, state, out);
#endif
  return DecryptBlockPlain(hex, count, state, out);
}

}  // namespace

std::u16string EncryptText(std::u16string_view text, std::uint16_t key) {
  const std::string plain = EncodeUtf8(text);
  OutputBuffer<char16_t> out(plain.size() * 2);
  std::uint16_t state = key;
  for (std::size_t i = 0; i < plain.size(); i += kBlockBytes) {
    const std::size_t block = std::min(plain.size() - i, kBlockBytes);
    char16_t* o = out.Room(2 * block);
    out.Commit(EncryptRun(reinterpret_cast<const unsigned char*>(plain.data()) + i, block, state, o));
  }
  return std::move(out).Finish();
}

char* EncryptBytes(std::string_view plain, std::uint16_t& state, char* out) noexcept {
  return EncryptRun(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), state, out);
}

bool DecryptPairs(std::u16string_view hex, std::uint16_t& state, char* plain) noexcept {
  return DecryptBlock(hex.data(), hex.size() / 2, state, reinterpret_cast<unsigned char*>(plain));
}

bool DecryptPairs(std::string_view hex, std::uint16_t& state, char* plain) noexcept {
  return DecryptBlock(hex.data(), hex.size() / 2, state, reinterpret_cast<unsigned char*>(plain));
}

std::u16string DecryptText(std::u16string_view line, std::uint16_t key) {
  // Whole pairs only: a last single character is ignored.
  const std::size_t count = line.size() / 2;
  OutputBuffer<char> plain(count);
  std::uint16_t state = key;
  for (std::size_t i = 0; i < count; i += kBlockBytes) {
    const std::size_t block = std::min(count - i, kBlockBytes);
    auto* o = reinterpret_cast<unsigned char*>(plain.Room(block));
    // One bad pair spoils the whole line.
    if (!DecryptBlock(line.data() + 2 * i, block, state, o)) return {};
    plain.Commit(reinterpret_cast<char*>(o + block));
  }
  return DecodeUtf8Lenient(std::move(plain).Finish());
}

std::optional<std::uint16_t> KeyFromText(std::u16string_view text) noexcept {
  const std::optional<std::int32_t> value = TryStrToInt(text);
  if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

}  // namespace runeweave
