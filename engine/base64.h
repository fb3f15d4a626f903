// Base64 (RFC 4648 section 4: alphabet "A-Za-z0-9+/", "=" padding) over the
// UTF-8 bytes of a text.

#ifndef RUNEWEAVE_ENGINE_BASE64_H_
#define RUNEWEAVE_ENGINE_BASE64_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/net_encoding.h"

namespace runeweave {

class TBase64Encoding : public TNetEncoding {
 public:
  // 76 characters per line, CR LF between lines.
  TBase64Encoding() = default;
  explicit TBase64Encoding(std::int32_t chars_per_line) : CharsPerLine(chars_per_line) {}
  TBase64Encoding(std::int32_t chars_per_line, std::u16string line_separator)
      : CharsPerLine(chars_per_line), LineSeparator(std::move(line_separator)) {}

  // Encodes the UTF-8 bytes of `text` (unpaired surrogates as U+FFFD).
  // After every CharsPerLine / 4 complete groups of three bytes the
  // LineSeparator is written, also after the last complete group, so 57
  // bytes end with a separator; none follows a final partial group.
  // CharsPerLine <= 0 means one line. Never fails.
  std::u16string Encode(std::u16string_view text) const override;

  // Decodes leniently: every character outside the 64-character alphabet is
  // skipped wherever it stands ("=", white space, "-", "_", anything at or
  // above U+0080), so "=" does not end the data. A last group of one value
  // is dropped; the unused low bits of a last group of two or three values
  // are not checked. The bytes must be well-formed UTF-8: otherwise
  // EEncodingError(kNoMappingMessage).
  std::u16string Decode(std::u16string_view text) const override;

  // Bytes to Base64, with this codec's line breaking.
  std::u16string EncodeBytes(std::string_view bytes) const;
  // EncodeBytes with each character as one byte (the alphabet is ASCII;
  // so must the LineSeparator be): for writing straight to a file.
  std::string EncodeBytesToAscii(std::string_view bytes) const;
  // Base64 to bytes, skipping every character outside the alphabet.
  static std::string DecodeToBytes(std::u16string_view text);
  // The same from the bytes of a text in UTF-8 (or any encoding that keeps
  // ASCII as it is): every byte outside the alphabet is skipped, so the
  // bytes of a character at or above U+0080 are, as the character would be.
  static std::string DecodeToBytes(std::string_view text);

  // Upper bound of the encoded length of `byte_count` bytes: four characters
  // per started group of three, plus the separators.
  std::size_t EncodedLengthBound(std::size_t byte_count) const noexcept;

  const std::int32_t CharsPerLine = 76;
  const std::u16string LineSeparator = u"\r\n";

 private:
  template <typename CharT>
  std::basic_string<CharT> EncodeTo(std::string_view bytes) const;
};

// Where the bytes that `text` decodes to stop being UTF-8, given the offset
// of their first ill-formed byte (FirstIllFormedUtf8): the alphabet
// character in which that byte begins.
FailureSpot Base64Utf8Failure(std::u16string_view text, std::size_t byte);

// How many characters of `text` are in the 64-character alphabet: the ones
// the decoder reads (every fourth of them ends a group).
std::size_t CountBase64Alphabet(std::u16string_view text) noexcept;
// The same for the bytes of a UTF-8 text (the alphabet is ASCII).
std::size_t CountBase64Alphabet(std::string_view bytes) noexcept;

// TBase64Encoding::DecodeToBytes of a text given in pieces cut anywhere:
// each Decode gives the bytes of the groups its piece completes, and Finish
// those of a cut-off last group.
class TBase64Decoder {
 public:
  std::string Decode(std::u16string_view text);
  std::string Decode(std::string_view text);
  std::string Finish();

 private:
  unsigned accumulator_ = 0;  // the values of the group begun, six bits each
  int pending_ = 0;           // how many
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_BASE64_H_
