/*
 * Shows and edits a TextBuffer in a scroll area, with caret, selection, undo, input methods,
 * clipboard, and drag and drop. Typing, deleting and input-method commits go through edit(), which
 * checks the length, changes the text with apply() and records an undo step; undo() and redo() use
 * apply() too, so the buffer, layouts, scroll bars and screen readers stay in step. Replacing the
 * whole text goes through setText instead, which starts the state afresh. The selection runs
 * between anchor_ and caret_, both cursor positions of the buffer. Horizontal geometry comes from
 * layouts_, whose widths can change as text is laid out, so painting ends by refreshing the scroll
 * bars.
 */
#include "editor/text_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "editor/text_view_accessible.h"

namespace runeweave {
namespace {

// Space between the frame and the text, as Qt's plain-text editor leaves.
constexpr int kMargin = 4;
// The part of the caret's line an input method is shown around the caret.
constexpr qsizetype kSurroundingUnits = 1024;
// How often a drag held still outside the box is extended again, which keeps the text scrolling
// without mouse movement.
constexpr int kDragScrollInterval = 50;  // ms
// Past this width the horizontal scroll bar moves in steps of several pixels.
constexpr qreal kMaxScrollPixels = 1e9;

// One caret movement with its plain key and its selecting key. `to` holds the Move as an int, and
// handleMove casts it back.
struct KeyMove {
  QKeySequence::StandardKey move;
  QKeySequence::StandardKey select;
  int to;  // TextView::Move
};

// Judges the text by its first code point. A surrogate pair is joined first, because half a pair
// does not count as printable. Control characters, which Ctrl with a letter can produce, fail
// here.
bool IsPrintable(const QString& text) {
  if (text.isEmpty()) return false;
  const char32_t first = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()
                             ? QChar::surrogateToUcs4(text[0], text[1])
                             : text[0].unicode();
  return QChar::isPrint(first);
}

bool MatchesAny(QKeyEvent* event, std::initializer_list<QKeySequence::StandardKey> keys) {
  return std::any_of(keys.begin(), keys.end(), [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

// Ctrl+Y redoes as well as the platform's own redo key, as in most editors.
bool IsRedo(QKeyEvent* event) {
  // The modifiers must be exactly Ctrl, apart from the keypad flag, so Ctrl+Shift+Y matches just
  // where the platform itself binds it to redo.
  return event->matches(QKeySequence::Redo) ||
         (event->key() == Qt::Key_Y && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier);
}

// The Menu key and Shift+F10 open the context menu from the keyboard.
bool IsContextMenuKey(const QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  return (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
         (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// A key held with Alt or the logo key is a command (a menu's access letter,
// a desktop shortcut), never text, even where the keyboard gives it a
// character. Ctrl+Alt is AltGr on Windows and types.
bool IsCommandChord(Qt::KeyboardModifiers modifiers) {
#ifdef Q_OS_MACOS
  // Option composes characters there.
  return (modifiers & Qt::MetaModifier) != 0;
#else
  // Ctrl without Alt falls through to false as well; its control characters are held back by
  // IsPrintable in handleEdit.
  if ((modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier)) return false;
  return (modifiers & (Qt::AltModifier | Qt::MetaModifier)) != 0;
#endif
}

// A menu shows what follows the tab in its shortcut column, without registering a shortcut. A key
// with no sequence on this platform, such as UnknownKey, leaves the text as it is.
QString WithShortcut(const QString& text, QKeySequence::StandardKey key) {
  const QKeySequence sequence(key);
  return sequence.isEmpty() ? text : text + QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText);
}

}  // namespace

QString ClipboardText(const QString& text) {
#ifdef Q_OS_WIN
  return text;
#else
  // The buffer's CR LF pairs become single LFs outside Windows: "a\r\nb" is handed out as "a\nb".
  // The replacement works on a copy, so the caller's string keeps its pairs.
  QString lines = text;
  return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
}

// The path of the one local file being dragged. Two files, a web address or data without URLs give
// an empty string, which dropKind reads as nothing to open.
QString DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return QString();
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return QString();
  return urls.first().toLocalFile();
}

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent), layouts_(buffer_) {
  InstallTextViewAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  // Without key compression, quick key presses arrive as separate events instead of being merged
  // into one with a longer text.
  setAttribute(Qt::WA_KeyCompression, false);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setAcceptDrops(true);  // dropKind decides what is taken
  layouts_.setFont(font());
  // The vertical bar counts lines, not pixels, so one step is one line.
  verticalScrollBar()->setSingleStep(1);
  updateScrollBars();
}

TextView::~TextView() = default;

// ---- Text -------------------------------------------------------------------

void TextView::setText(const QString& text) {
  // The first try fails both for text not in box form and for text that is too long. "a\nb"
  // succeeds on the second try as "a\r\nb" with starts {0, 3}; a second failure can only mean the
  // length. The exception leaves before anything in the view has changed.
  std::optional<IndexedText> indexed = IndexBoxText(text);
  if (!indexed) indexed = IndexBoxText(ToBoxText(text));
  if (!indexed) throw std::length_error("text too long for a text view");
  setText(std::move(*indexed));
}

// Starts over with a new text: history, selection, remembered column and scroll position all go.
// Neither read_only_ nor max_length_ is consulted, and textEdited is not emitted, so callers can
// tell this from an edit.
void TextView::setText(IndexedText text) {
  clearPreedit();
  // Kept for the screen reader's update event alone. It shares the old text's data, which
  // therefore lives on until the event has been sent.
  const QString old = QAccessible::isActive() ? buffer_.text() : QString();
  const bool had_selection = hasSelection();
  const bool moved = caret_ != 0;
  const qsizetype old_size = buffer_.size();
  buffer_.setText(std::move(text));
  // Slots run while caret_, anchor_ and layouts_ still belong to the old text, so they should work
  // from the signal's arguments and not ask the view for positions or geometry.
  emit contentsReplaced(0, old_size, buffer_.text());
  layouts_.reset();
  undo_.clear();
  redo_.clear();
  merge_open_ = false;
  caret_ = anchor_ = 0;
  column_x_ = -1;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  updateScrollBars();
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent update(this, 0, old, buffer_.text());
    QAccessible::updateAccessibility(&update);
  }
  if (had_selection) emit selectionChanged();
  if (moved) emit cursorPositionChanged();
  if (moved || had_selection) notifyCursor();
}

void TextView::replaceAllText(IndexedText text) {
  // A large old text is not kept for undo: setText then clears the whole history, earlier steps
  // included.
  if (buffer_.size() > kMaxUndoableReplacement) {
    setText(std::move(text));
    return;
  }
  // The two texts are shared, not copied.
  Edit step{0, buffer_.text(), text.text, anchor_, caret_, EditKind::kOther};
  // setText clears undo_, so the history is moved out and put back afterwards with this step on
  // top. The step is built beforehand, while the old text, anchor and caret are still there. The
  // redo list stays cleared.
  std::vector<Edit> history = std::move(undo_);
  setText(std::move(text));
  undo_ = std::move(history);
  undo_.push_back(std::move(step));
}

void TextView::setReadOnly(bool read_only) {
  if (read_only_ == read_only) return;
  read_only_ = read_only;
  clearPreedit();
  setAttribute(Qt::WA_InputMethodEnabled, !read_only);
  if (QAccessible::isActive()) {
    // The flags set here say which states changed, not what they are now; a screen reader asks for
    // the values itself.
    QAccessible::State changed;
    changed.readOnly = true;
    changed.editable = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
  viewport()->update();
}

void TextView::setBaseRole(QPalette::ColorRole role) {
  // A role rather than a colour, so the background follows later palette changes.
  viewport()->setBackgroundRole(role);
  viewport()->update();
}

QString TextView::selectedText() const {
  return buffer_.text().mid(selectionStart(), selectionEnd() - selectionStart());
}

void TextView::setSelection(qsizetype anchor, qsizetype caret) {
  // Callers may pass any offset. Each end is clamped to the text and moved back out of a line
  // break or surrogate pair, as setSelectionInternal expects cursor positions.
  setSelectionInternal(buffer_.snap(anchor), buffer_.snap(caret));
}

// The way selections and caret moves are made outside edit() and setText. It does not scroll;
// callers that want the caret in view call ensureCursorVisible() afterwards.
void TextView::setSelectionInternal(qsizetype anchor, qsizetype caret, bool keep_column) {
  // Done before the early return, so a sideways move that leaves the caret where it was still
  // forgets the column kept for moving up and down.
  if (!keep_column) column_x_ = -1;
  if (anchor == anchor_ && caret == caret_) return;
  const bool had_selection = hasSelection();
  const bool moved = caret != caret_;
  anchor_ = anchor;
  caret_ = caret;
  // A real move ends the run of typing or deleting, so the next key starts a new undo step.
  merge_open_ = false;
  viewport()->update();
  restartBlink();
  // Either side of the change counts: a selection that vanishes is reported as well as one that
  // appears, while a bare caret moving from 3 to 4 sends just cursorPositionChanged.
  if (had_selection || hasSelection()) emit selectionChanged();
  if (moved) emit cursorPositionChanged();
  notifyCursor();
}

void TextView::notifyCursor() {
  if (QAccessible::isActive()) {
    if (hasSelection()) {
      QAccessibleTextSelectionEvent event(this, static_cast<int>(selectionStart()), static_cast<int>(selectionEnd()));
      event.setCursorPosition(static_cast<int>(caret_));
      QAccessible::updateAccessibility(&event);
    } else {
      QAccessibleTextCursorEvent event(this, static_cast<int>(caret_));
      QAccessible::updateAccessibility(&event);
    }
  }
  // The input method asks for the caret, the selection and the text around it through
  // inputMethodQuery. It is told to ask again while this box has the focus.
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

bool TextView::replaceText(qsizetype from, qsizetype to, const QString& text) {
  // Refused here because edit() does not look at read_only_ itself.
  if (read_only_) return false;
  from = buffer_.snap(from);
  to = buffer_.snap(to);
  // The ends may come in either order, but edit() needs from <= to.
  if (from > to) std::swap(from, to);
  return edit(from, to, ToBoxText(text), EditKind::kOther);
}

// Replaces [from, to) and leaves a bare caret after the new text. Both ends must be cursor
// positions in order, and `text` must be in box form. Returns false, with the text untouched, when
// there is nothing to do or the result would be too long.
bool TextView::edit(qsizetype from, qsizetype to, const QString& text, EditKind kind) {
  if (from == to && text.isEmpty()) return false;
  // The removed units count in favour of the new ones: with a limit of 10 and a full box,
  // replacing 3 units by 3 passes and by 4 is refused.
  if (buffer_.size() - (to - from) + text.size() > max_length_) {
    QApplication::beep();
    return false;
  }
  // Taken before apply(), since the removed text and the old selection are gone afterwards.
  Edit step{from, buffer_.text().mid(from, to - from), text, anchor_, caret_, kind};
  apply(from, to, text);

  // Typing and deleting a character at a time join into one undo step
  // until the caret is moved or something else is done.
  Edit* last = merge_open_ && !undo_.empty() && undo_.back().kind == kind ? &undo_.back() : nullptr;
  // New text must start where the last inserted text ends: "a" typed at 5 joins with "b" typed at
  // 6, as 5 + 1 is 6. Typing over a selection removes something and so starts its own step.
  if (last && kind == EditKind::kTyping && step.removed.isEmpty() && last->position + last->inserted.size() == from) {
    last->inserted += text;
  } else if (last && kind == EditKind::kBackspace && to == last->position) {
    // Backspace runs leftwards, so removed text goes in front and the step's position moves back.
    // In "abc", deleting "c" and then "b" leaves one step at position 1 with "bc" removed. The
    // caret remembered for undo stays the one before the first key.
    last->removed.prepend(step.removed);
    last->position = from;
  } else if (last && kind == EditKind::kDelete && from == last->position) {
    // With Delete the caret stands still and the following text moves up to it, so the position
    // stays and removed text is added at the end.
    last->removed.append(step.removed);
  } else {
    undo_.push_back(std::move(step));
  }
  // Steps waiting to be redone hold positions in a text that no longer exists after this edit.
  redo_.clear();

  const bool had_selection = hasSelection();
  const bool moved = caret_ != from + text.size();
  // Set directly, because setSelectionInternal would close the undo step that the next key may
  // still join.
  anchor_ = caret_ = from + text.size();
  column_x_ = -1;
  merge_open_ = kind != EditKind::kOther;
  ensureCursorVisible();
  restartBlink();
  if (had_selection) emit selectionChanged();
  if (moved) emit cursorPositionChanged();
  notifyCursor();  // a screen reader follows the caret as the text grows
  emit textEdited();
  return true;
}

// The change shared by edit(), undo() and redo(). It leaves caret, selection and history alone, so
// until the caller sets them they may still refer to the old text.
void TextView::apply(qsizetype from, qsizetype to, const QString& text) {
  const qsizetype first = buffer_.lineOf(from);
  const qsizetype removed_breaks = buffer_.lineOf(to) - first;
  const qsizetype added_breaks = text.count(u'\n');
  const QString removed = QAccessible::isActive() ? buffer_.text().mid(from, to - from) : QString();
  buffer_.replace(from, to, text);
  emit contentsReplaced(from, to - from, text);
  // Must come after the buffer has the new text and before the scroll bars are updated, as their
  // range depends on the widths held by layouts_.
  layouts_.linesReplaced(first, removed_breaks, added_breaks);
  updateScrollBars();
  viewport()->update();
  if (QAccessible::isActive()) {
    const int at = static_cast<int>(from);
    if (removed.isEmpty()) {
      QAccessibleTextInsertEvent event(this, at, text);
      QAccessible::updateAccessibility(&event);
    } else if (text.isEmpty()) {
      QAccessibleTextRemoveEvent event(this, at, removed);
      QAccessible::updateAccessibility(&event);
    } else {
      QAccessibleTextUpdateEvent event(this, at, removed, text);
      QAccessible::updateAccessibility(&event);
    }
  }
}

// A selection takes precedence over the range, and deleting it is always an undo step of its own.
// An empty range, as with Delete at the end of the text, does nothing in edit().
void TextView::deleteSelectionOr(qsizetype from, qsizetype to, EditKind kind) {
  if (hasSelection()) {
    edit(selectionStart(), selectionEnd(), QString(), EditKind::kOther);
  } else {
    edit(from, to, QString(), kind);
  }
}

// Leaves the scroll position alone, although the caret goes to the end of the text.
void TextView::selectAll() { setSelectionInternal(0, buffer_.size()); }

void TextView::copy() {
  // The guard is asked first, even when nothing is selected, and can refuse the copy.
  if (copy_guard_ && !copy_guard_()) return;
  if (hasSelection()) QGuiApplication::clipboard()->setText(ClipboardText(selectedText()));
}

void TextView::cut() {
  if (read_only_ || !hasSelection()) return;
  copy();
  edit(selectionStart(), selectionEnd(), QString(), EditKind::kOther);
}

void TextView::paste() {
  if (read_only_) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (!text.isEmpty()) insertText(text);
}

// Takes back the newest step by swapping its inserted text for what it removed. Steps must go in
// reverse order, since a step's position is right only for the text as that step left it.
void TextView::undo() {
  if (read_only_ || undo_.empty()) return;
  clearPreedit();
  Edit step = std::move(undo_.back());
  undo_.pop_back();
  apply(step.position, step.position + step.inserted.size(), step.removed);
  // Read out before the step is moved onto the redo list.
  const qsizetype anchor = step.anchor_before;
  const qsizetype caret = step.caret_before;
  redo_.push_back(std::move(step));
  merge_open_ = false;
  // The caret may already stand where it stood before the edit.
  anchor_ = caret_ = -1;
  setSelectionInternal(anchor, caret);
  ensureCursorVisible();
  emit textEdited();
}

void TextView::redo() {
  if (read_only_ || redo_.empty()) return;
  clearPreedit();
  Edit step = std::move(redo_.back());
  redo_.pop_back();
  apply(step.position, step.position + step.removed.size(), step.inserted);
  // Redoing leaves the caret after the inserted text, as the edit did, and selects nothing.
  const qsizetype caret = step.position + step.inserted.size();
  undo_.push_back(std::move(step));
  // As in undo(): with no valid caret set, setSelectionInternal cannot return early and the
  // signals are sent.
  anchor_ = caret_ = -1;
  setSelectionInternal(caret, caret);
  merge_open_ = false;
  ensureCursorVisible();
  emit textEdited();
}

// ---- Geometry and scrolling ---------------------------------------------------

qreal TextView::hOffset() const { return horizontalScrollBar()->value() * h_scale_; }

void TextView::setHOffset(qreal offset) {
  // Rounds to the nearest step of the bar, so with h_scale_ above 1 the offset reached can differ
  // from the one asked for. The bar keeps the value within its range, which therefore has to be up
  // to date first.
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(std::max<qreal>(0, offset) / h_scale_)));
}

int TextView::topLine() const { return verticalScrollBar()->value(); }

// Counts lines that fit completely: a height of 104 with lines of 20 gives 5. A box lower than one
// line still gives 1, so page steps and scrolling keep working.
int TextView::visibleLines() const { return std::max(1, (viewport()->height() - kMargin) / layouts_.lineHeight()); }

qreal TextView::contentWidth() const {
  // The line with the most units need not be the widest in pixels, so the widest one seen so far
  // counts too.
  return std::max(layouts_.widestSeen(), layouts_.lineWidth(buffer_.longestLine()));
}

// Has to follow changes of text, font or size, and layouts that teach new widths; otherwise the
// bars stop short of the content or run past it.
void TextView::updateScrollBars() {
  QScrollBar* vertical = verticalScrollBar();
  const int page = visibleLines();
  // The last line stops at the bottom of the view: 100 lines with a page of 20 give a highest
  // value of 80.
  vertical->setRange(0, static_cast<int>(std::max<qsizetype>(0, buffer_.lineCount() - page)));
  vertical->setPageStep(page);

  const int caret_width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
  const qreal width = contentWidth() + 2 * kMargin + caret_width;
  const qreal shown = viewport()->width();
  // The bar's values are ints, so a very wide text is scrolled in larger steps: a width of 2.5e9
  // pixels gives a scale of 3, and each step then moves 3 pixels.
  h_scale_ = std::max<qreal>(1, std::ceil(width / kMaxScrollPixels));
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setRange(0, static_cast<int>(std::ceil(std::max<qreal>(0, width - shown) / h_scale_)));
  horizontal->setPageStep(std::max(1, static_cast<int>(shown / h_scale_)));
  horizontal->setSingleStep(std::max(1, static_cast<int>(2 * layouts_.estimatedAdvance() / h_scale_)));
}

// Measured from the start of the line, without margin or scrolling. While text is being composed,
// the caret stands inside that text, which the buffer does not hold.
qreal TextView::caretX() const {
  if (!preedit_.isEmpty()) return layouts_.preeditCursorX(preedit_cursor_);
  const qsizetype line = buffer_.lineOf(caret_);
  return layouts_.xOf(line, caret_ - buffer_.lineStart(line));
}

QRect TextView::caretRectAt(qsizetype position, qreal x) const {
  const qsizetype line = buffer_.lineOf(position);
  const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
  const int y = kMargin + static_cast<int>(line - topLine()) * layouts_.lineHeight();
  return QRect(static_cast<int>(std::floor(kMargin + x - hOffset())), y, width, layouts_.lineHeight());
}

QRect TextView::cursorRect() const { return caretRectAt(caret_, caretX()); }

QRect TextView::characterRect(qsizetype position) const {
  position = buffer_.snap(position);
  const qsizetype line = buffer_.lineOf(position);
  const qsizetype start = buffer_.lineStart(line);
  const qreal x = layouts_.xOf(line, position - start);
  // Stops at the line's end, so a line break is not measured as a character; there the rectangle
  // gets an estimated width.
  const qsizetype next = std::min(buffer_.nextCharacter(position), buffer_.lineEnd(line));
  const qreal right = next > position ? layouts_.xOf(line, next - start) : x + layouts_.estimatedAdvance();
  // In right-to-left text the next position lies to the left, hence the smaller x as the edge and
  // the absolute difference as the width.
  QRect rect = caretRectAt(position, std::min(x, right));
  rect.setWidth(std::max(1, static_cast<int>(std::ceil(std::abs(right - x)))));
  return rect;
}

qsizetype TextView::positionAt(const QPointF& point, QTextLine::CursorPosition mode) const {
  const qsizetype row = static_cast<qsizetype>(std::floor((point.y() - kMargin) / layouts_.lineHeight()));
  const qsizetype line = std::clamp<qsizetype>(topLine() + row, 0, buffer_.lineCount() - 1);
  const qreal x = std::max<qreal>(0, point.x() - kMargin + hOffset());
  return buffer_.lineStart(line) + layouts_.positionAt(line, x, mode);
}

void TextView::ensureVisible(qsizetype position) {
  position = buffer_.snap(position);
  const qsizetype line = buffer_.lineOf(position);
  const int top = topLine();
  const int page = visibleLines();
  if (line < top) {
    verticalScrollBar()->setValue(static_cast<int>(line));
  } else if (line >= top + page) {
    verticalScrollBar()->setValue(static_cast<int>(line - page + 1));
  }
  // Asked for before updateScrollBars, because laying out the text here can widen the range that
  // setHOffset is limited to.
  const qreal x = position == caret_ ? caretX() : layouts_.xOf(line, position - buffer_.lineStart(line));
  updateScrollBars();  // what was just laid out may have widened the line
  const int caret_width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
  // Margins and caret width are taken off, so a caret at the right end is visible in full.
  const qreal shown = viewport()->width() - 2 * kMargin - caret_width;
  const qreal left = hOffset();
  if (x < left) {
    setHOffset(x);
  } else if (x > left + shown) {
    setHOffset(x - shown);
  }
}

void TextView::ensureCursorVisible() { ensureVisible(caret_); }

void TextView::keepAnchorInPlace() {
  // Laying out the pieces of the caret's line that came into view left of
  // the caret moves the caret's piece by what their estimated widths were
  // off; scrolling by as much keeps it where the user saw it.
  const qsizetype line = buffer_.lineOf(caret_);
  // Must run with painting_ set, as it scrolls. The shift collected before this point is thrown
  // away, so that the rounds below measure just what their own layouts cause.
  layouts_.setAnchor(line, caret_ - buffer_.lineStart(line));
  layouts_.takeAnchorShift();
  // Nothing to hold in place when the caret's line is out of view. The line just below the full
  // ones still counts, since part of it may show.
  if (line < topLine() || line > topLine() + visibleLines()) return;
  // Each correction scrolls and can bring further pieces into view, which may shift the caret
  // again. It ends when less than half a pixel is left, or after four rounds.
  for (int round = 0; round < 4; ++round) {
    const qreal left = hOffset() - kMargin;
    const qreal right = left + viewport()->width();
    const int count = layouts_.pieceCount(line);
    int at = layouts_.pieceIndexAtX(line, std::max<qreal>(0, left));
    // Lays out pieces until they reach the right edge, going by their measured widths.
    for (LineLayouts::Piece piece = layouts_.piece(line, at); piece.x + piece.width < right && at + 1 < count;) {
      piece = layouts_.piece(line, ++at);
    }
    const qreal shift = layouts_.takeAnchorShift();
    if (std::abs(shift) < 0.5) break;
    // The range has to know the new widths before the offset is moved, or the bar could cut the
    // correction short.
    updateScrollBars();
    setHOffset(hOffset() + shift);
  }
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void TextView::scrollContentsBy(int /*dx*/, int /*dy*/) {
  // A scroll made during paintEvent is already part of what is being drawn; asking for another
  // paint would repeat the work.
  if (painting_) return;
  viewport()->update();
  // Scrolling moves the caret on the screen, and an input method's window has to follow it.
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
}

void TextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // A new font changes line height and widths, so the layouts take it before the scroll ranges
    // are worked out again from them.
    layouts_.setFont(font());
    clearPreedit();
    updateScrollBars();
    viewport()->update();
  } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    viewport()->update();
  }
}

// ---- Painting -----------------------------------------------------------------

void TextView::paintEvent(QPaintEvent* event) {
  // Set before keepAnchorInPlace, which scrolls, and cleared before the last updateScrollBars, so
  // that a scroll caused there does ask for a repaint.
  painting_ = true;
  // Comes before the offset is read for drawing, since it can change the horizontal scroll
  // position.
  keepAnchorInPlace();
  QPainter painter(viewport());
  const QRect clip = event->rect();
  const int line_height = layouts_.lineHeight();
  const int top = topLine();
  for (qsizetype line = top; line < buffer_.lineCount(); ++line) {
    const int y = kMargin + static_cast<int>(line - top) * line_height;
    if (y > clip.bottom()) break;
    if (y + line_height <= clip.top()) continue;
    drawLine(painter, line, y, clip);
  }
  // An input method may hide the caret while it composes; otherwise it shows with the focus, in
  // the visible half of the blink.
  if (hasFocus() && caret_shown_ && (preedit_.isEmpty() || preedit_cursor_visible_)) {
    const QRect caret = cursorRect();
    if (caret.intersects(clip)) painter.fillRect(caret, palette().color(QPalette::Text));
  }
  // Marks where dragged text would land. It needs neither focus nor blinking, and the real caret
  // stays where it is.
  if (drop_caret_ >= 0) {
    const qsizetype line = buffer_.lineOf(drop_caret_);
    const QRect caret = caretRectAt(drop_caret_, layouts_.xOf(line, drop_caret_ - buffer_.lineStart(line)));
    if (caret.intersects(clip)) painter.fillRect(caret, palette().color(QPalette::Text));
  }
  if (read_only_ && hasFocus()) {
    // A read-only box shows no typing, and its thin caret is easily missed
    // on an empty box: a frame says where the keyboard is.
    const int width = std::max(2, style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen draws half its width to each side, so moving in by half keeps the frame inside the
    // viewport: a width of 2 gives an inset of 1.
    const qreal inset = width / 2.0;
    painter.drawRect(QRectF(viewport()->rect()).adjusted(inset, inset, -inset, -inset));
  }
  painting_ = false;
  // Widths learnt while painting may have widened the text.
  updateScrollBars();
}

// Draws the pieces of one line between the left and right edges of the viewport, so the rest of a
// very long line need not be laid out.
void TextView::drawLine(QPainter& painter, qsizetype line, int y, const QRect& clip) {
  const qreal h = hOffset();
  const qreal left = h - kMargin;  // the line's x at the viewport's left edge
  const qreal right = left + viewport()->width();
  const qsizetype line_start = buffer_.lineStart(line);
  const qsizetype line_length = buffer_.lineLength(line);
  const qsizetype selected_from = selectionStart() - line_start;
  const qsizetype selected_to = selectionEnd() - line_start;
  // A selection starting right at the line's end counts, as it may cover just the line break. One
  // ending at the line's start does not, since nothing on this line is selected.
  const bool selected = hasSelection() && selected_from <= line_length && selected_to > 0;

  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  QTextCharFormat selection_format;
  selection_format.setBackground(palette().brush(group, QPalette::Highlight));
  selection_format.setForeground(palette().brush(group, QPalette::HighlightedText));
  painter.setPen(palette().color(QPalette::Text));

  const int count = layouts_.pieceCount(line);
  int at = layouts_.pieceIndexAtX(line, std::max<qreal>(0, left));
  // Laying out a piece can show it to be narrower than its estimate, so pieces that turn out to
  // end left of the view are skipped next.
  LineLayouts::Piece piece = layouts_.piece(line, at);
  while (piece.x + piece.width < left && at + 1 < count) piece = layouts_.piece(line, ++at);
  for (;;) {
    const qreal x = kMargin + piece.x - h;
    QList<QTextLayout::FormatRange> selections;
    if (selected && selected_from < piece.end && selected_to > piece.start) {
      // The selection is cut to this piece and turned from offsets in the line into positions in
      // the piece's own layout, which is what a FormatRange counts in.
      const qsizetype from = layouts_.layoutPosition(line, piece, std::max(selected_from, piece.start));
      const qsizetype to = layouts_.layoutPosition(line, piece, std::min(selected_to, piece.end));
      selections.append({static_cast<int>(from), static_cast<int>(to - from), selection_format});
    }
    const QTextLine text_line = piece.layout->lineAt(0);
    // Text in another font may have a different ascent. Placing by the difference puts all pieces
    // on one baseline: with a common ascent of 15 and 18 here, the piece starts 3 pixels higher.
    piece.layout->draw(&painter, QPointF(x, y + layouts_.ascent() - text_line.ascent()), selections, clip);
    if (at + 1 == count) {
      // A selected line break shows as a narrow highlight after the text.
      if (selected && selected_to > line_length && line + 1 < buffer_.lineCount()) {
        painter.fillRect(QRectF(x + piece.width, y, layouts_.estimatedAdvance() / 2, layouts_.lineHeight()),
                         selection_format.background());
      }
      break;
    }
    if (piece.x + piece.width >= right) break;
    piece = layouts_.piece(line, ++at);
  }
}

void TextView::restartBlink() {
  // The caret shows at once and a new blink period starts, so it does not vanish while the user
  // types or moves it.
  caret_shown_ = true;
  // The flash time covers a whole on-and-off cycle, so 1000 ms means switching every 500. Below 2
  // the half would be no interval at all, and the caret stays on without a timer.
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (hasFocus() && flash >= 2) {
    blink_timer_.start(flash / 2, this);
  } else {
    blink_timer_.stop();
  }
  viewport()->update();
}

void TextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_timer_.timerId()) {
    caret_shown_ = !caret_shown_;
    viewport()->update(cursorRect());
  } else if (event->timerId() == drag_scroll_timer_.timerId()) {
    // The pointer has not moved, but the text has scrolled under it, so the same point now reaches
    // another line.
    extendDrag(drag_point_);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

void TextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  restartBlink();
}

void TextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_timer_.stop();
  // The whole view is repainted: caret and read-only frame disappear, and the selection takes its
  // inactive colours.
  viewport()->update();
}

// ---- Keyboard -----------------------------------------------------------------

bool TextView::event(QEvent* event) {
  // Qt asks here before it tries shortcuts; accepting makes the key arrive as an ordinary key
  // press, which keyPressEvent then handles.
  if (event->type() == QEvent::ShortcutOverride) {
    // Keys the box handles itself are not taken by the window's shortcuts.
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Character keys have codes below Key_Escape, the first of Qt's special keys. A read-only box
    // does not claim them, which leaves them free as shortcuts of the window.
    const bool typing = !read_only_ && modifiers == Qt::NoModifier && key->key() < Qt::Key_Escape;
    const bool editing =
        !read_only_ && MatchesAny(key, {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo,
                                        QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
                                        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
                                        QKeySequence::InsertParagraphSeparator, QKeySequence::InsertLineSeparator});
    // Claimed in a read-only box too, where selecting and copying still work.
    const bool moving = MatchesAny(key, {QKeySequence::Copy,
                                         QKeySequence::SelectAll,
                                         QKeySequence::MoveToNextChar,
                                         QKeySequence::MoveToPreviousChar,
                                         QKeySequence::MoveToNextWord,
                                         QKeySequence::MoveToPreviousWord,
                                         QKeySequence::MoveToNextLine,
                                         QKeySequence::MoveToPreviousLine,
                                         QKeySequence::MoveToNextPage,
                                         QKeySequence::MoveToPreviousPage,
                                         QKeySequence::MoveToStartOfLine,
                                         QKeySequence::MoveToEndOfLine,
                                         QKeySequence::MoveToStartOfDocument,
                                         QKeySequence::MoveToEndOfDocument,
                                         QKeySequence::SelectNextChar,
                                         QKeySequence::SelectPreviousChar,
                                         QKeySequence::SelectNextWord,
                                         QKeySequence::SelectPreviousWord,
                                         QKeySequence::SelectNextLine,
                                         QKeySequence::SelectPreviousLine,
                                         QKeySequence::SelectNextPage,
                                         QKeySequence::SelectPreviousPage,
                                         QKeySequence::SelectStartOfLine,
                                         QKeySequence::SelectEndOfLine,
                                         QKeySequence::SelectStartOfDocument,
                                         QKeySequence::SelectEndOfDocument});
    const bool redo = !read_only_ && IsRedo(key);
    if (typing || editing || moving || redo || IsContextMenuKey(key)) {
      key->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TextView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (IsContextMenuKey(event)) {
    // Below the caret, kept inside the box.
    const QRect caret = cursorRect();
    const QPoint at(std::clamp(caret.left(), 0, viewport()->width() - 1),
                    std::clamp(caret.bottom(), 0, viewport()->height() - 1));
    showContextMenu(viewport()->mapToGlobal(at));
  } else if (!handleMove(event) && (read_only_ || !handleEdit(event))) {
    event->ignore();
    return;
  }
  event->accept();
}

bool TextView::handleMove(QKeyEvent* event) {
  // The first match wins. Line and block keys lead to the same moves, because a line of the buffer
  // is a single row here and is not wrapped.
  static constexpr KeyMove kMoves[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, int(Move::kNextCharacter)},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, int(Move::kPreviousCharacter)},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, int(Move::kNextWord)},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, int(Move::kPreviousWord)},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, int(Move::kNextLine)},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, int(Move::kPreviousLine)},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, int(Move::kNextPage)},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, int(Move::kPreviousPage)},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, int(Move::kLineStart)},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, int(Move::kLineEnd)},
      {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, int(Move::kLineStart)},
      {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, int(Move::kLineEnd)},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, int(Move::kDocumentStart)},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, int(Move::kDocumentEnd)},
  };
  for (const KeyMove& move : kMoves) {
    if (event->matches(move.move)) {
      moveCaret(static_cast<Move>(move.to), false);
      return true;
    }
    if (event->matches(move.select)) {
      moveCaret(static_cast<Move>(move.to), true);
      return true;
    }
  }
  return false;
}

void TextView::moveCaret(Move move, bool select) {
  // Committing can change the text and the caret through inputMethodEvent, so it comes before any
  // position is read.
  if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
  const qsizetype line = buffer_.lineOf(caret_);
  qsizetype target = caret_;
  bool keep_column = false;
  switch (move) {
    case Move::kNextCharacter:
      // Without Shift, an existing selection collapses to its end and the caret goes no further;
      // the opposite key collapses it to its start.
      target = !select && hasSelection() ? selectionEnd() : buffer_.nextCharacter(caret_);
      break;
    case Move::kPreviousCharacter:
      target = !select && hasSelection() ? selectionStart() : buffer_.previousCharacter(caret_);
      break;
    case Move::kNextWord:
      target = buffer_.nextWordStart(caret_);
      break;
    case Move::kPreviousWord:
      target = buffer_.previousWordStart(caret_);
      break;
    case Move::kNextLine:
    case Move::kPreviousLine:
    case Move::kNextPage:
    case Move::kPreviousPage: {
      const bool page = move == Move::kNextPage || move == Move::kPreviousPage;
      const bool down = move == Move::kNextLine || move == Move::kNextPage;
      // A page move keeps one line in common with the old view: with 20 visible lines it goes 19.
      const qsizetype step = (page ? std::max(1, visibleLines() - 1) : 1) * (down ? 1 : -1);
      const qsizetype to_line = line + step;
      if (to_line < 0) {
        target = 0;
      } else if (to_line >= buffer_.lineCount()) {
        target = buffer_.size();
      } else {
        // The x of the first vertical move is kept, so crossing a short line does not lose it:
        // starting at x 300, the caret may stop at 80 on a short line and be back near 300 on the
        // next long one.
        const qreal x = column_x_ >= 0 ? column_x_ : caretX();
        target = buffer_.lineStart(to_line) + layouts_.positionAt(to_line, x);
        column_x_ = x;
        keep_column = true;
      }
      // The view moves by the same number of lines, so the caret keeps its row unless the bar
      // reaches its end.
      if (page) verticalScrollBar()->setValue(static_cast<int>(topLine() + step));
      break;
    }
    case Move::kLineStart:
      target = buffer_.lineStart(line);
      break;
    case Move::kLineEnd:
      target = buffer_.lineEnd(line);
      break;
    case Move::kDocumentStart:
      target = 0;
      break;
    case Move::kDocumentEnd:
      target = buffer_.size();
      break;
  }
  // Keeping anchor_ extends the selection; setting both ends to the target drops it.
  setSelectionInternal(select ? anchor_ : target, target, keep_column);
  ensureCursorVisible();
}

// True means the key belonged to the box, even when the edit was refused or changed nothing, so it
// does not travel on to the parent.
bool TextView::handleEdit(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cut)) {
    cut();
  } else if (event->matches(QKeySequence::Paste)) {
    paste();
  } else if (event->matches(QKeySequence::Undo)) {
    undo();
  } else if (IsRedo(event)) {
    redo();
  } else if (event->matches(QKeySequence::InsertParagraphSeparator) ||
             event->matches(QKeySequence::InsertLineSeparator)) {
    // Counts as typing, so a break joins the undo step of the text typed around it.
    edit(selectionStart(), selectionEnd(), QStringLiteral("\r\n"), EditKind::kTyping);
  } else if (event->matches(QKeySequence::Delete)) {
    deleteSelectionOr(caret_, buffer_.nextCharacter(caret_), EditKind::kDelete);
  } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
    deleteSelectionOr(caret_, buffer_.nextWordStart(caret_), EditKind::kOther);
  } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
    deleteSelectionOr(buffer_.previousWordStart(caret_), caret_, EditKind::kOther);
  } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
    // At the line's end this range is empty, so the key does not pull up the next line.
    deleteSelectionOr(caret_, buffer_.lineEnd(buffer_.lineOf(caret_)), EditKind::kOther);
  } else if (event->matches(QKeySequence::Backspace) ||
             (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))) {
    // Goes by code point while Delete takes a whole character, so Backspace can take back an
    // accent and keep its letter.
    deleteSelectionOr(buffer_.previousCodePoint(caret_), caret_, EditKind::kBackspace);
  } else if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab && IsPrintable(event->text()) &&
             !IsCommandChord(event->modifiers())) {
    // Tab moves the focus on; it is never typed into the box.
    edit(selectionStart(), selectionEnd(), ToBoxText(event->text()), EditKind::kTyping);
  } else {
    return false;
  }
  return true;
}

// ---- Input methods ------------------------------------------------------------

void TextView::clearPreedit() {
  if (preedit_.isEmpty()) return;
  preedit_.clear();
  // Line -1 tells the layouts that no text is being composed. The buffer needs no change, since
  // composed text is kept out of it until it is committed.
  layouts_.setPreedit(-1, 0, QString(), {});
  viewport()->update();
}

void TextView::inputMethodEvent(QInputMethodEvent* event) {
  if (read_only_) {
    event->ignore();
    return;
  }
  const bool committing = !event->commitString().isEmpty() || event->replacementLength() > 0;
  // Also entered when composing starts over a selection: the commit string is empty then, and the
  // edit below simply removes the selected text.
  if (committing || (hasSelection() && !event->preeditString().isEmpty())) {
    clearPreedit();
    // The range to replace is counted from the caret, so a selection is removed first and the
    // range is then taken from where the caret ends up.
    if (hasSelection() && (event->replacementStart() != 0 || event->replacementLength() > 0)) {
      edit(selectionStart(), selectionEnd(), QString(), EditKind::kOther);
    }
    // The replaced range is relative to the caret and stays on its line.
    const qsizetype line = buffer_.lineOf(caret_);
    const qsizetype line_start = buffer_.lineStart(line);
    const qsizetype line_end = buffer_.lineEnd(line);
    qsizetype from = hasSelection() ? selectionStart() : caret_ + event->replacementStart();
    qsizetype to = hasSelection() ? selectionEnd() : from + event->replacementLength();
    // A range reaching past the line is cut to it, and `to` cannot fall before `from`. With the
    // caret at 10 on a line starting at 5, a start of -2 and a length of 2 replace [8, 10).
    from = buffer_.snap(std::clamp(from, line_start, line_end));
    to = buffer_.snap(std::clamp(to, from, line_end));
    edit(from, to, ToBoxText(event->commitString()), EditKind::kOther);
  }

  QList<QTextLayout::FormatRange> formats;
  // The caret goes after the composed text and is visible, unless a Cursor attribute below says
  // otherwise.
  preedit_cursor_ = static_cast<int>(event->preeditString().size());
  preedit_cursor_visible_ = true;
  const qsizetype line_start = buffer_.lineStart(buffer_.lineOf(caret_));
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    switch (attribute.type) {
      case QInputMethodEvent::TextFormat: {
        const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
        if (format.isValid()) formats.append({attribute.start, attribute.length, format});
        break;
      }
      case QInputMethodEvent::Cursor:
        preedit_cursor_ = attribute.start;
        // A length of 0 is how the input method asks for a hidden caret.
        preedit_cursor_visible_ = attribute.length != 0;
        break;
      case QInputMethodEvent::Selection:
        // Offsets count from the start of the caret's line; setSelection moves them to valid
        // cursor positions.
        setSelection(line_start + attribute.start, line_start + attribute.start + attribute.length);
        break;
      default:
        break;
    }
  }
  preedit_ = event->preeditString();
  const qsizetype line = buffer_.lineOf(caret_);
  // The line is looked up again after the loop, as a Selection attribute may have moved the caret.
  layouts_.setPreedit(preedit_.isEmpty() ? -1 : line, caret_ - buffer_.lineStart(line), preedit_, formats);
  ensureCursorVisible();
  viewport()->update();
  event->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const {
  const qsizetype line = buffer_.lineOf(caret_);
  const qsizetype line_start = buffer_.lineStart(line);
  const qsizetype line_end = buffer_.lineEnd(line);
  // Input methods see a stretch of the caret's line, not the whole text, and the positions below
  // count from its start. At 3000 on a long line starting at 0, the stretch begins at 1976 and the
  // cursor position is 1024.
  const qsizetype from = buffer_.snap(std::max(line_start, caret_ - kSurroundingUnits));
  const qsizetype to = buffer_.snap(std::min(line_end, caret_ + kSurroundingUnits));
  // The rectangles are worked out in viewport coordinates, while the answer is expected in those
  // of the widget.
  const QPoint offset = viewport()->pos();
  switch (query) {
    case Qt::ImEnabled:
      return isEnabled() && !read_only_;
    case Qt::ImReadOnly:
      return read_only_;
    case Qt::ImCursorRectangle:
      return QRectF(cursorRect().translated(offset));
    case Qt::ImAnchorRectangle: {
      const qsizetype anchor_line = buffer_.lineOf(anchor_);
      const qreal x = layouts_.xOf(anchor_line, anchor_ - buffer_.lineStart(anchor_line));
      return QRectF(caretRectAt(anchor_, x).translated(offset));
    }
    case Qt::ImFont:
      return font();
    case Qt::ImHints:
      return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImSurroundingText:
      return buffer_.text().mid(from, to - from);
    case Qt::ImCursorPosition:
      return static_cast<int>(caret_ - from);
    case Qt::ImAnchorPosition:
      // The anchor may lie on another line or outside the stretch, so it is moved to the nearer
      // end.
      return static_cast<int>(std::clamp(anchor_, from, to) - from);
    case Qt::ImAbsolutePosition:
      return static_cast<int>(caret_);
    case Qt::ImCurrentSelection:
      return selectedText();
    case Qt::ImTextBeforeCursor:
      return buffer_.text().mid(from, caret_ - from);
    case Qt::ImTextAfterCursor:
      return buffer_.text().mid(caret_, to - caret_);
    case Qt::ImMaximumTextLength:
      return QVariant();
    default:
      return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// ---- Mouse --------------------------------------------------------------------

void TextView::mousePressEvent(QMouseEvent* event) {
  // Ends a composition before the point is turned into a position, because committing can shift
  // the text.
  if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
  const QPointF point = event->position();
  if (event->button() == Qt::MiddleButton) {
    // Pasting the primary selection, where the platform has one.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!read_only_ && clipboard->supportsSelection()) {
      const qsizetype at = positionAt(point);
      const QString text = clipboard->text(QClipboard::Selection);
      // Drops any selection first, so the pasted text is added at the pointer and does not replace
      // what was selected.
      setSelectionInternal(at, at);
      if (!text.isEmpty()) insertText(text);
    }
    return;
  }
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const qsizetype at = positionAt(point);
  const QStyleHints* hints = QGuiApplication::styleHints();
  // Qt reports no third click, so a press soon after a double click and close to it is taken as
  // one.
  if (since_double_click_.isValid() && since_double_click_.elapsed() < hints->mouseDoubleClickInterval() &&
      (point - double_click_point_).manhattanLength() < hints->startDragDistance()) {
    // A third click selects the line.
    const qsizetype line = buffer_.lineOf(at);
    drag_ = DragUnit::kLine;
    drag_from_ = buffer_.lineStart(line);
    // The line is selected without its break. Its two ends are kept so that dragging on extends by
    // whole lines.
    drag_to_ = buffer_.lineEnd(line);
    setSelectionInternal(drag_from_, drag_to_);
    // A fourth click then starts afresh as a single one.
    since_double_click_.invalidate();
  } else {
    drag_ = DragUnit::kCharacter;
    // With Shift the old anchor stays and the selection reaches to the click.
    setSelectionInternal(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
  }
  ensureCursorVisible();
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  // Takes the character under the pointer rather than the nearest gap, so a click on the right
  // half of a word's last letter still picks that word.
  const auto [from, to] = buffer_.wordAt(positionAt(event->position(), QTextLine::CursorOnCharacter));
  drag_ = DragUnit::kWord;
  drag_from_ = from;
  drag_to_ = to;
  setSelectionInternal(from, to);
  since_double_click_.start();
  double_click_point_ = event->position();
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == DragUnit::kNone || !(event->buttons() & Qt::LeftButton)) return;
  // Kept for the timer, which extends the drag from this point while the mouse rests outside the
  // box.
  drag_point_ = event->position();
  extendDrag(drag_point_);
  if (viewport()->rect().contains(drag_point_.toPoint())) {
    drag_scroll_timer_.stop();
  } else if (!drag_scroll_timer_.isActive()) {
    drag_scroll_timer_.start(kDragScrollInterval, this);
  }
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  drag_ = DragUnit::kNone;
  drag_scroll_timer_.stop();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Where the platform has a primary selection, it is filled once at the end of a drag, not at
  // every step of it.
  if (hasSelection() && clipboard->supportsSelection()) {
    clipboard->setText(ClipboardText(selectedText()), QClipboard::Selection);
  }
}

void TextView::extendDrag(const QPointF& point) {
  const qsizetype at = positionAt(point);
  switch (drag_) {
    case DragUnit::kNone:
      return;
    case DragUnit::kCharacter:
      setSelectionInternal(anchor_, at);
      break;
    case DragUnit::kWord: {
      const auto [from, to] = buffer_.wordAt(at);
      // The word first clicked stays selected in both directions. With [10, 14) as that word,
      // dragging left anchors at 14 and ends at the start of the word under the pointer; dragging
      // right anchors at 10 and ends no earlier than 14.
      if (at < drag_from_) {
        setSelectionInternal(drag_to_, from);
      } else {
        setSelectionInternal(drag_from_, std::max(to, drag_to_));
      }
      break;
    }
    case DragUnit::kLine: {
      const qsizetype line = buffer_.lineOf(at);
      // The same rule for lines: the anchor changes to the far end of the first line when the drag
      // goes above it.
      if (buffer_.lineStart(line) < drag_from_) {
        setSelectionInternal(drag_to_, buffer_.lineStart(line));
      } else {
        setSelectionInternal(drag_from_, std::max(buffer_.lineEnd(line), drag_to_));
      }
      break;
    }
  }
  // The caret may now be on a line outside the view, and scrolling to it is what moves the text
  // during the drag.
  ensureCursorVisible();
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    const QRect caret = cursorRect();
    // The caret may be scrolled out of view, so the menu's corner is kept within the viewport.
    showContextMenu(viewport()->mapToGlobal(QPoint(std::clamp(caret.left(), 0, viewport()->width() - 1),
                                                   std::clamp(caret.bottom(), 0, viewport()->height() - 1))));
  } else {
    showContextMenu(event->globalPos());
  }
  event->accept();
}

void TextView::showContextMenu(const QPoint& global) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("TextViewMenu"));
  // `slot` can be a member function or a lambda; addAction connects either to this view.
  auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled, auto slot) {
    QAction* action = menu.addAction(WithShortcut(text, key), this, slot);
    action->setEnabled(enabled);
    return action;
  };
  if (!read_only_) {
    add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), &TextView::undo);
    add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), &TextView::redo);
    menu.addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelection(), &TextView::cut);
  }
  add(tr("&Copy"), QKeySequence::Copy, hasSelection(), &TextView::copy);
  if (!read_only_) {
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have no data object at all, hence the test before asking it for text.
    add(tr("&Paste"), QKeySequence::Paste, clipboard && clipboard->hasText(), &TextView::paste);
    add(tr("&Delete"), QKeySequence::UnknownKey, hasSelection(),
        [this] { edit(selectionStart(), selectionEnd(), QString(), EditKind::kOther); });
  }
  menu.addSeparator();
  add(tr("Select &All"), QKeySequence::SelectAll, buffer_.size() > 0, &TextView::selectAll);
  // Runs until the menu is closed, so the menu can live on the stack.
  menu.exec(global);
}

// ---- Wheel, drag and drop ------------------------------------------------------

void TextView::wheelEvent(QWheelEvent* event) {
  // With nobody connected to zoomRequested, Ctrl and the wheel scroll as they do without Ctrl.
  if (!(event->modifiers() & Qt::ControlModifier) ||
      !isSignalConnected(QMetaMethod::fromSignal(&TextView::zoomRequested))) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // One step per notch; a fine-grained wheel or touchpad adds up to one.
  constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
  wheel_zoom_delta_ += event->angleDelta().y();
  const int steps = wheel_zoom_delta_ / kNotch;
  // The remainder waits for the next event. With 120 per notch, three deltas of 50 make 150: one
  // step is sent and 30 stays. Division rounds towards zero, so turning back works the same way.
  wheel_zoom_delta_ -= steps * kNotch;
  if (steps != 0) emit zoomRequested(steps);
  event->accept();
}

TextView::DropKind TextView::dropKind(const QMimeData* dragged) const {
  if (!dragged) return DropKind::kNone;
  if (dragged->hasUrls()) {
    // A file is the window's to open, never its name as text.
    const bool taken =
        !DraggedFile(dragged).isEmpty() && isSignalConnected(QMetaMethod::fromSignal(&TextView::fileDropped));
    return taken ? DropKind::kFile : DropKind::kNone;
  }
  // A file is taken by a read-only box too, but text needs one that can be edited.
  return !read_only_ && dragged->hasText() ? DropKind::kText : DropKind::kNone;
}

void TextView::setDropCaret(qsizetype position) {
  // Drag events come in quick succession; an unchanged position causes no repaint. -1 stands for
  // no drop caret.
  if (position == drop_caret_) return;
  drop_caret_ = position;
  viewport()->update();
}

void TextView::dragEnterEvent(QDragEnterEvent* event) {
  const DropKind kind = dropKind(event->mimeData());
  if (kind == DropKind::kNone || !(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return;
  }
  // The dragged data are copied in; the source keeps its own.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  if (kind == DropKind::kText) setDropCaret(positionAt(event->position()));
}

void TextView::dragMoveEvent(QDragMoveEvent* event) {
  const DropKind kind = dropKind(event->mimeData());
  if (kind == DropKind::kNone || !(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    setDropCaret(-1);
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  if (kind == DropKind::kText) {
    const qsizetype at = positionAt(event->position());
    setDropCaret(at);
    // Dragging onto a line that shows only in part brings it fully into view, so a drop can reach
    // text beyond the edges.
    ensureVisible(at);
  }
}

void TextView::dragLeaveEvent(QDragLeaveEvent* event) {
  setDropCaret(-1);
  event->accept();
}

void TextView::dropEvent(QDropEvent* event) {
  // Cleared before the checks, so the mark disappears even when the drop is refused.
  setDropCaret(-1);
  const DropKind kind = dropKind(event->mimeData());
  if (kind == DropKind::kNone || !(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  if (kind == DropKind::kFile) {
    emit fileDropped(DraggedFile(event->mimeData()));
    return;
  }
  // Inserted where it was dropped, as a paste is at the caret: one undo
  // step, its line breaks made CR LF, cut before U+0000, within maxLength.
  if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
  const QString text = event->mimeData()->text();
  // The point is turned into a position after the commit above, which may have changed the text
  // under it.
  setCursorPosition(positionAt(event->position()));
  if (!text.isEmpty()) insertText(text);
  setFocus(Qt::MouseFocusReason);
}

}  // namespace runeweave
