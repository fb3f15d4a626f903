#include "base64.h"

#include <array>

#include "utf8.h"

namespace runeweave {
namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each character below U+0080 in the alphabet, or -1 for every
// character the decoder skips ("=" included).
constexpr std::array<std::int8_t, 128> MakeDecodeTable() {
  std::array<std::int8_t, 128> table{};
  for (auto& entry : table) entry = -1;
  for (int v = 0; v < 64; ++v) table[static_cast<unsigned char>(kAlphabet[v])] = static_cast<std::int8_t>(v);
  return table;
}
constexpr auto kDecodeTable = MakeDecodeTable();

inline int ValueOf(char16_t c) { return c < 128 ? kDecodeTable[c] : -1; }

}  // namespace

std::size_t TBase64Encoding::EncodedLengthBound(std::size_t byte_count) const noexcept {
  const std::size_t groups = byte_count / 3;
  std::size_t length = (groups + (byte_count % 3 != 0 ? 1 : 0)) * 4;
  if (CharsPerLine > 0) {
    const std::size_t per_line = CharsPerLine / 4 > 0 ? static_cast<std::size_t>(CharsPerLine / 4) : 1;
    length += groups / per_line * LineSeparator.size();
  }
  return length;
}

std::u16string TBase64Encoding::EncodeBytes(std::string_view bytes) const {
  std::u16string out(EncodedLengthBound(bytes.size()), u'\0');
  char16_t* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t groups = bytes.size() / 3;
  // Groups per line; a CharsPerLine of 1 to 3 breaks after every group.
  const std::size_t per_line =
      CharsPerLine <= 0 ? 0 : (CharsPerLine / 4 > 0 ? static_cast<std::size_t>(CharsPerLine / 4) : 1);
  std::size_t on_line = 0;
  for (std::size_t g = 0; g < groups; ++g, p += 3) {
    const unsigned b0 = p[0], b1 = p[1], b2 = p[2];
    o[0] = static_cast<char16_t>(kAlphabet[b0 >> 2]);
    o[1] = static_cast<char16_t>(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
    o[2] = static_cast<char16_t>(kAlphabet[((b1 & 15) << 2) | (b2 >> 6)]);
    o[3] = static_cast<char16_t>(kAlphabet[b2 & 63]);
    o += 4;
    // The separator also follows the last complete group, so 57 bytes end
    // with one; a final partial group is never followed by one.
    if (per_line != 0 && ++on_line == per_line) {
      for (char16_t c : LineSeparator) *o++ = c;
      on_line = 0;
    }
  }
  switch (bytes.size() % 3) {
    case 1: {
      const unsigned b0 = p[0];
      *o++ = static_cast<char16_t>(kAlphabet[b0 >> 2]);
      *o++ = static_cast<char16_t>(kAlphabet[(b0 & 3) << 4]);
      *o++ = u'=';
      *o++ = u'=';
      break;
    }
    case 2: {
      const unsigned b0 = p[0], b1 = p[1];
      *o++ = static_cast<char16_t>(kAlphabet[b0 >> 2]);
      *o++ = static_cast<char16_t>(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
      *o++ = static_cast<char16_t>(kAlphabet[(b1 & 15) << 2]);
      *o++ = u'=';
      break;
    }
    default:
      break;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::u16string TBase64Encoding::Encode(std::u16string_view text) const {
  return EncodeBytes(EncodeUtf8(text));
}

std::string TBase64Encoding::DecodeToBytes(std::u16string_view text) {
  // Three bytes per four characters at most.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  auto* o = reinterpret_cast<unsigned char*>(bytes.data());
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  unsigned accumulator = 0;  // the pending values, six bits each
  int pending = 0;           // values of the current group seen so far
  while (p < end) {
    // Fast path: four alphabet characters at the start of a group.
    if (pending == 0) {
      while (end - p >= 4) {
        const int a = ValueOf(p[0]), b = ValueOf(p[1]), c = ValueOf(p[2]), d = ValueOf(p[3]);
        if ((a | b | c | d) < 0) break;
        const unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d);
        o[0] = static_cast<unsigned char>(v >> 16);
        o[1] = static_cast<unsigned char>(v >> 8);
        o[2] = static_cast<unsigned char>(v);
        o += 3;
        p += 4;
      }
      if (p == end) break;
    }
    const int value = ValueOf(*p++);
    if (value < 0) continue;  // outside the alphabet: skipped wherever it stands
    accumulator = (accumulator << 6) | static_cast<unsigned>(value);
    if (++pending == 4) {
      o[0] = static_cast<unsigned char>(accumulator >> 16);
      o[1] = static_cast<unsigned char>(accumulator >> 8);
      o[2] = static_cast<unsigned char>(accumulator);
      o += 3;
      accumulator = 0;
      pending = 0;
    }
  }
  // A cut-off last group: two values give one byte, three give two; the
  // leftover low bits are dropped unchecked, and a single value gives nothing.
  if (pending == 2) {
    *o++ = static_cast<unsigned char>(accumulator >> 4);
  } else if (pending == 3) {
    *o++ = static_cast<unsigned char>(accumulator >> 10);
    *o++ = static_cast<unsigned char>(accumulator >> 2);
  }
  bytes.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(bytes.data())));
  return bytes;
}

std::u16string TBase64Encoding::Decode(std::u16string_view text) const {
  return DecodeUtf8Strict(DecodeToBytes(text));
}

}  // namespace runeweave
