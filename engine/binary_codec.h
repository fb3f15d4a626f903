// The "Binary" format: each UTF-16 code unit as a group of binary digits,
// groups separated by single spaces. Works on code units, not bytes.

#ifndef RUNEWEAVE_ENGINE_BINARY_CODEC_H_
#define RUNEWEAVE_ENGINE_BINARY_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runeweave {

// The group of one code unit: its significant bits, most significant first,
// left-padded with "0" to at least eight digits (0 -> "00000000",
// 256 -> "100000000", 8364 -> "10000010101100").
std::u16string IntToBin(std::uint16_t code);

// The value of the first eight positions of a group, weights 128 down to 1;
// a position that holds anything but "1" adds nothing, and everything after
// the eighth is ignored. A piece shorter than eight characters is read as if
// its missing positions were not "1" (so "1" is 128); nothing past its end is
// read. Result 0..255.
std::uint8_t BinToInt(std::u16string_view piece) noexcept;

// The groups of all code units joined by single spaces; "" gives "".
// Every unit counts (CR, LF and each surrogate half get groups of their own).
// Never fails.
std::u16string TextToBinary(std::u16string_view text);

// The length of TextToBinary(text), without making it.
std::size_t BinaryLength(std::u16string_view text) noexcept;

// One character per piece between single spaces (only U+0020 separates).
// An empty piece (two spaces in a row, or a leading or trailing space) raises
// EConvertError ("Empty binary group at position N", N the zero-based index
// where the piece would start, plus `offset` for a text that is a
// piece of a longer one). "" gives "".
std::u16string BinaryToText(std::u16string_view text, std::size_t offset = 0);

// Raises the error of BinaryToText for an empty piece at `position`.
[[noreturn]] void ThrowEmptyBinaryGroup(std::size_t position);

// Where the text of BinaryToText may be cut, read a piece at a time: right
// after a space, as long as something other than white space (up to U+0020)
// follows it in `known`, since the whole text is trimmed before it is read
// (see LastCut in engine/stream_parts.h). The piece before such a cut holds
// whole groups and its space; its groups are the piece without the space.
std::size_t BinaryDecodeCut(std::u16string_view known, std::size_t from) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_BINARY_CODEC_H_
