// A text-to-byte conversion that byte-oriented codecs take as an option.

#ifndef RUNEWEAVE_ENGINE_BYTE_ENCODING_H_
#define RUNEWEAVE_ENGINE_BYTE_ENCODING_H_

#include <string>
#include <string_view>

namespace runeweave {

struct ByteEncoding {
  std::string (*ToBytes)(std::u16string_view text);
  std::u16string (*FromBytes)(std::string_view bytes);
};

// EncodeUtf8 one way, DecodeUtf8Lenient the other.
extern const ByteEncoding kUtf8ByteEncoding;

// One byte per code unit: a unit above 0xFF becomes "?" (0x3F); each byte
// becomes the code unit of the same value.
extern const ByteEncoding k8BitByteEncoding;

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_BYTE_ENCODING_H_
