#include "url_path.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "errors.h"
#include "text_helpers.h"

namespace runeweave {
namespace {

// Printable ASCII stays, except "%" (the escape character itself), the
// characters RFC 1738 section 2.2 calls unsafe (" # < > [ \ ] ^ ` { | },
// though not its "~"), and "*" and "+". The separators / ? & = ; : stay, so
// a whole path with its query passes through. DEL (U+007F) stays as well,
// although RFC 3986 would escape it: a leniency kept on purpose.
constexpr bool PathSafeRule(char16_t c) {
  return c >= 0x21 && c <= 0x7F &&
         std::u16string_view(u"*<>#%\"{}|\\^[]`+").find(c) == std::u16string_view::npos;
}

constexpr std::array<bool, 128> kPathSafe = [] {
  std::array<bool, 128> table{};
  for (int c = 0; c < 128; ++c) table[c] = PathSafeRule(static_cast<char16_t>(c));
  return table;
}();

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Value of an escape's digits (at most four characters) once the trailing
// characters at or below U+0020 are removed, when what is left is one or
// more hex digits and nothing else; otherwise -1.
int EscapeValue(std::u16string_view digits) {
  while (!digits.empty() && digits.back() <= u' ') digits.remove_suffix(1);
  if (digits.empty()) return -1;
  int value = 0;
  for (const char16_t c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return -1;
    value = value << 4 | digit;
  }
  return value;
}

}  // namespace

bool IsPathSafe(char16_t c) noexcept { return c < 128 && kPathSafe[c]; }

std::u16string TIdURI::PathEncode(std::u16string_view text, const ByteEncoding* AByteEncoding) {
  const ByteEncoding& encoding = AByteEncoding != nullptr ? *AByteEncoding : kUtf8ByteEncoding;
  const std::size_t n = text.size();
  // UTF-8 gives at most three bytes per code unit, each written as "%XX".
  // Another byte encoding may give more; the buffer then grows, always
  // keeping room for one unit per input character still to come.
  std::u16string out(n * 9, u'\0');
  std::size_t w = 0;
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (IsPathSafe(c)) {
      out[w++] = c;
      ++i;
      continue;
    }
    // A run of characters to escape, each taken whole (a surrogate pair
    // together), converted to bytes at once.
    std::size_t end = i;
    while (end < n && !IsPathSafe(text[end])) {
      const char16_t u = text[end];
      if (IsHighSurrogate(u)) {
        if (end + 1 >= n || !IsLowSurrogate(text[end + 1])) {
          throw EArgumentOutOfRangeException(
              "High surrogate char without a following low surrogate char at index: " +
              std::to_string(end) + ". Check that the string is encoded properly");
        }
        end += 2;
      } else if (IsLowSurrogate(u)) {
        throw EArgumentOutOfRangeException(
            "Low surrogate char without a preceding high surrogate char at index: " +
            std::to_string(end) + ". Check that the string is encoded properly");
      } else {
        ++end;
      }
    }
    const std::string bytes = encoding.ToBytes(text.substr(i, end - i));
    const std::size_t needed = w + bytes.size() * 3 + (n - end);
    if (needed > out.size()) out.resize(std::max(needed, out.size() * 2));
    for (const char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      out[w] = u'%';
      out[w + 1] = static_cast<char16_t>(kHexDigits[b >> 4]);
      out[w + 2] = static_cast<char16_t>(kHexDigits[b & 15]);
      w += 3;
    }
    i = end;
  }
  out.resize(w);
  return out;
}

std::u16string TIdURI::URLDecode(std::u16string_view text, const ByteEncoding* AByteEncoding) {
  const ByteEncoding& encoding = AByteEncoding != nullptr ? *AByteEncoding : kUtf8ByteEncoding;
  const std::size_t n = text.size();
  std::string bytes;
  bytes.reserve(n * 3);  // UTF-8: at most three bytes per code unit
  std::size_t i = 0;
  while (i < n) {
    if (text[i] != u'%') {
      // Everything up to the next "%" stands for itself; "+" included.
      const std::size_t end = std::min(text.find(u'%', i), n);
      bytes += encoding.ToBytes(text.substr(i, end - i));
      i = end;
      continue;
    }
    // Deliberately forgiving: an escape that cannot be read is dropped
    // together with the characters it took, rather than refused.
    if (i + 1 < n && (text[i + 1] == u'u' || text[i + 1] == u'U')) {
      const std::u16string_view digits = text.substr(i + 2, 4);
      const int value = EscapeValue(digits);
      if (value >= 0) {
        // One UTF-16 code unit converted alone: a surrogate half gives
        // what the encoding makes of it (EF BF BD in UTF-8).
        const char16_t unit = static_cast<char16_t>(value);
        bytes += encoding.ToBytes(std::u16string_view(&unit, 1));
      }
      i += 2 + digits.size();
    } else {
      const std::u16string_view digits = text.substr(i + 1, 2);
      const int value = EscapeValue(digits);
      if (value >= 0) bytes += static_cast<char>(value);
      i += 1 + digits.size();
    }
  }
  return encoding.FromBytes(bytes);
}

}  // namespace runeweave
