#include "engine/url_encoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/output_buffer.h"
#include "engine/percent_escapes.h"
#include "engine/simd.h"
#include "engine/text_helpers.h"
#include "engine/utf16.h"
#include "engine/utf8.h"

namespace runeweave {
namespace {

// The characters written unchanged. Close to the RFC 3986 section 2.3
// unreserved set (ALPHA, DIGIT, "-", ".", "_"), but with the older HTML form
// choices: "~" is escaped, while "!", "$", "'", "(", ")", "*" and "@" stay.
constexpr bool UrlUnescapedRule(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("!$'()*-.@_").find(c) != std::string_view::npos;
}

constexpr std::array<bool, 128> kUrlUnescaped = [] {
  std::array<bool, 128> table{};
  for (int c = 0; c < 128; ++c) table[c] = UrlUnescapedRule(static_cast<char>(c));
  return table;
}();

// What the encoder writes for each UTF-8 byte: every byte from 0x80 on is
// escaped.
constexpr std::array<UnitPattern, 256> kUrlPatterns = [] {
  std::array<UnitPattern, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    table[c] = c < 128 && kUrlUnescaped[c] ? MakeLiteralPattern(static_cast<char16_t>(c))
               : c == ' '                  ? MakeLiteralPattern(u'+')
                                           : MakeEscapePattern(c);
  }
  return table;
}();
constexpr ByteEscaper kUrlEscaper = MakeByteEscaper(kUrlPatterns);

// Code units converted per step, so that the result is filled in small
// steps (see OutputBuffer).
constexpr std::size_t kBlockUnits = 1024;
// Room the vector steps write beyond what they keep.
constexpr std::size_t kSlack = 16;

}  // namespace

bool IsUrlUnescaped(char16_t c) noexcept { return c < 128 && kUrlUnescaped[c]; }

std::u16string TURLEncoding::Encode(std::u16string_view text) const {
  // A character below U+0080 is its own single byte, and every byte of a
  // longer UTF-8 sequence is at or above 0x80 and so always escaped:
  // escaping the UTF-8 bytes of the text one by one (with unpaired
  // surrogates as EF BF BD) is escaping it character by character.
  const std::size_t n = text.size();
  // At most three UTF-8 bytes per code unit, each "%XX": reserved, not
  // written, so only what the text needs is ever touched.
  OutputBuffer<char16_t> out(9 * n + 1);
  unsigned char bytes[3 * kBlockUnits];
  std::size_t i = 0;
  while (i < n) {
    std::size_t stop = std::min(n, i + kBlockUnits);
    // A pair is never split between two blocks.
    if (stop < n && IsHighSurrogate(text[stop - 1])) --stop;
    const auto* bytes_end =
        reinterpret_cast<const unsigned char*>(WriteUtf8(text.substr(i, stop - i), reinterpret_cast<char*>(bytes)));
    char16_t* o = out.Room(3 * static_cast<std::size_t>(bytes_end - bytes) + 1);
    o = WriteBytePatterns(kUrlEscaper, bytes, static_cast<std::size_t>(bytes_end - bytes), o);
    out.Commit(o);
    i = stop;
  }
  return std::move(out).Finish();
}

std::u16string TURLEncoding::Decode(std::u16string_view text) const {
  return DecodeUtf8Locating(DecodeToBytes(text), [&](std::size_t byte) { return UrlUtf8Failure(text, byte); });
}

FailureSpot UrlUtf8Failure(std::u16string_view text, std::size_t byte) {
  // Each step gives one byte (an escape, "+", an ASCII character) or the
  // UTF-8 of one character, which is always well-formed.
  std::size_t made = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    std::size_t units = 1;
    std::size_t bytes = 1;
    if (c == u'%') {
      units = i + 1 < text.size() && text[i + 1] == u'%' ? 2 : 3;
    } else if (c >= 0x80) {
      const bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
      units = pair ? 2 : 1;
      bytes = pair ? 4 : c < 0x800 ? 2 : 3;
    }
    units = std::min(units, text.size() - i);
    if (byte < made + bytes) return FailureSpot{i, units, FailureReason::kNotUtf8};
    made += bytes;
    i += units;
  }
  return FailureSpot{text.size(), 0, FailureReason::kNotUtf8};
}

std::size_t UrlDecodeCut(std::u16string_view known, std::size_t from) noexcept {
  return LastCutOutsideEscapes(known, from, u'%', 3);
}

std::string TURLEncoding::DecodeToBytes(std::u16string_view text, std::size_t offset) const {
  const std::size_t n = text.size();
  // Every input character gives at most three bytes: one for an ASCII
  // character or a whole escape, three for a BMP character, four for a pair.
  OutputBuffer<char> bytes(3 * n + kSlack);
  const bool fast = UseFastPaths();
  std::size_t i = 0;
  while (i < n) {
    std::size_t stop = std::min(n, i + kBlockUnits);
    if (stop < n && IsHighSurrogate(text[stop - 1])) --stop;
    char* o = bytes.Room(3 * (stop - i) + kSlack);
    while (i < stop) {
      if (fast) {
        // Plain characters and the usual escapes, many at a time; the rest
        // is left to the rules below.
        i += ReadSimpleEscapes<true>(text.data() + i, stop - i, n - i, o);
        if (i >= stop) break;
      }
      const char16_t c = text[i];
      if (c == u'%') {
        // The usual escape, two hex digits, first.
        if (fast && n - i > 2) {
          const int value = HexPairValue(text[i + 1], text[i + 2]);
          if (value >= 0) {
            *o++ = static_cast<char>(value);
            i += 3;
            continue;
          }
        }
        if (i + 1 < n && text[i + 1] == u'%') {
          *o++ = '%';
          i += 2;
          continue;
        }
        if (n - i - 1 < 2) {
          throw EHTTPException(
              "Error decoding URL style (%XX) encoded string at position " + std::to_string(offset + i + 1),
              FailureSpot{offset + i, n - i, FailureReason::kCutEscape});
        }
        const int high = HexDigitValue(text[i + 1]);
        const int low = HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0) {
          throw EConvertError("Invalid URL encoded character (" + ToMessageText(text.substr(i, 3)) + ") at position " +
                                  std::to_string(offset + i + 1),
                              FailureSpot{offset + i, 3, FailureReason::kBadEscape});
        }
        *o++ = static_cast<char>(high << 4 | low);
        // An escape may reach past the block: the next block starts after it.
        i += 3;
      } else if (c < 0x80) {
        // Characters below U+0080 other than "%" go as they are, "+" as a
        // space.
        const std::size_t plain =
            simd::NarrowUntil(text.data() + i, stop - i, reinterpret_cast<unsigned char*>(o), u'%', u'+', ' ');
        i += plain;
        o += plain;
      } else {
        // A run of characters at or above U+0080 converted at once.
        i = WriteNonAsciiRun(text, i, stop, o);
      }
    }
    bytes.Commit(o);
  }
  return std::move(bytes).Finish();
}

}  // namespace runeweave
