// URL encoding as HTML forms write it: percent-encoding (RFC 3986 section
// 2.1) of the UTF-8 bytes of a text, a space as "+", and 72 characters left
// as they are (A-Z a-z 0-9 and ! $ ' ( ) * - . @ _).

#ifndef RUNEWEAVE_ENGINE_URL_ENCODING_H_
#define RUNEWEAVE_ENGINE_URL_ENCODING_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/net_encoding.h"

namespace runeweave {

// True for the 72 characters the encoder writes unchanged.
bool IsUrlUnescaped(char16_t c) noexcept;

class TURLEncoding : public TNetEncoding {
 public:
  // Characters of the unescaped set stay, a space becomes "+", every other
  // character below U+0080 becomes "%XX" (upper-case hex), and a character at
  // or above U+0080 (a surrogate pair taken whole) becomes "%XX" per UTF-8
  // byte; an unpaired surrogate gives "%EF%BF%BD". Never fails.
  std::u16string Encode(std::u16string_view text) const override;

  // "%%" is "%", "%XX" (either case) is one byte, "+" is a space, any other
  // character its UTF-8 bytes; the bytes are then read as strict UTF-8.
  // Raises:
  //  * EConvertError "Invalid URL encoded character (%XY) at position N" when
  //    the two characters after a "%" are not both hex digits;
  //  * EHTTPException "Error decoding URL style (%XX) encoded string at
  //    position N" when fewer than two characters follow a "%";
  //  * EEncodingError(kNoMappingMessage) for bytes that are not UTF-8.
  // N is the zero-based index of the character after the "%".
  std::u16string Decode(std::u16string_view text) const override;

  // The bytes that Decode reads as UTF-8, with its two escape errors; their
  // positions count from `position_base` (for a text that is a piece of a
  // longer one).
  std::string DecodeToBytes(std::u16string_view text, std::size_t position_base = 0) const;
};

// Where the text of TURLEncoding::Decode may be cut, read a piece at a time
// (see LastCut in engine/stream_parts.h): where no escape reaches across, so
// with no "%" among the two units before the cut ("%XX" and "%%").
std::size_t UrlDecodeCut(std::u16string_view known, std::size_t from) noexcept;

// Where the bytes of TURLEncoding::DecodeToBytes(text) stop being UTF-8,
// given the offset of their first ill-formed byte (FirstIllFormedUtf8): the
// escape or character that made that byte.
FailureSpot UrlUtf8Failure(std::u16string_view text, std::size_t byte);

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_URL_ENCODING_H_
