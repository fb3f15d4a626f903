#include "engine/binary_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/kernels.h"
#include "engine/output_buffer.h"
#include "engine/simd.h"

namespace runeweave {
namespace {

// A group never has fewer than eight digits.
constexpr int kMinGroupDigits = 8;
// A 16-bit code unit has at most sixteen significant bits.
constexpr std::size_t kMaxGroupDigits = 16;

// Number of digits in the group of `code`.
constexpr int GroupDigits(std::uint16_t code) noexcept {
  const int bits = std::bit_width(code);
  return bits < kMinGroupDigits ? kMinGroupDigits : bits;
}

// Writes the group of `code` at `out` and returns the end of what it wrote.
char16_t* WriteGroup(std::uint16_t code, char16_t* out) noexcept {
  const int digits = GroupDigits(code);
  for (int i = digits - 1; i >= 0; --i) *out++ = ((code >> i) & 1u) ? u'1' : u'0';
  return out;
}

// Code units converted per step, so that the result is filled in small
// steps (see OutputBuffer).
constexpr std::size_t kBlockUnits = 512;

// Units TextToBinary looks at to size its result.
constexpr std::size_t kSampleUnits = 4096;

// Room the fast paths write beyond the space after the last group: a unit's
// vector store covers sixteen digits however short its group is.
constexpr std::size_t kSlack = kMaxGroupDigits;

// The fast paths write a space after every group (the last one is taken
// back at the end); these write the groups of in[0, n) at `out` that way
// and return the end of what they wrote.

// The groups of 0 to 255: eight digits each.
constexpr std::array<std::array<char16_t, kMinGroupDigits>, 256> kByteGroups = [] {
  std::array<std::array<char16_t, kMinGroupDigits>, 256> groups{};
  for (unsigned code = 0; code < 256; ++code) {
    for (int i = 0; i < kMinGroupDigits; ++i) {
      groups[code][i] = (code >> (kMinGroupDigits - 1 - i)) & 1u ? u'1' : u'0';
    }
  }
  return groups;
}();

// Without a kernel: the groups of 0 to 255 from the table.
char16_t* WriteGroupsFromTable(const char16_t* in, std::size_t n, char16_t* out) noexcept {
  for (std::size_t k = 0; k < n; ++k) {
    const char16_t c = in[k];
    if (c < 256) {
      std::memcpy(out, kByteGroups[c].data(), sizeof(kByteGroups[c]));
      out += kMinGroupDigits;
    } else {
      out = WriteGroup(c, out);
    }
    *out++ = u' ';
  }
  return out;
}

// The length of the result, estimated from the first units: every unit's
// group and space, the digits beyond eight in the share the first units
// have of them, and what the room of a block asks beyond that (it allows
// sixteen digits for every unit). A text whose rest has more makes the
// buffer grow.
std::size_t EstimatedLength(std::u16string_view text) noexcept {
  const std::size_t sample = std::min(text.size(), kSampleUnits);
  std::size_t extra = 0;
  for (std::size_t k = 0; k < sample; ++k) extra += static_cast<std::size_t>(GroupDigits(text[k]) - kMinGroupDigits);
  if (sample < text.size()) extra *= text.size() / sample + 1;
  return text.size() * (kMinGroupDigits + 1) + extra +
         std::min(text.size(), kBlockUnits) * (kMaxGroupDigits - kMinGroupDigits) + kSlack;
}

// The value of a piece of exactly eight characters at `p` (of `n`), that is
// eight characters that are not spaces followed by a space or the end, as
// BinToInt reads it; -1 for any other piece. A fast path: not for the plain
// level.
int ReadByteGroup(const char16_t* p, std::size_t n) noexcept {
  if (n < kMinGroupDigits || (n > kMinGroupDigits && p[kMinGroupDigits] != u' ')) return -1;
  unsigned value = 0;
  for (int i = 0; i < kMinGroupDigits; ++i) {
    if (p[i] == u' ') return -1;
    if (p[i] == u'1') value |= 0x80u >> i;
  }
  return static_cast<int>(value);
}

}  // namespace

std::u16string IntToBin(std::uint16_t code) {
  std::u16string group(static_cast<std::size_t>(GroupDigits(code)), u'0');
  WriteGroup(code, group.data());
  return group;
}

std::uint8_t BinToInt(std::u16string_view piece) noexcept {
  // Positions 1..8 weigh 128..1; a short piece simply has fewer positions.
  const std::size_t positions = piece.size() < 8 ? piece.size() : 8;
  unsigned value = 0;
  for (std::size_t i = 0; i < positions; ++i) {
    if (piece[i] == u'1') value |= 0x80u >> i;
  }
  return static_cast<std::uint8_t>(value);
}

std::size_t BinaryLength(std::u16string_view text) noexcept {
  if (text.empty()) return 0;
  // Eight digits and a space per unit, less the space after the last; the
  // digits beyond eight of the units above 0xFF, found by a vector search.
  std::size_t length = text.size() * (kMinGroupDigits + 1) - 1;
  for (std::size_t i = simd::FindAbove(text.data(), text.size(), 0x100); i < text.size();) {
    for (; i < text.size() && text[i] > 0xFF; ++i) {
      length += static_cast<std::size_t>(GroupDigits(text[i]) - kMinGroupDigits);
    }
    if (i < text.size()) i += simd::FindAbove(text.data() + i, text.size() - i, 0x100);
  }
  return length;
}

std::u16string TextToBinary(std::u16string_view text) {
  if (text.empty()) return {};
  OutputBuffer<char16_t> out(EstimatedLength(text));
  const Kernels& kernels = ActiveKernels();
  const bool fast = kernels.level != SimdLevel::kNone;
  char16_t* o = nullptr;
  for (std::size_t i = 0; i < text.size(); i += kBlockUnits) {
    const std::size_t block = std::min(text.size() - i, kBlockUnits);
    // Room for the longest groups; what a block does not use is the next
    // block's, so the zeros are written once either way.
    o = out.Room(block * (kMaxGroupDigits + 1) + kSlack);
    if (!fast) {
      for (std::size_t k = i; k < i + block; ++k) {
        if (k != 0) *o++ = u' ';
        o = WriteGroup(text[k], o);
      }
      out.Commit(o);
      continue;
    }
    const char16_t* in = text.data() + i;
    o = kernels.write_binary_groups != nullptr ? kernels.write_binary_groups(in, block, o)
                                               : WriteGroupsFromTable(in, block, o);
    out.Commit(o);
  }
  if (fast) out.Commit(o - 1);  // no space after the last group
  return std::move(out).Finish();
}

[[noreturn]] void ThrowEmptyBinaryGroup(std::size_t position) {
  throw EConvertError("Empty binary group at position " + std::to_string(position),
                      FailureSpot{position, 0, FailureReason::kEmptyPiece});
}

std::size_t BinaryDecodeCut(std::u16string_view known, std::size_t from) noexcept {
  std::size_t end = known.size();
  while (end > 0 && known[end - 1] <= u' ') --end;  // trailing white space may be trimmed
  for (std::size_t k = end; k > from; --k) {
    if (known[k - 1] == u' ' && k < end) return k;
  }
  return 0;
}

std::u16string BinaryToText(std::u16string_view text, std::size_t offset) {
  if (text.empty()) return {};
  const std::size_t n = text.size();
  // Every piece but the last is at least one character and one space, so
  // there are at most (size + 1) / 2 pieces; the room is taken a block of
  // pieces at a time.
  OutputBuffer<char16_t> out((n + 1) / 2);
  char16_t* o = out.Room(std::min((n + 1) / 2, kBlockUnits));
  const char16_t* limit = o + std::min((n + 1) / 2, kBlockUnits);
  const Kernels& kernels = ActiveKernels();
  const bool fast = kernels.level != SimdLevel::kNone;
  std::size_t start = 0;
  while (true) {
    if (o == limit) {
      out.Commit(o);
      const std::size_t room = std::min((n + 1) / 2 - out.size(), kBlockUnits);
      o = out.Room(room);
      limit = o + room;
    }
    // A kernel reads the pieces many at a time while there is room, and
    // leaves an empty piece (and any other it does not take) to the rule
    // below; without one, the usual pieces of eight digits go first.
    if (kernels.read_byte_groups != nullptr) {
      const std::size_t from = start;
      if (kernels.read_byte_groups(text.data(), n, start, o, limit)) break;
      if (o == limit && start != from) continue;  // room first
    } else if (const int value = fast ? ReadByteGroup(text.data() + start, n - start) : -1; value >= 0) {
      *o++ = static_cast<char16_t>(value);
      if (start + kMinGroupDigits == n) break;
      start += kMinGroupDigits + 1;
      continue;
    }
    const std::size_t space = text.find(u' ', start);
    const std::size_t end = space == std::u16string_view::npos ? n : space;
    if (end == start) ThrowEmptyBinaryGroup(offset + start);
    *o++ = BinToInt(text.substr(start, end - start));
    if (space == std::u16string_view::npos) break;
    start = space + 1;
  }
  out.Commit(o);
  return std::move(out).Finish();
}

}  // namespace runeweave
