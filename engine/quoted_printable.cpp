#include "quoted_printable.h"

#include <cstddef>
#include <cstring>

#include "text_helpers.h"

namespace runeweave {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// Once an output line holds this many characters, a soft break follows
// (RFC 2045 section 6.7 rule 5 allows 76; an escape is never split, so a
// line ends up with 70 to 72 characters before its "=").
constexpr std::size_t kSoftBreakThreshold = 70;

constexpr bool IsLineBreakByte(char b) noexcept { return b == kCr || b == kLf; }

// Upper bound of the encoded length of `n` bytes: at most three characters
// per byte, CR LF for the last line that may lack its own line end, and one
// soft break "=" CR LF per started run of kSoftBreakThreshold characters.
constexpr std::size_t EncodedLengthBound(std::size_t n) noexcept {
  const std::size_t content = 3 * n + 2;
  return content + 3 * (content / kSoftBreakThreshold + 1);
}

// Writes one line (its line end excluded) followed by CR LF.
char* EncodeLine(std::string_view line, char* out) {
  std::size_t count = 0;  // characters on the current output line
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    const bool last = i + 1 == line.size();
    bool literal = false;
    if (IsQuotedPrintableSafe(b)) {
      // A "." opening an output line is escaped, so that no line of the
      // result can read as the lone "." that ends an SMTP message.
      literal = !(b == '.' && count == 0);
    } else if (b == '\t' || b == ' ') {
      // RFC 2045 rule 3: white space may not end an encoded line.
      literal = !last;
    }
    if (literal) {
      *out++ = static_cast<char>(b);
      count += 1;
    } else {
      *out++ = '=';
      *out++ = kHexDigits[b >> 4];
      *out++ = kHexDigits[b & 15];
      count += 3;
    }
    if (count >= kSoftBreakThreshold) {
      *out++ = '=';
      *out++ = kCr;
      *out++ = kLf;
      count = 0;
    }
  }
  *out++ = kCr;
  *out++ = kLf;
  return out;
}

}  // namespace

bool IsQuotedPrintableSafe(unsigned char byte) noexcept {
  // RFC 2045 section 6.7 rule 2: "!" through "~", except "=".
  return byte >= 0x21 && byte <= 0x7E && byte != '=';
}

std::string TIdEncoderQuotedPrintable::EncodeBytes(std::string_view bytes) const {
  std::string out(EncodedLengthBound(bytes.size()), '\0');
  char* const begin = out.data();
  char* p = begin;
  const std::size_t n = bytes.size();
  std::size_t start = 0;
  // A line end at the very end of the bytes starts no further line.
  while (start < n) {
    std::size_t end = start;
    while (end < n && !IsLineBreakByte(bytes[end])) ++end;
    p = EncodeLine(bytes.substr(start, end - start), p);
    if (end < n) {
      // CR LF is one line end; a lone CR or a lone LF is one too.
      end += (bytes[end] == kCr && end + 1 < n && bytes[end + 1] == kLf) ? 2 : 1;
    }
    start = end;
  }
  out.resize(static_cast<std::size_t>(p - begin));
  return out;
}

std::u16string TIdEncoderQuotedPrintable::EncodeString(std::u16string_view text,
                                                       const ByteEncoding* AByteEncoding) {
  if (text.empty()) return {};
  const ByteEncoding& encoding = AByteEncoding ? *AByteEncoding : k8BitByteEncoding;
  const std::string encoded = TIdEncoderQuotedPrintable().EncodeBytes(encoding.ToBytes(text));
  // The encoded bytes are all ASCII: one character each.
  return k8BitByteEncoding.FromBytes(encoded);
}

std::string TIdDecoderQuotedPrintable::DecodeBytes(std::string_view bytes) const {
  // The trailing run of CR, LF, tab and space keeps only its CR and LF bytes.
  // The bytes read are `bytes[0, body)` followed by `tail`; no "=" and no hex
  // digit lies in the tail, only the look-ahead after a "=" may reach it.
  std::size_t body = bytes.size();
  while (body > 0) {
    const char b = bytes[body - 1];
    if (!IsLineBreakByte(b) && b != '\t' && b != ' ') break;
    --body;
  }
  std::string tail;
  tail.reserve(bytes.size() - body);
  for (std::size_t i = body; i < bytes.size(); ++i) {
    if (IsLineBreakByte(bytes[i])) tail += bytes[i];
  }
  const std::size_t n = body + tail.size();
  auto at = [&](std::size_t i) { return i < body ? bytes[i] : tail[i - body]; };
  // Skips up to two CR/LF bytes from `i` (a soft line break).
  auto skip_line_break = [&](std::size_t i) {
    for (int k = 0; k < 2 && i < n && IsLineBreakByte(at(i)); ++k) ++i;
    return i;
  };

  // Every step writes no more bytes than it reads ("=20" CR, four bytes,
  // gives three), so the input length bounds the output.
  std::string out(n, '\0');
  char* const begin = out.data();
  char* p = begin;
  std::size_t i = 0;
  while (i < body) {
    const void* found = std::memchr(bytes.data() + i, '=', body - i);
    const std::size_t eq =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : body;
    std::memcpy(p, bytes.data() + i, eq - i);
    p += eq - i;
    i = eq;
    if (i == body) break;

    ++i;  // past the "="
    if (i == n) break;  // a "=" as the last byte is dropped
    int value = 0;
    int digits = 0;
    while (digits < 2 && i < body && HexDigitValue(static_cast<unsigned char>(bytes[i])) >= 0) {
      value = value * 16 + HexDigitValue(static_cast<unsigned char>(bytes[i]));
      ++digits;
      ++i;
    }
    if (digits == 0) {
      // Soft line break; a "=" followed by anything else is dropped and the
      // byte after it is read as usual.
      i = skip_line_break(i);
    } else if (value == 0x20 && i < n && IsLineBreakByte(at(i))) {
      // An encoded space that ends its line keeps the line break.
      *p++ = ' ';
      *p++ = kCr;
      *p++ = kLf;
      i = skip_line_break(i);
    } else {
      *p++ = static_cast<char>(value);
    }
  }
  // What is left of the tail (the look-ahead may have consumed some of it).
  for (std::size_t k = i > body ? i - body : 0; k < tail.size(); ++k) *p++ = tail[k];
  out.resize(static_cast<std::size_t>(p - begin));
  return out;
}

std::u16string TIdDecoderQuotedPrintable::DecodeString(std::u16string_view text,
                                                       const ByteEncoding* AByteEncoding) {
  const ByteEncoding& encoding = AByteEncoding ? *AByteEncoding : k8BitByteEncoding;
  // The encoded text is ASCII; any character above U+00FF reads as "?".
  return encoding.FromBytes(
      TIdDecoderQuotedPrintable().DecodeBytes(k8BitByteEncoding.ToBytes(text)));
}

}  // namespace runeweave
