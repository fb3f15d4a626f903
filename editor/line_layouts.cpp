#include "editor/line_layouts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "editor/text_buffer.h"

namespace runeweave {
namespace {

// Lines whose layouts are kept; a line scrolled out of view that far away
// is laid out again when it comes back.
constexpr std::size_t kMaxLines = 512;
// Laid-out pieces kept per line: a screen's width and some to spare.
constexpr std::size_t kMaxLayoutsPerLine = 16;
// How far a cut may move back from its nominal place to land after a space.
constexpr qsizetype kCutSlack = 32;
// Wide enough for any piece in any font; lines never wrap.
constexpr qreal kUnboundedWidth = 1'000'000;

// Where to cut a long line near `at` (0 < at < text.size()): between two
// ASCII characters as it stands, else after a nearby space (so that a word
// is shaped whole), else at a grapheme cluster boundary.
qsizetype CutNear(QStringView text, qsizetype at) {
  if (text[at - 1].unicode() < 0x80 && text[at].unicode() < 0x80) return at;
  for (qsizetype cut = at; cut > at - kCutSlack && cut > 1; --cut) {
    if (text[cut - 1].isSpace() && !text[cut].isMark() && !text[cut].isLowSurrogate()) return cut;
  }
  const qsizetype begin = std::max<qsizetype>(0, at - kCutSlack);
  const qsizetype end = std::min(text.size(), at + kCutSlack);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.mid(begin, end - begin));
  finder.setPosition(at - begin);
  if (finder.isAtBoundary()) return at;
  const qsizetype before = finder.toPreviousBoundary();
  if (before > 0) return begin + before;
  finder.setPosition(at - begin);
  const qsizetype after = finder.toNextBoundary();
  return after > 0 ? begin + after : at;
}

}  // namespace

// A line's pieces are found as they are asked for, never all at once: piece
// k of a long line starts at CutNear(k * kPieceUnits), which moves a cut by
// less than half a piece, so the cuts stay in order whatever the text. A
// piece's width is estimated from its length until it is measured; the
// left edge of a piece is its start's estimate plus the changes measuring
// made to the pieces before it, summed in a Fenwick tree whose nodes are
// kept only where a change was made. So a line of any length costs nothing
// until it is shown, and then only what is shown.
struct LineLayouts::Line {
  qsizetype length = 0;
  int count = 1;
  double advance = 1;  // the estimated width of a unit
  struct Measured {
    double width = 0;
    bool current = false;  // false: measure it again when it is laid out
  };
  std::unordered_map<int, Measured> measured;
  std::unordered_map<std::uint32_t, double> tree;  // 1-based, over the changes
  double total = 0;
  // Laid-out pieces, the most recently used last.
  std::vector<std::pair<int, std::unique_ptr<QTextLayout>>> layouts;
  std::uint64_t used = 0;

  // Where piece `k` starts; the line's length for k == count.
  qsizetype start(QStringView text, int k) const {
    if (k <= 0) return 0;
    if (k >= count) return length;
    return CutNear(text, qsizetype{k} * kPieceUnits);
  }

  double estimate(QStringView text, int k) const {
    return static_cast<double>(start(text, k + 1) - start(text, k)) * advance;
  }

  double width(QStringView text, int k) const {
    const auto it = measured.find(k);
    return it != measured.end() ? it->second.width : estimate(text, k);
  }

  // The sum of the changes made by measuring the pieces before `piece`.
  double changeBefore(int piece) const {
    double sum = 0;
    for (auto i = static_cast<std::uint32_t>(piece); i > 0; i &= i - 1) {
      if (const auto it = tree.find(i); it != tree.end()) sum += it->second;
    }
    return sum;
  }

  void addChange(int piece, double delta) {
    const auto n = static_cast<std::uint32_t>(count);
    for (auto i = static_cast<std::uint32_t>(piece) + 1; i <= n; i += i & (~i + 1)) tree[i] += delta;
  }

  // The left edge of piece `k`; the line's width for k == count.
  double x(QStringView text, int k) const {
    return k >= count ? total : static_cast<double>(start(text, k)) * advance + changeBefore(k);
  }

  // The piece whose extent holds `x` (the first or last piece beyond the ends).
  int find(QStringView text, double at_x) const {
    // The last piece whose left edge is at or before x.
    int low = 0;
    int high = count - 1;
    while (low < high) {
      const int middle = low + (high - low + 1) / 2;
      if (x(text, middle) <= at_x) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  }

  int pieceAt(QStringView text, qsizetype position) const {
    if (count == 1) return 0;
    int k = static_cast<int>(std::clamp<qsizetype>(position / kPieceUnits, 0, count - 1));
    while (k > 0 && start(text, k) > position) --k;
    while (k + 1 < count && start(text, k + 1) <= position) ++k;
    return k;
  }
};

LineLayouts::LineLayouts(const TextBuffer& buffer) : buffer_(buffer) { setFont(font_); }

LineLayouts::~LineLayouts() = default;

void LineLayouts::setFont(const QFont& font) {
  font_ = font;
  const QFontMetrics metrics(font_);
  line_height_ = std::max(1, metrics.height());
  ascent_ = metrics.ascent();
  advance_ = std::max<qreal>(1, QFontMetricsF(font_).horizontalAdvance(QLatin1Char('x')));
  reset();
}

void LineLayouts::reset() {
  lines_.clear();
  widest_ = 0;
  anchor_shift_ = 0;
}

void LineLayouts::linesReplaced(qsizetype first, qsizetype removed_breaks, qsizetype added_breaks) {
  const qsizetype last = first + removed_breaks;
  const qsizetype shift = added_breaks - removed_breaks;
  std::unordered_map<qsizetype, std::unique_ptr<Line>> kept;
  kept.reserve(lines_.size());
  widest_ = 0;
  for (auto& [index, line] : lines_) {
    if (index >= first && index <= last) continue;
    widest_ = std::max(widest_, line->total);
    kept.emplace(index < first ? index : index + shift, std::move(line));
  }
  lines_ = std::move(kept);
  if (preedit_line_ > last) preedit_line_ += shift;
  if (anchor_line_ > last) anchor_line_ += shift;
}

LineLayouts::Line& LineLayouts::line(qsizetype index) {
  ++clock_;
  if (const auto it = lines_.find(index); it != lines_.end()) {
    it->second->used = clock_;
    return *it->second;
  }
  if (lines_.size() >= kMaxLines) {
    // Drop the quarter used longest ago.
    std::vector<std::uint64_t> uses;
    uses.reserve(lines_.size());
    for (const auto& entry : lines_) uses.push_back(entry.second->used);
    auto quarter = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 4);
    std::nth_element(uses.begin(), quarter, uses.end());
    const std::uint64_t oldest_kept = *quarter;
    std::erase_if(lines_, [&](const auto& entry) { return entry.second->used < oldest_kept; });
  }

  auto line = std::make_unique<Line>();
  const QStringView text = buffer_.lineView(index);
  line->length = text.size();
  line->advance = advance_;
  if (line->length > kWholeLineUnits) {
    // A cut at every place a piece's length from the start, but for one
    // that would land on the line's end.
    const auto places = static_cast<int>((line->length - 1) / kPieceUnits);
    line->count = places + 1;
    if (CutNear(text, qsizetype{places} * kPieceUnits) >= line->length) line->count = places;
  }
  line->total = estimatedWidth(line->length);
  line->used = clock_;
  widest_ = std::max(widest_, line->total);
  return *lines_.emplace(index, std::move(line)).first->second;
}

QTextLayout* LineLayouts::layoutOf(qsizetype index, Line& line, int piece) {
  auto& layouts = line.layouts;
  const auto found =
      std::find_if(layouts.begin(), layouts.end(), [piece](const auto& entry) { return entry.first == piece; });
  if (found != layouts.end()) {
    std::rotate(found, found + 1, layouts.end());
    return layouts.back().second.get();
  }

  const QStringView line_text = buffer_.lineView(index);
  const qsizetype start = line.start(line_text, piece);
  const qsizetype end = line.start(line_text, piece + 1);
  QString text = buffer_.text().mid(buffer_.lineStart(index) + start, end - start);
  // Both separators would end the layout's line; in a box they are
  // characters of the line like any other, shown as a space.
  for (QChar& c : text) {
    if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = QLatin1Char(' ');
  }
  auto layout = std::make_unique<QTextLayout>(text, font_);
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(Qt::LeftToRight);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (preedit_line_ == index && line.pieceAt(line_text, preedit_position_) == piece) {
    const int at = static_cast<int>(preedit_position_ - start);
    layout->setPreeditArea(at, preedit_);
    QList<QTextLayout::FormatRange> formats = preedit_formats_;
    for (QTextLayout::FormatRange& format : formats) format.start += at;
    layout->setFormats(formats);
  }
  layout->beginLayout();
  QTextLine text_line = layout->createLine();
  text_line.setLineWidth(kUnboundedWidth);
  text_line.setPosition(QPointF(0, 0));
  layout->endLayout();

  layouts.emplace_back(piece, std::move(layout));
  if (layouts.size() > kMaxLayoutsPerLine) layouts.erase(layouts.begin());
  return layouts.back().second.get();
}

void LineLayouts::dropLayout(qsizetype index, int piece) {
  const auto it = lines_.find(index);
  if (it == lines_.end()) return;
  Line& line = *it->second;
  std::erase_if(line.layouts, [piece](const auto& entry) { return entry.first == piece; });
  if (const auto found = line.measured.find(piece); found != line.measured.end()) found->second.current = false;
}

void LineLayouts::measure(qsizetype index, Line& line, int piece) {
  const QStringView text = buffer_.lineView(index);
  const auto found = line.measured.find(piece);
  if (found != line.measured.end() && found->second.current) return;
  const double before = found != line.measured.end() ? found->second.width : line.estimate(text, piece);
  const double width = layoutOf(index, line, piece)->lineAt(0).horizontalAdvance();
  line.measured[piece] = {width, true};
  const double delta = width - before;
  if (delta == 0) return;
  line.addChange(piece, delta);
  line.total += delta;
  widest_ = std::max(widest_, line.total);
  if (index == anchor_line_ && piece < line.pieceAt(text, anchor_position_)) anchor_shift_ += delta;
}

qreal LineLayouts::lineWidth(qsizetype index) { return line(index).total; }

int LineLayouts::pieceCount(qsizetype index) { return line(index).count; }

LineLayouts::Piece LineLayouts::piece(qsizetype index, int piece) {
  Line& line = this->line(index);
  measure(index, line, piece);
  const QStringView text = buffer_.lineView(index);
  Piece result;
  result.index = piece;
  result.start = line.start(text, piece);
  result.end = line.start(text, piece + 1);
  result.x = line.x(text, piece);
  result.width = line.width(text, piece);
  result.layout = layoutOf(index, line, piece);
  return result;
}

int LineLayouts::pieceIndexAt(qsizetype index, qsizetype position) {
  return line(index).pieceAt(buffer_.lineView(index), position);
}

int LineLayouts::pieceIndexAtX(qsizetype index, qreal x) { return line(index).find(buffer_.lineView(index), x); }

qsizetype LineLayouts::layoutPosition(qsizetype index, const Piece& piece, qsizetype position) const {
  qsizetype at = position - piece.start;
  if (preedit_line_ == index && position > preedit_position_ && preedit_position_ >= piece.start &&
      preedit_position_ <= piece.end && piece.layout->preeditAreaPosition() >= 0) {
    at += preedit_.size();
  }
  return at;
}

qreal LineLayouts::xOf(qsizetype index, qsizetype position) {
  const Piece found = piece(index, pieceIndexAt(index, position));
  const auto at = static_cast<int>(layoutPosition(index, found, position));
  return found.x + found.layout->lineAt(0).cursorToX(at);
}

qsizetype LineLayouts::positionAt(qsizetype index, qreal x, QTextLine::CursorPosition mode) {
  int at = pieceIndexAtX(index, x);
  const int count = pieceCount(index);
  // Measuring a piece may show that x lies in a neighbour; each step moves
  // one way only, so this ends.
  Piece found = piece(index, at);
  for (int steps = 0; steps < count; ++steps) {
    if (x < found.x && at > 0) {
      found = piece(index, --at);
    } else if (x >= found.x + found.width && at + 1 < count) {
      found = piece(index, ++at);
    } else {
      break;
    }
  }
  qsizetype offset = found.layout->lineAt(0).xToCursor(x - found.x, mode);
  const qsizetype preedit_at = found.layout->preeditAreaPosition();
  if (preedit_at >= 0 && offset > preedit_at) {
    offset = std::max(preedit_at, offset - preedit_.size());
  }
  return std::min(found.start + offset, found.end);
}

void LineLayouts::setPreedit(qsizetype index, qsizetype position, const QString& text,
                             const QList<QTextLayout::FormatRange>& formats) {
  if (preedit_line_ >= 0 && lines_.contains(preedit_line_)) {
    dropLayout(preedit_line_, pieceIndexAt(preedit_line_, preedit_position_));
  }
  preedit_ = text;
  preedit_formats_ = formats;
  preedit_line_ = text.isEmpty() ? -1 : index;
  preedit_position_ = position;
  if (preedit_line_ >= 0 && lines_.contains(preedit_line_)) {
    dropLayout(preedit_line_, pieceIndexAt(preedit_line_, preedit_position_));
  }
}

qreal LineLayouts::preeditCursorX(int cursor) {
  const Piece found = piece(preedit_line_, pieceIndexAt(preedit_line_, preedit_position_));
  const auto at = static_cast<int>(preedit_position_ - found.start) + cursor;
  return found.x + found.layout->lineAt(0).cursorToX(at);
}

void LineLayouts::setAnchor(qsizetype index, qsizetype position) {
  anchor_line_ = index;
  anchor_position_ = position;
}

qreal LineLayouts::takeAnchorShift() { return std::exchange(anchor_shift_, 0); }

}  // namespace runeweave
