// A large input converted in segments side by side on every core: the
// segments are cut where the scheme's split allows (Utf8SplitPlaces of
// engine/parallel.h), each is converted by a converter placed at its
// offset, and their results are handed on in order as they are done, a few
// segments ahead at most, so that memory stays bounded. The
// bytes some decoders make are read as UTF-8 in order. The result is what
// converting the whole input in one stream gives, failures included.

#ifndef RUNEWEAVE_CLI_SIDE_BY_SIDE_H_
#define RUNEWEAVE_CLI_SIDE_BY_SIDE_H_

#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/stream.h"

namespace runeweave::cli {

// Whether an input of `bytes` (UTF-8) is worth converting side by side.
bool WorthSideBySide(const StreamTraits& traits, std::size_t bytes, unsigned threads);

// Converts `body`, well-formed UTF-8 (StreamInput::kUtf8 or kAscii in
// `input`), handing the result to `out` in order. Raises the conversion's
// error, the first in the text. `handed_on`, when given, is told where in
// `body` the result handed on so far ends: at its start now and then while
// the places to cut are found (which reads a little around each), and after
// each segment.
void ConvertSideBySide(const Scheme& scheme, Direction direction, const SchemeOptions& options, std::string_view body,
                       StreamInput input, const TextSurvey* survey, StreamSink& out, unsigned threads,
                       std::size_t segment_bytes = 0, const std::function<void(const char* end)>& handed_on = {});

// Whether a long input that comes as it is read (a pipe) is worth
// converting side by side: reading it takes a core's time of its own, so
// that a decoder bound by memory gains too (measured), where its result is
// no longer than its input. Not a chain, nor a scheme that cuts a text in
// its own way (StreamTraits::own_parts), which needs it whole.
bool WorthSideBySideAsItComes(const StreamTraits& traits, Direction direction, unsigned threads);

// Reads the next bytes of an input into `into`, at most `bytes` of them,
// and fewer only at the input's end; 0 there.
using ReadBytes = std::function<std::size_t(char* into, std::size_t bytes)>;

// The same for an input that comes as it is read (a pipe): `first`, then
// what `read` gives, well-formed UTF-8 as a whole, which the caller checks
// as it reads. The segments are read in order, each by the thread that then
// converts it, while those before it are converted; `survey` is what the
// conversion assumes of the whole text. `taken`, when given, is given the
// input of each segment as its result is handed on (the white space that a
// scheme which trims drops included); `kept`, the bytes that `read` gave in
// each segment's turn and where they are in the input (counted from the
// start of `first`), on the thread that converts the segment, before it
// converts it. A failure of `read` is raised in its turn, after the results
// before it.
void ConvertSideBySide(const Scheme& scheme, Direction direction, const SchemeOptions& options, std::string_view first,
                       const ReadBytes& read, StreamInput input, const TextSurvey& survey, StreamSink& out,
                       unsigned threads, std::size_t segment_bytes = 0,
                       const std::function<void(std::string_view input)>& taken = {},
                       const std::function<void(std::string_view input, std::size_t at)>& kept = {});

}  // namespace runeweave::cli

#endif  // RUNEWEAVE_CLI_SIDE_BY_SIDE_H_
