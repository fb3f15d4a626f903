// Comparing the vector fast paths of the engine with its plain loops.
//
// Each fast path must give exactly what the plain loop gives: the same
// result, or the same error class and message. These helpers run one call
// at every vector level the processor supports, the plain level first, and
// build inputs that reach both paths: runs broken at every offset around
// the vector widths, and long texts that cross the codecs' block edges.

#ifndef RUNEWEAVE_TESTS_SUPPORT_SIMD_LEVELS_H_
#define RUNEWEAVE_TESTS_SUPPORT_SIMD_LEVELS_H_

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"
#include "engine/simd.h"
#include "tests/support/show.h"

namespace runeweave::testing {

// Sets a vector level for one scope and restores the supported one after.
class ScopedSimdLevel {
 public:
  explicit ScopedSimdLevel(SimdLevel level) { SetSimdLevel(level); }
  ~ScopedSimdLevel() { SetSimdLevel(SupportedSimdLevel()); }
  ScopedSimdLevel(const ScopedSimdLevel&) = delete;
  ScopedSimdLevel& operator=(const ScopedSimdLevel&) = delete;
};

// The levels to compare: the plain loops first, then each supported level.
inline std::vector<SimdLevel> SimdLevels() {
  std::vector<SimdLevel> levels;
  for (int level = 0; level <= static_cast<int>(SupportedSimdLevel()); ++level) {
    levels.push_back(static_cast<SimdLevel>(level));
  }
  return levels;
}

// What one call gave: its result, or the class and message it raised.
template <typename Result>
struct Outcome {
  std::optional<Result> result;
  std::string error;  // "<class>: <message>"

  bool operator==(const Outcome&) const = default;
};

template <typename Call>
auto Attempt(Call&& call) -> Outcome<decltype(call())> {
  try {
    return {call(), {}};
  } catch (const NamedError& e) {
    return {std::nullopt, std::string(e.ClassName()) + ": " + e.what()};
  }
}

// Checks that `call` gives the same outcome at every level as at the plain
// one; `shown` names the input in a failure. Returns false on a mismatch, so
// a loop over many inputs can stop at the first.
template <typename Call>
bool SameAtEveryLevel(Call&& call, const std::string& shown) {
  std::optional<Outcome<decltype(call())>> plain;
  for (const SimdLevel level : SimdLevels()) {
    const ScopedSimdLevel scoped(level);
    auto outcome = Attempt(call);
    if (!plain) {
      plain = std::move(outcome);
      continue;
    }
    if (!(outcome == *plain)) {
      ADD_FAILURE() << "level " << static_cast<int>(level) << " differs from the plain loops on " << shown
                    << (outcome.result ? "" : " (raised " + outcome.error + ")")
                    << (plain->result ? "" : " (plain raised " + plain->error + ")");
      return false;
    }
  }
  return true;
}

// Texts made of `filler` with one `piece` placed at every offset from 0 to
// `span`, and the piece alone repeated: runs broken at every position of a
// vector step.
template <typename String>
std::vector<String> PieceAtEveryOffset(const String& filler, const String& piece, std::size_t span) {
  std::vector<String> texts;
  for (std::size_t offset = 0; offset <= span; ++offset) {
    String text;
    for (std::size_t k = 0; k < offset; ++k) text += filler;
    text += piece;
    for (std::size_t k = 0; k < span - offset; ++k) text += filler;
    texts.push_back(text);
  }
  String repeated;
  for (std::size_t k = 0; k < span; ++k) repeated += piece;
  texts.push_back(repeated);
  return texts;
}

// A seeded random text of `length` pieces drawn from `pool`.
template <typename String>
String RandomPieces(std::mt19937& rng, const std::vector<String>& pool, std::size_t length) {
  String text;
  for (std::size_t k = 0; k < length; ++k) text += pool[rng() % pool.size()];
  return text;
}

// The texts most tests here use: each of `pieces` at every offset from 0 to
// `span` of a run of `filler`, and `random_count` random mixes of pieces and
// filler of up to `long_pieces` pieces, which cross the blocks the codecs
// work in.
inline std::vector<std::u16string> EdgeTexts(const std::vector<std::u16string>& pieces, const std::u16string& filler,
                                             std::size_t span, std::mt19937& rng, int random_count,
                                             std::size_t long_pieces) {
  std::vector<std::u16string> texts;
  for (const std::u16string& piece : pieces) {
    for (std::u16string& text : PieceAtEveryOffset(filler, piece, span)) texts.push_back(std::move(text));
  }
  std::vector<std::u16string> pool = pieces;
  for (int k = 0; k < 4; ++k) pool.push_back(filler);  // runs of filler too
  for (int i = 0; i < random_count; ++i) {
    texts.push_back(RandomPieces(rng, pool, static_cast<std::size_t>(rng() % (long_pieces + 1))));
  }
  return texts;
}

// A text shown in a failure: its first characters.
inline std::string Shown(std::u16string_view text) { return Show(text, 80); }

// SameAtEveryLevel for `call(text)` on each of `texts`; stops at the first
// mismatch.
template <typename Call>
bool SameOnEveryText(const std::vector<std::u16string>& texts, Call&& call, const char* what) {
  for (const std::u16string& text : texts) {
    if (!SameAtEveryLevel([&] { return call(text); }, std::string(what) + "(" + Shown(text) + ")")) {
      return false;
    }
  }
  return true;
}

}  // namespace runeweave::testing

#endif  // RUNEWEAVE_TESTS_SUPPORT_SIMD_LEVELS_H_
