// The quoted-printable encoder's rule byte by byte, shared by its plain loop
// (engine/quoted_printable.cpp) and its vector steps
// (engine/x86/quoted_printable_x86.cpp), which go back to it for a byte
// they do not write themselves and end lines and soft breaks the same way.

#ifndef RUNEWEAVE_ENGINE_QUOTED_PRINTABLE_RULE_H_
#define RUNEWEAVE_ENGINE_QUOTED_PRINTABLE_RULE_H_

#include <array>
#include <cstddef>
#include <cstring>

#include "engine/text_helpers.h"

namespace runeweave {
namespace qp {

inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';

// Once an output line holds this many characters, a soft break follows
// (RFC 2045 section 6.7 rule 5 allows 76; an escape is never split, so a
// line ends up with 70 to 72 characters before its "=").
inline constexpr std::size_t kSoftBreakThreshold = 70;

constexpr bool IsLineBreakByte(char b) noexcept { return b == kCr || b == kLf; }

// RFC 2045 section 6.7 rule 2: "!" through "~", except "=".
constexpr bool IsSafeByte(unsigned char byte) noexcept { return byte >= 0x21 && byte <= 0x7E && byte != '='; }

// What the encoder writes for a byte: one character (a safe byte, a tab or a
// space) or an escape "=XX", and in the fourth place the length, so one
// store writes either. "." and white space depend on where they stand.
template <typename CharT>
struct Pieces {
  std::array<std::array<CharT, 4>, 256> literal_or_escape{};
  std::array<std::array<CharT, 4>, 256> escape{};
  std::array<bool, 256> needs_check{};
};

template <typename CharT>
constexpr Pieces<CharT> MakePieces() {
  Pieces<CharT> pieces{};
  for (unsigned b = 0; b < 256; ++b) {
    pieces.escape[b] = {'=', static_cast<CharT>(kHexDigits[b >> 4]), static_cast<CharT>(kHexDigits[b & 15]), 3};
    const bool white = b == '\t' || b == ' ';
    pieces.literal_or_escape[b] = IsSafeByte(static_cast<unsigned char>(b)) || white
                                      ? std::array<CharT, 4>{static_cast<CharT>(b), 0, 0, 1}
                                      : pieces.escape[b];
    pieces.needs_check[b] = white || b == '.';
  }
  return pieces;
}

template <typename CharT>
inline constexpr Pieces<CharT> kPieces = MakePieces<CharT>();

// Where the encoder stands: the next byte to read, the characters on the
// current output line, and where the next character goes.
template <typename CharT>
struct EncodeState {
  std::size_t i = 0;
  std::size_t count = 0;
  CharT* o = nullptr;
};

template <typename CharT>
[[gnu::always_inline]] inline void WriteSoftBreak(EncodeState<CharT>& s) {
  s.o[0] = '=';
  s.o[1] = kCr;
  s.o[2] = kLf;
  s.o += 3;
  s.count = 0;
}

// Writes CR LF for the line end at `p[s.i]` and steps past it: CR LF is one
// line end; a lone CR or a lone LF is one too.
template <typename CharT>
[[gnu::always_inline]] inline void WriteLineEnd(const unsigned char* p, std::size_t n, EncodeState<CharT>& s) {
  s.i += (p[s.i] == kCr && s.i + 1 < n && p[s.i + 1] == kLf) ? 2 : 1;
  s.o[0] = kCr;
  s.o[1] = kLf;
  s.o += 2;
  s.count = 0;
}

// The plain rule for the byte at `p[s.i]`: a line end, or one piece and the
// soft break once the line reaches 70 characters.
template <typename CharT>
[[gnu::always_inline]] inline void EncodeOneByte(const unsigned char* p, std::size_t n, EncodeState<CharT>& s) {
  const unsigned b = p[s.i];
  if (b == kCr || b == kLf) {
    WriteLineEnd(p, n, s);
    return;
  }
  const std::array<CharT, 4>* piece = &kPieces<CharT>.literal_or_escape[b];
  if (kPieces<CharT>.needs_check[b]) {
    // A "." opening an output line is escaped, so that no line of the
    // result can read as the lone "." that ends an SMTP message; and
    // (RFC 2045 rule 3) white space may not end an encoded line.
    const bool last = s.i + 1 == n || IsLineBreakByte(static_cast<char>(p[s.i + 1]));
    if (b == '.' ? s.count == 0 : last) piece = &kPieces<CharT>.escape[b];
  }
  // One store writes the piece; its fourth unit is its length.
  std::memcpy(s.o, piece->data(), sizeof(*piece));
  s.o += (*piece)[3];
  s.count += (*piece)[3];
  ++s.i;
  if (s.count >= kSoftBreakThreshold) WriteSoftBreak(s);
}

}  // namespace qp
}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_QUOTED_PRINTABLE_RULE_H_
