// Printable forms of texts and bytes for failure messages, shared by the
// tests and the fuzz targets.

#ifndef RUNEWEAVE_TESTS_SUPPORT_SHOW_H_
#define RUNEWEAVE_TESTS_SUPPORT_SHOW_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/text_helpers.h"

namespace runeweave::testing {

// Printable form of a text: printable ASCII as it is (but for "\" and the
// quote), everything else as \uXXXX, cut after `limit` units.
inline std::string Show(std::u16string_view text, std::size_t limit = std::u16string_view::npos) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const char16_t c = text[i];
    if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'"') {
      out += static_cast<char>(c);
    } else {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 15];
    }
  }
  out += '"';
  if (text.size() > limit) out += "... (" + std::to_string(text.size()) + " units)";
  return out;
}

// Printable form of bytes: hex pairs, cut after `limit` bytes.
inline std::string ShowBytes(std::string_view bytes, std::size_t limit = std::string_view::npos) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (i > 0) out += ' ';
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 15];
  }
  if (bytes.size() > limit) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

}  // namespace runeweave::testing

#endif  // RUNEWEAVE_TESTS_SUPPORT_SHOW_H_
