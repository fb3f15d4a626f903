#include "engine/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/errors.h"
#include "engine/kernels.h"
#include "engine/output_buffer.h"
#include "engine/simd.h"
#include "engine/utf16.h"
#include "engine/x86/kernels.h"

namespace runeweave {
namespace {

// One step of the decoder: the sequence that starts at `p`.
struct Sequence {
  int length;   // bytes taken: the sequence, or the maximal ill-formed subpart
  bool ok;      // well-formed
  char32_t cp;  // the code point when `ok`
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
    if (b0 == 0xE0)
      lo = 0xA0;  // no overlong 3-byte forms
    else if (b0 == 0xED)
      hi = 0x9F;  // no encoded surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0b0000'0111;
    if (b0 == 0xF0)
      lo = 0x90;  // no overlong 4-byte forms
    else if (b0 == 0xF4)
      hi = 0x8F;  // nothing above U+10FFFF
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

constexpr bool IsContinuation(unsigned b) { return (b & 0b1100'0000) == 0b1000'0000; }

// Input bytes converted per step of the decoder, so that its output is
// filled in small steps (see OutputBuffer) and a vector check of the step's
// bytes is still in the cache when they are converted.
constexpr std::size_t kDecodeBlock = 8192;

// Code units converted per step of the encoder.
constexpr std::size_t kEncodeBlock = 4096;

// Room the vector steps write beyond what they keep.
constexpr std::size_t kSlack = 16;

// The plain decoder of [p, stop): ReadSequence for everything but ASCII runs.
// Returns the end of what it wrote, or nullptr when kStrict and an
// ill-formed subpart was found. A sequence that starts before `stop` is read
// whole, so `p` may end up to three bytes after `stop`.
template <bool kStrict>
char16_t* DecodePlain(const unsigned char*& p, const unsigned char* stop, const unsigned char* end, char16_t* o) {
  while (p < stop) {
    const std::size_t ascii = simd::WidenAscii(p, static_cast<std::size_t>(stop - p), o);
    p += ascii;
    o += ascii;
    while (p < stop && *p >= 0x80) {
      const Sequence seq = ReadSequence(p, end);
      if (seq.ok) {
        o = WriteCodePoint(o, seq.cp);
      } else {
        if (kStrict) return nullptr;
        *o++ = 0xFFFD;
      }
      p += seq.length;
    }
  }
  return o;
}

// The plain encoder: WriteUtf8 without vector steps past the ASCII runs.
unsigned char* EncodePlain(const char16_t*& p, const char16_t* end, unsigned char* out) noexcept {
  while (p < end) {
    const std::size_t ascii = simd::NarrowAscii(p, static_cast<std::size_t>(end - p), out);
    p += ascii;
    out += ascii;
    while (p < end && *p >= 0x80) {
      char32_t cp = *p++;
      if (cp < 0x800) {
        out[0] = static_cast<unsigned char>(0b1100'0000 | (cp >> 6));
        out[1] = static_cast<unsigned char>(0b1000'0000 | (cp & 0x3F));
        out += 2;
        continue;
      }
      if (cp >= 0xD800 && cp <= 0xDFFF) {
        if (IsHighSurrogate(static_cast<char16_t>(cp)) && p < end && IsLowSurrogate(*p)) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(*p++) - 0xDC00);
          out[0] = static_cast<unsigned char>(0b1111'0000 | (cp >> 18));
          out[1] = static_cast<unsigned char>(0b1000'0000 | ((cp >> 12) & 0x3F));
          out[2] = static_cast<unsigned char>(0b1000'0000 | ((cp >> 6) & 0x3F));
          out[3] = static_cast<unsigned char>(0b1000'0000 | (cp & 0x3F));
          out += 4;
          continue;
        }
        cp = 0xFFFD;  // an unpaired surrogate has no UTF-8 form
      }
      out[0] = static_cast<unsigned char>(0b1110'0000 | (cp >> 12));
      out[1] = static_cast<unsigned char>(0b1000'0000 | ((cp >> 6) & 0x3F));
      out[2] = static_cast<unsigned char>(0b1000'0000 | (cp & 0x3F));
      out += 3;
    }
  }
  return out;
}

// Decodes `bytes`; on the first ill-formed subpart either stops (strict,
// returns false) or writes U+FFFD and goes on (lenient).
template <bool kStrict>
bool Decode(std::string_view bytes, std::u16string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  // Every byte gives at most one code unit (four bytes give two).
  OutputBuffer<char16_t> out(bytes.size() + kSlack);
  const Kernels& kernels = ActiveKernels();
  while (p < end) {
    const unsigned char* stop = p + std::min<std::size_t>(static_cast<std::size_t>(end - p), kDecodeBlock);
    // End the step before a lead byte, so that a well-formed text is
    // well-formed step by step.
    for (int k = 0; k < 3 && stop < end && stop > p + 1 && IsContinuation(*stop); ++k) --stop;
    // The plain decoder reads a sequence that starts before `stop` whole:
    // up to three bytes more, and never more units than bytes.
    char16_t* o = out.Room(static_cast<std::size_t>(stop - p) + kSlack);
    bool ascii;
    if (kernels.utf8_check != nullptr && kernels.utf8_check(p, static_cast<std::size_t>(stop - p), ascii)) {
      if (ascii) {
        simd::WidenBytes(p, static_cast<std::size_t>(stop - p), o);
        o += stop - p;
      } else {
        o = kernels.utf8_decode_well_formed(p, stop, o);
      }
      out.Commit(o);
      p = stop;
      continue;
    }
    o = DecodePlain<kStrict>(p, stop, end, o);
    if (o == nullptr) return false;
    out.Commit(o);
  }
  text = std::move(out).Finish();
  return true;
}

}  // namespace

#if RUNEWEAVE_X86_64
char16_t* DecodeUtf8Plain(const unsigned char* p, const unsigned char* stop, char16_t* o) noexcept {
  return DecodePlain<false>(p, stop, stop, o);
}
#endif

std::size_t Utf8Length(std::u16string_view text) noexcept {
  std::size_t length = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  if (const auto kernel = ActiveKernels().utf8_length; kernel != nullptr) length = kernel(text.data(), n, i);
  for (; i < n; ++i) {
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

std::size_t Utf16Length(std::string_view bytes) noexcept {
  std::size_t units = 0;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    units += IsContinuation(b) ? 0 : 1;
    units += b >= 0xF0 ? 1 : 0;
  }
  return units;
}

char* WriteUtf8(std::u16string_view text, char* bytes) noexcept {
  auto* out = reinterpret_cast<unsigned char*>(bytes);
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  // The vector steps write up to kSlack bytes past what they keep, which
  // only a long enough text leaves room for; the end goes the plain way.
  const auto kernel = ActiveKernels().utf8_encode;
  if (kernel != nullptr && text.size() >= 2 * kSlack) {
    // The vector steps stop before the last kSlack units, at a place where
    // the plain loop can go on.
    out = kernel(p, end - kSlack, out);
  }
  return reinterpret_cast<char*>(EncodePlain(p, end, out));
}

std::string EncodeUtf8(std::u16string_view text) {
  // At most three bytes per code unit (a pair: four bytes for two units).
  OutputBuffer<char> out(text.size() * 3 + 3);
  while (!text.empty()) {
    std::size_t block = std::min(text.size(), kEncodeBlock);
    // A high surrogate at the end of a block waits for the next one, so that
    // a pair is never split.
    if (block < text.size() && IsHighSurrogate(text[block - 1])) --block;
    out.Commit(WriteUtf8(text.substr(0, block), out.Room(3 * block)));
    text.remove_prefix(block);
  }
  return std::move(out).Finish();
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

std::size_t FirstIllFormedUtf8(std::string_view bytes) noexcept {
  const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* p = begin;
  const auto* end = p + bytes.size();
  while (p < end) {
    p += simd::AsciiPrefix(p, static_cast<std::size_t>(end - p));
    if (p == end) break;
    const Sequence seq = ReadSequence(p, end);
    if (!seq.ok) return static_cast<std::size_t>(p - begin);
    p += seq.length;
  }
  return bytes.size();
}

bool IsWellFormedUtf8(std::string_view bytes) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  bool ascii;
  if (const auto kernel = ActiveKernels().utf8_check; kernel != nullptr) return kernel(p, bytes.size(), ascii);
  while (p < end) {
    p += simd::AsciiPrefix(p, static_cast<std::size_t>(end - p));
    if (p == end) break;
    const Sequence seq = ReadSequence(p, end);
    if (!seq.ok) return false;
    p += seq.length;
  }
  return true;
}

}  // namespace runeweave
