#include "pipeline.h"

#include "base64.h"
#include "binary_codec.h"
#include "byte_encoding.h"
#include "char_codes.h"
#include "html_encoding.h"
#include "net_encoding.h"
#include "quoted_printable.h"
#include "simple_cipher.h"
#include "text_box.h"
#include "text_helpers.h"
#include "url_path.h"

namespace runeweave {
namespace {

// Removes every occurrence of `pattern` (non-overlapping, left to right).
std::u16string RemoveAll(std::u16string_view text, std::u16string_view pattern) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t hit; (hit = text.find(pattern, start)) != std::u16string_view::npos;
       start = hit + pattern.size()) {
    out.append(text, start, hit - start);
  }
  out.append(text, start);
  return out;
}

std::u16string DecryptLines(std::u16string_view input, std::uint16_t key) {
  std::u16string out;
  out.reserve(input.size() / 2 + 16);
  for (std::u16string_view line : BoxLines(input)) {
    out += DecryptText(line, key);
    out += u"\r\n";
  }
  return out;
}

}  // namespace

std::u16string RemoveNullCodes(std::u16string_view text) { return RemoveAll(text, u"=00"); }

std::u16string RemoveCrLf(std::u16string_view text) { return RemoveAll(text, u"\r\n"); }

std::u16string ConvertText(std::u16string_view scheme, Direction direction,
                           std::u16string_view input, bool remove_nulls,
                           std::uint16_t key) {
  const bool encode = direction == Direction::kEncode;
  if (scheme == u"URL Encoding") {
    return encode ? TNetEncoding::URL().Encode(input) : TNetEncoding::URL().Decode(input);
  }
  if (scheme == u"URL Path Encoding") {
    return encode ? TIdURI::PathEncode(input) : TIdURI::URLDecode(input);
  }
  if (scheme == u"Base64") {
    return encode ? RemoveCrLf(TNetEncoding::Base64().Encode(input))
                  : TNetEncoding::Base64().Decode(input);
  }
  if (scheme == u"ASCII Code") {
    if (encode) return TextToAsciiCodes(input, u' ');
    const char16_t separator = input.find(u'-') != std::u16string_view::npos ? u'-' : u' ';
    return AsciiCodesToText(input, separator);
  }
  if (scheme == u"Unicode Escaping") {
    return encode ? TextToUnicodeEscapes(input) : UnicodeEscapesToText(input);
  }
  if (scheme == u"Binary") {
    return encode ? TextToBinary(input) : BinaryToText(Trim(input));
  }
  if (scheme == u"HTML Encoding") {
    return encode ? TNetEncoding::HTML().Encode(input) : TNetEncoding::HTML().Decode(input);
  }
  if (scheme == u"Simple Encryption") {
    return encode ? EncryptText(input, key) : DecryptLines(input, key);
  }
  if (scheme == u"Quoted-Printable Encoding") {
    if (encode) return TIdEncoderQuotedPrintable::EncodeString(input, &kUtf8ByteEncoding);
    return TIdDecoderQuotedPrintable::DecodeString(remove_nulls ? RemoveNullCodes(input)
                                                                : std::u16string(input),
                                                   &kUtf8ByteEncoding);
  }
  return {};
}

}  // namespace runeweave
