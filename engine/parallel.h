// Converting a large text on every core.
//
// The text is cut where its scheme's split allows (StreamTraits::split):
// where the scheme's rule says nothing is read across the cut, or where
// whole groups end (GroupSplit). The parts are converted side by side,
// each by a converter placed at its offset (PieceConverter::Place), and the
// results are joined; the bytes that some decoders make are read as UTF-8
// only after the join, again in parts cut between two characters. The
// result is exactly ConvertText's, failures included: the error of the
// first part that fails (positions counted in the whole text), and an
// error of the UTF-8 only when no part failed otherwise, as ConvertText
// reads the bytes only once they are all made. A chain through the whole
// text (Split::kChain) is converted in one part; a scheme may cut a text
// its rule does not cut in its own way (StreamTraits::own_parts).
//
// A conversion can be cancelled from another thread between two steps of
// a quarter of a million units; it then raises ConversionCancelled and
// frees what it held.

#ifndef RUNEWEAVE_ENGINE_PARALLEL_H_
#define RUNEWEAVE_ENGINE_PARALLEL_H_

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jobs.h"
#include "engine/schemes.h"

namespace runeweave {

struct ParallelControl {
  // Threads at most, the calling one included; 0: one per usable core.
  unsigned threads = 0;
  // About how many units a part holds; 0: chosen from the size of the text
  // and the threads. Texts shorter than two parts are converted whole on
  // the calling thread.
  std::size_t part_units = 0;
  // Set from another thread to cancel.
  const std::atomic<bool>* cancel = nullptr;
  // Added to as the input is converted: units of the input done so far.
  std::atomic<std::size_t>* done = nullptr;
};

// ConvertText's result for `text`, as pieces in order: joined, they are the
// whole result.
std::vector<std::u16string> ConvertParts(const Scheme& scheme, Direction direction, std::u16string_view text,
                                         const SchemeOptions& options, const ParallelControl& control = {});

// The parts joined, each freed as soon as it is copied.
std::u16string JoinParts(std::vector<std::u16string>&& parts);

// ConvertParts, joined.
std::u16string ConvertInParallel(const Scheme& scheme, Direction direction, std::u16string_view text,
                                 const SchemeOptions& options, const ParallelControl& control = {});

// Where the result of a scheme whose length is known before it is made
// (StreamTraits::known_length) goes: the places the text is cut, where
// each part's result starts in the whole result, and the whole's length.
struct PlacedResult {
  std::vector<std::size_t> cuts;
  std::vector<std::size_t> starts;  // one more than the cuts
  std::size_t length = 0;
};

// The parts of `text` and their places in the result, the lengths worked
// out side by side; nullopt for a scheme whose length is not known.
std::optional<PlacedResult> PlaceResult(const Scheme& scheme, Direction direction, std::u16string_view text,
                                        const ParallelControl& control = {});

// ConvertText's result written at out[0, placed.length): each part
// converted a block at a time side by side, and each block's result copied
// to its place while it is still in the cache, so that no part is kept to
// be joined afterwards; a chain (Split::kChain) converted whole, by a
// converter that writes in place. Raises ConversionCancelled, and
// std::length_error for a result that does not have its known length.
void ConvertInPlace(const Scheme& scheme, Direction direction, std::u16string_view text, const SchemeOptions& options,
                    const PlacedResult& placed, char16_t* out, const ParallelControl& control = {});

// The same places for a text given as its well-formed UTF-8 `body` (a
// converter fed bytes): where the scheme's split allows, about every
// `target` bytes, as byte offsets in order. A scheme that trims its text
// must be given it trimmed. Each part is then converted by a converter
// placed at the part's offset in UTF-16 units (Utf16Length).
std::vector<std::size_t> Utf8SplitPlaces(const StreamTraits& row, std::string_view body, const TextSurvey& survey,
                                         std::size_t target);

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_PARALLEL_H_
