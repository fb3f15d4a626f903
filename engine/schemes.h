// The scheme table: one row per scheme, in the order the scheme list shows
// them. Everything the program knows about a scheme stands in its row: the
// name the list shows, the short names of the command line, whether picking
// it asks for a key, and for each direction the whole conversion (with the
// scheme's own steps before and after its codec) and the way it is
// converted a piece at a time (engine/stream.h).

#ifndef RUNEWEAVE_ENGINE_SCHEMES_H_
#define RUNEWEAVE_ENGINE_SCHEMES_H_

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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
inline TextSurvey JoinSurveys(const TextSurvey& a, const TextSurvey& b) noexcept {
  return {a.has_dash || b.has_dash};
}
// Whether nothing more can change a survey once this much is found.
inline bool SurveyComplete(const TextSurvey& survey) noexcept { return survey.has_dash; }
// The same from the text's UTF-8 (the byte 2D is only ever "-").
TextSurvey SurveyText(std::string_view utf8) noexcept;

class PieceConverter;
enum class StreamInput;

// How a text is cut to be converted in parts side by side (engine/parallel.h).
enum class Split {
  kAtCuts,        // where `cut` allows, each part converted on its own
  kUtf8Groups,    // where the text's UTF-8 so far is whole groups of three bytes
  kBase64Groups,  // where the alphabet characters so far are whole groups of four
  kNone,          // not at all: each part depends on all before it
};

// What becomes of the bytes a decoder makes: read as UTF-8 once the parts
// are joined.
enum class Utf8Result { kNone, kStrict, kLenient };

// One direction of a scheme.
struct SchemeDirection {
  // The whole text converted, the scheme's steps before and after its codec
  // included. Raises the codec's errors (every one derives from EngineError).
  std::u16string (*convert)(std::u16string_view text, const SchemeOptions& options);
  // A converter fed the text a piece at a time (see engine/stream.h).
  std::unique_ptr<PieceConverter> (*pieces)(const SchemeOptions& options, StreamInput input,
                                            const TextSurvey* survey);
  // Whether the conversion can fail on some input of this kind: any text,
  // or text that came from UTF-8 (which holds no unpaired surrogate).
  bool fails_on_text = false;
  bool fails_on_utf8 = false;
  // Whether the conversion reads the whole text before it converts any of
  // it (SurveyText); a converter given no survey then holds everything back.
  bool needs_survey = false;
  // Whether the whole text is trimmed (Trim) before it is read.
  bool trims = false;
  Split split = Split::kAtCuts;
  // With Split::kAtCuts: where the text may be cut (LastCut in
  // engine/stream_parts.h); nullptr for anywhere (but inside a surrogate
  // pair, which is never cut).
  std::size_t (*cut)(std::u16string_view known, std::size_t from, const TextSurvey& survey) noexcept = nullptr;
  Utf8Result utf8 = Utf8Result::kNone;
  // Whether the conversion's own work, more than the memory it reads and
  // writes, takes its time, so that a large input streamed from a file
  // gains from parts converted side by side (measured; the others move
  // bytes at the memory's own speed on one core already).
  bool compute_bound = false;
  // For a result whose length is known before it is made: the length of
  // convert(text), for any text; over a text cut anywhere (but inside a
  // surrogate pair) it is the sum of its pieces' and of a
  // `result_separator` (U+0000: none) between two. Such a result is made of
  // digits, letters, spaces and signs only: never U+0000, CR or LF. Unless
  // the split is Split::kNone, the result itself is the pieces' results
  // joined by that separator.
  std::size_t (*result_length)(std::u16string_view text) noexcept = nullptr;
  char16_t result_separator = 0;
  // Whether the text is lines of the cipher's hex pairs, each decrypted
  // from the key ("Simple Encryption" DECODE). Besides its cuts at line
  // ends, a line too long for one part is then cut too: the state each
  // region of it starts from is found from the regions before it without
  // decrypting them (CipherStateMap), side by side.
  bool cipher_lines = false;
};

struct Scheme {
  std::u16string_view name;                // as the scheme list shows it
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

class EngineError;
struct FailureSpot;

// Where converting `text` failed with `error`, as a spot in `text` itself
// (the scheme's trimming undone): the error's own spot, or, for an error
// found only once the parts of the text were joined (bytes that are not
// UTF-8), the spot that converting the whole text again on this thread
// finds. Unknown (FailureSpot::Known) when neither says.
FailureSpot FailureInText(const Scheme& scheme, Direction direction, std::u16string_view text,
                          const SchemeOptions& options, const EngineError& error);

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
