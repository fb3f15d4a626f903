// The vector level of the codecs, and small search and copy helpers that
// several of them share.
//
// Every helper here is a plain loop that a vector kernel (engine/x86/) may
// start for it, and every codec that uses one gives the same result at every
// level. The level is chosen once from what the processor offers (SSE2 is
// part of x86-64; SSSE3 and AVX2 are checked at run time); tests lower it
// with SetSimdLevel to run the narrower paths on the same inputs and compare
// them with the plain rules. On other processors only the plain loops exist.
// Which kernel runs at which level is decided in one place: engine/kernels.cpp.

#ifndef RUNEWEAVE_ENGINE_SIMD_H_
#define RUNEWEAVE_ENGINE_SIMD_H_

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#define RUNEWEAVE_X86_64 1
#endif

namespace runeweave {

enum class SimdLevel : int {
  kNone = 0,   // plain loops only
  kSse2 = 1,   // 16-byte vectors, every x86-64
  kSsse3 = 2,  // byte shuffles (Base64, UTF-8, quoted-printable escapes)
  kAvx2 = 3,   // 32-byte vectors (the UTF-8 check)
};

// The widest level this processor and build support.
SimdLevel SupportedSimdLevel() noexcept;

// The level the codecs use now: SupportedSimdLevel() unless lowered.
SimdLevel ActiveSimdLevel() noexcept;

// Uses at most `level` (never more than is supported) from now on, in every
// thread. Meant for tests and benchmarks; returns the level now active.
SimdLevel SetSimdLevel(SimdLevel level) noexcept;

// True unless only the plain loops are to run (SimdLevel::kNone): the
// codecs' fast paths without vector instructions (table lookups, a shortcut
// for the common case) are switched off with the vector ones, so that the
// plain level is the plain rule and every fast path is compared with it.
inline bool UseFastPaths() noexcept { return ActiveSimdLevel() != SimdLevel::kNone; }

namespace simd {

// Each helper reads and writes only within the `n` elements it is given.

// Widens the leading bytes below 0x80 of in[0, n) to out; returns how many
// (the index of the first byte at or above 0x80, or n).
std::size_t WidenAscii(const unsigned char* in, std::size_t n, char16_t* out) noexcept;

// Narrows the leading units below 0x80 of in[0, n) to out; returns how many.
std::size_t NarrowAscii(const char16_t* in, std::size_t n, unsigned char* out) noexcept;

// Every byte of in[0, n) as the unit of the same value.
void WidenBytes(const unsigned char* in, std::size_t n, char16_t* out) noexcept;

// Every unit of in[0, n) as the byte of the same value, or `substitute`
// when it is above 0xFF.
void NarrowUnits(const char16_t* in, std::size_t n, unsigned char* out, unsigned char substitute) noexcept;

// Index of the first unit of in[0, n) equal to one of a, b, c, d (repeat a
// value to look for fewer), or n.
std::size_t FindAnyOf(const char16_t* in, std::size_t n, char16_t a, char16_t b, char16_t c, char16_t d) noexcept;

// Index of the first byte of in[0, n) equal to a or b, or n.
std::size_t FindAnyOf(const unsigned char* in, std::size_t n, unsigned char a, unsigned char b) noexcept;

// Index of the first unit of in[0, n) at or above `limit` (at least 1), or
// n.
std::size_t FindAbove(const char16_t* in, std::size_t n, char16_t limit) noexcept;

// Copies the units of in[0, n) before the first one equal to a, b, c or d
// to out (within out[0, n)); returns how many, the index of that unit or n.
std::size_t CopyUntilAnyOf(const char16_t* in, std::size_t n, char16_t* out, char16_t a, char16_t b, char16_t c,
                           char16_t d) noexcept;

// Copies the bytes of in[0, n) before the first one equal to `stop` to out
// (within out[0, n)); returns how many.
std::size_t CopyBytesUntil(const unsigned char* in, std::size_t n, unsigned char* out, unsigned char stop) noexcept;

// Narrows the leading units of in[0, n) that are below 0x80 and are not
// `stop` to out, `from` written as `to`; returns how many. Writes within
// out[0, n).
std::size_t NarrowUntil(const char16_t* in, std::size_t n, unsigned char* out, char16_t stop, char16_t from,
                        unsigned char to) noexcept;

// Index of the first place of in[0, n) where the units of `pattern` (one to
// four) begin, or n.
std::size_t FindSequence(const char16_t* in, std::size_t n, const char16_t* pattern, std::size_t length) noexcept;

// FindSequence on bytes.
std::size_t FindSequence(const unsigned char* in, std::size_t n, const unsigned char* pattern,
                         std::size_t length) noexcept;

// Number of leading bytes of in[0, n) below 0x80.
std::size_t AsciiPrefix(const unsigned char* in, std::size_t n) noexcept;

// Copies in[0, n) to out, which will not be read again soon (a big text's
// copy, of which a box shows a screenful): the vector stores go past the
// cache instead of reading each line of the target in first.
void CopyPastCache(const char16_t* in, std::size_t n, char16_t* out) noexcept;

}  // namespace simd
}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_SIMD_H_
