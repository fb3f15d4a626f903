#include "version/version_block.h"

#include <algorithm>
#include <stdexcept>

namespace runeweave {
namespace {

constexpr std::uint16_t kTextValue = 1;
constexpr std::uint16_t kBinaryValue = 0;
constexpr std::size_t kNodeHeaderSize = 6;  // wLength, wValueLength, wType

constexpr std::size_t Align4(std::size_t offset) noexcept { return (offset + 3) & ~std::size_t{3}; }

// ---- Writing ---------------------------------------------------------------

struct Node {
  std::u16string key;
  std::uint16_t type = kTextValue;
  std::uint16_t value_length = 0;  // units for text, bytes for binary
  std::vector<std::uint8_t> value;
  std::vector<Node> children;
};

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

void PadTo4(std::vector<std::uint8_t>& out) { out.resize(Align4(out.size()), 0); }

std::uint16_t CheckedLength(std::size_t length) {
  if (length > 0xFFFF) throw std::length_error("version block node longer than 65535 bytes");
  return static_cast<std::uint16_t>(length);
}

// wLength counts the node up to the end of its last child (or of its value),
// without the padding that may follow it.
void WriteNode(std::vector<std::uint8_t>& out, const Node& node) {
  PadTo4(out);
  const std::size_t start = out.size();
  Put16(out, 0);  // wLength, filled in below
  Put16(out, node.value_length);
  Put16(out, node.type);
  for (const char16_t c : node.key) Put16(out, c);
  Put16(out, 0);
  PadTo4(out);
  out.insert(out.end(), node.value.begin(), node.value.end());
  for (const Node& child : node.children) WriteNode(out, child);
  const std::uint16_t length = CheckedLength(out.size() - start);
  out[start] = static_cast<std::uint8_t>(length & 0xFF);
  out[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

Node TextNode(std::u16string key, std::u16string_view text) {
  Node node{std::move(key), kTextValue, CheckedLength(text.size() + 1), {}, {}};
  for (const char16_t c : text) Put16(node.value, c);
  Put16(node.value, 0);
  return node;
}

Node ParentNode(std::u16string key, std::vector<Node> children) {
  return Node{std::move(key), kTextValue, 0, {}, std::move(children)};
}

std::uint32_t HighWord(const VersionNumber& v) { return std::uint32_t{v[0]} << 16 | v[1]; }
std::uint32_t LowWord(const VersionNumber& v) { return std::uint32_t{v[2]} << 16 | v[3]; }

std::vector<std::uint8_t> FixedFileInfo(const VersionBlockContents& contents) {
  std::vector<std::uint8_t> info;
  Put32(info, kFixedFileInfoSignature);
  Put32(info, 0x00010000);  // dwStrucVersion 1.0
  Put32(info, HighWord(contents.file_version));
  Put32(info, LowWord(contents.file_version));
  Put32(info, HighWord(contents.product_version));
  Put32(info, LowWord(contents.product_version));
  Put32(info, 0x3F);  // dwFileFlagsMask: every defined flag is meaningful
  Put32(info, 0);     // dwFileFlags: a release build
  Put32(info, 0);     // dwFileOS: VOS_UNKNOWN, this is no Windows file
  Put32(info, 1);     // dwFileType: VFT_APP
  Put32(info, 0);     // dwFileSubtype
  Put32(info, 0);     // dwFileDateMS
  Put32(info, 0);     // dwFileDateLS
  return info;
}

// ---- Reading ---------------------------------------------------------------

std::uint16_t Get16(std::span<const std::uint8_t> block, std::size_t at) noexcept {
  return static_cast<std::uint16_t>(block[at] | block[at + 1] << 8);
}

struct NodeView {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t key_begin = 0;
  std::size_t key_units = 0;
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
  std::size_t children_begin = 0;
};

// The node at `at`, which must lie wholly before `limit`.
std::optional<NodeView> ReadNode(std::span<const std::uint8_t> block, std::size_t at, std::size_t limit) noexcept {
  if (limit > block.size() || at > limit || limit - at < kNodeHeaderSize) return std::nullopt;
  const std::size_t length = Get16(block, at);
  if (length < kNodeHeaderSize || length > limit - at) return std::nullopt;
  NodeView node;
  node.begin = at;
  node.end = at + length;
  const std::size_t value_length = Get16(block, at + 2);
  const std::uint16_t type = Get16(block, at + 4);
  node.key_begin = at + kNodeHeaderSize;
  std::size_t p = node.key_begin;
  while (p + 2 <= node.end && Get16(block, p) != 0) p += 2;
  if (p + 2 > node.end) return std::nullopt;  // key without its terminating zero
  node.key_units = (p - node.key_begin) / 2;
  // Resource compilers are not always exact about value lengths; like the
  // platform's reader, keep whatever part of the value lies inside the node.
  node.value_begin = std::min(Align4(p + 2), node.end);
  const std::size_t value_bytes = type == kBinaryValue ? value_length : value_length * 2;
  node.value_end = std::min(node.value_begin + value_bytes, node.end);
  node.children_begin = std::min(Align4(node.value_end), node.end);
  return node;
}

char16_t FoldAscii(char16_t c) noexcept {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

bool KeyEquals(std::span<const std::uint8_t> block, const NodeView& node, std::u16string_view key) noexcept {
  if (node.key_units != key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (FoldAscii(Get16(block, node.key_begin + 2 * i)) != FoldAscii(key[i])) return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> BuildVersionBlock(const VersionBlockContents& contents) {
  Node root{u"VS_VERSION_INFO", kBinaryValue, kFixedFileInfoSize, FixedFileInfo(contents), {}};

  std::vector<Node> tables;
  for (const VersionStringTable& table : contents.string_tables) {
    std::vector<Node> strings;
    for (const auto& [name, value] : table.strings) strings.push_back(TextNode(name, value));
    tables.push_back(ParentNode(table.key, std::move(strings)));
  }
  if (!tables.empty()) root.children.push_back(ParentNode(u"StringFileInfo", std::move(tables)));

  if (!contents.translations.empty()) {
    Node translation{u"Translation", kBinaryValue, 0, {}, {}};
    for (const auto& [language, code_page] : contents.translations) {
      Put16(translation.value, language);
      Put16(translation.value, code_page);
    }
    translation.value_length = CheckedLength(translation.value.size());
    root.children.push_back(ParentNode(u"VarFileInfo", {std::move(translation)}));
  }

  std::vector<std::uint8_t> block;
  WriteNode(block, root);
  return block;
}

std::optional<std::span<const std::uint8_t>> QueryVersionValue(std::span<const std::uint8_t> block,
                                                               std::u16string_view sub_block) {
  std::optional<NodeView> node = ReadNode(block, 0, block.size());
  if (!node) return std::nullopt;

  std::size_t start = 0;
  while (start <= sub_block.size()) {
    const std::size_t stop = std::min(sub_block.find(u'\\', start), sub_block.size());
    const std::u16string_view key = sub_block.substr(start, stop - start);
    start = stop + 1;
    if (key.empty()) continue;

    std::optional<NodeView> found;
    for (std::size_t at = node->children_begin; at < node->end;) {
      const std::optional<NodeView> child = ReadNode(block, at, node->end);
      if (!child) break;
      if (KeyEquals(block, *child, key)) {
        found = child;
        break;
      }
      at = Align4(child->end);
    }
    if (!found) return std::nullopt;
    node = found;
  }
  return block.subspan(node->value_begin, node->value_end - node->value_begin);
}

std::u16string VersionValueText(std::span<const std::uint8_t> value) {
  std::u16string text;
  for (std::size_t at = 0; at + 2 <= value.size(); at += 2) {
    const char16_t c = Get16(value, at);
    if (c == 0) break;
    text += c;
  }
  return text;
}

std::size_t VersionBlockLength(std::span<const std::uint8_t> block) noexcept {
  return block.size() < 2 ? 0 : Get16(block, 0);
}

}  // namespace runeweave
