#include "engine/base64.h"

#include <algorithm>
#include <array>

#include "engine/kernels.h"
#include "engine/output_buffer.h"
#include "engine/utf8.h"

namespace runeweave {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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
inline int ValueOf(char c) { return ValueOf(static_cast<char16_t>(static_cast<unsigned char>(c))); }

// Groups (three bytes, four characters) converted per step, so that the
// result is filled in small steps (see OutputBuffer).
constexpr std::size_t kBlockGroups = 1024;
constexpr std::size_t kBlockChars = 4 * kBlockGroups;
// Room the vector steps write beyond what they keep.
constexpr std::size_t kSlack = 16;

// Writes the four characters of each of `count` groups of three bytes.
template <typename CharT>
CharT* EncodeGroupsPlain(const unsigned char* p, std::size_t count, CharT* o) noexcept {
  for (std::size_t g = 0; g < count; ++g, p += 3, o += 4) {
    const unsigned b0 = p[0], b1 = p[1], b2 = p[2];
    o[0] = static_cast<CharT>(kAlphabet[b0 >> 2]);
    o[1] = static_cast<CharT>(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
    o[2] = static_cast<CharT>(kAlphabet[((b1 & 15) << 2) | (b2 >> 6)]);
    o[3] = static_cast<CharT>(kAlphabet[b2 & 63]);
  }
  return o;
}

// Decodes whole groups of four alphabet characters from the start of `p`,
// at most `count`, stopping before the first group with any other
// character; returns how many groups were decoded.
template <typename CharT>
std::size_t DecodeGroupsPlain(const CharT* p, std::size_t count, unsigned char* o) noexcept {
  std::size_t g = 0;
  for (; g < count; ++g, p += 4, o += 3) {
    const int a = ValueOf(p[0]), b = ValueOf(p[1]), c = ValueOf(p[2]), d = ValueOf(p[3]);
    if ((a | b | c | d) < 0) break;
    const unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d);
    o[0] = static_cast<unsigned char>(v >> 16);
    o[1] = static_cast<unsigned char>(v >> 8);
    o[2] = static_cast<unsigned char>(v);
  }
  return g;
}

// EncodeGroupsPlain, the kernel (if any) taking the groups it can first.
template <typename CharT>
CharT* EncodeGroups(const Kernels& kernels, const unsigned char* p, std::size_t count, CharT* o) noexcept {
  std::size_t done = 0;
  if (const auto kernel = kernels.base64_encode.For<CharT>(); kernel != nullptr) done = kernel(p, count, o);
  return EncodeGroupsPlain(p + 3 * done, count - done, o + 4 * done);
}

// DecodeGroupsPlain, the kernel (if any) taking the groups it can first.
template <typename CharT>
std::size_t DecodeGroups(const Kernels& kernels, const CharT* p, std::size_t count, unsigned char* o) noexcept {
  std::size_t done = 0;
  if (const auto kernel = kernels.base64_decode.For<CharT>(); kernel != nullptr) done = kernel(p, count, o);
  return done + DecodeGroupsPlain(p + 4 * done, count - done, o + 3 * done);
}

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

template <typename CharT>
std::basic_string<CharT> TBase64Encoding::EncodeTo(std::string_view bytes) const {
  OutputBuffer<CharT> out(EncodedLengthBound(bytes.size()) + kSlack);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t groups = bytes.size() / 3;
  // Groups per line; a CharsPerLine of 1 to 3 breaks after every group.
  const std::size_t per_line =
      CharsPerLine <= 0 ? 0 : (CharsPerLine / 4 > 0 ? static_cast<std::size_t>(CharsPerLine / 4) : 1);
  const std::size_t line_groups = per_line != 0 ? per_line : kBlockGroups;
  const Kernels& kernels = ActiveKernels();
  std::size_t g = 0;
  while (g < groups) {
    // The groups up to the next separator (or a block of them on one line).
    const std::size_t run = std::min(groups - g, line_groups);
    for (std::size_t done = 0; done < run;) {
      const std::size_t block = std::min(run - done, kBlockGroups);
      CharT* o = out.Room(4 * block + kSlack);
      out.Commit(EncodeGroups(kernels, p, block, o));
      p += 3 * block;
      done += block;
    }
    g += run;
    // The separator also follows the last complete group, so 57 bytes end
    // with one; a final partial group is never followed by one.
    if (per_line != 0 && run == per_line) {
      CharT* o = out.Room(LineSeparator.size());
      for (char16_t c : LineSeparator) *o++ = static_cast<CharT>(c);
      out.Commit(o);
    }
  }
  CharT* o = out.Room(4);
  switch (bytes.size() % 3) {
    case 1: {
      const unsigned b0 = p[0];
      *o++ = static_cast<CharT>(kAlphabet[b0 >> 2]);
      *o++ = static_cast<CharT>(kAlphabet[(b0 & 3) << 4]);
      *o++ = '=';
      *o++ = '=';
      break;
    }
    case 2: {
      const unsigned b0 = p[0], b1 = p[1];
      *o++ = static_cast<CharT>(kAlphabet[b0 >> 2]);
      *o++ = static_cast<CharT>(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
      *o++ = static_cast<CharT>(kAlphabet[(b1 & 15) << 2]);
      *o++ = '=';
      break;
    }
    default:
      break;
  }
  out.Commit(o);
  return std::move(out).Finish();
}

std::u16string TBase64Encoding::EncodeBytes(std::string_view bytes) const { return EncodeTo<char16_t>(bytes); }

std::string TBase64Encoding::EncodeBytesToAscii(std::string_view bytes) const { return EncodeTo<char>(bytes); }

std::u16string TBase64Encoding::Encode(std::u16string_view text) const { return EncodeBytes(EncodeUtf8(text)); }

namespace {

// Decodes the groups of `text`, going on from a group begun before
// (`accumulator` and `pending`); the values of a group left unfinished stay
// there for the next text.
template <typename CharT>
std::string DecodeText(std::basic_string_view<CharT> text, unsigned& accumulator, int& pending) {
  // Three bytes per four characters at most, and a step's room.
  OutputBuffer<char> bytes(text.size() / 4 * 3 + 6 + kSlack);
  const CharT* p = text.data();
  const CharT* const end = p + text.size();
  const Kernels& kernels = ActiveKernels();
  while (p < end) {
    const CharT* const stop = p + std::min<std::size_t>(static_cast<std::size_t>(end - p), kBlockChars);
    auto* o = reinterpret_cast<unsigned char*>(bytes.Room(static_cast<std::size_t>(stop - p) / 4 * 3 + 3 + kSlack));
    while (p < stop) {
      // Fast path: whole groups of alphabet characters at the start of a group.
      if (pending == 0) {
        const std::size_t groups = DecodeGroups(kernels, p, static_cast<std::size_t>(stop - p) / 4, o);
        p += 4 * groups;
        o += 3 * groups;
        if (p == stop) break;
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
    bytes.Commit(reinterpret_cast<char*>(o));
  }
  return std::move(bytes).Finish();
}

// A cut-off last group: two values give one byte, three give two; the
// leftover low bits are dropped unchecked, and a single value gives nothing.
void FinishGroup(unsigned accumulator, int pending, std::string& bytes) {
  if (pending == 2) {
    bytes += static_cast<char>(accumulator >> 4);
  } else if (pending == 3) {
    bytes += static_cast<char>(accumulator >> 10);
    bytes += static_cast<char>(accumulator >> 2);
  }
}

template <typename CharT>
std::string DecodeText(std::basic_string_view<CharT> text) {
  unsigned accumulator = 0;  // the pending values, six bits each
  int pending = 0;           // values of the current group seen so far
  std::string bytes = DecodeText(text, accumulator, pending);
  FinishGroup(accumulator, pending, bytes);
  return bytes;
}

}  // namespace

std::string TBase64Encoding::DecodeToBytes(std::u16string_view text) { return DecodeText(text); }

std::string TBase64Encoding::DecodeToBytes(std::string_view text) { return DecodeText(text); }

std::u16string TBase64Encoding::Decode(std::u16string_view text) const {
  return DecodeUtf8Locating(DecodeToBytes(text), [&](std::size_t byte) { return Base64Utf8Failure(text, byte); });
}

FailureSpot Base64Utf8Failure(std::u16string_view text, std::size_t byte) {
  // Byte 3g + j of the decoded bytes begins in alphabet character 4g + j,
  // every character outside the alphabet being skipped.
  const std::size_t wanted = byte / 3 * 4 + byte % 3;
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ValueOf(text[i]) < 0) continue;
    if (seen++ == wanted) return FailureSpot{i, 1, FailureReason::kNotUtf8};
  }
  return FailureSpot{text.size(), 0, FailureReason::kNotUtf8};
}

namespace {

template <typename CharT>
std::size_t CountAlphabet(std::basic_string_view<CharT> text) noexcept {
  std::size_t count = 0;
  std::size_t i = 0;
  if (const auto kernel = ActiveKernels().base64_count.For<CharT>()) i = kernel(text.data(), text.size(), count);
  for (; i < text.size(); ++i) count += ValueOf(text[i]) >= 0 ? 1 : 0;
  return count;
}

}  // namespace

std::size_t CountBase64Alphabet(std::u16string_view text) noexcept { return CountAlphabet(text); }

std::size_t CountBase64Alphabet(std::string_view bytes) noexcept { return CountAlphabet(bytes); }

std::string TBase64Decoder::Decode(std::u16string_view text) { return DecodeText(text, accumulator_, pending_); }

std::string TBase64Decoder::Decode(std::string_view text) { return DecodeText(text, accumulator_, pending_); }

std::string TBase64Decoder::Finish() {
  std::string bytes;
  FinishGroup(accumulator_, pending_, bytes);
  accumulator_ = 0;
  pending_ = 0;
  return bytes;
}

}  // namespace runeweave
