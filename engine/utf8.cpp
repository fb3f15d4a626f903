#include "utf8.h"

#include <cstdint>
#include <cstring>

#include "errors.h"

namespace runeweave {
namespace {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One step of the decoder: the sequence that starts at `p`.
struct Sequence {
  int length;    // bytes taken: the sequence, or the maximal ill-formed subpart
  bool ok;       // well-formed
  char32_t cp;   // the code point when `ok`
};

// The single well-formedness check (Unicode 15, table 3-7):
//   U+0000..U+007F     0xxxxxxx
//   U+0080..U+07FF     110xxxxx 10xxxxxx            lead C2..DF
//   U+0800..U+FFFF     1110xxxx 10xxxxxx 10xxxxxx   E0 needs A0..BF next,
//                                                   ED needs 80..9F (no surrogates)
//   U+10000..U+10FFFF  11110xxx 10xxxxxx x3         F0 needs 90..BF next,
//                                                   F4 needs 80..8F
// When the sequence is ill-formed, `length` is its maximal subpart: the lead
// byte and the continuation bytes that were still acceptable, at least 1.
inline Sequence ReadSequence(const unsigned char* p, const unsigned char* end) {
  const unsigned b0 = p[0];
  if (b0 < 0b1000'0000) return {1, true, b0};
  int need;
  char32_t cp;
  unsigned lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0b0001'1111;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0b0000'1111;
    if (b0 == 0xE0) lo = 0xA0;       // no overlong 3-byte forms
    else if (b0 == 0xED) hi = 0x9F;  // no encoded surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0b0000'0111;
    if (b0 == 0xF0) lo = 0x90;       // no overlong 4-byte forms
    else if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, false, 0};  // 80..C1 (stray or overlong lead) and F5..FF
  }
  const unsigned char* q = p + 1;
  for (int k = 0; k < need; ++k, ++q) {
    if (q == end) return {static_cast<int>(q - p), false, 0};
    const unsigned b = *q;
    if (b < lo || b > hi) return {static_cast<int>(q - p), false, 0};
    cp = (cp << 6) | (b & 0b0011'1111);
    lo = 0x80;
    hi = 0xBF;
  }
  return {need + 1, true, cp};
}

// Number of leading ASCII bytes of [p, end), eight at a time.
inline std::size_t AsciiPrefix(const unsigned char* p, const unsigned char* end) {
  const unsigned char* start = p;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ull) break;
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return static_cast<std::size_t>(p - start);
}

inline char16_t* WriteCodePoint(char16_t* out, char32_t cp) {
  if (cp < 0x10000) {
    *out++ = static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
  return out;
}

// Decodes `bytes`; on the first ill-formed subpart either stops (strict,
// returns false) or writes U+FFFD and goes on (lenient).
template <bool kStrict>
bool Decode(std::string_view bytes, std::u16string& text) {
  // Every byte gives at most one code unit (four bytes give two).
  text.resize(bytes.size());
  char16_t* out = text.data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    const std::size_t ascii = AsciiPrefix(p, end);
    for (std::size_t i = 0; i < ascii; ++i) out[i] = p[i];
    out += ascii;
    p += ascii;
    if (p == end) break;
    const Sequence seq = ReadSequence(p, end);
    if (seq.ok) {
      out = WriteCodePoint(out, seq.cp);
    } else {
      if (kStrict) return false;
      *out++ = 0xFFFD;
    }
    p += seq.length;
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return true;
}

}  // namespace

std::size_t Utf8Length(std::u16string_view text) noexcept {
  std::size_t length = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      length += 1;
    } else if (c < 0x800) {
      length += 2;
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      length += 4;
      ++i;
    } else {
      length += 3;  // the rest of the BMP, and U+FFFD for a lone surrogate
    }
  }
  return length;
}

std::string EncodeUtf8(std::u16string_view text) {
  // At most three bytes per code unit (a pair: four bytes for two units).
  std::string bytes(text.size() * 3, '\0');
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  while (p < end) {
    // ASCII run, four units at a time.
    while (end - p >= 4) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0xFF80FF80FF80FF80ull) break;
      out[0] = static_cast<unsigned char>(p[0]);
      out[1] = static_cast<unsigned char>(p[1]);
      out[2] = static_cast<unsigned char>(p[2]);
      out[3] = static_cast<unsigned char>(p[3]);
      out += 4;
      p += 4;
    }
    if (p == end) break;
    char32_t cp = *p++;
    if (cp < 0x80) {
      *out++ = static_cast<unsigned char>(cp);
      continue;
    }
    if (IsHighSurrogate(static_cast<char16_t>(cp)) && p < end && IsLowSurrogate(*p)) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(*p++) - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // an unpaired surrogate has no UTF-8 form
    }
    if (cp < 0x800) {
      *out++ = static_cast<unsigned char>(0b1100'0000 | (cp >> 6));
      *out++ = static_cast<unsigned char>(0b1000'0000 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *out++ = static_cast<unsigned char>(0b1110'0000 | (cp >> 12));
      *out++ = static_cast<unsigned char>(0b1000'0000 | ((cp >> 6) & 0x3F));
      *out++ = static_cast<unsigned char>(0b1000'0000 | (cp & 0x3F));
    } else {
      *out++ = static_cast<unsigned char>(0b1111'0000 | (cp >> 18));
      *out++ = static_cast<unsigned char>(0b1000'0000 | ((cp >> 12) & 0x3F));
      *out++ = static_cast<unsigned char>(0b1000'0000 | ((cp >> 6) & 0x3F));
      *out++ = static_cast<unsigned char>(0b1000'0000 | (cp & 0x3F));
    }
  }
  bytes.resize(static_cast<std::size_t>(out - reinterpret_cast<unsigned char*>(bytes.data())));
  return bytes;
}

std::u16string DecodeUtf8Strict(std::string_view bytes) {
  std::u16string text;
  if (!Decode<true>(bytes, text)) throw EEncodingError(kNoMappingMessage);
  return text;
}

std::u16string DecodeUtf8Lenient(std::string_view bytes) {
  std::u16string text;
  Decode<false>(bytes, text);
  return text;
}

bool IsWellFormedUtf8(std::string_view bytes) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    p += AsciiPrefix(p, end);
    if (p == end) break;
    const Sequence seq = ReadSequence(p, end);
    if (!seq.ok) return false;
    p += seq.length;
  }
  return true;
}

}  // namespace runeweave
