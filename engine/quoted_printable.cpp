#include "engine/quoted_printable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/kernels.h"
#include "engine/output_buffer.h"
#include "engine/quoted_printable_rule.h"
#include "engine/simd.h"
#include "engine/text_helpers.h"

namespace runeweave {
namespace {

using qp::EncodeOneByte;
using qp::EncodeState;
using qp::IsLineBreakByte;
using qp::IsSafeByte;
using qp::kCr;
using qp::kLf;
using qp::kSoftBreakThreshold;

// Input bytes encoded per block, so that the result is filled in small steps
// (see OutputBuffer), and the room one block needs: at most three characters
// per byte (a line end of one or two bytes gives CR LF), a soft break "="
// CR LF after every 70 characters or fewer (at least 23 bytes), CR LF after
// the last line, and what a vector step stores beyond what it keeps. A
// block's last vector step may go on up to 17 bytes past its end; they are
// counted in.
constexpr std::size_t kBlockBytes = 1024;
constexpr std::size_t kStepOverrun = 17;
constexpr std::size_t StepRoom(std::size_t bytes) {
  return 3 * (bytes + kStepOverrun) + 3 * ((bytes + kStepOverrun) / 23 + 1) + 2 + 64;
}

// Upper bound of the encoded length of `n` bytes: at most three characters
// per byte (a line end of one or two bytes gives CR LF), CR LF for a last
// line without its own line end, and a soft break "=" CR LF per 70
// characters; with room for the steps' stores beyond what they keep.
constexpr std::size_t EncodedLengthBound(std::size_t n) {
  return 3 * n + 2 + 3 * (3 * n / kSoftBreakThreshold + 1) + StepRoom(kBlockBytes);
}

// The encoding of `bytes` (one character per byte written) into `out`.
template <typename CharT>
void EncodeAll(std::string_view bytes, OutputBuffer<CharT>& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  if (n == 0) return;
  const auto run = ActiveKernels().qp_encode.For<CharT>();
  EncodeState<CharT> s;
  while (s.i < n) {
    const std::size_t stop = std::min(n, s.i + kBlockBytes);
    s.o = out.Room(StepRoom(stop - s.i));
    // The vector steps read seventeen bytes; the plain rule takes the rest.
    if (run != nullptr) run(p, n, stop, s);
    while (s.i < stop) EncodeOneByte(p, n, s);
    // Every line ends with CR LF; a line end at the very end of the bytes
    // starts no further line.
    if (s.i >= n && !IsLineBreakByte(static_cast<char>(p[n - 1]))) {
      s.o[0] = kCr;
      s.o[1] = kLf;
      s.o += 2;
    }
    out.Commit(s.o);
  }
}

// Room the decoder's vector steps need beyond the bytes they keep.
constexpr std::size_t kDecodeSlack = 32;

}  // namespace

bool IsQuotedPrintableSafe(unsigned char byte) noexcept { return IsSafeByte(byte); }

std::string TIdEncoderQuotedPrintable::EncodeBytes(std::string_view bytes) const {
  OutputBuffer<char> out(EncodedLengthBound(bytes.size()));
  EncodeAll(bytes, out);
  return std::move(out).Finish();
}

std::u16string TIdEncoderQuotedPrintable::EncodeString(std::u16string_view text, const ByteEncoding* AByteEncoding) {
  if (text.empty()) return {};
  const ByteEncoding& encoding = AByteEncoding ? *AByteEncoding : k8BitByteEncoding;
  const std::string bytes = encoding.ToBytes(text);
  // The encoded bytes are all ASCII: written straight as one character each.
  OutputBuffer<char16_t> out(EncodedLengthBound(bytes.size()));
  EncodeAll(bytes, out);
  return std::move(out).Finish();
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
  // gives three), so the input length bounds the output; an escape is given
  // room for three bytes before it is read, and the vector steps room for
  // what they store beyond what they keep.
  OutputBuffer<char> out(n + 3 + kDecodeSlack);
  const Kernels& kernels = ActiveKernels();
  const bool fast = kernels.level != SimdLevel::kNone;
  const auto decode_run = kernels.qp_decode;
  std::size_t i = 0;
  while (i < body) {
    // Sixteen bytes a step while eighteen lie before the tail, one block at
    // a time; a "=" the vector steps leave goes to the plain steps below.
    if (decode_run != nullptr && body - i >= 18) {
      const std::size_t stop = i + std::min(body - i - 17, kBlockBytes);
      char* o = out.Room(stop - i + kDecodeSlack);
      i = decode_run(reinterpret_cast<const unsigned char*>(bytes.data()), i, stop, o);
      out.Commit(o);
      if (i >= stop) continue;
    }
    if (bytes[i] != '=') {
      // Everything up to the next "=" is copied as it is.
      const std::size_t block = std::min(body - i, kBlockBytes);
      char* o = out.Room(block);
      const std::size_t run = simd::CopyBytesUntil(reinterpret_cast<const unsigned char*>(bytes.data()) + i, block,
                                                   reinterpret_cast<unsigned char*>(o), '=');
      out.Commit(o + run);
      i += run;
      continue;
    }
    char* p = out.Room(3);
    ++i;  // past the "="
    // The usual escape: two hex digits, not an encoded space.
    if (fast && i + 1 < body) {
      const int value = HexPairValue(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]));
      if (value >= 0 && value != 0x20) {
        *p++ = static_cast<char>(value);
        out.Commit(p);
        i += 2;
        continue;
      }
    }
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
    out.Commit(p);
  }
  // What is left of the tail (the look-ahead may have consumed some of it).
  const std::size_t left = i > body ? i - body : 0;
  out.Append(tail.data() + left, tail.size() - left);
  return std::move(out).Finish();
}

std::u16string TIdDecoderQuotedPrintable::DecodeString(std::u16string_view text, const ByteEncoding* AByteEncoding) {
  const ByteEncoding& encoding = AByteEncoding ? *AByteEncoding : k8BitByteEncoding;
  // The encoded text is ASCII; any character above U+00FF reads as "?". Its
  // bytes are freed before the decoded bytes become text.
  std::string decoded;
  {
    const std::string bytes = k8BitByteEncoding.ToBytes(text);
    decoded = TIdDecoderQuotedPrintable().DecodeBytes(bytes);
  }
  return encoding.FromBytes(decoded);
}

namespace {

template <typename CharT>
std::size_t EncodeCut(std::basic_string_view<CharT> known, std::size_t from) noexcept {
  for (std::size_t k = known.size(); k > from; --k) {
    const CharT c = known[k - 1];
    if (c == CharT('\n') || (c == CharT('\r') && k < known.size() && known[k] != CharT('\n'))) return k;
  }
  return 0;
}

template <typename CharT>
std::size_t DecodeCut(std::basic_string_view<CharT> known, std::size_t from) noexcept {
  const auto unit = [](CharT c) { return static_cast<char16_t>(static_cast<std::make_unsigned_t<CharT>>(c)); };
  const auto white = [](CharT c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; };
  for (std::size_t k = known.size(); k > from; --k) {
    if (k >= 3 && known[k - 3] == '=') {
      const int value = HexPairValue(unit(known[k - 2]), unit(known[k - 1]));
      if (value >= 0 && value != 0x00 && value != 0x20) return k;
    }
    const std::size_t window_start = k >= 8 ? k - 8 : 0;
    const CharT c = known[k - 1];
    if (!white(c) && c != '=' && known.substr(window_start, k - window_start).find('=') == known.npos) {
      return k;
    }
  }
  return 0;
}

}  // namespace

std::size_t QuotedPrintableEncodeCut(std::u16string_view known, std::size_t from) noexcept {
  return EncodeCut(known, from);
}

std::size_t QuotedPrintableEncodeCut(std::string_view known, std::size_t from) noexcept {
  return EncodeCut(known, from);
}

std::size_t QuotedPrintableDecodeCut(std::u16string_view known, std::size_t from) noexcept {
  return DecodeCut(known, from);
}

std::size_t QuotedPrintableDecodeCut(std::string_view known, std::size_t from) noexcept {
  return DecodeCut(known, from);
}

}  // namespace runeweave
