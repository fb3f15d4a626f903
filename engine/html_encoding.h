// HTML character references: the four special characters as named
// references one way; those four names and numeric references the other.

#ifndef RUNEWEAVE_ENGINE_HTML_ENCODING_H_
#define RUNEWEAVE_ENGINE_HTML_ENCODING_H_

#include <cstddef>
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

// Where the text of THTMLEncoding::Decode may be cut, read a piece at a time
// (see LastCut in engine/stream_parts.h): right after a ";", or after a
// character that can belong to no reference. A numeric reference "&#"
// reads up to the next ";" (or the end of the text) and is one only when
// all of that may be part of a number; a named one is "&" and a fixed name
// ending in ";". So after a ";" every reference before has ended; after a
// character that is no part of any number or name (nor "&" or "#"), every
// one before has either ended or, in the piece as in the whole text, holds
// that character and is no reference.
std::size_t HtmlDecodeCut(std::u16string_view known, std::size_t from) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_HTML_ENCODING_H_
