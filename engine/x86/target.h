// What the x86 kernels are built for. The engine as a whole is built for the
// x86-64 baseline, which has SSE2; a kernel that uses SSSE3 or AVX2 says so
// with RUNEWEAVE_SSSE3 or RUNEWEAVE_AVX2, and runs only when the processor
// has it (engine/kernels.cpp chooses). Helpers that a kernel's inner loop
// must not call add RUNEWEAVE_INLINE.
//
// Included by the files in engine/x86/ only; elsewhere nothing here exists.

#ifndef RUNEWEAVE_ENGINE_X86_TARGET_H_
#define RUNEWEAVE_ENGINE_X86_TARGET_H_

#include "engine/simd.h"

#if RUNEWEAVE_X86_64
#include <immintrin.h>

#define RUNEWEAVE_SSSE3 __attribute__((target("ssse3")))
// (Every processor with AVX2 has POPCNT too; the AVX2 level needs both.)
#define RUNEWEAVE_AVX2 __attribute__((target("avx2,popcnt")))
#define RUNEWEAVE_INLINE inline __attribute__((always_inline))

namespace runeweave::x86 {

// 0xFF in each byte of `v` from `low` to `high`, 0 elsewhere. Bytes compare
// as signed, so one at or above 0x80 is in no range of ASCII characters.
inline __m128i BytesInRange(__m128i v, char low, char high) noexcept {
  return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(low - 1))),
                       _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(high + 1)), v));
}

RUNEWEAVE_AVX2 RUNEWEAVE_INLINE __m256i BytesInRange(__m256i v, char low, char high) noexcept {
  return _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(static_cast<char>(low - 1))),
                          _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(high + 1)), v));
}

}  // namespace runeweave::x86

#endif  // RUNEWEAVE_X86_64
#endif  // RUNEWEAVE_ENGINE_X86_TARGET_H_
