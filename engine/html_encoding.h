// HTML character references: the four special characters as named
// references one way; those four names and numeric references the other.

#ifndef RUNEWEAVE_ENGINE_HTML_ENCODING_H_
#define RUNEWEAVE_ENGINE_HTML_ENCODING_H_

#include <string>
#include <string_view>

#include "engine/net_encoding.h"

namespace runeweave {

class THTMLEncoding : public TNetEncoding {
 public:
  // '"' -> "&quot;", '&' -> "&amp;", '<' -> "&lt;", '>' -> "&gt;"; every
  // other code unit (the apostrophe and all of U+0080 up included) stays.
  std::u16string Encode(std::u16string_view text) const override;

  // One pass: "&amp;", "&lt;", "&gt;", "&quot;" (case-sensitive) become
  // their characters; "&#" followed by a number by the integer text rule
  // (decimal, or hex after "$", "x", "X", "0x", "0X"; a leading space or "+"
  // allowed) up to the next ";" (or the end of the text, when no ";" follows)
  // becomes the character of that value. Values 0..U+FFFF give one code unit
  // (a surrogate half too), U+10000..U+10FFFF a surrogate pair, and a value
  // that is negative or above U+10FFFF gives U+FFFD. Anything else is left as
  // written. Never fails.
  std::u16string Decode(std::u16string_view text) const override;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_HTML_ENCODING_H_
