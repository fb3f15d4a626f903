// The rules by which text goes into and comes out of the two text boxes,
// as plain functions on text. The window's boxes apply exactly these.
//
//  * A box holds CR LF line breaks only, and never a U+0000.
//  * Setting a box's text normalises its line breaks; a normalised text equal
//    to the current one changes nothing; otherwise the box keeps what precedes
//    the first U+0000 and reports a change (even when the kept text equals
//    the old one).

#ifndef RUNEWEAVE_ENGINE_TEXT_BOX_H_
#define RUNEWEAVE_ENGINE_TEXT_BOX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runeweave {

// Checks that units [i, stop) of a text of `size` units are in the form a
// box holds: no U+0000, every CR followed by LF and every LF after a CR.
// Adds the start of each line that begins after one of them to
// `line_starts`, when given. `i` ends at `stop`, or one past it when a CR LF
// pair spans it, so that a text can be checked a piece at a time; false, and
// `i` anywhere, when the units are not in box form.
bool ScanBoxText(const char16_t* units, std::size_t size, std::size_t& i, std::size_t stop,
                 std::vector<std::uint32_t>* line_starts);

// CR LF stays; every other CR and every LF becomes CR LF ("\n\r" becomes two
// line breaks).
std::u16string NormalizeLineBreaks(std::u16string_view text);

// The part of `text` before its first U+0000 (all of it when there is none).
std::u16string_view CutBeforeNull(std::u16string_view text) noexcept;

// The outcome of setting a box's text.
struct BoxUpdate {
  bool changed = false;  // false: the box keeps its text and reports nothing
  std::u16string text;   // the box's new text when `changed`
};

// Setting a box whose text is `current` to `incoming`.
BoxUpdate SetBoxText(std::u16string_view current, std::u16string_view incoming);

// The lines of a text for line-by-line conversion. Lines end at CR LF, at a
// lone LF or at a lone CR; an empty last line is not counted, so "" has no
// lines, "A\r\n" one ("A") and "A\r\n\r\n" two ("A", ""). Lines are returned
// whole, however long.
std::vector<std::u16string_view> BoxLines(std::u16string_view text);

// Where a text read line by line (BoxLines) may be cut: right after a line
// end, an LF or a CR that no LF follows. The last such place k in
// (from, known.size()], or 0; a CR at the very end of `known` may yet be
// followed by its LF, so no cut is made after it.
std::size_t LineEndCut(std::u16string_view known, std::size_t from) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_TEXT_BOX_H_
