#include "engine/byte_encoding.h"

#include <algorithm>

#include "engine/output_buffer.h"
#include "engine/simd.h"
#include "engine/utf8.h"

namespace runeweave {
namespace {

// Code units converted per step, so that the result is filled in small
// steps (see OutputBuffer).
constexpr std::size_t kBlock = 8192;

std::string EightBitToBytes(std::u16string_view text) {
  OutputBuffer<char> bytes(text.size());
  for (std::size_t i = 0; i < text.size(); i += kBlock) {
    // The last block may be short: 10000 units go as 8192, then 1808.
    const std::size_t block = std::min(text.size() - i, kBlock);
    char* o = bytes.Room(block);
    simd::NarrowUnits(text.data() + i, block, reinterpret_cast<unsigned char*>(o), '?');
    bytes.Commit(o + block);
  }
  return std::move(bytes).Finish();
}

std::u16string EightBitFromBytes(std::string_view bytes) {
  OutputBuffer<char16_t> text(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += kBlock) {
    const std::size_t block = std::min(bytes.size() - i, kBlock);
    char16_t* o = text.Room(block);
    // Read as unsigned so that 0xE9 widens to 0x00E9, not to a sign-extended 0xFFE9.
    simd::WidenBytes(reinterpret_cast<const unsigned char*>(bytes.data()) + i, block, o);
    text.Commit(o + block);
  }
  return std::move(text).Finish();
}

}  // namespace

// The header's extern declaration gives these const objects external linkage.
const ByteEncoding kUtf8ByteEncoding = {&EncodeUtf8, &DecodeUtf8Lenient};
const ByteEncoding k8BitByteEncoding = {&EightBitToBytes, &EightBitFromBytes};

}  // namespace runeweave
