// Small text helpers shared by the codecs: the integer text rule, hex and
// decimal formatting, trimming, removing a code or CR LF pairs and ASCII
// upper-casing.

#ifndef RUNEWEAVE_ENGINE_TEXT_HELPERS_H_
#define RUNEWEAVE_ENGINE_TEXT_HELPERS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runeweave {

// The integer text rule:
//  1. leading spaces (U+0020 only) are skipped;
//  2. at most one sign, "+" or "-";
//  3. "$", "x", "X", "0x" or "0X" starts a hexadecimal number (digits 0-9,
//     A-F, a-f), otherwise the number is decimal (digits 0-9);
//  4. the text ends right after the last digit: no trailing space, and an
//     empty text, a sign alone or a prefix alone is refused;
//  5. decimal values must lie in [-2147483648, 2147483647];
//  6. hexadecimal digits accumulate into 32 bits (one more digit once the
//     value exceeds 0x0FFFFFFF is refused); the bits are read as a signed
//     value and a "-" negates it, so "$FFFFFFFF" is -1.
// TryStrToInt returns nullopt where the rule fails.
std::optional<std::int32_t> TryStrToInt(std::u16string_view text) noexcept;

// As TryStrToInt, but raises EConvertError
// ("'<text>' is not a valid integer value") where the rule fails.
std::int32_t StrToInt(std::u16string_view text);

// Unsigned hexadecimal with upper-case digits, no prefix, left-padded with
// "0" to at least `digits` characters; a longer number is never cut.
std::u16string IntToHex(std::uint32_t value, int digits);

// Decimal digits, preceded by "-" for a negative value.
std::u16string IntToStr(std::int64_t value);

// Removes every leading and trailing character in U+0000..U+0020.
std::u16string_view Trim(std::u16string_view text) noexcept;

// Removes every "=00", left to right without overlap; what comes together
// after a removal is not looked at again ("=0=000" gives "=00").
std::u16string RemoveNullCodes(std::u16string_view text);

// Removes every CR LF pair (left to right, without overlap); a lone CR or LF
// stays.
std::u16string RemoveCrLf(std::u16string_view text);

// Changes "a".."z" to "A".."Z"; every other character stays.
std::u16string UpperCase(std::u16string_view text);

// Hex digit value of `c` (either case), or -1.
constexpr int HexDigitValue(char16_t c) noexcept {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Hex digit values of the characters below U+0080, -1 for the rest.
inline constexpr auto kHexDigitValues = [] {
  struct Table {
    signed char value[128];
  } table{};
  for (int c = 0; c < 128; ++c) table.value[c] = static_cast<signed char>(HexDigitValue(static_cast<char16_t>(c)));
  return table;
}();

// The value of two hex digits (either case), or -1 when either is not one.
constexpr int HexPairValue(char16_t high, char16_t low) noexcept {
  if ((high | low) >= 128) return -1;
  const int h = kHexDigitValues.value[high];
  const int l = kHexDigitValues.value[low];
  return (h | l) < 0 ? -1 : h << 4 | l;
}

// Upper-case hex digits, indexed by value.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// The last place k in (from, known.size()] with no `mark` among the
// `length` - 1 units before it, or 0: where a text whose escapes begin with
// `mark` and are at most `length` units long may be cut, since every escape
// that begins before such a place ends at it or before. (The decoders that
// read such escapes cut their input there when they read it a piece at a
// time.)
constexpr std::size_t LastCutOutsideEscapes(std::u16string_view known, std::size_t from, char16_t mark,
                                            std::size_t length) noexcept {
  std::size_t k = known.size();
  while (k > from) {
    // The first mark among the units before k, if any, rules out every
    // place up to it and after it within reach.
    std::size_t at = k;
    for (std::size_t i = k > length - 1 ? k - (length - 1) : 0; i < k; ++i) {
      if (known[i] == mark) {
        at = i;
        break;
      }
    }
    if (at == k) return k;
    k = at;
  }
  return 0;
}

// UTF-8 form of a UTF-16 text for messages: unpaired surrogates as U+FFFD,
// and U+0000 as U+2400 (the symbol for null), so the message is not cut there.
std::string ToMessageText(std::u16string_view text);

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_TEXT_HELPERS_H_
