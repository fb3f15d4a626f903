// SSE2 and AVX2 kernels of the URL path encoder (engine/url_path.cpp): the
// check for unpaired surrogates, eight (AVX2: sixteen) units a step.

#include <cstdint>

#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {

std::size_t PairedPrefixSse2(const char16_t* in, std::size_t n) noexcept {
  const __m128i kind = _mm_set1_epi16(static_cast<short>(0xFC00));
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xD800));
  const __m128i low = _mm_set1_epi16(static_cast<short>(0xDC00));
  unsigned carry = 0;  // the mask bits of a high surrogate just before these eight units
  std::size_t i = 0;
  for (; n - i >= 8; i += 8) {
    const __m128i units = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), kind);
    const unsigned highs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, high)));
    const unsigned lows = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, low)));
    // Two mask bits a unit: every high surrogate moved on by one unit
    // lands exactly on the low ones.
    if (((highs << 2 | carry) & 0xFFFFu) != lows) return carry != 0 ? i - 1 : i;
    carry = highs >> 14;
  }
  if (carry != 0) return i - 1;  // what follows the last high surrogate is not looked at here
  return i;
}

namespace {

// The same sixteen units a step; fewer than sixteen left go to the eight-unit
// steps.
RUNEWEAVE_AVX2 std::size_t PairedPrefixSixteen(const char16_t* in, std::size_t n) noexcept {
  const __m256i kind = _mm256_set1_epi16(static_cast<short>(0xFC00));
  const __m256i high = _mm256_set1_epi16(static_cast<short>(0xD800));
  const __m256i low = _mm256_set1_epi16(static_cast<short>(0xDC00));
  std::uint64_t carry = 0;  // as above, for sixteen units
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m256i units = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), kind);
    const auto highs = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(units, high)));
    const auto lows = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(units, low)));
    if (((std::uint64_t{highs} << 2 | carry) & 0xFFFFFFFFu) != lows) return carry != 0 ? i - 1 : i;
    carry = highs >> 30;
  }
  if (carry != 0) return i - 1;
  return i + PairedPrefixSse2(in + i, n - i);
}

}  // namespace

std::size_t PairedPrefixAvx2(const char16_t* in, std::size_t n) noexcept { return PairedPrefixSixteen(in, n); }

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
