#include "byte_encoding.h"

#include "utf8.h"

namespace runeweave {
namespace {

std::string EightBitToBytes(std::u16string_view text) {
  std::string bytes(text.size(), '\0');
  char* out = bytes.data();
  for (char16_t c : text) *out++ = static_cast<char>(c <= 0xFF ? c : u'?');
  return bytes;
}

std::u16string EightBitFromBytes(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  char16_t* out = text.data();
  for (char b : bytes) *out++ = static_cast<unsigned char>(b);
  return text;
}

}  // namespace

const ByteEncoding kUtf8ByteEncoding = {&EncodeUtf8, &DecodeUtf8Lenient};
const ByteEncoding k8BitByteEncoding = {&EightBitToBytes, &EightBitFromBytes};

}  // namespace runeweave
