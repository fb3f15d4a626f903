#include "url_encoding.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "errors.h"
#include "text_helpers.h"
#include "utf8.h"

namespace runeweave {
namespace {

// The characters written unchanged. Close to the RFC 3986 section 2.3
// unreserved set (ALPHA, DIGIT, "-", ".", "_"), but with the older HTML form
// choices: "~" is escaped, while "!", "$", "'", "(", ")", "*" and "@" stay.
constexpr bool UrlUnescapedRule(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("!$'()*-.@_").find(c) != std::string_view::npos;
}

constexpr std::array<bool, 128> kUrlUnescaped = [] {
  std::array<bool, 128> table{};
  for (int c = 0; c < 128; ++c) table[c] = UrlUnescapedRule(static_cast<char>(c));
  return table;
}();

}  // namespace

bool IsUrlUnescaped(char16_t c) noexcept { return c < 128 && kUrlUnescaped[c]; }

std::u16string TURLEncoding::Encode(std::u16string_view text) const {
  // A character below U+0080 is its own single byte, and every byte of a
  // longer UTF-8 sequence is at or above 0x80 and so always escaped: escaping
  // the bytes of the whole text is the same as escaping character by
  // character, with unpaired surrogates already turned into EF BF BD.
  const std::string bytes = EncodeUtf8(text);
  std::u16string out(bytes.size() * 3, u'\0');  // at most "%XX" per byte
  char16_t* o = out.data();
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 128 && kUrlUnescaped[b]) {
      *o++ = b;
    } else if (b == ' ') {
      *o++ = u'+';
    } else {
      o[0] = u'%';
      o[1] = static_cast<char16_t>(kHexDigits[b >> 4]);
      o[2] = static_cast<char16_t>(kHexDigits[b & 15]);
      o += 3;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::u16string TURLEncoding::Decode(std::u16string_view text) const {
  const std::size_t n = text.size();
  // Every input character gives at most three bytes: one for an ASCII
  // character or a whole escape, three for a BMP character, four for a pair.
  std::string bytes(n * 3, '\0');
  char* o = bytes.data();
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (c == u'%') {
      if (i + 1 < n && text[i + 1] == u'%') {
        *o++ = '%';
        i += 2;
        continue;
      }
      if (n - i - 1 < 2) {
        throw EHTTPException("Error decoding URL style (%XX) encoded string at position " +
                             std::to_string(i + 1));
      }
      const int high = HexDigitValue(text[i + 1]);
      const int low = HexDigitValue(text[i + 2]);
      if (high < 0 || low < 0) {
        throw EConvertError("Invalid URL encoded character (" + ToMessageText(text.substr(i, 3)) +
                            ") at position " + std::to_string(i + 1));
      }
      *o++ = static_cast<char>(high << 4 | low);
      i += 3;
    } else if (c == u'+') {
      *o++ = ' ';
      ++i;
    } else if (c < 0x80) {
      *o++ = static_cast<char>(c);
      ++i;
    } else {
      // A run of characters at or above U+0080 converted at once: a pair
      // never straddles the run's ends, since ASCII characters bound it.
      std::size_t end = i + 1;
      while (end < n && text[end] >= 0x80) ++end;
      const std::string run = EncodeUtf8(text.substr(i, end - i));
      std::memcpy(o, run.data(), run.size());
      o += run.size();
      i = end;
    }
  }
  bytes.resize(static_cast<std::size_t>(o - bytes.data()));
  return DecodeUtf8Strict(bytes);
}

}  // namespace runeweave
