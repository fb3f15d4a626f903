// Encoding a large input a piece at a time.

#ifndef RUNEWEAVE_CLI_PIECEWISE_H_
#define RUNEWEAVE_CLI_PIECEWISE_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "cli/command_line.h"

namespace runeweave::cli {

// Receives the result's bytes (UTF-8) in order; returns an exit status, and
// anything but 0 stops the conversion.
using ByteSink = std::function<int(std::string_view bytes)>;

// Input bytes read per piece: small enough that each piece's buffers (up to
// 17 units per character for "Binary") are reused from the heap.
inline constexpr std::size_t kPieceBytes = std::size_t{256} << 10;

// Encodes the input `file_bytes` by `options` a piece at a time, handing
// each piece's result to `sink`, so that neither the whole text nor the
// whole result is ever held. That gives exactly the result of the whole
// text where the scheme's encoder works character by character (or line by
// line) and the input is UTF-8 without the text-box rules; returns nothing
// (and has done nothing) otherwise, and the exit status when it ran.
std::optional<int> EncodePiecewise(const Options& options, std::string_view file_bytes, const ByteSink& sink,
                                   std::size_t piece_bytes = kPieceBytes);

// The same for DECODE, where the scheme's decoder reads escapes or groups of
// bounded length (and the input is UTF-8 without the text-box rules). A
// decoder that can fail hands nothing to `sink` before the whole input is
// decoded; on a failure, nothing is handed over and nothing is returned, so
// that the whole text is decoded again and fails with its own message.
std::optional<int> DecodePiecewise(const Options& options, std::string_view file_bytes, const ByteSink& sink,
                                   std::size_t piece_bytes = kPieceBytes);

}  // namespace runeweave::cli

#endif  // RUNEWEAVE_CLI_PIECEWISE_H_
