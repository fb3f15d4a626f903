// TextView: a multi-line plain-text editor that stays quick on texts of any
// length, one-line texts of many megabytes included.
//
// The text is one QString with CR LF line breaks (TextBuffer) and only the
// lines on screen are laid out, and of a long line only the part on screen
// (LineLayouts), so that taking a new text costs one pass over it to find
// its lines and painting costs what is shown. It does what a text box does:
// caret, selection by mouse and keyboard, clipboard, undo and redo, a
// context menu, input methods, both scroll bars, and an accessible
// interface that a screen reader reads as an editable text field.
//
// Lines never wrap. Every line break it holds is CR LF: typing Enter
// inserts CR LF and any other CR or LF arriving by paste or by setText
// becomes CR LF. U+0000 never gets in: text is cut before it.

#ifndef RUNEWEAVE_EDITOR_TEXT_VIEW_H_
#define RUNEWEAVE_EDITOR_TEXT_VIEW_H_

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QList>
#include <QPalette>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <vector>

#include "editor/line_layouts.h"
#include "editor/text_buffer.h"

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace runeweave {

// `text` (CR LF between lines) as it goes to the clipboard: with the
// platform's line break, CR LF on Windows and LF elsewhere.
QString ClipboardText(const QString& text);

// The path of the one local file a drag carries, or an empty text when it
// carries none, several, or anything else as well (a web address, a remote
// file).
QString DraggedFile(const QMimeData* data);

class TextView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TextView(QWidget* parent = nullptr);
  ~TextView() override;

  // The whole text, CR LF between lines.
  const QString& text() const { return buffer_.text(); }
  // Replaces the whole text (line breaks made CR LF, cut before U+0000):
  // caret at the start, scrolled to the top, undo history cleared. Not a
  // user edit: textEdited is not emitted.
  void setText(const QString& text);
  // As setText, for a text already in the form the view holds, with its
  // lines found: shared as it is, with no further pass over it.
  void setText(IndexedText text);
  // As setText, but as one edit of the user's: one undo step gives the old
  // text back (and the steps before it stay), the redo steps go, and
  // textEdited is not emitted. An old text of more than
  // kMaxUndoableReplacement units is not kept: its history is cleared, as
  // setText does, rather than hold a box's worth of text twice.
  void replaceAllText(IndexedText text);
  static constexpr qsizetype kMaxUndoableReplacement = qsizetype{64} * 1024 * 1024;

  qsizetype lineCount() const { return buffer_.lineCount(); }
  const TextBuffer& buffer() const { return buffer_; }

  bool isReadOnly() const { return read_only_; }
  // Called before the selection is copied to the clipboard; a guard that
  // returns false stops the copy (the window waits there for a result to
  // be shown first).
  void setCopyGuard(std::function<bool()> guard) { copy_guard_ = std::move(guard); }
  // A read-only view takes no edits and no dropped text; it shows that it
  // has the keyboard focus with a frame in the highlight colour as well as
  // its caret.
  void setReadOnly(bool read_only);

  // The palette role the text is drawn on: Base unless set.
  void setBaseRole(QPalette::ColorRole role);

  // The most units the user's edits may bring the text to; an edit that
  // would pass it is refused with a beep.
  qsizetype maxLength() const { return max_length_; }
  void setMaxLength(qsizetype units) { max_length_ = units; }

  // Caret and selection, as offsets into text(). The selection runs between
  // the anchor and the caret.
  qsizetype cursorPosition() const { return caret_; }
  bool hasSelection() const { return caret_ != anchor_; }
  qsizetype selectionStart() const { return std::min(caret_, anchor_); }
  qsizetype selectionEnd() const { return std::max(caret_, anchor_); }
  // Positions are moved to the nearest cursor position at or before them.
  void setSelection(qsizetype anchor, qsizetype caret);
  void setCursorPosition(qsizetype position) { setSelection(position, position); }
  QString selectedText() const;

  // Replaces [from, to) with `text` as an edit of the user's (one undo
  // step, textEdited emitted, the caret after the new text). False when the
  // box is read-only or the result would pass maxLength.
  bool replaceText(qsizetype from, qsizetype to, const QString& text);
  // Replaces the selection with `text`, as typing or pasting does.
  bool insertText(const QString& text) { return replaceText(selectionStart(), selectionEnd(), text); }

  bool isUndoAvailable() const { return !undo_.empty(); }
  bool isRedoAvailable() const { return !redo_.empty(); }

  // Geometry in viewport coordinates.
  QRect cursorRect() const;
  QRect characterRect(qsizetype position) const;
  qsizetype positionAt(const QPointF& point, QTextLine::CursorPosition mode = QTextLine::CursorBetweenCharacters) const;
  void ensureCursorVisible();
  // Scrolls so that `position` is shown.
  void ensureVisible(qsizetype position);

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  // Shows the context menu at `global` (screen coordinates).
  void showContextMenu(const QPoint& global);

 public slots:
  void selectAll();
  void copy();
  void cut();
  void paste();
  void undo();
  void redo();

 signals:
  // The user changed the text: typing, deleting, cut, paste, undo, redo,
  // composed input, or an assistive technology.
  void textEdited();
  // Any change of the text, the user's or setText's, as it is made:
  // `removed` units from `from` replaced by `inserted`. Reported before
  // textEdited.
  void contentsReplaced(qsizetype from, qsizetype removed, const QString& inserted);
  void cursorPositionChanged();
  void selectionChanged();
  // A local file was dropped on the view (DraggedFile). A drag of a file is
  // taken only while something is connected here.
  void fileDropped(const QString& path);
  // Ctrl+wheel: `steps` notches towards a larger (positive) or a smaller
  // (negative) text. The view does not scale itself; whoever owns the font
  // decides.
  void zoomRequested(int steps);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  enum class EditKind { kTyping, kBackspace, kDelete, kOther };
  struct Edit {
    qsizetype position = 0;
    QString removed;
    QString inserted;
    qsizetype anchor_before = 0;
    qsizetype caret_before = 0;
    EditKind kind = EditKind::kOther;
  };
  enum class Move {
    kNextCharacter,
    kPreviousCharacter,
    kNextWord,
    kPreviousWord,
    kNextLine,
    kPreviousLine,
    kNextPage,
    kPreviousPage,
    kLineStart,
    kLineEnd,
    kDocumentStart,
    kDocumentEnd,
  };
  enum class DragUnit { kNone, kCharacter, kWord, kLine };

  bool edit(qsizetype from, qsizetype to, const QString& text, EditKind kind);
  void apply(qsizetype from, qsizetype to, const QString& text);
  void deleteSelectionOr(qsizetype from, qsizetype to, EditKind kind);
  bool handleMove(QKeyEvent* event);
  bool handleEdit(QKeyEvent* event);
  void moveCaret(Move move, bool select);
  void setSelectionInternal(qsizetype anchor, qsizetype caret, bool keep_column = false);
  void extendDrag(const QPointF& point);

  qreal hOffset() const;
  void setHOffset(qreal offset);
  int topLine() const;
  int visibleLines() const;
  qreal caretX() const;
  QRect caretRectAt(qsizetype position, qreal x) const;
  qreal contentWidth() const;
  void updateScrollBars();
  void keepAnchorInPlace();
  void drawLine(QPainter& painter, qsizetype line, int y, const QRect& clip);
  void restartBlink();
  void clearPreedit();
  void notifyCursor();
  // What a drag over the view would do: nothing, insert text, or hand over
  // files.
  enum class DropKind { kNone, kText, kFile };
  DropKind dropKind(const QMimeData* dragged) const;
  void setDropCaret(qsizetype position);

  TextBuffer buffer_;
  // Laying out is caching: geometry queries that measure text stay const.
  mutable LineLayouts layouts_;
  bool read_only_ = false;
  qsizetype max_length_ = kMaxBufferUnits;

  qsizetype caret_ = 0;
  qsizetype anchor_ = 0;
  qreal column_x_ = -1;  // kept through up/down moves; -1 when unset

  std::vector<Edit> undo_;
  std::vector<Edit> redo_;
  bool merge_open_ = false;  // the next typed character joins the last undo step

  QString preedit_;
  int preedit_cursor_ = 0;
  bool preedit_cursor_visible_ = true;

  qreal h_scale_ = 1;  // pixels per horizontal scroll-bar step
  bool painting_ = false;

  QBasicTimer blink_timer_;
  bool caret_shown_ = true;

  DragUnit drag_ = DragUnit::kNone;
  qsizetype drag_from_ = 0;  // the word or line the drag started on
  qsizetype drag_to_ = 0;
  QPointF drag_point_;
  QBasicTimer drag_scroll_timer_;
  QElapsedTimer since_double_click_;
  QPointF double_click_point_;

  qsizetype drop_caret_ = -1;  // where dragged text would go; -1 when none
  int wheel_zoom_delta_ = 0;   // Ctrl+wheel angle not yet a whole step
  std::function<bool()> copy_guard_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_EDITOR_TEXT_VIEW_H_
