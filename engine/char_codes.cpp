#include "char_codes.h"

#include <cstddef>
#include <cstdint>

#include "text_helpers.h"

namespace runeweave {
namespace {

// A code unit is at most 65535: five decimal digits.
constexpr std::size_t kMaxDecimalDigits = 5;
// "\u" and four hex digits.
constexpr std::size_t kEscapeLength = 6;

// Writes `code` in decimal (no leading zeros) at `out`; returns the end.
char16_t* WriteDecimal(std::uint16_t code, char16_t* out) noexcept {
  char16_t digits[kMaxDecimalDigits];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + code % 10);
    code = static_cast<std::uint16_t>(code / 10);
  } while (code != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

}  // namespace

std::u16string TextToAsciiCodes(std::u16string_view text, char16_t separator) {
  if (text.empty()) return {};
  std::u16string out(text.size() * (kMaxDecimalDigits + 1) - 1, u'\0');
  char16_t* const begin = out.data();
  char16_t* p = WriteDecimal(text[0], begin);
  for (std::size_t i = 1; i < text.size(); ++i) {
    *p++ = separator;
    p = WriteDecimal(text[i], p);
  }
  out.resize(static_cast<std::size_t>(p - begin));
  return out;
}

std::u16string AsciiCodesToText(std::u16string_view text, char16_t separator) {
  // Every piece but the last is at least one character and one separator.
  std::u16string out((text.size() + 1) / 2, u'\0');
  char16_t* const begin = out.data();
  char16_t* p = begin;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != separator) continue;
    // StrToInt refuses an empty piece, and its message names the piece.
    *p++ = static_cast<char16_t>(StrToInt(text.substr(start, i - start)));
    start = i + 1;
  }
  if (start < text.size()) {
    *p++ = static_cast<char16_t>(StrToInt(text.substr(start)));
  }
  out.resize(static_cast<std::size_t>(p - begin));
  return out;
}

std::u16string TextToUnicodeEscapes(std::u16string_view text) {
  std::u16string out(text.size() * kEscapeLength, u'\0');
  char16_t* p = out.data();
  for (char16_t c : text) {
    *p++ = u'\\';
    *p++ = u'u';
    for (int shift = 12; shift >= 0; shift -= 4) {
      *p++ = static_cast<char16_t>(kHexDigits[(c >> shift) & 15]);
    }
  }
  return out;
}

std::u16string UnicodeEscapesToText(std::u16string_view text) {
  std::u16string out(text.size(), u'\0');
  char16_t* const begin = out.data();
  char16_t* p = begin;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Only a lower-case "u" introduces an escape, and it needs four hex
    // digits (no sign, space or prefix). Anything else, a malformed escape
    // included, is copied one character at a time, exactly as written.
    if (text[i] == u'\\' && n - i >= kEscapeLength && text[i + 1] == u'u') {
      unsigned code = 0;
      bool valid = true;
      for (std::size_t k = i + 2; k < i + kEscapeLength; ++k) {
        const int digit = HexDigitValue(text[k]);
        if (digit < 0) {
          valid = false;
          break;
        }
        code = (code << 4) | static_cast<unsigned>(digit);
      }
      if (valid) {
        *p++ = static_cast<char16_t>(code);
        i += kEscapeLength;
        continue;
      }
    }
    *p++ = text[i++];
  }
  out.resize(static_cast<std::size_t>(p - begin));
  return out;
}

}  // namespace runeweave
