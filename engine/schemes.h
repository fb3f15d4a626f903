// The scheme table: one row per scheme, in the order the scheme list shows
// them. Everything the program knows about a scheme stands in its row: the
// name the list shows, the short names of the command line, whether picking
// it asks for a key, and for each direction the whole conversion (with the
// scheme's own steps before and after its codec) and the traits of its
// conversion a piece at a time (engine/stream.h), which live with the
// scheme's piece converter in engine/convert/.

#ifndef RUNEWEAVE_ENGINE_SCHEMES_H_
#define RUNEWEAVE_ENGINE_SCHEMES_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runeweave {

enum class Direction {
  kDecode,  // "DECODE": encoded text in, plain text out
  kEncode,  // "ENCODE": plain text in, encoded text out
};

// The options a conversion reads besides its text.
struct SchemeOptions {
  bool remove_nulls = true;  // "Remove Null Characters" (quoted-printable DECODE)
  std::uint16_t key = 0;     // the "Simple Encryption" key
};

// What a whole text looks like, for the one rule that reads the whole text
// before it converts any of it: decimal codes are separated by "-" when the
// text holds one anywhere, else by a space.
struct TextSurvey {
  bool has_dash = false;
};
TextSurvey SurveyText(std::u16string_view text) noexcept;
// The survey of a text from those of its parts: what is found in one is
// found in the whole.
inline TextSurvey JoinSurveys(const TextSurvey& a, const TextSurvey& b) noexcept { return {a.has_dash || b.has_dash}; }
// Whether nothing more can change a survey once this much is found.
inline bool SurveyComplete(const TextSurvey& survey) noexcept { return survey.has_dash; }
// The same from the text's UTF-8 (the byte 2D is only ever "-").
TextSurvey SurveyText(std::string_view utf8) noexcept;

class PieceConverter;
enum class StreamInput;
struct ParallelControl;

// On what input a conversion can fail.
enum class Fails {
  kNever,
  kOnLoneSurrogate,  // on text with an unpaired surrogate only, which UTF-8 never holds
  kOnSomeInput,      // on some text of any kind
};

// What the whole text goes through before any of it is converted.
enum class FirstStep {
  kNone,
  kTrim,    // trimmed (Trim)
  kSurvey,  // surveyed (SurveyText); a converter given no survey holds everything back
};

// How a text is cut to be converted in parts side by side (engine/parallel.h).
enum class Split {
  kAtCuts,    // where the cut rule allows, each part converted on its own
  kByGroups,  // after whole groups of counted things (StreamTraits::groups)
  kChain,     // not at all: each part depends on all before it
};

// What becomes of the bytes a decoder makes: read as UTF-8 once the parts
// are joined.
enum class Utf8Result { kNone, kStrict, kLenient };

// What takes a conversion's time: moving its bytes, at the memory's own
// speed on one core already, or its own work, so that a large input
// streamed from a file gains from parts converted side by side (measured).
enum class Bound { kMemory, kCompute };

// Where a text may be cut (LastCut in engine/stream_parts.h), given what is
// known of the whole text.
using CutRule = std::size_t (*)(std::u16string_view known, std::size_t from, const TextSurvey& survey) noexcept;

// A split after whole groups: each part before the last holds a whole
// number of groups of `group` counted things (bytes of UTF-8, characters of
// an alphabet), each of which gives `per_group` units of text (or bytes, for
// a result read as UTF-8). Counting takes about `count_share` of the time of
// converting, which sizes the regions counted while others are converted.
struct GroupSplit {
  std::size_t group;
  std::size_t per_group;
  // The counted things in a stretch of text.
  std::size_t (*count)(std::u16string_view text);
  double count_share;
  // Whether a part fed only some of its text may yet have made less than
  // its count gives (a converter that holds a group back), not only more.
  bool holds_back;
  // The places to cut well-formed UTF-8 into parts of about `target` bytes.
  std::vector<std::size_t> (*utf8_places)(std::string_view body, std::size_t target);
};

// A result whose length is known before it is made: `of(text)` is the
// length of the whole conversion, for any text; over a text cut anywhere
// (but inside a surrogate pair) it is the sum of its pieces' and of a
// `separator` (U+0000: none) between two. Such a result is made of digits,
// letters, spaces and signs only: never U+0000, CR or LF. Unless the split
// is Split::kChain, the result itself is the pieces' results joined by that
// separator.
struct KnownLength {
  std::size_t (*of)(std::u16string_view text) noexcept = nullptr;
  char16_t separator = 0;
};

class StreamSink;

// A scheme's own conversion of a whole text of ASCII characters given as
// its bytes, for a text that its converter, fed in pieces, would hold much
// of (one long cipher line): the result handed on to `out` in order, in
// bounded memory, made side by side on up to `threads` threads in windows
// of about `window` bytes (0: its own choice). `read(begin, end)` is told
// of each stretch of `body` read for now, whose pages may then leave memory
// (it may be read again). The result is the converter's.
using WholeAsciiConvert = void (*)(std::string_view body, const SchemeOptions& options, unsigned threads,
                                   std::size_t window, StreamSink& out,
                                   const std::function<void(std::size_t begin, std::size_t end)>& read);

// How one direction of a scheme is converted a piece at a time, and in
// parts side by side. Each scheme's traits stand beside its piece converter
// in engine/convert/.
struct StreamTraits {
  // A converter fed the text a piece at a time (see engine/stream.h).
  std::unique_ptr<PieceConverter> (*pieces)(const SchemeOptions& options, StreamInput input, const TextSurvey* survey);
  Fails fails = Fails::kNever;
  FirstStep first = FirstStep::kNone;
  Split split = Split::kAtCuts;
  // With Split::kAtCuts: where the text may be cut; nullptr for anywhere
  // (but inside a surrogate pair, which is never cut).
  CutRule cut = nullptr;
  // With Split::kByGroups: the groups.
  const GroupSplit* groups = nullptr;
  // The scheme's own parts for a text too long for one part that its cuts
  // do not divide (one long cipher line), converted side by side; nullopt
  // when the text is not of that kind, and it is cut as the split says.
  std::optional<std::vector<std::u16string>> (*own_parts)(std::u16string_view text, const SchemeOptions& options,
                                                          unsigned threads, const ParallelControl& control) = nullptr;
  // See WholeAsciiConvert; nullptr where the converter needs none.
  WholeAsciiConvert whole_ascii = nullptr;
  Utf8Result utf8 = Utf8Result::kNone;
  Bound bound = Bound::kMemory;
  KnownLength known_length = {};
};

// One direction of a scheme.
struct SchemeDirection {
  // The whole text converted, the scheme's steps before and after its codec
  // included. Raises the codec's errors (every one derives from NamedError).
  std::u16string (*convert)(std::u16string_view text, const SchemeOptions& options);
  const StreamTraits* stream;
};

struct Scheme {
  std::u16string_view name;                 // as the scheme list shows it
  std::array<std::string_view, 2> aliases;  // command-line names besides it ("" if none)
  bool asks_for_key;                        // picking it asks for the key
  SchemeDirection encode;
  SchemeDirection decode;

  const SchemeDirection& operator[](Direction direction) const {
    return direction == Direction::kEncode ? encode : decode;
  }
};

// Every scheme, in the order the scheme list shows them.
std::span<const Scheme> Schemes() noexcept;

// The scheme named exactly `name` (compared unit by unit, case sensitive),
// or nullptr.
const Scheme* FindScheme(std::u16string_view name) noexcept;

// The scheme a command line names: its name or one of its aliases, either
// without regard to the case of A-Z; or nullptr.
const Scheme* FindSchemeByAlias(std::string_view name) noexcept;

class NamedError;
struct FailureSpot;

// Where converting `text` failed with `error`, as a spot in `text` itself
// (the scheme's trimming undone): the error's own spot, or, for an error
// found only once the parts of the text were joined (bytes that are not
// UTF-8), the spot that converting the whole text again on this thread
// finds. Unknown (FailureSpot::Known) when neither says.
FailureSpot FailureInText(const Scheme& scheme, Direction direction, std::u16string_view text,
                          const SchemeOptions& options, const NamedError& error);

// The line and column of unit `position` of `text`, both counted from 1 in
// characters (a surrogate pair is one); lines end at CR LF, a lone CR or a
// lone LF.
struct LineColumn {
  std::size_t line = 1;
  std::size_t column = 1;
};
LineColumn LineColumnOf(std::u16string_view text, std::size_t position) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_SCHEMES_H_
