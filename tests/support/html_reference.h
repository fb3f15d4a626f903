// THTMLEncoding's decoding rule written out plainly, for the tests and the
// fuzz target to hold the codec's one-pass decoder against: the four names,
// then "&#" with the text up to the next ";" (or the end) read by
// TryStrToInt; a value up to U+FFFF is one unit, up to U+10FFFF a surrogate
// pair, any other value U+FFFD; every other "&" stands for itself.

#ifndef RUNEWEAVE_TESTS_SUPPORT_HTML_REFERENCE_H_
#define RUNEWEAVE_TESTS_SUPPORT_HTML_REFERENCE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_helpers.h"

namespace runeweave::testing {

inline std::u16string PlainHtmlDecode(std::u16string_view text) {
  static constexpr std::u16string_view kNames[] = {u"amp;", u"lt;", u"gt;", u"quot;"};
  static constexpr char16_t kCharacters[] = {u'&', u'<', u'>', u'"'};
  // next_semicolon[i]: the first ";" at or after i, or the end of the text.
  const std::size_t n = text.size();
  std::u16string out;
  std::vector<std::size_t> next_semicolon(n + 1, n);
  for (std::size_t i = n; i-- > 0;) next_semicolon[i] = text[i] == u';' ? i : next_semicolon[i + 1];

  std::size_t i = 0;
  while (i < n) {
    if (text[i] != u'&') {
      out += text[i++];
      continue;
    }
    const std::u16string_view rest = text.substr(i + 1);
    bool named = false;
    for (std::size_t k = 0; k < 4 && !named; ++k) {
      if (rest.starts_with(kNames[k])) {
        out += kCharacters[k];
        i += 1 + kNames[k].size();
        named = true;
      }
    }
    if (named) continue;
    if (rest.starts_with(u"#")) {
      const std::size_t start = i + 2;
      const std::size_t end = next_semicolon[start];
      const std::optional<std::int32_t> value = TryStrToInt(text.substr(start, end - start));
      if (value) {
        const std::int32_t v = *value;
        if (v >= 0 && v <= 0xFFFF) {
          out += static_cast<char16_t>(v);
        } else if (v >= 0x10000 && v <= 0x10FFFF) {
          out += static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10));
          out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
          out += u'\uFFFD';
        }
        i = end == n ? n : end + 1;
        continue;
      }
    }
    out += u'&';
    ++i;
  }
  return out;
}

}  // namespace runeweave::testing

#endif  // RUNEWEAVE_TESTS_SUPPORT_HTML_REFERENCE_H_
