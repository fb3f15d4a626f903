// URL path encoding, and a forgiving general URL decoder.

#ifndef RUNEWEAVE_ENGINE_URL_PATH_H_
#define RUNEWEAVE_ENGINE_URL_PATH_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/byte_encoding.h"

namespace runeweave {

// True for the characters PathEncode writes unchanged: U+0021..U+007F except
// the 15 path-unsafe characters * < > # % " { } | \ ^ [ ] ` +.
bool IsPathSafe(char16_t c) noexcept;

class TIdURI {
 public:
  // Percent-encodes (RFC 3986 section 2.1, upper-case hex) the bytes of every
  // character that is not path-safe: the unsafe set, controls, the space and
  // everything above U+007F, a surrogate pair taken whole. "/", "?", "&" and
  // "=" stay, so a path with its query passes through. Bytes come from
  // `AByteEncoding` (UTF-8 when null). An unpaired surrogate raises
  // EArgumentOutOfRangeException ("High surrogate char without a following
  // low surrogate char at index: N. Check that the string is encoded
  // properly", or "Low surrogate char without a preceding high surrogate
  // char at index: N. ..."), N its zero-based index plus `offset` (for
  // a text that is a piece of a longer one); nothing partial is returned.
  static std::u16string PathEncode(std::u16string_view text, const ByteEncoding* AByteEncoding = nullptr,
                                   std::size_t offset = 0);

  // Reads "%XX" (one or two hex digits) and "%uXXXX" (one to four), each
  // escape taking at most three or six characters, trailing characters at or
  // below U+0020 of its digits removed; an escape it cannot read is dropped
  // with the characters it took. "+" stays "+". Every other character gives
  // its bytes. A "%uXXXX" unit is converted on its own, so in UTF-8 each
  // half of a surrogate pair written as two escapes gives U+FFFD. The bytes
  // are read back with `AByteEncoding` (lenient UTF-8 when null). Never
  // fails.
  static std::u16string URLDecode(std::u16string_view text, const ByteEncoding* AByteEncoding = nullptr);

  // The bytes that URLDecode reads back with `AByteEncoding`.
  static std::string URLDecodeToBytes(std::u16string_view text, const ByteEncoding* AByteEncoding = nullptr);
};

// Where the text of URLDecode may be cut, read a piece at a time (see
// LastCut in engine/stream_parts.h): where no escape reaches across, so with
// no "%" among the five units before the cut (an escape is at most six
// units, "%uXXXX").
std::size_t UrlPathDecodeCut(std::u16string_view known, std::size_t from) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_URL_PATH_H_
