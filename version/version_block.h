// The version block: the identity record a program carries in its own file
// (maker, product name, version numbers), laid out as the published
// VS_VERSIONINFO resource format, so that any tool that knows that layout can
// read ours.
//
// Every node of the block has the same shape:
//
//   WORD  wLength       bytes of the node, its children included
//   WORD  wValueLength  length of the value: UTF-16 units (text) or bytes
//   WORD  wType         1 = text value, 0 = binary value
//   WCHAR szKey[]       zero-terminated key
//   padding to 32 bits, the value, padding to 32 bits, then the children,
//   each starting on a 32-bit boundary.
//
// The root "VS_VERSION_INFO" holds the fixed part (VS_FIXEDFILEINFO, 52 bytes,
// signature 0xFEEF04BD) and two children: "StringFileInfo" with one
// "StringTable" per language and code page (key "040904E4" and so on) of
// "String" nodes, and "VarFileInfo" with the "Translation" array of
// (language, code page) word pairs. All words are little-endian.
//
// BuildVersionBlock writes a block; QueryVersionValue walks one the way the
// platform's version-query function does. Standard library only, so the
// build-time generator can use it too.

#ifndef RUNEWEAVE_VERSION_VERSION_BLOCK_H_
#define RUNEWEAVE_VERSION_VERSION_BLOCK_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runeweave {

inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
inline constexpr std::size_t kFixedFileInfoSize = 52;

// A version number a.b.c.d; the block stores it as two 32-bit words,
// (a << 16 | b) and (c << 16 | d).
using VersionNumber = std::array<std::uint16_t, 4>;

// One string table, keyed by language and code page as eight hex digits.
struct VersionStringTable {
  std::u16string key;                                              // e.g. u"040904E4"
  std::vector<std::pair<std::u16string, std::u16string>> strings;  // name, value
};

// Everything a block holds.
struct VersionBlockContents {
  VersionNumber file_version{};
  VersionNumber product_version{};
  // (language, code page) pairs. Empty: the block has no "VarFileInfo".
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
  std::vector<VersionStringTable> string_tables;
};

// The block's bytes. Names, keys and values longer than a node can hold
// (wLength is 16 bits) are the caller's mistake: the block would be
// unreadable, so std::length_error is raised instead.
std::vector<std::uint8_t> BuildVersionBlock(const VersionBlockContents& contents);

// The value at `sub_block` inside `block`, as the version-query function
// finds it: the path is a list of keys separated by backslashes (empty parts,
// such as a trailing backslash, are skipped); each key is matched against the
// children of the node reached so far without regard to ASCII case. The root
// path "\" gives the fixed part. Returns the value's bytes (for a text value,
// its UTF-16 units including the terminating zero), or nullopt when the path
// is not there. A damaged block is never read beyond its end: the walk stops
// at the first node that does not fit.
std::optional<std::span<const std::uint8_t>> QueryVersionValue(std::span<const std::uint8_t> block,
                                                               std::u16string_view sub_block);

// A text value's characters up to its first zero.
std::u16string VersionValueText(std::span<const std::uint8_t> value);

// The length the root node claims (its first word), or 0 when `block` is too
// short to tell.
std::size_t VersionBlockLength(std::span<const std::uint8_t> block) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_VERSION_VERSION_BLOCK_H_
