// What assistive technologies see of a TextView: an editable text field
// (read-only when the view is) whose text, caret, selection and character
// positions they can read, and whose text they can change.

#ifndef RUNEWEAVE_EDITOR_TEXT_VIEW_ACCESSIBLE_H_
#define RUNEWEAVE_EDITOR_TEXT_VIEW_ACCESSIBLE_H_

#include <QAccessibleWidget>

namespace runeweave {

class TextView;

// Registers, once per process, the factory that gives each TextView a
// TextViewAccessible. TextView's constructor calls it.
void InstallTextViewAccessibility();

class TextViewAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit TextViewAccessible(TextView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text type) const override;
  void setText(QAccessible::Text type, const QString& text) override;

  // QAccessibleTextInterface. Offsets are in UTF-16 units of the text with
  // its CR LF line breaks.
  void selection(int selection_index, int* start_offset, int* end_offset) const override;
  int selectionCount() const override;
  void addSelection(int start_offset, int end_offset) override;
  void removeSelection(int selection_index) override;
  void setSelection(int selection_index, int start_offset, int end_offset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int start_offset, int end_offset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                           int* end_offset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                          int* end_offset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                       int* end_offset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start_index, int end_index) override;
  QString attributes(int offset, int* start_offset, int* end_offset) const override;

  // QAccessibleEditableTextInterface.
  void deleteText(int start_offset, int end_offset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int start_offset, int end_offset, const QString& text) override;

 private:
  enum class Side { kBefore, kAt, kAfter };
  QString boundaryText(Side side, int offset, QAccessible::TextBoundaryType boundary, int* start_offset,
                       int* end_offset) const;
  TextView* view() const;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_EDITOR_TEXT_VIEW_ACCESSIBLE_H_
