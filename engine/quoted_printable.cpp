#include "quoted_printable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "output_buffer.h"
#include "simd.h"
#include "text_helpers.h"

#if RUNEWEAVE_X86_64
#include <tmmintrin.h>
#endif

namespace runeweave {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// Once an output line holds this many characters, a soft break follows
// (RFC 2045 section 6.7 rule 5 allows 76; an escape is never split, so a
// line ends up with 70 to 72 characters before its "=").
constexpr std::size_t kSoftBreakThreshold = 70;

constexpr bool IsLineBreakByte(char b) noexcept { return b == kCr || b == kLf; }

// RFC 2045 section 6.7 rule 2: "!" through "~", except "=".
constexpr bool IsSafeByte(unsigned char byte) noexcept { return byte >= 0x21 && byte <= 0x7E && byte != '='; }

// The first CR or LF of [p, p + n), or nullptr.
const unsigned char* FindLineBreak(const unsigned char* p, std::size_t n) noexcept {
  std::size_t i = 0;
#if RUNEWEAVE_X86_64
  if (ActiveSimdLevel() >= SimdLevel::kSse2) {
    for (; n - i >= 16; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const unsigned breaks = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCr)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kLf)))));
      if (breaks != 0) return p + i + static_cast<std::size_t>(__builtin_ctz(breaks));
    }
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == kCr || p[i] == kLf) return p + i;
  }
  return nullptr;
}

// Input bytes encoded per step, so that the result is filled in small steps
// (see OutputBuffer), and the room one step needs: at most three characters
// per byte, a soft break "=" CR LF after every 70 characters or fewer (at
// least 23 bytes), and CR LF at the line's end.
constexpr std::size_t kBlockBytes = 1024;
constexpr std::size_t StepRoom(std::size_t bytes) { return 3 * bytes + 3 * (bytes / 23 + 1) + 2 + 16; }

// Upper bound of the encoded length of `n` bytes: at most three characters
// per byte (a line end of one or two bytes gives CR LF), CR LF for a last
// line without its own line end, and a soft break "=" CR LF per 70
// characters; with room for the steps' stores beyond what they keep.
constexpr std::size_t EncodedLengthBound(std::size_t n) {
  return 3 * n + 2 + 3 * (3 * n / kSoftBreakThreshold + 1) + StepRoom(kBlockBytes);
}

// Copies the literal bytes at the start of the sixteen at `p` (safe bytes,
// spaces and tabs) to `out`, all sixteen written, and returns how many there
// are. The caller makes sure that none of the sixteen ends the line; "." and
// the soft break threshold are its business too.
template <typename CharT>
unsigned CopyLiteralRun(const unsigned char* p, CharT* out) noexcept {
#if RUNEWEAVE_X86_64
  if (ActiveSimdLevel() >= SimdLevel::kSse2) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed: bytes from 0x80 on are negative and fail the range test.
    const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
    const __m128i equals = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('='));
    const __m128i tab = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'));
    const __m128i literal = _mm_or_si128(_mm_andnot_si128(equals, printable), tab);
    if constexpr (sizeof(CharT) == 1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
    }
    return static_cast<unsigned>(__builtin_ctz(~static_cast<unsigned>(_mm_movemask_epi8(literal))));
  }
#endif
  (void)p;
  (void)out;
  return 0;
}

#if RUNEWEAVE_X86_64
// Four bytes at a time, each written as itself or as "=XX": each byte's one
// or three characters are made in a 32-bit lane of its own, and a shuffle
// chosen by which bytes are escaped packs them together.
struct EscapeShuffles {
  std::array<std::array<std::uint8_t, 16>, 16> shuffle{};
  std::array<std::uint8_t, 16> length{};
};

constexpr EscapeShuffles MakeEscapeShuffles() {
  EscapeShuffles table{};
  for (unsigned escaped = 0; escaped < 16; ++escaped) {
    std::array<std::uint8_t, 16> shuffle{};
    for (auto& b : shuffle) b = 0x80;
    unsigned out = 0;
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned length = (escaped >> k & 1) ? 3 : 1;
      for (unsigned j = 0; j < length; ++j) shuffle[out++] = static_cast<std::uint8_t>(4 * k + j);
    }
    table.shuffle[escaped] = shuffle;
    table.length[escaped] = static_cast<std::uint8_t>(out);
  }
  return table;
}
constexpr EscapeShuffles kEscapeShuffles = MakeEscapeShuffles();

// Set bits of each byte value.
constexpr std::array<std::uint8_t, 256> kBitCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (unsigned b = 0; b < 256; ++b) counts[b] = static_cast<std::uint8_t>((b & 1) + counts[b / 2]);
  return counts;
}();

// Writes the pieces of the eight bytes at `p` (sixteen readable) at `out`
// when they fit before the soft break (`count` + their length below 70),
// none of them ends the line, and no "." opens an output line; returns
// their length, or 0 having written nothing that counts. Space and tab are
// literal here, since none of the bytes ends the line.
template <typename CharT>
__attribute__((target("ssse3"))) unsigned EncodeEightSsse3(const unsigned char* p, std::size_t count,
                                                          CharT* out) {
  const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)),
                                          _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
  const __m128i literal = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('=')), printable),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
  const unsigned escaped = ~static_cast<unsigned>(_mm_movemask_epi8(literal)) & 0xFF;
  const unsigned length = 8 + 2 * kBitCounts[escaped];
  if (count + length >= kSoftBreakThreshold || (count == 0 && p[0] == '.')) return 0;
  // Each byte in a lane of its own: [byte, 0, 0, 0] or ["=", high, low, 0].
  const __m128i hex = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
  const __m128i high = _mm_shuffle_epi8(hex, _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F)));
  const __m128i low = _mm_shuffle_epi8(hex, _mm_and_si128(bytes, _mm_set1_epi8(0x0F)));
  const __m128i digits = _mm_unpacklo_epi8(high, low);  // high, low per byte
  const __m128i escape_mask = _mm_unpacklo_epi8(_mm_xor_si128(literal, _mm_set1_epi8(-1)), _mm_setzero_si128());
  for (unsigned half = 0; half < 2; ++half) {
    const unsigned four = escaped >> (4 * half) & 0xF;
    const __m128i part_bytes = half == 0 ? bytes : _mm_srli_si128(bytes, 4);
    const __m128i part_digits = half == 0 ? digits : _mm_srli_si128(digits, 8);
    // [byte, 0, 0, 0] lanes and ["=", high, low, 0] lanes.
    const __m128i plain = _mm_unpacklo_epi16(_mm_unpacklo_epi8(part_bytes, _mm_setzero_si128()), _mm_setzero_si128());
    const __m128i escapes = _mm_or_si128(
        _mm_set1_epi32('='), _mm_slli_epi32(_mm_unpacklo_epi16(part_digits, _mm_setzero_si128()), 8));
    const __m128i lane_mask =
        _mm_unpacklo_epi16(half == 0 ? escape_mask : _mm_srli_si128(escape_mask, 8), _mm_setzero_si128());
    const __m128i is_escape = _mm_cmpgt_epi32(lane_mask, _mm_setzero_si128());
    const __m128i lanes = _mm_or_si128(_mm_and_si128(is_escape, escapes), _mm_andnot_si128(is_escape, plain));
    const __m128i packed = _mm_shuffle_epi8(
        lanes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kEscapeShuffles.shuffle[four].data())));
    if constexpr (sizeof(CharT) == 1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(packed, _mm_setzero_si128()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(packed, _mm_setzero_si128()));
    }
    out += kEscapeShuffles.length[four];
  }
  return length;
}
#endif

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
constexpr Pieces<CharT> kPieces = MakePieces<CharT>();

// Writes one line (its line end excluded) followed by CR LF.
template <typename CharT>
void EncodeLine(const unsigned char* line, std::size_t size, OutputBuffer<CharT>& out) {
  std::size_t count = 0;  // characters on the current output line
  std::size_t i = 0;
  do {
    const std::size_t stop = std::min(size, i + kBlockBytes);
    CharT* o = out.Room(StepRoom(stop - i));
    while (i < stop) {
      // Sixteen literal bytes at once when none of them ends the line and
      // the line stays below 70 characters (no soft break falls inside);
      // a "." is left to the plain steps when it would open an output line.
      // Otherwise the plain steps take the next sixteen bytes.
      std::size_t plain_end = stop;
      if (stop - i >= 16) {
        if (size - i > 16 && count + 16 < kSoftBreakThreshold && !(count == 0 && line[i] == '.') &&
            CopyLiteralRun(line + i, o) == 16) {
          i += 16;
          o += 16;
          count += 16;
          continue;
        }
#if RUNEWEAVE_X86_64
        // Eight bytes with escapes among them, while they fit on the line.
        if (size - i > 16 && ActiveSimdLevel() >= SimdLevel::kSsse3) {
          if (const unsigned length = EncodeEightSsse3(line + i, count, o); length != 0) {
            i += 8;
            o += length;
            count += length;
            continue;
          }
        }
#endif
        plain_end = i + 16;
      }
      for (; i < plain_end; ++i) {
        const unsigned b = line[i];
        const std::array<CharT, 4>* piece = &kPieces<CharT>.literal_or_escape[b];
        if (kPieces<CharT>.needs_check[b]) {
          // A "." opening an output line is escaped, so that no line of the
          // result can read as the lone "." that ends an SMTP message; and
          // (RFC 2045 rule 3) white space may not end an encoded line.
          const bool last = i + 1 == size;
          if (b == '.' ? count == 0 : last) piece = &kPieces<CharT>.escape[b];
        }
        // One store writes the piece; its fourth unit is its length.
        std::memcpy(o, piece->data(), sizeof(*piece));
        o += (*piece)[3];
        count += (*piece)[3];
        if (count >= kSoftBreakThreshold) {
          o[0] = '=';
          o[1] = kCr;
          o[2] = kLf;
          o += 3;
          count = 0;
          // A fresh output line: back to the vector steps.
          ++i;
          break;
        }
      }
    }
    if (i == size) {
      o[0] = kCr;
      o[1] = kLf;
      o += 2;
    }
    out.Commit(o);
  } while (i < size);
}

// The encoding of `bytes` (one character per byte written) into `out`.
template <typename CharT>
void EncodeAll(std::string_view bytes, OutputBuffer<CharT>& out) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t start = 0;
  // A line end at the very end of the bytes starts no further line.
  while (start < n) {
    const void* found = FindLineBreak(data + start, n - start);
    std::size_t end = found ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data) : n;
    EncodeLine(data + start, end - start, out);
    if (end < n) {
      // CR LF is one line end; a lone CR or a lone LF is one too.
      end += (data[end] == kCr && end + 1 < n && data[end + 1] == kLf) ? 2 : 1;
    }
    start = end;
  }
}

}  // namespace

bool IsQuotedPrintableSafe(unsigned char byte) noexcept { return IsSafeByte(byte); }

std::string TIdEncoderQuotedPrintable::EncodeBytes(std::string_view bytes) const {
  OutputBuffer<char> out(EncodedLengthBound(bytes.size()));
  EncodeAll(bytes, out);
  return std::move(out).Finish();
}

std::u16string TIdEncoderQuotedPrintable::EncodeString(std::u16string_view text,
                                                       const ByteEncoding* AByteEncoding) {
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
  // room for three bytes before it is read.
  OutputBuffer<char> out(n + 3);
  const bool fast = UseFastPaths();
  std::size_t i = 0;
  while (i < body) {
    if (bytes[i] != '=') {
      // Everything up to the next "=" is copied as it is.
      const std::size_t block = std::min(body - i, kBlockBytes);
      char* o = out.Room(block);
      const std::size_t run = simd::CopyBytesUntil(reinterpret_cast<const unsigned char*>(bytes.data()) + i,
                                                   block, reinterpret_cast<unsigned char*>(o), '=');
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

std::u16string TIdDecoderQuotedPrintable::DecodeString(std::u16string_view text,
                                                       const ByteEncoding* AByteEncoding) {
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

}  // namespace runeweave
