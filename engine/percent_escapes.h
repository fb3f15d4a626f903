// Writing "%XX" escapes (RFC 3986 section 2.1, upper-case hex digits) fast:
// shared by the URL and URL path encoders.

#ifndef RUNEWEAVE_ENGINE_PERCENT_ESCAPES_H_
#define RUNEWEAVE_ENGINE_PERCENT_ESCAPES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace runeweave {

// What an encoder writes for one ASCII character: up to three units, and
// how many, packed into four units so one 8-byte store writes it (the
// fourth unit, the count, is overwritten by what follows).
using UnitPattern = std::array<char16_t, 4>;

constexpr UnitPattern MakeEscapePattern(unsigned byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  return {u'%', static_cast<char16_t>(kHex[byte >> 4]), static_cast<char16_t>(kHex[byte & 15]), 3};
}

constexpr UnitPattern MakeLiteralPattern(char16_t c) { return {c, 0, 0, 1}; }

// "%XX" for every byte.
inline constexpr std::array<UnitPattern, 256> kEscapePatterns = [] {
  std::array<UnitPattern, 256> table{};
  for (unsigned b = 0; b < 256; ++b) table[b] = MakeEscapePattern(b);
  return table;
}();

// Writes `pattern` at `o` (four units; the room must allow it) and returns
// the end of what counts.
inline char16_t* WritePattern(const UnitPattern& pattern, char16_t* o) noexcept {
  std::memcpy(o, pattern.data(), sizeof(UnitPattern));
  return o + pattern[3];
}

// "%XX" for each of `n` bytes at `o`, which has room for 3 * n + 1 units.
inline char16_t* WriteEscapes(const unsigned char* bytes, std::size_t n, char16_t* o) noexcept {
  for (std::size_t i = 0; i < n; ++i) o = WritePattern(kEscapePatterns[bytes[i]], o);
  return o;
}

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_PERCENT_ESCAPES_H_
