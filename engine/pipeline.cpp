#include "engine/pipeline.h"

#include "engine/base64.h"
#include "engine/binary_codec.h"
#include "engine/byte_encoding.h"
#include "engine/char_codes.h"
#include "engine/html_encoding.h"
#include "engine/net_encoding.h"
#include "engine/output_buffer.h"
#include "engine/quoted_printable.h"
#include "engine/simd.h"
#include "engine/simple_cipher.h"
#include "engine/text_box.h"
#include "engine/text_helpers.h"
#include "engine/url_path.h"

namespace runeweave {
namespace {

// Removes every occurrence of `pattern` (non-overlapping, left to right).
std::u16string RemoveAll(std::u16string_view text, std::u16string_view pattern) {
  OutputBuffer<char16_t> out(text.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t hit =
        start + simd::FindSequence(text.data() + start, text.size() - start, pattern.data(), pattern.size());
    out.Append(text.data() + start, hit - start);
    if (hit == text.size()) break;
    start = hit + pattern.size();
  }
  return std::move(out).Finish();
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
    // The shared codec writes CR LF after every 76 characters, and the
    // scheme removes every CR LF pair again. No Base64 character is a CR or
    // an LF, so the pairs removed are exactly the separators, and
    // RemoveCrLf(TNetEncoding::Base64().Encode(input)) is the same text as
    // the encoding without separators, written here in one pass.
    static const TBase64Encoding kOneLine(0);
    return encode ? kOneLine.Encode(input) : TNetEncoding::Base64().Decode(input);
  }
  if (scheme == u"ASCII Code") {
    if (encode) return TextToAsciiCodes(input, u' ');
    const bool dashes = simd::FindAnyOf(input.data(), input.size(), u'-', u'-', u'-', u'-') < input.size();
    const char16_t separator = dashes ? u'-' : u' ';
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
    // A text without "=00" is decoded as it is, without a copy.
    if (!remove_nulls || simd::FindSequence(input.data(), input.size(), u"=00", 3) == input.size()) {
      return TIdDecoderQuotedPrintable::DecodeString(input, &kUtf8ByteEncoding);
    }
    return TIdDecoderQuotedPrintable::DecodeString(RemoveNullCodes(input), &kUtf8ByteEncoding);
  }
  return {};
}

}  // namespace runeweave
