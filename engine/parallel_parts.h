// The tools of the parallel conversion (engine/parallel.h) that a scheme's
// own parts (StreamTraits::own_parts) are made with. Internal to the engine.

#ifndef RUNEWEAVE_ENGINE_PARALLEL_PARTS_H_
#define RUNEWEAVE_ENGINE_PARALLEL_PARTS_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/parallel.h"

namespace runeweave::parallel {

// Units fed to a converter at a time; the cancel flag is looked at between
// two steps.
inline constexpr std::size_t kStep = std::size_t{1} << 18;

// Part j of a text of `size` cut at `cuts`: its begin and end.
inline std::pair<std::size_t, std::size_t> PartBounds(const std::vector<std::size_t>& cuts, std::size_t j,
                                                      std::size_t size) {
  return {j == 0 ? 0 : cuts[j - 1], j < cuts.size() ? cuts[j] : size};
}

inline void CheckCancel(const ParallelControl& control) { runeweave::CheckCancel(control.cancel); }

inline void RethrowFirst(const std::vector<std::exception_ptr>& errors, const ParallelControl& control) {
  runeweave::RethrowFirst(errors, control.cancel);
}

// The ends of the regions a text is converted in when each region after
// the first starts from what a quick look at the regions before it finds
// (all but the last): one region a thread, sized so that each thread is
// done at about the same time when each after the first looks at the
// region before its own, taking `look_share` of the time of converting it,
// then converts its own; or regions of `part_units` when that is given.
std::vector<std::size_t> RegionEnds(std::u16string_view text, unsigned threads, std::size_t part_units,
                                    double look_share);

// The bytes of the parts read as UTF-8 side by side, as pieces of text in
// order; `release(j)` frees part j once it has been read.
std::vector<std::u16string> ReadUtf8OfParts(const std::vector<std::string_view>& parts, Utf8Result mode,
                                            unsigned threads, const ParallelControl& control,
                                            const std::function<void(std::size_t)>& release);

}  // namespace runeweave::parallel

#endif  // RUNEWEAVE_ENGINE_PARALLEL_PARTS_H_
