// LineLayouts: where the characters of each line of a TextBuffer stand
// horizontally, for one font, found by laying out no more of the text than
// is shown.
//
// Shaping text (QTextLayout) costs time in proportion to its length, so a
// line of ten million characters cannot be laid out whole on each
// keystroke. A line of up to kWholeLineUnits units is laid out whole. A
// longer line is cut into pieces of about kPieceUnits units, at places that
// split no character (after a space where one is near), and each piece is
// laid out only when it is shown or the caret is in it. Until a piece has
// been laid out its width is estimated from its length; the left edge of a
// piece is the sum of the widths of the pieces before it, kept in a Fenwick
// tree so that it is found in logarithmic time whatever the line's length.
// With a fixed-pitch font and text of one width (every encoded form of the
// schemes) the estimate is exact.
//
// Measuring a piece that lies left of the caret's piece moves everything
// after it; the sum of those moves is kept (takeAnchorShift) so that the
// view can scroll by the same amount and what the user looks at stays put.

#ifndef RUNEWEAVE_EDITOR_LINE_LAYOUTS_H_
#define RUNEWEAVE_EDITOR_LINE_LAYOUTS_H_

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace runeweave {

class TextBuffer;

inline constexpr qsizetype kWholeLineUnits = 1024;
inline constexpr qsizetype kPieceUnits = 256;

class LineLayouts {
 public:
  explicit LineLayouts(const TextBuffer& buffer);
  ~LineLayouts();
  LineLayouts(const LineLayouts&) = delete;
  LineLayouts& operator=(const LineLayouts&) = delete;

  void setFont(const QFont& font);
  const QFont& font() const { return font_; }
  // Height of every line, and the distance from a line's top to its baseline.
  int lineHeight() const { return line_height_; }
  int ascent() const { return ascent_; }
  // The advance used for text not yet laid out.
  qreal estimatedAdvance() const { return advance_; }

  // The whole text was replaced.
  void reset();
  // Lines first to first + removed_breaks were replaced by lines first to
  // first + added_breaks; the lines after them keep their layouts.
  void linesReplaced(qsizetype first, qsizetype removed_breaks, qsizetype added_breaks);

  // The width of a line as known now.
  qreal lineWidth(qsizetype line);
  // The widest line width seen since the last reset.
  qreal widestSeen() const { return widest_; }
  // The width a line of `units` units is given before it is laid out.
  qreal estimatedWidth(qsizetype units) const { return static_cast<qreal>(units) * advance_; }

  struct Piece {
    int index = 0;
    qsizetype start = 0;  // in the line
    qsizetype end = 0;
    qreal x = 0;  // left edge, from the start of the line
    qreal width = 0;
    const QTextLayout* layout = nullptr;  // one line, at (0, 0)
  };
  int pieceCount(qsizetype line);
  // Lays the piece out (if it is not) and gives its place.
  Piece piece(qsizetype line, int index);
  // The piece holding `position` (in the line; a position where two pieces
  // meet belongs to the one that starts there).
  int pieceIndexAt(qsizetype line, qsizetype position);
  // The piece at `x` as the line stands now (widths partly estimated).
  int pieceIndexAtX(qsizetype line, qreal x);

  // The x of a position in the line (from the line's start).
  qreal xOf(qsizetype line, qsizetype position);
  // The position in the line at `x`: between characters, or on the
  // character under `x` (for a double-click).
  qsizetype positionAt(qsizetype line, qreal x, QTextLine::CursorPosition mode = QTextLine::CursorBetweenCharacters);

  // Text being composed by an input method, shown at `position` of `line`
  // but not part of the text; an empty text ends it. `formats` start at the
  // composed text's first unit.
  void setPreedit(qsizetype line, qsizetype position, const QString& text,
                  const QList<QTextLayout::FormatRange>& formats);
  // The layout position of `position` in a piece, past any composed text
  // that stands before it.
  qsizetype layoutPosition(qsizetype line, const Piece& piece, qsizetype position) const;
  // The x of the caret inside the composed text.
  qreal preeditCursorX(int cursor);

  // Measuring a piece of `line` left of the piece holding `position` adds
  // the change of its width to the shift taken by takeAnchorShift.
  void setAnchor(qsizetype line, qsizetype position);
  qreal takeAnchorShift();

 private:
  struct Line;
  Line& line(qsizetype index);
  void measure(qsizetype index, Line& line, int piece);
  QTextLayout* layoutOf(qsizetype index, Line& line, int piece);
  void dropLayout(qsizetype index, int piece);

  const TextBuffer& buffer_;
  QFont font_;
  int line_height_ = 1;
  int ascent_ = 0;
  qreal advance_ = 1;
  std::unordered_map<qsizetype, std::unique_ptr<Line>> lines_;
  std::uint64_t clock_ = 0;  // for dropping the lines least recently used
  qreal widest_ = 0;

  qsizetype preedit_line_ = -1;
  qsizetype preedit_position_ = 0;
  QString preedit_;
  QList<QTextLayout::FormatRange> preedit_formats_;

  qsizetype anchor_line_ = -1;
  qsizetype anchor_position_ = 0;
  qreal anchor_shift_ = 0;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_EDITOR_LINE_LAYOUTS_H_
