// x86 kernels of the box-form check (engine/text_box.cpp): thirty-two units
// a step, looking only at those at or below CR.

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {
namespace {

// ControlsIn32(units): one bit for each of the 32 units from `units`, set
// where the unit is at or below CR.
struct Sse2Controls {
  static RUNEWEAVE_INLINE std::uint32_t ControlsIn32(const char16_t* units) {
    // Unsigned saturating subtraction leaves zero exactly for units <= 13.
    const __m128i thirteen = _mm_set1_epi16(13);
    const __m128i zero = _mm_setzero_si128();
    __m128i low[4];
    for (int i = 0; i < 4; ++i) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8 * i));
      low[i] = _mm_cmpeq_epi16(_mm_subs_epu16(block, thirteen), zero);
    }
    const auto first = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low[0], low[1])));
    const auto second = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low[2], low[3])));
    return first | (second << 16);
  }
};

struct Avx2Controls {
  static RUNEWEAVE_AVX2 inline std::uint32_t ControlsIn32(const char16_t* units) {
    const __m256i thirteen = _mm256_set1_epi16(13);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = _mm256_cmpeq_epi16(
        _mm256_subs_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units)), thirteen), zero);
    const __m256i high = _mm256_cmpeq_epi16(
        _mm256_subs_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16)), thirteen), zero);
    // The pack works in each 128-bit half; the permutation puts the units
    // back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
  }
};

// Thirty-two units at a time while they lie before `stop`; the units left
// are for the plain loop.
template <typename Controls>
RUNEWEAVE_INLINE bool ScanBoxTextWith(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                                      std::vector<std::uint32_t>* line_starts) {
  while (i + 32 <= stop) {
    std::size_t next = i + 32;
    for (std::uint32_t controls = Controls::ControlsIn32(units + i); controls != 0; controls &= controls - 1) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(controls));
      const char16_t c = units[at];
      if (c == 0 || c == u'\n') return false;
      if (c != u'\r') continue;
      if (at + 1 >= size || units[at + 1] != u'\n') return false;
      if (line_starts != nullptr) line_starts->push_back(static_cast<std::uint32_t>(at + 2));
      // The LF is part of the break: its bit, or the next block's first unit.
      if (at + 1 < next) {
        controls &= ~(std::uint32_t{1} << (at + 1 - i));
      } else {
        next = at + 2;
      }
    }
    i = next;
  }
  return true;
}

RUNEWEAVE_AVX2 bool ScanAvx2(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                             std::vector<std::uint32_t>* line_starts) {
  return ScanBoxTextWith<Avx2Controls>(units, size, i, stop, line_starts);
}

}  // namespace

bool ScanBoxTextSse2(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                     std::vector<std::uint32_t>* line_starts) {
  return ScanBoxTextWith<Sse2Controls>(units, size, i, stop, line_starts);
}

bool ScanBoxTextAvx2(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                     std::vector<std::uint32_t>* line_starts) {
  return ScanAvx2(units, size, i, stop, line_starts);
}

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
