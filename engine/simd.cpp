/*
 * Runs ASCII checks, widening, narrowing, searches and copies over runs of bytes or UTF-16 units.
 * Each call looks up its kernel in ActiveKernels(), so a changed level takes effect at the next
 * call, and a null entry leaves the whole run to the plain code. The number a kernel returns is a
 * promise that everything before that index is finished: converted, copied or ruled out as a
 * match. The plain code trusts it and never looks back, but it does test the element at that index
 * itself, so a kernel may stop short for whatever reason.
 */
#include "engine/simd.h"

#include <cstring>

#include "engine/kernels.h"

namespace runeweave::simd {

// Each helper lets the active level's kernel, if there is one, start the
// work and goes on from where it stopped.

std::size_t WidenAscii(const unsigned char* in, std::size_t n, char16_t* out) noexcept {
  const auto kernel = ActiveKernels().widen_ascii;
  std::size_t i = kernel != nullptr ? kernel(in, n, out) : 0;
  // With n = 20, a kernel result of 16 and the first high byte at 18, this writes elements 16 and
  // 17 and returns 18.
  for (; i < n && in[i] < 0x80; ++i) out[i] = in[i];
  return i;
}

std::size_t NarrowAscii(const char16_t* in, std::size_t n, unsigned char* out) noexcept {
  const auto kernel = ActiveKernels().narrow_ascii;
  std::size_t i = kernel != nullptr ? kernel(in, n, out) : 0;
  // The test reads the full 16-bit unit before the cast: 0x0141 cut to a byte first would pass as
  // 0x41.
  for (; i < n && in[i] < 0x80; ++i) out[i] = static_cast<unsigned char>(in[i]);
  return i;
}

void WidenBytes(const unsigned char* in, std::size_t n, char16_t* out) noexcept {
  const auto kernel = ActiveKernels().widen_bytes;
  std::size_t i = kernel != nullptr ? kernel(in, n, out) : 0;
  for (; i < n; ++i) out[i] = in[i];
}

void NarrowUnits(const char16_t* in, std::size_t n, unsigned char* out, unsigned char substitute) noexcept {
  const auto kernel = ActiveKernels().narrow_units;
  std::size_t i = kernel != nullptr ? kernel(in, n, out, substitute) : 0;
  // 0xFF is kept and 0x100 is the first unit replaced.
  for (; i < n; ++i) out[i] = in[i] <= 0xFF ? static_cast<unsigned char>(in[i]) : substitute;
}

std::size_t FindAnyOf(const char16_t* in, std::size_t n, char16_t a, char16_t b, char16_t c, char16_t d) noexcept {
  const auto kernel = ActiveKernels().find_any_of_units;
  std::size_t i = kernel != nullptr ? kernel(in, n, a, b, c, d) : 0;
  for (; i < n; ++i) {
    const char16_t u = in[i];
    if (u == a || u == b || u == c || u == d) return i;
  }
  return n;
}

std::size_t FindAnyOf(const unsigned char* in, std::size_t n, unsigned char a, unsigned char b) noexcept {
  const auto kernel = ActiveKernels().find_any_of_bytes;
  std::size_t i = kernel != nullptr ? kernel(in, n, a, b) : 0;
  for (; i < n; ++i) {
    if (in[i] == a || in[i] == b) return i;
  }
  return n;
}

std::size_t FindAbove(const char16_t* in, std::size_t n, char16_t limit) noexcept {
  const auto kernel = ActiveKernels().find_above;
  std::size_t i = kernel != nullptr ? kernel(in, n, limit) : 0;
  for (; i < n; ++i) {
    // The limit itself counts as a hit: with 0x80, a unit of 0x80 is found and 0x7F is passed
    // over.
    if (in[i] >= limit) return i;
  }
  return n;
}

std::size_t CopyUntilAnyOf(const char16_t* in, std::size_t n, char16_t* out, char16_t a, char16_t b, char16_t c,
                           char16_t d) noexcept {
  const auto kernel = ActiveKernels().copy_until_any_of;
  std::size_t i = kernel != nullptr ? kernel(in, n, out, a, b, c, d) : 0;
  for (; i < n; ++i) {
    const char16_t u = in[i];
    // Tested before the store, so this loop leaves out[i] unwritten for the unit that ends the
    // copy.
    if (u == a || u == b || u == c || u == d) return i;
    out[i] = u;
  }
  return n;
}

std::size_t NarrowUntil(const char16_t* in, std::size_t n, unsigned char* out, char16_t stop, char16_t from,
                        unsigned char to) noexcept {
  const auto kernel = ActiveKernels().narrow_until;
  std::size_t i = kernel != nullptr ? kernel(in, n, out, stop, from, to) : 0;
  for (; i < n; ++i) {
    const char16_t u = in[i];
    // Both stops come before the replacement, so when `from` equals `stop` the run ends there and
    // `to` is not written.
    if (u >= 0x80 || u == stop) return i;
    out[i] = u == from ? to : static_cast<unsigned char>(u);
  }
  return n;
}

std::size_t CopyBytesUntil(const unsigned char* in, std::size_t n, unsigned char* out, unsigned char stop) noexcept {
  const auto kernel = ActiveKernels().copy_bytes_until;
  std::size_t i = kernel != nullptr ? kernel(in, n, out, stop) : 0;
  for (; i < n; ++i) {
    if (in[i] == stop) return i;
    out[i] = in[i];
  }
  return n;
}

namespace {

// FindSequence for units or bytes.
template <typename T>
std::size_t FindSequenceOf(const T* in, std::size_t n, const T* pattern, std::size_t length,
                           std::size_t (*kernel)(const T*, std::size_t, const T*, std::size_t) noexcept) noexcept {
  // Must come before the subtraction, which is unsigned: 2 - 3 would wrap to a huge last place and
  // the loop would read past the input.
  if (n < length) return n;
  const std::size_t last = n - length;  // the last place a match can begin
  std::size_t i = kernel != nullptr ? kernel(in, n, pattern, length) : 0;
  // The bound is inclusive: n = 5 and length = 2 give last = 3, whose comparison ends at in[4].
  for (; i <= last; ++i) {
    std::size_t k = 0;
    while (k < length && in[i + k] == pattern[k]) ++k;
    if (k == length) return i;
  }
  return n;
}

}  // namespace

std::size_t FindSequence(const char16_t* in, std::size_t n, const char16_t* pattern, std::size_t length) noexcept {
  return FindSequenceOf(in, n, pattern, length, ActiveKernels().find_sequence_units);
}

std::size_t FindSequence(const unsigned char* in, std::size_t n, const unsigned char* pattern,
                         std::size_t length) noexcept {
  return FindSequenceOf(in, n, pattern, length, ActiveKernels().find_sequence_bytes);
}

std::size_t AsciiPrefix(const unsigned char* in, std::size_t n) noexcept {
  const auto kernel = ActiveKernels().ascii_prefix;
  std::size_t i = kernel != nullptr ? kernel(in, n) : 0;
  for (; i < n && in[i] < 0x80; ++i) {
  }
  return i;
}

void CopyPastCache(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  const auto kernel = ActiveKernels().copy_past_cache;
  const std::size_t i = kernel != nullptr ? kernel(in, n, out) : 0;
  // Takes the remainder in one call, counted in bytes: 3 units left are 6 bytes. The kernel's
  // count must not exceed n, or n - i would wrap, and the two ranges must not overlap.
  std::memcpy(out + i, in + i, (n - i) * sizeof(char16_t));
}

}  // namespace runeweave::simd
