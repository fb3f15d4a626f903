// x86 kernels of quoted-printable (engine/quoted_printable.cpp): the
// encoder sixteen bytes a step, each step's pieces written at once, and the
// decoder sixteen or thirty-two bytes a step.

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/quoted_printable_rule.h"
#include "engine/text_helpers.h"
#include "engine/x86/kernels.h"
#include "engine/x86/target.h"

#if RUNEWEAVE_X86_64
namespace runeweave::x86 {
namespace {

using qp::EncodeOneByte;
using qp::EncodeState;
using qp::IsLineBreakByte;
using qp::kCr;
using qp::kLf;
using qp::kSoftBreakThreshold;
using qp::WriteLineEnd;
using qp::WriteSoftBreak;

// ---- Encoding

// What the sixteen bytes at `p` hold, for the vector steps.
struct SixteenBytes {
  unsigned before_end;  // bytes before the first line end (16: none)
  unsigned escaped;     // bit k: byte k (before the line end) is written "=XX"
};

// Reads the sixteen bytes at `p` (seventeen readable) for an output line
// holding `count` characters. A byte is escaped unless it is safe, a tab or
// a space; a space or tab right before a line end is escaped, and so is a
// "." opening the output line.
RUNEWEAVE_INLINE SixteenBytes ClassifySixteen(const unsigned char* p, __m128i bytes, std::size_t count) {
  // Signed: bytes from 0x80 on are negative and fail the range test.
  const __m128i printable =
      _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
  const __m128i tab = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'));
  const __m128i literal = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('=')), printable), tab);
  const __m128i white = _mm_or_si128(tab, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
  const __m128i breaks =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCr)), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kLf)));
  const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(breaks));
  const unsigned before_end = static_cast<unsigned>(__builtin_ctz(ends | 0x10000u));
  // Bit k: byte k + 1 ends the line (the seventeenth byte included).
  const unsigned end_next = (ends >> 1) | (IsLineBreakByte(static_cast<char>(p[16])) ? 0x8000u : 0u);
  const unsigned within = (1u << before_end) - 1;
  unsigned escaped =
      ~static_cast<unsigned>(_mm_movemask_epi8(literal)) | (static_cast<unsigned>(_mm_movemask_epi8(white)) & end_next);
  if (count == 0 && p[0] == '.') escaped |= 1;
  return {before_end, escaped & within};
}

// After `taken` bytes of the sixteen were written as `written` characters:
// a soft break if the line is full, else CR LF if the line end was reached.
template <typename CharT>
RUNEWEAVE_INLINE void FinishSixteen(const unsigned char* p, std::size_t n, EncodeState<CharT>& s, unsigned before_end,
                                    unsigned taken, std::size_t written) {
  s.o += written;
  s.i += taken;
  s.count += written;
  if (s.count >= kSoftBreakThreshold) {
    WriteSoftBreak(s);
  } else if (taken == before_end && before_end < 16) {
    WriteLineEnd(p, n, s);
  }
}

template <typename CharT>
RUNEWEAVE_INLINE void StoreSixteen(CharT* out, __m128i bytes) {
  if constexpr (sizeof(CharT) == 1) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  } else {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
  }
}

// One step over the sixteen bytes at `p + s.i` (seventeen readable): the
// literal bytes before the first escape, the line end or the soft break,
// then, if an escape stopped it, that byte by the plain rule. Writes up to
// sixteen characters beyond what it keeps.
template <typename CharT>
RUNEWEAVE_INLINE void EncodeSixteenSse2(const unsigned char* p, std::size_t n, EncodeState<CharT>& s) {
  const unsigned char* at = p + s.i;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const SixteenBytes c = ClassifySixteen(at, bytes, s.count);
  const unsigned literal = static_cast<unsigned>(__builtin_ctz(c.escaped | (1u << c.before_end)));
  // Below 70 characters, so no soft break falls inside.
  const unsigned taken = std::min<unsigned>(literal, static_cast<unsigned>(kSoftBreakThreshold - 1 - s.count));
  StoreSixteen(s.o, bytes);
  s.o += taken;
  s.i += taken;
  s.count += taken;
  if (taken == c.before_end) {
    if (taken < 16) WriteLineEnd(p, n, s);
  } else {
    EncodeOneByte(p, n, s);
  }
}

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

// One step over the sixteen bytes at `p + s.i` (seventeen readable): every
// byte before the line end written as itself or "=XX", up to the piece that
// fills the line to 70 characters. Writes up to 52 characters, kept or not.
template <typename CharT>
RUNEWEAVE_INLINE RUNEWEAVE_SSSE3 void EncodeSixteenSsse3(const unsigned char* p, std::size_t n, EncodeState<CharT>& s) {
  const unsigned char* at = p + s.i;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const SixteenBytes c = ClassifySixteen(at, bytes, s.count);
  if (c.escaped == 0 && s.count + c.before_end < kSoftBreakThreshold) {
    StoreSixteen(s.o, bytes);
    FinishSixteen(p, n, s, c.before_end, c.before_end, c.before_end);
    return;
  }
  const unsigned e = c.escaped;
  // Which bytes are escaped, as a vector.
  const __m128i bit = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m128i spread = _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(e)),
                                          _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1));
  const __m128i is_escape = _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
  unsigned taken = c.before_end;
  std::size_t written = c.before_end + 2u * (kBitCounts[e & 0xFF] + kBitCounts[e >> 8]);
  if (s.count + written >= kSoftBreakThreshold) {
    // The characters up to each byte; the line is full after the first byte
    // where they reach what is left of it.
    __m128i sum = _mm_add_epi8(_mm_set1_epi8(1), _mm_and_si128(is_escape, _mm_set1_epi8(2)));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 1));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 2));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 4));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 8));
    const int left = static_cast<int>(kSoftBreakThreshold - s.count);
    const unsigned full =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(sum, _mm_set1_epi8(static_cast<char>(left - 1)))));
    const unsigned last = static_cast<unsigned>(__builtin_ctz(full));
    taken = last + 1;
    alignas(16) std::uint8_t sums[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(sums), sum);
    written = sums[last];
  }
  if (e == 0) {
    StoreSixteen(s.o, bytes);
  } else {
    // Each byte in a lane of its own: [byte, ...] or ["=", high, low, ...];
    // the shuffles keep the first one or three.
    const __m128i hex = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
    const __m128i high = _mm_shuffle_epi8(hex, _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F)));
    const __m128i low = _mm_shuffle_epi8(hex, _mm_and_si128(bytes, _mm_set1_epi8(0x0F)));
    const __m128i first =
        _mm_or_si128(_mm_and_si128(is_escape, _mm_set1_epi8('=')), _mm_andnot_si128(is_escape, bytes));
    const __m128i first_high_lo = _mm_unpacklo_epi8(first, high);
    const __m128i first_high_hi = _mm_unpackhi_epi8(first, high);
    const __m128i low_lo = _mm_unpacklo_epi8(low, low);
    const __m128i low_hi = _mm_unpackhi_epi8(low, low);
    const __m128i lanes[4] = {_mm_unpacklo_epi16(first_high_lo, low_lo), _mm_unpackhi_epi16(first_high_lo, low_lo),
                              _mm_unpacklo_epi16(first_high_hi, low_hi), _mm_unpackhi_epi16(first_high_hi, low_hi)};
    CharT* out = s.o;
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned four = e >> (4 * k) & 0xF;
      const __m128i packed = _mm_shuffle_epi8(
          lanes[k], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kEscapeShuffles.shuffle[four].data())));
      StoreSixteen(out, packed);
      out += kEscapeShuffles.length[four];
    }
  }
  FinishSixteen(p, n, s, c.before_end, taken, written);
}

// The vector steps from `state.i` while they start before `stop` and
// seventeen bytes are there to read; the state kept in registers meanwhile.
template <typename CharT>
RUNEWEAVE_SSSE3 void EncodeRunSsse3(const unsigned char* p, std::size_t n, std::size_t stop,
                                    EncodeState<CharT>& state) {
  EncodeState<CharT> s = state;
  while (s.i < stop && n - s.i > 16) EncodeSixteenSsse3(p, n, s);
  state = s;
}

template <typename CharT>
void EncodeRunSse2(const unsigned char* p, std::size_t n, std::size_t stop, EncodeState<CharT>& state) {
  EncodeState<CharT> s = state;
  while (s.i < stop && n - s.i > 16) EncodeSixteenSse2(p, n, s);
  state = s;
}

// ---- Decoding

// For each set of bytes kept from eight, the shuffle that packs them.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kKeepShuffles = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (unsigned keep = 0; keep < 256; ++keep) {
    unsigned out = 0;
    for (unsigned k = 0; k < 8; ++k) {
      if (keep >> k & 1) table[keep][out++] = static_cast<std::uint8_t>(k);
    }
    for (; out < 8; ++out) table[keep][out] = 0x80;
  }
  return table;
}();

// Decodes what it can of the sixteen bytes at `p` (eighteen readable, none
// of them in the trimmed tail) to `o`, writing sixteen bytes, kept or not:
// bytes other than "=", escapes "=XX" but "=20", and soft line breaks ("="
// followed by one or two CR/LF bytes). Returns how many bytes it read (an
// escape or a soft break may reach two bytes past the sixteen); it stops
// before any other "=", which is left to the plain steps.
RUNEWEAVE_INLINE RUNEWEAVE_SSSE3 std::size_t DecodeSixteenSsse3(const unsigned char* p, char*& o) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned equals = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('='))));
  if (equals == 0) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), bytes);
    o += 16;
    return 16;
  }
  // Byte k of `next` and `after` is the one after and two after byte k.
  const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
  // Hex digit values: the low four bits, plus 9 for a letter.
  const auto digit_value = [](__m128i v, __m128i& is_digit) {
    const __m128i decimal = BytesInRange(v, '0', '9');
    const __m128i letter = BytesInRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'f');
    is_digit = _mm_or_si128(decimal, letter);
    return _mm_add_epi8(_mm_and_si128(v, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
  };
  __m128i next_digit;
  __m128i after_digit;
  const __m128i high = digit_value(next, next_digit);
  const __m128i low = digit_value(after, after_digit);
  // Each value is below 16, so the shift stays within its byte.
  const __m128i value = _mm_or_si128(_mm_slli_epi16(high, 4), low);
  const __m128i pair =
      _mm_andnot_si128(_mm_cmpeq_epi8(value, _mm_set1_epi8(0x20)), _mm_and_si128(next_digit, after_digit));
  const auto is_break = [](__m128i v) {
    return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(kCr)), _mm_cmpeq_epi8(v, _mm_set1_epi8(kLf)));
  };
  const unsigned escapes = equals & static_cast<unsigned>(_mm_movemask_epi8(pair));
  const unsigned softs = equals & static_cast<unsigned>(_mm_movemask_epi8(is_break(next)));
  const unsigned two_breaks = softs & static_cast<unsigned>(_mm_movemask_epi8(is_break(after)));
  // An escape's digits and a soft break's bytes are never "=", so none of
  // them reaches past a "=" left to the plain steps.
  const unsigned others = equals & ~(escapes | softs);
  const unsigned stop = others != 0 ? static_cast<unsigned>(__builtin_ctz(others)) : 16;
  const unsigned dropped = (escapes << 1) | (escapes << 2) | softs | (softs << 1) | (two_breaks << 2);
  const unsigned keep = ~dropped & ((1u << stop) - 1);
  const __m128i escape_bytes =
      _mm_cmpeq_epi8(_mm_and_si128(_mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(escapes)),
                                                    _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1)),
                                   _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128)),
                     _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128));
  const __m128i decoded = _mm_or_si128(_mm_and_si128(escape_bytes, value), _mm_andnot_si128(escape_bytes, bytes));
  const unsigned keep_low = keep & 0xFF;
  const unsigned keep_high = keep >> 8;
  _mm_storel_epi64(
      reinterpret_cast<__m128i*>(o),
      _mm_shuffle_epi8(decoded, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kKeepShuffles[keep_low].data()))));
  o += kBitCounts[keep_low];
  _mm_storel_epi64(
      reinterpret_cast<__m128i*>(o),
      _mm_shuffle_epi8(_mm_srli_si128(decoded, 8),
                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kKeepShuffles[keep_high].data()))));
  o += kBitCounts[keep_high];
  // What the last escape or soft break reads past the sixteen.
  return stop < 16 ? stop : 16 + static_cast<std::size_t>(kBitCounts[dropped >> 16]);
}

// 0xFF in each byte of `v` that is a CR or an LF.
RUNEWEAVE_INLINE RUNEWEAVE_AVX2 __m256i IsBreak32(__m256i v) {
  return _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(kCr)), _mm256_cmpeq_epi8(v, _mm256_set1_epi8(kLf)));
}

// DecodeSixteenSsse3 over the thirty-two bytes at `p` (thirty-four
// readable), writing thirty-two bytes, kept or not.
RUNEWEAVE_INLINE RUNEWEAVE_AVX2 std::size_t DecodeThirtyTwoAvx2(const unsigned char* p, char*& o) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const auto equals = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('='))));
  if (equals == 0) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), bytes);
    o += 32;
    return 32;
  }
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
  const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
  const __m256i next_decimal = BytesInRange(next, '0', '9');
  const __m256i next_letter = BytesInRange(_mm256_or_si256(next, _mm256_set1_epi8(0x20)), 'a', 'f');
  const __m256i after_decimal = BytesInRange(after, '0', '9');
  const __m256i after_letter = BytesInRange(_mm256_or_si256(after, _mm256_set1_epi8(0x20)), 'a', 'f');
  // Hex digit values: the low four bits, plus 9 for a letter.
  const __m256i high = _mm256_add_epi8(_mm256_and_si256(next, _mm256_set1_epi8(0x0F)),
                                       _mm256_and_si256(next_letter, _mm256_set1_epi8(9)));
  const __m256i low = _mm256_add_epi8(_mm256_and_si256(after, _mm256_set1_epi8(0x0F)),
                                      _mm256_and_si256(after_letter, _mm256_set1_epi8(9)));
  const __m256i value = _mm256_or_si256(_mm256_slli_epi16(high, 4), low);
  const __m256i pair = _mm256_andnot_si256(
      _mm256_cmpeq_epi8(value, _mm256_set1_epi8(0x20)),
      _mm256_and_si256(_mm256_or_si256(next_decimal, next_letter), _mm256_or_si256(after_decimal, after_letter)));
  const std::uint64_t escapes = equals & static_cast<std::uint32_t>(_mm256_movemask_epi8(pair));
  const std::uint64_t softs = equals & static_cast<std::uint32_t>(_mm256_movemask_epi8(IsBreak32(next)));
  const std::uint64_t two_breaks = softs & static_cast<std::uint32_t>(_mm256_movemask_epi8(IsBreak32(after)));
  const std::uint64_t others = equals & ~(escapes | softs);
  const unsigned stop = others != 0 ? static_cast<unsigned>(__builtin_ctzll(others)) : 32;
  const std::uint64_t dropped = (escapes << 1) | (escapes << 2) | softs | (softs << 1) | (two_breaks << 2);
  const std::uint64_t keep = ~dropped & ((std::uint64_t{1} << stop) - 1);
  // One byte per escape bit: each 16-byte half takes its two bytes of the
  // mask and spreads them over its lanes.
  const __m256i bits = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32,
                                        64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m256i spread = _mm256_shuffle_epi8(
      _mm256_set1_epi32(static_cast<int>(escapes)),
      _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
  const __m256i escape_bytes = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bits), bits);
  const __m256i decoded = _mm256_blendv_epi8(bytes, value, escape_bytes);
  const __m128i halves[2] = {_mm256_castsi256_si128(decoded), _mm256_extracti128_si256(decoded, 1)};
  for (int group = 0; group < 4; ++group) {
    const unsigned kept = static_cast<unsigned>(keep >> (8 * group)) & 0xFF;
    const __m128i source = group % 2 == 0 ? halves[group / 2] : _mm_srli_si128(halves[group / 2], 8);
    _mm_storel_epi64(
        reinterpret_cast<__m128i*>(o),
        _mm_shuffle_epi8(source, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kKeepShuffles[kept].data()))));
    o += kBitCounts[kept];
  }
  return stop < 32 ? stop : 32 + static_cast<std::size_t>(kBitCounts[(dropped >> 32) & 0xFF]);
}

// The vector steps over `p[i, stop)` to `out`; returns where they stopped:
// `stop` or beyond, or at a "=" left to the plain steps.
// Thirty-two bytes without "=" (the usual case in text) go as they are, and
// so do those before a lone "=", read on its own when it is an escape.
// Returns false for bytes that need a vector step: escapes close together
// (nothing done), or a lone "=" that is no escape (`i` moved up to it).
// Thirty-four bytes are readable at `p + i`.
RUNEWEAVE_INLINE bool CopyPlainRun(const unsigned char* p, std::size_t& i, std::size_t stop, char*& o) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
  const unsigned equals = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, _mm_set1_epi8('=')))) |
                          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(second, _mm_set1_epi8('=')))) << 16;
  if ((equals & (equals - 1)) != 0) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), first);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), second);
  if (equals == 0) {
    o += 32;
    i += 32;
    return true;
  }
  const unsigned before = static_cast<unsigned>(__builtin_ctz(equals));
  o += before;
  i += before;
  if (i >= stop) return true;
  const int value = HexPairValue(p[i + 1], p[i + 2]);
  if (value < 0 || value == 0x20) return false;
  *o++ = static_cast<char>(value);
  i += 3;
  return true;
}

RUNEWEAVE_SSSE3 std::size_t DecodeRunSsse3(const unsigned char* p, std::size_t i, std::size_t stop, char*& out) {
  char* o = out;
  while (i < stop) {
    if (stop - i > 16 && CopyPlainRun(p, i, stop, o)) continue;
    const std::size_t step = DecodeSixteenSsse3(p + i, o);
    i += step;
    if (step < 16) break;
  }
  out = o;
  return i;
}

// DecodeRunSsse3 with steps of thirty-two bytes where thirty-four are
// readable.
RUNEWEAVE_AVX2 std::size_t DecodeRunAvx2(const unsigned char* p, std::size_t i, std::size_t stop, char*& out) {
  char* o = out;
  while (i < stop) {
    if (stop - i > 16 && CopyPlainRun(p, i, stop, o)) continue;
    // CopyPlainRun may have moved up to a "=".
    if (stop - i > 16) {
      const std::size_t step = DecodeThirtyTwoAvx2(p + i, o);
      i += step;
      if (step < 32) break;
      continue;
    }
    const std::size_t step = DecodeSixteenSsse3(p + i, o);
    i += step;
    if (step < 16) break;
  }
  out = o;
  return i;
}

}  // namespace

void QpEncodeRunSse2(const unsigned char* p, std::size_t n, std::size_t stop, EncodeState<char>& state) noexcept {
  EncodeRunSse2(p, n, stop, state);
}

void QpEncodeRunSse2(const unsigned char* p, std::size_t n, std::size_t stop, EncodeState<char16_t>& state) noexcept {
  EncodeRunSse2(p, n, stop, state);
}

void QpEncodeRunSsse3(const unsigned char* p, std::size_t n, std::size_t stop, EncodeState<char>& state) noexcept {
  EncodeRunSsse3(p, n, stop, state);
}

void QpEncodeRunSsse3(const unsigned char* p, std::size_t n, std::size_t stop, EncodeState<char16_t>& state) noexcept {
  EncodeRunSsse3(p, n, stop, state);
}

std::size_t QpDecodeRunSsse3(const unsigned char* p, std::size_t i, std::size_t stop, char*& out) noexcept {
  return DecodeRunSsse3(p, i, stop, out);
}

std::size_t QpDecodeRunAvx2(const unsigned char* p, std::size_t i, std::size_t stop, char*& out) noexcept {
  return DecodeRunAvx2(p, i, stop, out);
}

}  // namespace runeweave::x86
#endif  // RUNEWEAVE_X86_64
