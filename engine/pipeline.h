// The scheme table and the one conversion step behind every front end.
//
// ConvertText turns the whole input text into the whole output text for one
// scheme and direction, with the scheme's pre- and post-steps:
//
//   scheme                       ENCODE                  DECODE
//   "Base64"                     encode, drop CR LF      decode
//   "Binary"                     TextToBinary            Trim, BinaryToText
//   "HTML Encoding"              encode                  decode
//   "URL Encoding"               encode                  decode
//   "URL Path Encoding"          TIdURI::PathEncode      TIdURI::URLDecode
//   "Quoted-Printable Encoding"  EncodeString            RemoveNullCodes (when
//                                                        on), DecodeString
//   "Simple Encryption"          EncryptText             DecryptText per line,
//                                                        each line + CR LF
//   "ASCII Code"                 codes, " " separator    "-" separator if the
//                                                        text has one, else " "
//   "Unicode Escaping"           \uXXXX escapes          escapes to text
//
// Errors of the codecs propagate unchanged (all derive from EngineError).

#ifndef RUNEWEAVE_ENGINE_PIPELINE_H_
#define RUNEWEAVE_ENGINE_PIPELINE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runeweave {

enum class Direction {
  kDecode,  // "DECODE": encoded text in, plain text out
  kEncode,  // "ENCODE": plain text in, encoded text out
};

// The nine scheme names, in the order the scheme list shows them.
inline constexpr std::array<std::u16string_view, 9> kSchemeNames = {
    u"Base64",
    u"Binary",
    u"HTML Encoding",
    u"URL Encoding",
    u"URL Path Encoding",
    u"Quoted-Printable Encoding",
    u"Simple Encryption",
    u"ASCII Code",
    u"Unicode Escaping",
};

// The name of the scheme whose entry asks for the key.
inline constexpr std::u16string_view kSimpleEncryptionScheme = u"Simple Encryption";

// Converts `input` by the scheme named `scheme` (compared exactly, case
// sensitive) in `direction`. `remove_nulls` is the "Remove Null Characters"
// switch; `key` the Simple Encryption key. An unknown name gives "".
std::u16string ConvertText(std::u16string_view scheme, Direction direction,
                           std::u16string_view input, bool remove_nulls,
                           std::uint16_t key);

// Removes every "=00", left to right without overlap; what comes together
// after a removal is not looked at again ("=0=000" gives "=00").
std::u16string RemoveNullCodes(std::u16string_view text);

// Removes every CR LF pair (left to right, without overlap); a lone CR or LF
// stays.
std::u16string RemoveCrLf(std::u16string_view text);

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_PIPELINE_H_
