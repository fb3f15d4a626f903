// UTF-16 code units: the surrogate ranges (Unicode section 3.9, D71-D75).

#ifndef RUNEWEAVE_ENGINE_UTF16_H_
#define RUNEWEAVE_ENGINE_UTF16_H_

namespace runeweave {

// U+D800..U+DBFF: the first unit of a pair.
constexpr bool IsHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }

// U+DC00..U+DFFF: the second unit of a pair.
constexpr bool IsLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

// Either half.
constexpr bool IsSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_UTF16_H_
