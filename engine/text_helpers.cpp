/*
 * Removes, parses, formats and trims UTF-16 text without keeping any state between calls. Both
 * removers run the same search loop with their own pattern. StrToInt leaves the parsing to
 * TryStrToInt and turns its nullopt into an exception that quotes the text through ToMessageText.
 * The two number formatters get their digits lowest first, so they fill a fixed buffer from its
 * end and copy out the used part.
 */
#include "engine/text_helpers.h"

#include <cstddef>

#include "engine/errors.h"
#include "engine/output_buffer.h"
#include "engine/simd.h"
#include "engine/utf8.h"

namespace runeweave {

namespace {

// Removes every occurrence of `pattern` (non-overlapping, left to right).
std::u16string RemoveAll(std::u16string_view text, std::u16string_view pattern) {
  OutputBuffer<char16_t> out(text.size());
  std::size_t start = 0;
  while (true) {
    // Finding nothing makes `hit` the size of the text, so the remainder is appended before the
    // loop ends.
    const std::size_t hit =
        start + simd::FindSequence(text.data() + start, text.size() - start, pattern.data(), pattern.size());
    out.Append(text.data() + start, hit - start);
    if (hit == text.size()) break;
    start = hit + pattern.size();
  }
  return std::move(out).Finish();
}

}  // namespace

std::u16string RemoveNullCodes(std::u16string_view text) { return RemoveAll(text, u"=00"); }

std::u16string RemoveCrLf(std::u16string_view text) { return RemoveAll(text, u"\r\n"); }

std::optional<std::int32_t> TryStrToInt(std::u16string_view text) noexcept {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  bool hex = false;
  if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i == n) return std::nullopt;  // empty, a sign alone or a prefix alone

  if (hex) {
    std::uint32_t value = 0;
    for (; i < n; ++i) {
      const int digit = HexDigitValue(text[i]);
      if (digit < 0) return std::nullopt;
      // Tested before the shift: 0x0FFFFFFF still has room for a digit, while 0x10000000 would
      // lose its top one. Leading zeros leave the value at 0, so they may be of any number.
      if (value > 0x0FFFFFFFu) return std::nullopt;  // a further digit overflows 32 bits
      value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // The 32 bits read as a signed value; "-" negates it in 32-bit arithmetic.
    std::uint32_t bits = negative ? 0u - value : value;
    // "-$1" gives 0xFFFFFFFF, which is -1; "-$80000000" stays -2147483648.
    return static_cast<std::int32_t>(bits);
  }

  // Decimal: accumulate the magnitude, allowing one more for the negative end.
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  std::uint64_t value = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - u'0');
    // Checking after each digit keeps `value` far below the 64-bit range however long the text is.
    // 2147483648 passes only after a "-".
    if (value > limit) return std::nullopt;
  }
  const std::int64_t signed_value = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  return static_cast<std::int32_t>(signed_value);
}

std::int32_t StrToInt(std::u16string_view text) {
  if (auto value = TryStrToInt(text)) return *value;
  throw EConvertError("'" + ToMessageText(text) + "' is not a valid integer value");
}

std::u16string IntToHex(std::uint32_t value, int digits) {
  char16_t buffer[8];
  int count = 0;
  // The body runs once even for 0, which therefore gives one digit.
  do {
    buffer[7 - count] = static_cast<char16_t>(kHexDigits[value & 15]);
    value >>= 4;
    ++count;
  } while (value != 0);
  std::u16string out;
  // The value 10 with `digits` 4 has a count of 1, so three zeros go first: "000A". A `digits` of
  // zero or less adds none.
  if (digits > count) out.assign(static_cast<std::size_t>(digits - count), u'0');
  out.append(buffer + 8 - count, buffer + 8);
  return out;
}

std::u16string IntToStr(std::int64_t value) {
  // The largest magnitude, 2^63, has 19 digits; the sign goes straight into `out`.
  char16_t buffer[20];
  int count = 0;
  // Work on the magnitude as unsigned so the most negative value is safe.
  std::uint64_t magnitude = value < 0 ? 0ull - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    buffer[19 - count] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
    ++count;
  } while (magnitude != 0);
  std::u16string out;
  if (value < 0) out += u'-';
  out.append(buffer + 20 - count, buffer + 20);
  return out;
}

std::u16string_view Trim(std::u16string_view text) noexcept {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  // The result is a view into the caller's text and must not outlive it; a text of blanks only
  // gives an empty view.
  return text.substr(begin, end - begin);
}

std::u16string UpperCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
  }
  return out;
}

std::string ToMessageText(std::u16string_view text) {
  // A message is a C string: a U+0000 quoted from the input would end it.
  std::u16string quoted(text);
  for (char16_t& c : quoted) {
    if (c == u'\0') c = u'\u2400';
  }
  return EncodeUtf8(quoted);
}

}  // namespace runeweave
