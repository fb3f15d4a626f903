// Converting a text whole and in pieces, for the tests and the fuzz target
// that hold the two to be the same. Engine only; no test framework.

#ifndef RUNEWEAVE_TESTS_SUPPORT_STREAM_CHECK_H_
#define RUNEWEAVE_TESTS_SUPPORT_STREAM_CHECK_H_

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"
#include "engine/parallel.h"
#include "engine/pipeline.h"
#include "engine/stream.h"
#include "engine/utf8.h"

namespace runeweave::testing {

// What a conversion gave: its result (as UTF-8, the way it is saved; or as
// its code units, two bytes each, where unpaired surrogates must show), or
// the class and message of its error.
struct Outcome {
  std::optional<std::string> result;
  std::string error;  // "<class>: <message> at <unit>+<length>" (where it failed in the text)

  bool operator==(const Outcome&) const = default;
};

inline std::string ShowOutcome(const Outcome& outcome) {
  return outcome.result ? "result (" + std::to_string(outcome.result->size()) + " bytes)" : outcome.error;
}

// Without the place of a failure.
template <typename Call>
Outcome Run(Call&& call) {
  try {
    return {call(), {}};
  } catch (const NamedError& e) {
    return {std::nullopt, std::string(e.ClassName()) + ": " + e.what()};
  }
}

template <typename Call>
Outcome Run(const Scheme& scheme, Direction direction, const SchemeOptions& options, std::u16string_view text,
            Call&& call) {
  try {
    return {call(), {}};
  } catch (const NamedError& e) {
    const FailureSpot spot = FailureInText(scheme, direction, text, options, e);
    const std::string where =
        spot.Known() ? " at " + std::to_string(spot.position) + "+" + std::to_string(spot.length) : " nowhere";
    return {std::nullopt, std::string(e.ClassName()) + ": " + e.what() + where};
  }
}

// The code units of a text, two bytes each.
inline std::string Units(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

// ConvertText of the whole text, saved (or as its units).
inline Outcome Whole(const Scheme& scheme, Direction direction, const SchemeOptions& options, std::u16string_view text,
                     bool units = false) {
  return Run(scheme, direction, options, text, [&] {
    const std::u16string result = ConvertText(scheme, direction, text, options);
    return units ? Units(result) : EncodeUtf8(result);
  });
}

// How the pieces are fed and the result taken.
struct PieceWay {
  StreamInput input = StreamInput::kText;  // kUtf8 / kAscii: the text's UTF-8 is fed
  bool survey = true;                      // the whole text surveyed first
  bool text_sink = false;                  // the result taken as text, given as its units
                                           // (else as saved bytes)
  bool hold = false;                       // saved bytes whose sink offers room to hold
                                           // some back in (HeldInMemory)
};

// Room to hold bytes in (StreamSink::HoldRoom), in memory, handed on in
// pieces of seven bytes, which cut sequences apart.
class HeldInMemory final : public HeldBytes {
 public:
  void Add(std::string_view bytes) override { bytes_ += bytes; }
  void HandOn(const std::function<void(std::string_view bytes)>& piece) override {
    for (std::size_t at = 0; at < bytes_.size(); at += 7) piece(std::string_view(bytes_).substr(at, 7));
    Clear();
  }
  void Clear() override { bytes_.clear(); }

 private:
  std::string bytes_;
};

// The text converted by a StreamConverter, fed in pieces that end at
// `cuts` (positions in the text's units, or in its UTF-8 bytes for byte
// input; out-of-range and unordered positions are put in order and
// clamped).
inline Outcome InPieces(const Scheme& scheme, Direction direction, const SchemeOptions& options,
                        std::u16string_view text, std::vector<std::size_t> cuts, const PieceWay& way) {
  return Run(scheme, direction, options, text, [&] {
    const std::string bytes = way.input == StreamInput::kText ? std::string() : EncodeUtf8(text);
    const std::size_t size = way.input == StreamInput::kText ? text.size() : bytes.size();
    for (std::size_t& cut : cuts) cut = std::min(cut, size);
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(size);
    const TextSurvey survey = way.input == StreamInput::kText ? SurveyText(text) : SurveyText(bytes);
    StreamConverter converter(scheme, direction, options, way.input, way.survey ? &survey : nullptr);
    TextSink text_sink;
    std::string saved;
    Utf8Sink bytes_sink([&](std::string_view piece) { saved += piece; },
                        [&]() -> std::unique_ptr<HeldBytes> {
                          if (!way.hold) return nullptr;
                          return std::make_unique<HeldInMemory>();
                        });
    StreamSink& out = way.text_sink ? static_cast<StreamSink&>(text_sink) : bytes_sink;
    std::size_t at = 0;
    for (const std::size_t cut : cuts) {
      if (way.input == StreamInput::kText) {
        converter.Feed(text.substr(at, cut - at), out);
      } else {
        converter.Feed(std::string_view(bytes).substr(at, cut - at), out);
      }
      at = cut;
    }
    converter.Finish(out);
    bytes_sink.Finish();
    return way.text_sink ? Units(text_sink.text()) : saved;
  });
}

// The text's bytes, ASCII, converted whole in the scheme's own way
// (StreamTraits::whole_ascii) in windows of `window` bytes on `threads`
// threads, as the bytes saving the result writes.
inline Outcome InWholeAscii(const Scheme& scheme, Direction direction, const SchemeOptions& options,
                            std::u16string_view text, std::size_t window, unsigned threads) {
  return Run(scheme, direction, options, text, [&] {
    std::string saved;
    Utf8Sink sink([&](std::string_view piece) { saved += piece; });
    scheme[direction].stream->whole_ascii(EncodeUtf8(text), options, threads, window, sink,
                                          [](std::size_t, std::size_t) {});
    sink.Finish();
    return saved;
  });
}

// The text converted in parts side by side (ConvertInParallel), in parts of
// about `part_units` units on `threads` threads.
inline Outcome InParallel(const Scheme& scheme, Direction direction, const SchemeOptions& options,
                          std::u16string_view text, std::size_t part_units, unsigned threads, bool units = false) {
  return Run(scheme, direction, options, text, [&] {
    ParallelControl control;
    control.part_units = part_units;
    control.threads = threads;
    const std::u16string result = ConvertInParallel(scheme, direction, text, options, control);
    return units ? Units(result) : EncodeUtf8(result);
  });
}

}  // namespace runeweave::testing

#endif  // RUNEWEAVE_TESTS_SUPPORT_STREAM_CHECK_H_
