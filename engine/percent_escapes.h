// Writing "%XX" escapes (RFC 3986 section 2.1, upper-case hex digits) fast,
// and reading the usual ones back: shared by the URL and URL path codecs.

#ifndef RUNEWEAVE_ENGINE_PERCENT_ESCAPES_H_
#define RUNEWEAVE_ENGINE_PERCENT_ESCAPES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/kernels.h"
#include "engine/text_helpers.h"
#include "engine/utf8.h"

namespace runeweave {

// What an encoder writes for one ASCII character: up to three units, and
// how many, packed into four units so one 8-byte store writes it (the
// fourth unit, the count, is overwritten by what follows).
using UnitPattern = std::array<char16_t, 4>;

constexpr UnitPattern MakeEscapePattern(unsigned byte) {
  return {u'%', static_cast<char16_t>(kHexDigits[byte >> 4]), static_cast<char16_t>(kHexDigits[byte & 15]), 3};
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

// Writes the run of units from U+0080 up that starts at text[i] and ends
// before `stop` (or before an ASCII unit) as UTF-8 at `o`, and returns where
// the run ends. A surrogate pair never straddles the run's ends: ASCII units
// and `stop`, a block's end, bound it.
inline std::size_t WriteNonAsciiRun(std::u16string_view text, std::size_t i, std::size_t stop, char*& o) noexcept {
  std::size_t end = i + 1;
  while (end < stop && text[end] >= 0x80) ++end;
  o = WriteUtf8(text.substr(i, end - i), o);
  return end;
}

// ---- Writing many at once ----------------------------------------------------

// What an encoder writes for each byte, with what its vector steps need to
// know of it: which bytes below 0x80 stand for themselves (bit h of row l
// for the byte 16 * h + l; every byte from 0x80 on is escaped), and the one
// of them, if any, that is written as another character.
struct ByteEscaper {
  std::array<UnitPattern, 256> patterns{};
  std::array<std::uint8_t, 16> literal_rows{};
  unsigned char replaced = 0;  // 0 (always escaped) when there is none
  unsigned char replacement = 0;
};

// `patterns` must escape every byte from 0x80 on and U+0000 (the vector
// steps mark the places for "%" with zeros), and write every other byte as
// "%XX" or as one unit below U+0080.
constexpr ByteEscaper MakeByteEscaper(const std::array<UnitPattern, 256>& patterns) {
  ByteEscaper escaper;
  escaper.patterns = patterns;
  for (unsigned b = 0; b < 128; ++b) {
    if (patterns[b][3] != 1) continue;
    escaper.literal_rows[b & 15] = static_cast<std::uint8_t>(escaper.literal_rows[b & 15] | 1u << (b >> 4));
    if (patterns[b][0] != b) {
      escaper.replaced = static_cast<unsigned char>(b);
      escaper.replacement = static_cast<unsigned char>(patterns[b][0]);
    }
  }
  return escaper;
}

// Each of bytes[0, n) as `escaper` writes it, at `o`, which has room for
// 3 * n + 1 units; returns the end of what was written.
inline char16_t* WriteBytePatterns(const ByteEscaper& escaper, const unsigned char* bytes, std::size_t n,
                                   char16_t* o) noexcept {
  const auto kernel = ActiveKernels().write_byte_patterns;
  std::size_t i = kernel != nullptr ? kernel(escaper, bytes, n, o) : 0;
  for (; i < n; ++i) o = WritePattern(escaper.patterns[bytes[i]], o);
  return o;
}

// ---- Reading "%XX" back ------------------------------------------------------
//
// Both decoders spend nearly all their time on two kinds of input: ASCII
// characters that stand for themselves and "%XX" escapes with two hex
// digits. ReadSimpleEscapes takes the longest stretch of these it can and
// leaves everything else (other escapes, characters from U+0080 on) to the
// decoder's own rules.

namespace escapes_detail {

// One step of the plain rule at in[i]: writes its byte and returns the
// units it took, or 0 when the unit is not one to take here.
template <bool kPlusAsSpace>
inline std::size_t ReadSimpleToken(const char16_t* in, std::size_t i, std::size_t available, char*& out) noexcept {
  const char16_t c = in[i];
  if (c == u'%') {
    const int value = available - i > 2 ? HexPairValue(in[i + 1], in[i + 2]) : -1;
    if (value < 0) return 0;
    *out++ = static_cast<char>(value);
    return 3;
  }
  if (c >= 0x80) return 0;
  *out++ = kPlusAsSpace && c == u'+' ? ' ' : static_cast<char>(c);
  return 1;
}

}  // namespace escapes_detail

// Converts the leading units of in[0, available) that are ASCII characters
// other than "%", each its own byte ("+" a space when kPlusAsSpace), and
// "%XX" escapes with two hex digits (either case), each one byte. Returns
// how many units it took: it stops at the first unit it does not take (a
// "%" not followed by two hex digits, a unit from U+0080 on), or once it
// has taken `limit` units or more (at most 17 more, an escape started
// before `limit` taken whole).
//
// Writes at `out`, which needs room for `limit` + 16 bytes, and moves it
// past what it wrote.
template <bool kPlusAsSpace>
inline std::size_t ReadSimpleEscapes(const char16_t* in, std::size_t limit, std::size_t available,
                                     char*& out) noexcept {
  std::size_t i = 0;
  const Kernels& kernels = ActiveKernels();
  if (const auto kernel = kPlusAsSpace ? kernels.read_simple_escapes_plus_as_space : kernels.read_simple_escapes;
      kernel != nullptr) {
    i = kernel(in, limit, available, out);
    // It stopped at a unit not to take, or near the end of what it may read.
    if (i < limit && available - i >= 18) return i;
  }
  while (i < limit) {
    const std::size_t taken = escapes_detail::ReadSimpleToken<kPlusAsSpace>(in, i, available, out);
    if (taken == 0) break;
    i += taken;
  }
  return i;
}

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_PERCENT_ESCAPES_H_
