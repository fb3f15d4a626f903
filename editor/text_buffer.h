// TextBuffer: the text of a text box as one UTF-16 string with CR LF line
// breaks, and an index of where each line starts.
//
// Every line break in the buffer is a CR LF pair; a lone CR or LF never gets
// in (callers normalise what they insert). Positions are offsets in UTF-16
// units. A cursor position never falls between the CR and the LF of a break,
// nor between the two halves of a surrogate pair.

#ifndef RUNEWEAVE_EDITOR_TEXT_BUFFER_H_
#define RUNEWEAVE_EDITOR_TEXT_BUFFER_H_

#include <QString>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runeweave {

// The most units a buffer holds: line starts are stored in 32 bits.
inline constexpr qsizetype kMaxBufferUnits = qsizetype{0xFFFFFFFF};

// True when `text` has no U+0000 and every CR in it is followed by LF and
// every LF follows a CR: the form a box holds its text in.
bool IsBoxText(QStringView text) noexcept;

// A text in box form with the start of each of its lines.
struct IndexedText {
  QString text;
  std::vector<std::uint32_t> line_starts;  // line_starts[0] == 0
};

// `text` and its line starts, found in the same pass that checks that it is
// in box form; nullopt when it is not.
std::optional<IndexedText> IndexBoxText(const QString& text);
// The same for a text held elsewhere, copied in the same pass.
std::optional<IndexedText> IndexBoxText(std::u16string_view text);

// Joins `parts` into out[0, total size), side by side on up to `threads`
// threads (0: one per core), and checks the joined text as ScanBoxText (engine/text_box.h) does
// while it is still in the cache. Each part is freed as soon as it is
// copied, so the parts and the joined text take little more room than one
// of them. The whole text is always copied; `line_starts` gets 0 and the
// start of every later line when the text is in box form (the result), and
// is left in any state when not. A thread takes at least `share_units`
// units (0: a few million, below which a thread costs more than it saves).
// Setting `cancel` from another thread stops the join between two pieces of
// a few thousand units; it then raises ConversionCancelled (engine/jobs.h).
bool JoinBoxText(std::vector<std::u16string>& parts, char16_t* out, std::vector<std::uint32_t>& line_starts,
                 unsigned threads = 0, std::size_t share_units = 0, const std::atomic<bool>* cancel = nullptr);

// `text` with every lone CR and every lone LF made a CR LF pair, cut before
// its first U+0000: what a box takes when text is typed, pasted or set.
QString ToBoxText(const QString& text);

class TextBuffer {
 public:
  TextBuffer();

  const QString& text() const { return text_; }
  qsizetype size() const { return text_.size(); }

  // Replaces the whole text.
  void setText(IndexedText text);

  // Replaces [from, to) with `text` (which must satisfy IsBoxText); `from`
  // and `to` must be cursor positions.
  void replace(qsizetype from, qsizetype to, const QString& text);

  qsizetype lineCount() const { return static_cast<qsizetype>(starts_.size()); }
  qsizetype lineStart(qsizetype line) const { return starts_[static_cast<std::size_t>(line)]; }
  // Where the line's characters end: at its CR LF, or at the end of the text.
  qsizetype lineEnd(qsizetype line) const { return line + 1 < lineCount() ? lineStart(line + 1) - 2 : size(); }
  qsizetype lineLength(qsizetype line) const { return lineEnd(line) - lineStart(line); }
  QStringView lineView(qsizetype line) const { return QStringView(text_).mid(lineStart(line), lineLength(line)); }
  // The line holding `position` (the line a break's position ends).
  qsizetype lineOf(qsizetype position) const;
  // The line with the most units (the first of them).
  qsizetype longestLine() const { return longest_; }

  // The nearest cursor position at or before `position`, within the text.
  qsizetype snap(qsizetype position) const;

  // Caret movement by one character: a whole grapheme cluster (a letter with
  // its marks, an emoji sequence), or a whole line break.
  qsizetype nextCharacter(qsizetype position) const;
  qsizetype previousCharacter(qsizetype position) const;
  // Backspace removes one code point before the caret, or a line break.
  qsizetype previousCodePoint(qsizetype position) const;

  // Word movement: the start of the next word (or the line's end, then the
  // next line's start); the start of this or the previous word (or the
  // line's start, then the previous line's end).
  qsizetype nextWordStart(qsizetype position) const;
  qsizetype previousWordStart(qsizetype position) const;
  // The word (or run of spaces or punctuation) at `position`.
  std::pair<qsizetype, qsizetype> wordAt(qsizetype position) const;

 private:
  void findLongestLine();

  QString text_;
  std::vector<std::uint32_t> starts_;  // first unit of each line; starts_[0] == 0
  qsizetype longest_ = 0;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_EDITOR_TEXT_BUFFER_H_
