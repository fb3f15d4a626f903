// Code units as numbers: decimal codes with a separator ("ASCII Code"), and
// "\uXXXX" escapes ("Unicode Escaping"). Both work on UTF-16 code units, so
// a character outside the Basic Multilingual Plane is two numbers.

#ifndef RUNEWEAVE_ENGINE_CHAR_CODES_H_
#define RUNEWEAVE_ENGINE_CHAR_CODES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace runeweave {

// The decimal code of each unit, one `separator` between two codes.
// "" gives "". Never fails.
std::u16string TextToAsciiCodes(std::u16string_view text, char16_t separator);

// Splits at `separator` and reads each piece by the integer text rule
// (StrToInt); the character is the value's low 16 bits. An empty last piece
// adds nothing; any other empty piece, or a piece that is not an integer,
// raises EConvertError ("'<piece>' is not a valid integer value", as
// StrToInt says it) and nothing is returned. The error's spot is the piece,
// counted from `position_base` for a text that is a part of a longer one.
std::u16string AsciiCodesToText(std::u16string_view text, char16_t separator, std::size_t position_base = 0);

// Raises the error of AsciiCodesToText for `piece` at `position`.
[[noreturn]] void ThrowBadCode(std::u16string_view piece, std::size_t position);

// The same with the separator of a whole text: "-" when the text holds one
// anywhere, else a space. The text is looked at for "-" as it is read,
// not in a pass of its own.
std::u16string AsciiCodesToText(std::u16string_view text);

// Where the text of AsciiCodesToText may be cut, read a piece at a time
// (see LastCut in engine/stream_parts.h): right after a `separator`. The
// piece before such a cut holds whole codes and the separator after them;
// its codes are the piece without that separator, and since more follow,
// their last one must not be empty.
std::size_t AsciiCodesDecodeCut(std::u16string_view known, std::size_t from, char16_t separator) noexcept;

// "\u" and four upper-case hex digits per unit. Never fails.
std::u16string TextToUnicodeEscapes(std::u16string_view text);

// Replaces each "\u" (lower-case u) followed by four hex digits (either case)
// by its code unit; everything else, including a malformed escape, is copied
// as written. Never fails.
std::u16string UnicodeEscapesToText(std::u16string_view text);

// Where the text of UnicodeEscapesToText may be cut, read a piece at a time:
// with no "\" among the five units before the cut, so that no escape
// ("\uXXXX", six units) reaches across.
std::size_t UnicodeEscapesDecodeCut(std::u16string_view known, std::size_t from) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_CHAR_CODES_H_
