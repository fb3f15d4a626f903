#include "engine/url_path.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/kernels.h"
#include "engine/output_buffer.h"
#include "engine/percent_escapes.h"
#include "engine/simd.h"
#include "engine/text_helpers.h"
#include "engine/utf16.h"
#include "engine/utf8.h"

namespace runeweave {
namespace {

// Printable ASCII stays, except "%" (the escape character itself), the
// characters RFC 1738 section 2.2 calls unsafe (" # < > [ \ ] ^ ` { | },
// though not its "~"), and "*" and "+". The separators / ? & = ; : stay, so
// a whole path with its query passes through. DEL (U+007F) stays as well,
// although RFC 3986 would escape it: a leniency kept on purpose.
constexpr bool PathSafeRule(char16_t c) {
  return c >= 0x21 && c <= 0x7F && std::u16string_view(u"*<>#%\"{}|\\^[]`+").find(c) == std::u16string_view::npos;
}

constexpr std::array<bool, 128> kPathSafe = [] {
  std::array<bool, 128> table{};
  for (int c = 0; c < 128; ++c) table[c] = PathSafeRule(static_cast<char16_t>(c));
  return table;
}();

// What the encoder writes for each UTF-8 byte: every byte from 0x80 on is
// escaped.
constexpr std::array<UnitPattern, 256> kPathPatterns = [] {
  std::array<UnitPattern, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    table[c] = c < 128 && kPathSafe[c] ? MakeLiteralPattern(static_cast<char16_t>(c)) : MakeEscapePattern(c);
  }
  return table;
}();
constexpr ByteEscaper kPathEscaper = MakeByteEscaper(kPathPatterns);

// Code units converted per step, so that the result is filled in small
// steps (see OutputBuffer).
constexpr std::size_t kBlockUnits = 1024;
// Room the vector steps write beyond what they keep.
constexpr std::size_t kSlack = 16;

// Value of an escape's digits (at most four characters) once the trailing
// characters at or below U+0020 are removed, when what is left is one or
// more hex digits and nothing else; otherwise -1.
int EscapeValue(std::u16string_view digits) {
  while (!digits.empty() && digits.back() <= u' ') digits.remove_suffix(1);
  if (digits.empty()) return -1;
  int value = 0;
  for (const char16_t c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return -1;
    value = value << 4 | digit;
  }
  return value;
}

}  // namespace

bool IsPathSafe(char16_t c) noexcept { return c < 128 && kPathSafe[c]; }

namespace {

// The end of the run of characters from `i` on that `escaped` picks, each
// taken whole (a surrogate pair together). An unpaired surrogate in the run
// fails the whole operation, naming its index.
template <typename Escaped>
std::size_t CheckedRunEnd(std::u16string_view text, std::size_t i, Escaped escaped, std::size_t offset) {
  const std::size_t n = text.size();
  std::size_t end = i;
  while (end < n && escaped(text[end])) {
    const char16_t u = text[end];
    if (IsHighSurrogate(u)) {
      if (end + 1 >= n || !IsLowSurrogate(text[end + 1])) {
        throw EArgumentOutOfRangeException(
            "High surrogate char without a following low surrogate char at index: " + std::to_string(offset + end) +
                ". Check that the string is encoded properly",
            FailureSpot{offset + end, 1, FailureReason::kUnpairedSurrogate});
      }
      end += 2;
    } else if (IsLowSurrogate(u)) {
      throw EArgumentOutOfRangeException(
          "Low surrogate char without a preceding high surrogate char at index: " + std::to_string(offset + end) +
              ". Check that the string is encoded properly",
          FailureSpot{offset + end, 1, FailureReason::kUnpairedSurrogate});
    } else {
      ++end;
    }
  }
  return end;
}

// The length of a leading part of in[0, n) in which every surrogate is half
// of a pair within it, eight units at a time; it may stop short of n (at
// the latest before the first eight units that hold anything else), and
// never between the two halves of a pair. The rest is for CheckedRunEnd,
// which names the unpaired surrogate. Without vectors: 0.
std::size_t PairedPrefix(const char16_t* in, std::size_t n) noexcept {
  const auto kernel = ActiveKernels().paired_prefix;
  return kernel != nullptr ? kernel(in, n) : 0;
}

// PathEncode in UTF-8: an ASCII character is its own byte, and every byte
// of a longer UTF-8 sequence is escaped, so escaping the UTF-8 bytes one by
// one is escaping character by character. Each block is checked for
// unpaired surrogates first, so that the error names the first one.
std::u16string PathEncodeUtf8(std::u16string_view text, std::size_t offset) {
  const std::size_t n = text.size();
  // At most three UTF-8 bytes per code unit, each "%XX": reserved, not
  // written, so only what the text needs is ever touched.
  OutputBuffer<char16_t> out(9 * n + 1);
  unsigned char bytes[3 * kBlockUnits];
  std::size_t i = 0;
  while (i < n) {
    std::size_t stop = std::min(n, i + kBlockUnits);
    if (stop < n && IsHighSurrogate(text[stop - 1])) --stop;  // keep a pair together
    for (std::size_t k = i + PairedPrefix(text.data() + i, stop - i); k < stop;) {
      k += simd::FindAbove(text.data() + k, stop - k, 0xD800);
      if (k == stop) break;
      if (text[k] > 0xDFFF) {
        ++k;
        continue;
      }
      k = CheckedRunEnd(
          text, k, [](char16_t u) { return IsSurrogate(u); }, offset);
    }
    const auto* bytes_end =
        reinterpret_cast<const unsigned char*>(WriteUtf8(text.substr(i, stop - i), reinterpret_cast<char*>(bytes)));
    char16_t* o = out.Room(3 * static_cast<std::size_t>(bytes_end - bytes) + 1);
    o = WriteBytePatterns(kPathEscaper, bytes, static_cast<std::size_t>(bytes_end - bytes), o);
    out.Commit(o);
    i = stop;
  }
  return std::move(out).Finish();
}

}  // namespace

std::u16string TIdURI::PathEncode(std::u16string_view text, const ByteEncoding* AByteEncoding, std::size_t offset) {
  const ByteEncoding& encoding = AByteEncoding != nullptr ? *AByteEncoding : kUtf8ByteEncoding;
  if (&encoding == &kUtf8ByteEncoding) return PathEncodeUtf8(text, offset);
  const std::size_t n = text.size();
  std::u16string out;
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (IsPathSafe(c)) {
      out += c;
      ++i;
      continue;
    }
    // A run of characters to escape, converted to bytes at once.
    const std::size_t end = CheckedRunEnd(
        text, i, [](char16_t u) { return !IsPathSafe(u); }, offset);
    const std::string bytes = encoding.ToBytes(text.substr(i, end - i));
    const std::size_t at = out.size();
    out.resize(at + 3 * bytes.size());
    WriteEscapes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data() + at);
    i = end;
  }
  return out;
}

std::size_t UrlPathDecodeCut(std::u16string_view known, std::size_t from) noexcept {
  return LastCutOutsideEscapes(known, from, u'%', 6);
}

std::u16string TIdURI::URLDecode(std::u16string_view text, const ByteEncoding* AByteEncoding) {
  const ByteEncoding& encoding = AByteEncoding != nullptr ? *AByteEncoding : kUtf8ByteEncoding;
  return encoding.FromBytes(URLDecodeToBytes(text, &encoding));
}

std::string TIdURI::URLDecodeToBytes(std::u16string_view text, const ByteEncoding* AByteEncoding) {
  const ByteEncoding& encoding = AByteEncoding != nullptr ? *AByteEncoding : kUtf8ByteEncoding;
  const std::size_t n = text.size();
  const bool utf8 = &encoding == &kUtf8ByteEncoding;
  // UTF-8: at most three bytes per code unit; another byte encoding may need
  // more, and the buffer then grows.
  OutputBuffer<char> bytes(3 * n);
  const bool fast = UseFastPaths();
  std::size_t i = 0;
  while (i < n) {
    if (text[i] != u'%') {
      // Everything up to the next "%" stands for itself; "+" included.
      if (!utf8) {
        const std::size_t end = i + simd::FindAnyOf(text.data() + i, n - i, u'%', u'%', u'%', u'%');
        const std::string run = encoding.ToBytes(text.substr(i, end - i));
        bytes.Append(run.data(), run.size());
        i = end;
        continue;
      }
      std::size_t stop = std::min(n, i + kBlockUnits);
      if (stop < n && IsHighSurrogate(text[stop - 1])) --stop;  // keep a pair together
      char* o = bytes.Room(3 * (stop - i) + kSlack);
      while (i < stop) {
        if (fast) {
          // Plain characters and the usual escapes, many at a time; any
          // other escape goes below.
          i += ReadSimpleEscapes<false>(text.data() + i, stop - i, n - i, o);
          if (i >= stop) break;
        }
        const char16_t c = text[i];
        if (c == u'%') {
          // The usual escape, two hex digits, here; any other goes below.
          const int value = fast && n - i > 2 ? HexPairValue(text[i + 1], text[i + 2]) : -1;
          if (value < 0) break;
          *o++ = static_cast<char>(value);
          i += 3;
        } else if (c < 0x80) {
          // ASCII as it is.
          const std::size_t ascii =
              simd::NarrowUntil(text.data() + i, stop - i, reinterpret_cast<unsigned char*>(o), u'%', u'%', '%');
          i += ascii;
          o += ascii;
        } else {
          // A run of other characters in UTF-8.
          i = WriteNonAsciiRun(text, i, stop, o);
        }
      }
      bytes.Commit(o);
      continue;
    }
    // Deliberately forgiving: an escape that cannot be read is dropped
    // together with the characters it took, rather than refused.
    if (i + 1 < n && (text[i + 1] == u'u' || text[i + 1] == u'U')) {
      const std::u16string_view digits = text.substr(i + 2, 4);
      const int value = EscapeValue(digits);
      if (value >= 0) {
        // One UTF-16 code unit converted alone: a surrogate half gives
        // what the encoding makes of it (EF BF BD in UTF-8).
        const char16_t unit = static_cast<char16_t>(value);
        if (utf8) {
          bytes.Commit(WriteUtf8(std::u16string_view(&unit, 1), bytes.Room(3)));
        } else {
          const std::string unit_bytes = encoding.ToBytes(std::u16string_view(&unit, 1));
          bytes.Append(unit_bytes.data(), unit_bytes.size());
        }
      }
      i += 2 + digits.size();
    } else {
      const std::u16string_view digits = text.substr(i + 1, 2);
      // The usual escape, two hex digits, read directly.
      const int pair = fast && digits.size() == 2 ? HexPairValue(digits[0], digits[1]) : -1;
      const int value = pair >= 0 ? pair : EscapeValue(digits);
      if (value >= 0) {
        char* o = bytes.Room(1);
        *o++ = static_cast<char>(value);
        bytes.Commit(o);
      }
      i += 1 + digits.size();
    }
  }
  return std::move(bytes).Finish();
}

}  // namespace runeweave
