/*
 * Lets screen readers and similar tools read and edit a TextView through Qt's accessibility
 * interfaces. A factory registered with Qt makes an adapter for a view when one is asked for, and
 * the adapter keeps no text, caret or selection of its own: every query and edit goes to the view.
 * Searches by line are answered from the view's buffer, while those by character, word or sentence
 * run Qt's own search over a short copy of the nearby text. Positions are converted between
 * viewport and screen coordinates on the way through.
 */
#include "editor/text_view_accessible.h"

#include <algorithm>

#include "editor/text_view.h"

namespace runeweave {
namespace {

// Character, word and sentence boundaries are looked for in this much text
// on either side of the offset, not in the whole of a text of megabytes.
constexpr int kBoundaryWindow = 4096;

// A piece of the text, through which Qt's own boundary search (the default
// implementations of QAccessibleTextInterface) runs.
class TextWindow : public QAccessibleTextInterface {
 public:
  explicit TextWindow(QString text) : text_(std::move(text)) {}

  // Qt's search reads only text() and characterCount(); the other overrides exist because the
  // interface declares them pure virtual, and return neutral values.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return text_.mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(text_.size()); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = *end = 0;
    return QString();
  }

 private:
  QString text_;
};

// Qt offers each object to the installed factories by class name, so null here means "not mine"
// and lets another factory answer. Qt's accessibility cache owns the returned adapter.
QAccessibleInterface* TextViewAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(TextView::staticMetaObject.className())) {
    if (auto* view = qobject_cast<TextView*>(object)) return new TextViewAccessible(view);
  }
  return nullptr;
}

}  // namespace

void InstallTextViewAccessibility() {
  // The initialiser of a local static runs on the first call only, so constructing further views
  // does not register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(TextViewAccessibleFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

TextViewAccessible::TextViewAccessible(TextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

// The downcast holds because the constructor accepts nothing but a TextView.
TextView* TextViewAccessible::view() const { return static_cast<TextView*>(widget()); }

// The result is a void pointer, so each base must be cast to before returning: with multiple
// inheritance the bases lie at different addresses. The read-only flag is consulted on each call,
// so a view that changes mode gains or loses the editing interface accordingly.
void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface && !view()->isReadOnly()) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !view()->isReadOnly();
  state.readOnly = view()->isReadOnly();
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

QString TextViewAccessible::text(QAccessible::Text type) const {
  if (type == QAccessible::Value) return view()->text();
  QString text = QAccessibleWidget::text(type);
  // A view inside a text box goes by the box's name and description.
  if (text.isEmpty() && view()->parentWidget()) {
    if (type == QAccessible::Name) text = view()->parentWidget()->accessibleName();
    if (type == QAccessible::Description) text = view()->parentWidget()->accessibleDescription();
  }
  return text;
}

void TextViewAccessible::setText(QAccessible::Text type, const QString& text) {
  if (type == QAccessible::Value) {
    view()->replaceText(0, view()->text().size(), text);
  } else {
    QAccessibleWidget::setText(type, text);
  }
}

void TextViewAccessible::selection(int selection_index, int* start_offset, int* end_offset) const {
  *start_offset = *end_offset = 0;
  if (selection_index != 0 || !view()->hasSelection()) return;
  *start_offset = static_cast<int>(view()->selectionStart());
  *end_offset = static_cast<int>(view()->selectionEnd());
}

int TextViewAccessible::selectionCount() const { return view()->hasSelection() ? 1 : 0; }

// At most one selection is ever reported, so this sets the range just as setSelection() does for
// index 0.
void TextViewAccessible::addSelection(int start_offset, int end_offset) {
  view()->setSelection(start_offset, end_offset);
}

void TextViewAccessible::removeSelection(int selection_index) {
  // Relies on the view dropping its selection when the caret is set, even to the place where it
  // already stands.
  if (selection_index == 0) view()->setCursorPosition(view()->cursorPosition());
}

void TextViewAccessible::setSelection(int selection_index, int start_offset, int end_offset) {
  if (selection_index == 0) view()->setSelection(start_offset, end_offset);
}

int TextViewAccessible::cursorPosition() const { return static_cast<int>(view()->cursorPosition()); }

void TextViewAccessible::setCursorPosition(int position) { view()->setCursorPosition(position); }

QString TextViewAccessible::text(int start_offset, int end_offset) const {
  const QString& text = view()->text();
  // The start is clamped first and then serves as the lower limit for the end, so a reversed range
  // comes out empty. In a text of 10 units, (8, 3) becomes (8, 8) and (-5, 4) becomes (0, 4).
  start_offset = std::clamp(start_offset, 0, static_cast<int>(text.size()));
  end_offset = std::clamp(end_offset, start_offset, static_cast<int>(text.size()));
  return text.mid(start_offset, end_offset - start_offset);
}

// Common body of the three text...Offset methods. Both offsets stay -1 when there is nothing to
// return; an offset equal to the size is accepted, as the caret can stand after the last
// character.
QString TextViewAccessible::boundaryText(Side side, int offset, QAccessible::TextBoundaryType boundary,
                                         int* start_offset, int* end_offset) const {
  const TextBuffer& buffer = view()->buffer();
  const auto size = static_cast<int>(buffer.size());
  *start_offset = *end_offset = -1;
  if (offset < 0 || offset > size) return QString();

  if (boundary == QAccessible::NoBoundary) {
    // The whole text has nothing before or after it.
    if (side != Side::kAt) return QString();
    *start_offset = 0;
    *end_offset = size;
    return buffer.text();
  }
  if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary) {
    // A line with the break that ends it.
    qsizetype line = buffer.lineOf(buffer.snap(offset));
    line += side == Side::kBefore ? -1 : side == Side::kAfter ? 1 : 0;
    if (line < 0 || line >= buffer.lineCount()) return QString();
    const qsizetype start = buffer.lineStart(line);
    // The last line has no successor to mark its end, so it runs to the end of the buffer. With
    // "ab", CR LF, "cd", offset 1 gives 0 to 4, break included, and the line after it 4 to 6.
    const qsizetype end = line + 1 < buffer.lineCount() ? buffer.lineStart(line + 1) : buffer.size();
    *start_offset = static_cast<int>(start);
    *end_offset = static_cast<int>(end);
    return buffer.text().mid(start, end - start);
  }

  // At offset 10000 of 12000 the window is 5904 to 12000, and the offset becomes 4096 within it.
  // The window's edge counts as a boundary, so a longer word or sentence is cut there.
  const int from = std::max(0, offset - kBoundaryWindow);
  const int to = std::min(size, offset + kBoundaryWindow);
  const TextWindow window(buffer.text().mid(from, to - from));
  QString found;
  switch (side) {
    case Side::kBefore:
      found = window.textBeforeOffset(offset - from, boundary, start_offset, end_offset);
      break;
    case Side::kAt:
      found = window.textAtOffset(offset - from, boundary, start_offset, end_offset);
      break;
    case Side::kAfter:
      found = window.textAfterOffset(offset - from, boundary, start_offset, end_offset);
      break;
  }
  // Back to offsets in the whole text: with a window from 5904, a word found at 4090 becomes 9994.
  // A -1 means not found and must not be shifted.
  if (*start_offset >= 0) *start_offset += from;
  if (*end_offset >= 0) *end_offset += from;
  return found;
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                                             int* end_offset) const {
  return boundaryText(Side::kBefore, offset, boundary, start_offset, end_offset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                                            int* end_offset) const {
  return boundaryText(Side::kAfter, offset, boundary, start_offset, end_offset);
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                                         int* end_offset) const {
  return boundaryText(Side::kAt, offset, boundary, start_offset, end_offset);
}

int TextViewAccessible::characterCount() const { return static_cast<int>(view()->text().size()); }

QRect TextViewAccessible::characterRect(int offset) const {
  const QRect rect = view()->characterRect(offset);
  return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = view()->viewport()->mapFromGlobal(point);
  // A point outside the viewport is over no character, so it gets -1 rather than the nearest
  // position.
  if (!view()->viewport()->rect().contains(local)) return -1;
  // CursorOnCharacter picks the character under the point, not the closest gap between two
  // characters.
  return static_cast<int>(view()->positionAt(local, QTextLine::CursorOnCharacter));
}

void TextViewAccessible::scrollToSubstring(int start_index, int end_index) {
  // The start comes last so that it wins when the range is too large to show whole.
  view()->ensureVisible(end_index);
  view()->ensureVisible(start_index);
}

QString TextViewAccessible::attributes(int /*offset*/, int* start_offset, int* end_offset) const {
  // One font and colour throughout.
  *start_offset = 0;
  *end_offset = characterCount();
  return QString();
}

void TextViewAccessible::deleteText(int start_offset, int end_offset) {
  view()->replaceText(start_offset, end_offset, QString());
}

// An empty range removes nothing, which makes the replacement a pure insertion.
void TextViewAccessible::insertText(int offset, const QString& text) { view()->replaceText(offset, offset, text); }

void TextViewAccessible::replaceText(int start_offset, int end_offset, const QString& text) {
  view()->replaceText(start_offset, end_offset, text);
}

}  // namespace runeweave
