#include "char_codes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "output_buffer.h"
#include "simd.h"
#include "text_helpers.h"

namespace runeweave {
namespace {

// A code unit is at most 65535: five decimal digits.
constexpr std::size_t kMaxDecimalDigits = 5;
// "\u" and four hex digits.
constexpr std::size_t kEscapeLength = 6;

// Writes `code` in decimal (no leading zeros) at `out`; returns the end.
constexpr char16_t* WriteDecimal(std::uint16_t code, char16_t* out) noexcept {
  char16_t digits[kMaxDecimalDigits];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + code % 10);
    code = static_cast<std::uint16_t>(code / 10);
  } while (code != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

// Code units converted per step, so that the result is filled in small
// steps (see OutputBuffer).
constexpr std::size_t kBlockUnits = 1024;

// The decimal digits of the codes below 1000, and in the fourth unit how
// many there are, so one 8-byte store writes them.
constexpr std::array<std::array<char16_t, 4>, 1000> kShortCodes = [] {
  std::array<std::array<char16_t, 4>, 1000> table{};
  for (unsigned code = 0; code < 1000; ++code) {
    std::array<char16_t, 4> digits{};
    const char16_t* end = WriteDecimal(static_cast<std::uint16_t>(code), digits.data());
    digits[3] = static_cast<char16_t>(end - digits.data());
    table[code] = digits;
  }
  return table;
}();

constexpr std::array<char16_t, 2> kEscapeStart = {u'\\', u'u'};

// The two upper-case hex digits of every byte.
constexpr std::array<std::array<char16_t, 2>, 256> kHexPairs = [] {
  std::array<std::array<char16_t, 2>, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    table[b] = {static_cast<char16_t>(kHexDigits[b >> 4]), static_cast<char16_t>(kHexDigits[b & 15])};
  }
  return table;
}();

// The value of the four hex digits at `p`, or -1 when any is not one.
inline int EscapeCode(const char16_t* p) noexcept {
  const int high = HexPairValue(p[0], p[1]);
  const int low = HexPairValue(p[2], p[3]);
  return (high | low) < 0 ? -1 : high << 8 | low;
}

}  // namespace

std::u16string TextToAsciiCodes(std::u16string_view text, char16_t separator) {
  if (text.empty()) return {};
  // Reserved for three digits per code and a separator, and a step's room;
  // longer codes make the buffer grow.
  OutputBuffer<char16_t> out(text.size() * 4 + kBlockUnits * (kMaxDecimalDigits + 1) + 1);
  const bool fast = UseFastPaths();
  for (std::size_t i = 0; i < text.size(); i += kBlockUnits) {
    const std::size_t block = std::min(text.size() - i, kBlockUnits);
    // Each code: up to five digits and its separator, and the 8-byte store
    // of a short code writes one unit beyond.
    char16_t* p = out.Room(block * (kMaxDecimalDigits + 1) + 1);
    for (std::size_t k = i; k < i + block; ++k) {
      if (k != 0) *p++ = separator;
      const char16_t c = text[k];
      if (fast && c < kShortCodes.size()) {
        std::memcpy(p, kShortCodes[c].data(), sizeof(kShortCodes[c]));
        p += kShortCodes[c][3];
      } else {
        p = WriteDecimal(c, p);
      }
    }
    out.Commit(p);
  }
  return std::move(out).Finish();
}

std::u16string AsciiCodesToText(std::u16string_view text, char16_t separator) {
  // Every piece but the last is at least one character and one separator;
  // the room is taken a block of pieces at a time.
  const std::size_t n = text.size();
  const std::size_t bound = (n + 1) / 2;
  OutputBuffer<char16_t> out(bound);
  char16_t* p = nullptr;
  const char16_t* limit = nullptr;
  // A digit as separator would end a number; then every piece goes by the
  // general rule.
  const bool digit_separator = static_cast<unsigned>(separator - u'0') < 10u || !UseFastPaths();
  std::size_t i = 0;  // where the current piece starts
  while (i < n) {
    if (p == limit) {
      if (p != nullptr) out.Commit(p);
      const std::size_t room = std::min(bound - out.size(), kBlockUnits);
      p = out.Room(room);
      limit = p + room;
    }
    // The usual piece: one to nine decimal digits and then the separator or
    // the end, which StrToInt reads as this same number.
    unsigned value = 0;
    std::size_t k = i;
    while (!digit_separator && k < n && k - i < 9 && static_cast<unsigned>(text[k] - u'0') < 10u) {
      value = value * 10 + static_cast<unsigned>(text[k++] - u'0');
    }
    if (k > i && (k == n || text[k] == separator)) {
      *p++ = static_cast<char16_t>(value);
      i = k + 1;
      continue;
    }
    // Anything else: the piece up to the separator, by StrToInt, which
    // refuses an empty piece and names the piece in its message.
    k = i + simd::FindAnyOf(text.data() + i, n - i, separator, separator, separator, separator);
    *p++ = static_cast<char16_t>(StrToInt(text.substr(i, k - i)));
    i = k + 1;
  }
  if (p != nullptr) out.Commit(p);
  // A text that ends with the separator ends the loop with i == n: the
  // empty last piece adds nothing.
  return std::move(out).Finish();
}

std::u16string TextToUnicodeEscapes(std::u16string_view text) {
  OutputBuffer<char16_t> out(text.size() * kEscapeLength);
  const bool fast = UseFastPaths();
  for (std::size_t i = 0; i < text.size(); i += kBlockUnits) {
    const std::size_t block = std::min(text.size() - i, kBlockUnits);
    char16_t* p = out.Room(block * kEscapeLength);
    for (std::size_t k = i; k < i + block; ++k) {
      const char16_t c = text[k];
      if (!fast) {
        *p++ = u'\\';
        *p++ = u'u';
        for (int shift = 12; shift >= 0; shift -= 4) *p++ = static_cast<char16_t>(kHexDigits[(c >> shift) & 15]);
        continue;
      }
      std::memcpy(p, kEscapeStart.data(), sizeof(kEscapeStart));
      std::memcpy(p + 2, kHexPairs[c >> 8].data(), sizeof(kHexPairs[0]));
      std::memcpy(p + 4, kHexPairs[c & 0xFF].data(), sizeof(kHexPairs[0]));
      p += kEscapeLength;
    }
    out.Commit(p);
  }
  return std::move(out).Finish();
}

std::u16string UnicodeEscapesToText(std::u16string_view text) {
  const std::size_t n = text.size();
  OutputBuffer<char16_t> out(n);
  std::size_t i = 0;
  while (i < n) {
    if (text[i] != u'\\') {
      // Everything up to the next backslash is copied as it is.
      const std::size_t block = std::min(n - i, kBlockUnits);
      char16_t* p = out.Room(block);
      const std::size_t run = simd::CopyUntilAnyOf(text.data() + i, block, p, u'\\', u'\\', u'\\', u'\\');
      out.Commit(p + run);
      i += run;
      continue;
    }
    // Backslashes and the escapes that follow, one unit of output each at
    // most per input character.
    const std::size_t stop = std::min(n, i + kBlockUnits);
    char16_t* p = out.Room(stop - i);
    while (i < stop && text[i] == u'\\') {
      // Only a lower-case "u" introduces an escape, and it needs four hex
      // digits (no sign, space or prefix). Anything else, a malformed
      // escape included, is copied one character at a time, exactly as
      // written: here the backslash, and the rest as ordinary text.
      const int code = n - i >= kEscapeLength && text[i + 1] == u'u' ? EscapeCode(text.data() + i + 2) : -1;
      if (code >= 0) {
        *p++ = static_cast<char16_t>(code);
        i += kEscapeLength;
      } else {
        *p++ = u'\\';
        ++i;
      }
    }
    out.Commit(p);
  }
  return std::move(out).Finish();
}

}  // namespace runeweave
