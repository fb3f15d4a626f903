#include "engine/schemes.h"

#include <algorithm>
#include <cstring>

#include "engine/base64.h"
#include "engine/binary_codec.h"
#include "engine/byte_encoding.h"
#include "engine/char_codes.h"
#include "engine/convert/piece_converters.h"
#include "engine/html_encoding.h"
#include "engine/net_encoding.h"
#include "engine/pipeline.h"
#include "engine/quoted_printable.h"
#include "engine/simd.h"
#include "engine/simple_cipher.h"
#include "engine/text_box.h"
#include "engine/text_helpers.h"
#include "engine/url_encoding.h"
#include "engine/url_path.h"
#include "engine/utf16.h"

namespace runeweave {

TextSurvey SurveyText(std::u16string_view text) noexcept {
  return {simd::FindAnyOf(text.data(), text.size(), u'-', u'-', u'-', u'-') < text.size()};
}

TextSurvey SurveyText(std::string_view utf8) noexcept {
  return {std::memchr(utf8.data(), '-', utf8.size()) != nullptr};
}

namespace {

using convert::CodeSeparator;

// The whole conversions.

// "Base64" ENCODE without the CR LF pairs the shared codec writes.
std::u16string Base64Encode(std::u16string_view text, const SchemeOptions&) {
  return convert::OneLineBase64().Encode(text);
}
std::u16string Base64Decode(std::u16string_view text, const SchemeOptions&) {
  return TNetEncoding::Base64().Decode(text);
}
std::u16string BinaryEncode(std::u16string_view text, const SchemeOptions&) { return TextToBinary(text); }
std::u16string BinaryDecode(std::u16string_view text, const SchemeOptions&) { return BinaryToText(Trim(text)); }
std::u16string HtmlEncode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::HTML().Encode(text); }
std::u16string HtmlDecode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::HTML().Decode(text); }
std::u16string UrlEncode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::URL().Encode(text); }
std::u16string UrlDecode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::URL().Decode(text); }
std::u16string UrlPathEncode(std::u16string_view text, const SchemeOptions&) { return TIdURI::PathEncode(text); }
std::u16string UrlPathDecode(std::u16string_view text, const SchemeOptions&) { return TIdURI::URLDecode(text); }
std::u16string QuotedPrintableEncode(std::u16string_view text, const SchemeOptions&) {
  return TIdEncoderQuotedPrintable::EncodeString(text, &kUtf8ByteEncoding);
}
std::u16string QuotedPrintableDecode(std::u16string_view text, const SchemeOptions& options) {
  // A text without "=00" is decoded as it is, without a copy.
  if (!options.remove_nulls || simd::FindSequence(text.data(), text.size(), u"=00", 3) == text.size()) {
    return TIdDecoderQuotedPrintable::DecodeString(text, &kUtf8ByteEncoding);
  }
  return TIdDecoderQuotedPrintable::DecodeString(RemoveNullCodes(text), &kUtf8ByteEncoding);
}
std::u16string CipherEncode(std::u16string_view text, const SchemeOptions& options) {
  return EncryptText(text, options.key);
}
// Line by line, each line followed by CR LF (see BoxLines).
std::u16string CipherDecode(std::u16string_view text, const SchemeOptions& options) {
  std::u16string out;
  out.reserve(text.size() / 2 + 16);
  for (std::u16string_view line : BoxLines(text)) {
    out += DecryptText(line, options.key);
    out += u"\r\n";
  }
  return out;
}
std::u16string AsciiEncode(std::u16string_view text, const SchemeOptions&) { return TextToAsciiCodes(text, u' '); }
std::u16string AsciiDecode(std::u16string_view text, const SchemeOptions&) { return AsciiCodesToText(text); }
std::u16string UnicodeEncode(std::u16string_view text, const SchemeOptions&) { return TextToUnicodeEscapes(text); }
std::u16string UnicodeDecode(std::u16string_view text, const SchemeOptions&) { return UnicodeEscapesToText(text); }

// What each row's whole conversion does:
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

constexpr Scheme kSchemes[] = {
    {.name = u"Base64",
     .aliases = {"base64", ""},
     .asks_for_key = false,
     .encode = {Base64Encode, &convert::kBase64Encode},
     .decode = {Base64Decode, &convert::kBase64Decode}},
    {.name = u"Binary",
     .aliases = {"binary", ""},
     .asks_for_key = false,
     .encode = {BinaryEncode, &convert::kBinaryEncode},
     .decode = {BinaryDecode, &convert::kBinaryDecode}},
    {.name = u"HTML Encoding",
     .aliases = {"html", ""},
     .asks_for_key = false,
     .encode = {HtmlEncode, &convert::kHtmlEncode},
     .decode = {HtmlDecode, &convert::kHtmlDecode}},
    {.name = u"URL Encoding",
     .aliases = {"url", ""},
     .asks_for_key = false,
     .encode = {UrlEncode, &convert::kUrlEncode},
     .decode = {UrlDecode, &convert::kUrlDecode}},
    {.name = u"URL Path Encoding",
     .aliases = {"url-path", ""},
     .asks_for_key = false,
     .encode = {UrlPathEncode, &convert::kUrlPathEncode},
     .decode = {UrlPathDecode, &convert::kUrlPathDecode}},
    {.name = u"Quoted-Printable Encoding",
     .aliases = {"quoted-printable", "qp"},
     .asks_for_key = false,
     .encode = {QuotedPrintableEncode, &convert::kQuotedPrintableEncode},
     .decode = {QuotedPrintableDecode, &convert::kQuotedPrintableDecode}},
    {.name = u"Simple Encryption",
     .aliases = {"simple-encryption", ""},
     .asks_for_key = true,
     .encode = {CipherEncode, &convert::kCipherEncode},
     .decode = {CipherDecode, &convert::kCipherDecode}},
    {.name = u"ASCII Code",
     .aliases = {"ascii", ""},
     .asks_for_key = false,
     .encode = {AsciiEncode, &convert::kAsciiEncode},
     .decode = {AsciiDecode, &convert::kAsciiDecode}},
    {.name = u"Unicode Escaping",
     .aliases = {"unicode", ""},
     .asks_for_key = false,
     .encode = {UnicodeEncode, &convert::kUnicodeEncode},
     .decode = {UnicodeDecode, &convert::kUnicodeDecode}},
};

constexpr char16_t AsciiLower(char16_t c) noexcept {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Whether the ASCII name `a` and `b` are equal but for the case of A-Z.
template <typename CharT>
bool EqualsIgnoringCase(std::basic_string_view<CharT> a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(static_cast<char16_t>(a[i])) != AsciiLower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::span<const Scheme> Schemes() noexcept { return kSchemes; }

const Scheme* FindScheme(std::u16string_view name) noexcept {
  for (const Scheme& scheme : kSchemes) {
    if (scheme.name == name) return &scheme;
  }
  return nullptr;
}

const Scheme* FindSchemeByAlias(std::string_view name) noexcept {
  for (const Scheme& scheme : kSchemes) {
    if (EqualsIgnoringCase(scheme.name, name)) return &scheme;
    for (const std::string_view alias : scheme.aliases) {
      if (!alias.empty() && EqualsIgnoringCase(alias, name)) return &scheme;
    }
  }
  return nullptr;
}

FailureSpot FailureInText(const Scheme& scheme, Direction direction, std::u16string_view text,
                          const SchemeOptions& options, const NamedError& error) {
  const SchemeDirection& row = scheme[direction];
  FailureSpot spot = error.spot();
  if (!spot.Known()) {
    try {
      row.convert(text, options);
    } catch (const NamedError& again) {
      spot = again.spot();
    }
  }
  if (spot.Known() && row.stream->first == FirstStep::kTrim) {
    std::size_t lead = 0;
    while (lead < text.size() && text[lead] <= u' ') ++lead;
    spot.position += lead;
  }
  if (spot.Known()) spot.position = std::min(spot.position, text.size());
  return spot;
}

LineColumn LineColumnOf(std::u16string_view text, std::size_t position) noexcept {
  LineColumn place;
  position = std::min(position, text.size());
  for (std::size_t i = 0; i < position; ++i) {
    const char16_t c = text[i];
    if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
      ++place.line;
      place.column = 1;
    } else if (c != u'\r' && !(IsLowSurrogate(c) && i > 0 && IsHighSurrogate(text[i - 1]))) {
      ++place.column;
    }
  }
  return place;
}

}  // namespace runeweave
