#include "engine/char_codes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/errors.h"
#include "engine/kernels.h"
#include "engine/output_buffer.h"
#include "engine/simd.h"
#include "engine/text_helpers.h"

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

// Units whose codes TextToAsciiCodes looks at to size its result.
constexpr std::size_t kSampleUnits = 4096;

// The decimal digits of the codes below 1000 in the low units of a 64-bit
// word, the units after them zero, so that one store writes a code and the
// separator OR-ed in after it (the fast path works on little-endian words).
constexpr std::array<std::uint64_t, 1000> kShortDigits = [] {
  std::array<std::uint64_t, 1000> table{};
  for (unsigned code = 0; code < 1000; ++code) {
    char16_t digits[kMaxDecimalDigits] = {};
    const char16_t* end = WriteDecimal(static_cast<std::uint16_t>(code), digits);
    const std::size_t count = static_cast<std::size_t>(end - digits);
    for (std::size_t k = 0; k < count; ++k) table[code] |= std::uint64_t{digits[k]} << (16 * k);
  }
  return table;
}();

// How many digits each of kShortDigits has, and one for the separator.
constexpr std::array<std::uint8_t, 1000> kShortSteps = [] {
  std::array<std::uint8_t, 1000> table{};
  for (unsigned code = 0; code < 1000; ++code) table[code] = code < 10 ? 2 : code < 100 ? 3 : 4;
  return table;
}();

// The two digits of 0-99, leading zero included, in the low units.
constexpr std::array<std::uint64_t, 100> kDigitPairs = [] {
  std::array<std::uint64_t, 100> table{};
  for (unsigned pair = 0; pair < 100; ++pair) {
    table[pair] = std::uint64_t{u'0' + pair / 10} | std::uint64_t{u'0' + pair % 10} << 16;
  }
  return table;
}();

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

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
  // Reserved for three digits and a separator per code, and two more per
  // code of 1000 and above (four or five digits) in the share the first
  // units have of them, and a step's room; if the rest has more, the buffer
  // grows.
  const std::size_t sample = std::min(text.size(), kSampleUnits);
  std::size_t long_codes = 0;
  for (std::size_t k = 0; k < sample; ++k) long_codes += text[k] >= kShortDigits.size() ? 1 : 0;
  if (sample < text.size()) long_codes *= text.size() / sample + 1;
  OutputBuffer<char16_t> out(text.size() * 4 + long_codes * 2 + kBlockUnits * (kMaxDecimalDigits + 1) + 1);
  const bool fast = kLittleEndian && UseFastPaths();
  // The separator in the unit after a short code, by the code's step.
  std::uint64_t separator_after[5] = {};
  for (unsigned step = 1; step <= 4; ++step) {
    separator_after[step] = std::uint64_t{separator} << (16 * (step - 1));
  }
  char16_t* p = nullptr;
  for (std::size_t i = 0; i < text.size(); i += kBlockUnits) {
    const std::size_t block = std::min(text.size() - i, kBlockUnits);
    // Each code: up to five digits and its separator; the 8-byte stores of
    // the fast path write up to one unit beyond.
    p = out.Room(block * (kMaxDecimalDigits + 1) + 1);
    if (!fast) {
      for (std::size_t k = i; k < i + block; ++k) {
        if (k != 0) *p++ = separator;
        p = WriteDecimal(text[k], p);
      }
      out.Commit(p);
      continue;
    }
    // The separator goes after every code, the last one taken back at the
    // end: a short code and its separator are one store.
    for (std::size_t k = i; k < i + block; ++k) {
      const char16_t c = text[k];
      if (c < kShortDigits.size()) {
        const unsigned step = kShortSteps[c];
        const std::uint64_t word = kShortDigits[c] | separator_after[step];
        std::memcpy(p, &word, sizeof(word));
        p += step;
      } else {
        // 1000 and above: the hundreds (10 to 655) as a short code, then
        // the last two digits and the separator.
        const unsigned high = c / 100u;
        std::memcpy(p, &kShortDigits[high], sizeof(kShortDigits[high]));
        p += kShortSteps[high] - 1;
        const std::uint64_t word = kDigitPairs[c - high * 100u] | separator_after[3];
        std::memcpy(p, &word, sizeof(word));
        p += 3;
      }
    }
    out.Commit(p);
  }
  if (fast) out.Commit(p - 1);  // no separator after the last code
  return std::move(out).Finish();
}

std::size_t AsciiCodesDecodeCut(std::u16string_view known, std::size_t from, char16_t separator) noexcept {
  for (std::size_t k = known.size(); k > from; --k) {
    if (known[k - 1] == separator) return k;
  }
  return 0;
}

[[noreturn]] void ThrowBadCode(std::u16string_view piece, std::size_t position) {
  throw EConvertError(
      "'" + ToMessageText(piece) + "' is not a valid integer value",
      FailureSpot{position, piece.size(), piece.empty() ? FailureReason::kEmptyPiece : FailureReason::kNotANumber});
}

namespace {

// AsciiCodesToText with `separator`. With `watch_dash` (a space as the
// separator, chosen because no "-" was expected), every unit read is also
// looked at for a "-": at the first one met it stops, sets `dash`, and what
// it returns is no result. A piece that is not an integer raises its error
// only when no "-" follows it either. Positions in errors count from
// `offset`.
std::u16string ReadAsciiCodes(std::u16string_view text, char16_t separator, bool watch_dash, bool& dash,
                              std::size_t offset) {
  // Every piece but the last is at least one character and one separator;
  // the room is taken a block of pieces at a time.
  const std::size_t n = text.size();
  const std::size_t bound = (n + 1) / 2;
  OutputBuffer<char16_t> out(bound);
  char16_t* p = nullptr;
  const char16_t* limit = nullptr;
  // A digit as separator would end a number; then every piece goes by the
  // general rule.
  const Kernels& kernels = ActiveKernels();
  const bool digit_separator = static_cast<unsigned>(separator - u'0') < 10u || kernels.level == SimdLevel::kNone;
  const auto read_pieces = digit_separator ? nullptr : kernels.read_digit_pieces;
  // Where the kernel may try next: it reads eight units before a piece.
  std::size_t vector_from = 8;
  // The room a vector step needs. The last room, up to the bound, may be
  // smaller; the pieces left then go one at a time.
  constexpr std::size_t kStepRoom = kDigitPieceStepRoom;
  std::size_t i = 0;  // where the current piece starts
  while (i < n) {
    if (static_cast<std::size_t>(limit - p) < kStepRoom) {
      if (p != nullptr) out.Commit(p);
      const std::size_t room = std::min(bound - out.size(), kBlockUnits);
      p = out.Room(room);
      limit = p + room;
    }
    // Runs of short pieces of digits, a step at a time, where the eight
    // units before the piece and a step's units from it can be read. After
    // a piece it cannot take, the next try is a step's units later, so that
    // a text of such pieces is not scanned again at each one.
    if (read_pieces != nullptr && i >= vector_from) {
      const std::size_t from = i;
      if (!read_pieces(text.data(), n, i, separator, p, limit)) {
        vector_from = i + kDigitPieceScanUnits;
      } else if (i != from) {
        continue;
      }
    }
    // One piece. The usual one: one to nine decimal digits and then the
    // separator or the end, which StrToInt reads as this same number.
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
    const char16_t dash_unit = watch_dash ? u'-' : separator;
    k = i + simd::FindAnyOf(text.data() + i, n - i, separator, dash_unit, separator, separator);
    if (watch_dash && k < n && text[k] == u'-') {
      dash = true;
      return {};
    }
    const std::optional<std::int32_t> read = TryStrToInt(text.substr(i, k - i));
    if (!read) {
      if (watch_dash && k < n && simd::FindAnyOf(text.data() + k, n - k, u'-', u'-', u'-', u'-') < n - k) {
        dash = true;
        return {};
      }
      ThrowBadCode(text.substr(i, k - i), offset + i);
    }
    *p++ = static_cast<char16_t>(*read);
    i = k + 1;
  }
  if (p != nullptr) out.Commit(p);
  // A text that ends with the separator ends the loop with i == n: the
  // empty last piece adds nothing.
  return std::move(out).Finish();
}

}  // namespace

std::u16string AsciiCodesToText(std::u16string_view text, char16_t separator, std::size_t offset) {
  bool dash = false;
  return ReadAsciiCodes(text, separator, false, dash, offset);
}

std::u16string AsciiCodesToText(std::u16string_view text) {
  // Read with a space first, the usual separator; a "-" met on the way
  // means the text is read again with it.
  bool dash = false;
  std::u16string result = ReadAsciiCodes(text, u' ', true, dash, 0);
  if (!dash) return result;
  return ReadAsciiCodes(text, u'-', false, dash, 0);
}

std::u16string TextToUnicodeEscapes(std::u16string_view text) {
  OutputBuffer<char16_t> out(text.size() * kEscapeLength);
  const Kernels& kernels = ActiveKernels();
  const bool fast = kernels.level != SimdLevel::kNone;
  for (std::size_t i = 0; i < text.size(); i += kBlockUnits) {
    const std::size_t block = std::min(text.size() - i, kBlockUnits);
    char16_t* p = out.Room(block * kEscapeLength);
    // Whole vector steps first; the units left, fewer than a step, one at
    // a time.
    std::size_t done = 0;
    if (kernels.write_unicode_escapes != nullptr) done = kernels.write_unicode_escapes(text.data() + i, block, p);
    for (std::size_t k = i + done; k < i + block; ++k) {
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

std::size_t UnicodeEscapesDecodeCut(std::u16string_view known, std::size_t from) noexcept {
  return LastCutOutsideEscapes(known, from, u'\\', 6);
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
