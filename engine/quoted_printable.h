// Quoted-printable (RFC 2045 section 6.7) over the bytes of a text.

#ifndef RUNEWEAVE_ENGINE_QUOTED_PRINTABLE_H_
#define RUNEWEAVE_ENGINE_QUOTED_PRINTABLE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/byte_encoding.h"

namespace runeweave {

// True for the bytes written as themselves: 0x21..0x7E except "=" (0x3D).
bool IsQuotedPrintableSafe(unsigned char byte) noexcept;

// Byte-stream encoder and decoder bases.
class TIdEncoder {
 public:
  virtual ~TIdEncoder() = default;
  virtual std::string EncodeBytes(std::string_view bytes) const = 0;
};

class TIdDecoder {
 public:
  virtual ~TIdDecoder() = default;
  virtual std::string DecodeBytes(std::string_view bytes) const = 0;
};

class TIdEncoderQuotedPrintable : public TIdEncoder {
 public:
  // Lines end at CR LF, a lone CR or a lone LF, and each line, the last one
  // included, is written followed by CR LF. Safe bytes stay, except "." at
  // the start of an output line ("=2E"); a tab or space stays unless it ends
  // its line ("=09", "=20"); every other byte is "=XX" (upper-case hex).
  // Once an output line reaches 70 characters a soft break "=" CR LF follows;
  // an escape is never split. No bytes give no output. Never fails.
  std::string EncodeBytes(std::string_view bytes) const override;

  // The text's bytes by `AByteEncoding` (the 8-bit conversion when null),
  // encoded. "" gives "". Never fails.
  static std::u16string EncodeString(std::u16string_view text, const ByteEncoding* AByteEncoding = nullptr);
};

class TIdDecoderQuotedPrintable : public TIdDecoder {
 public:
  // The trailing run of CR, LF, tab and space bytes keeps only its CR and LF
  // bytes. "=XX" (either case; one digit alone counts too) is a byte; "="
  // followed by up to two CR/LF bytes is a soft line break; any other "=" is
  // dropped. "=20" before a line break keeps the space and the break.
  // Never fails.
  std::string DecodeBytes(std::string_view bytes) const override;

  // The text as bytes one per code unit (above 0xFF as "?"), decoded, then
  // read back with `AByteEncoding` (the 8-bit conversion when null).
  static std::u16string DecodeString(std::u16string_view text, const ByteEncoding* AByteEncoding = nullptr);
};

// Where a text may be cut when it is encoded a piece at a time (see LastCut
// in engine/stream_parts.h): right after a line end, an LF or a CR that no
// LF follows. Each line is encoded on its own (its soft breaks counted from
// its start) and followed by CR LF, so the lines of the pieces are the
// lines of the text. On code units, or on bytes of UTF-8.
std::size_t QuotedPrintableEncodeCut(std::u16string_view known, std::size_t from) noexcept;
std::size_t QuotedPrintableEncodeCut(std::string_view known, std::size_t from) noexcept;

// Where a text may be cut when it is decoded a piece at a time (with
// "Remove Null Characters" on or off). Every "=" starts a step of the
// decoder (no step reads past a "=" it did not start with), and a step reads
// at most "=XX" and two line-end bytes. The whole text's trailing white
// space is trimmed, so a piece must not end in white space. Two kinds of
// place: right after an escape "=XX" of a byte other than 00 (removed with
// "Remove Null Characters") and 20 (which looks at what follows); or after a
// character that is not white space with no "=" among the eight before the
// cut, which keeps the last five characters free of "=" even when "=00"
// codes before them are removed. On code units, or on the bytes of an
// ASCII text.
std::size_t QuotedPrintableDecodeCut(std::u16string_view known, std::size_t from) noexcept;
std::size_t QuotedPrintableDecodeCut(std::string_view known, std::size_t from) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_QUOTED_PRINTABLE_H_
