// TextBox: a multi-line text box that keeps the text-box rules at the
// boundary between the widget and the rest of the program.
//
// The window talks only to this class, never to the editor inside. The
// editor is a TextView, which stays quick on texts of many megabytes, one
// long line included. Qt's QPlainTextEdit can be chosen instead, for
// comparison: it lays out every line whole, which on a one-line text of a
// megabyte takes seconds.

#ifndef RUNEWEAVE_APP_TEXT_BOX_WIDGET_H_
#define RUNEWEAVE_APP_TEXT_BOX_WIDGET_H_

#include <QPalette>
#include <QString>
#include <QWidget>

#include <functional>
#include <string_view>

#include "editor/text_buffer.h"
#include "editor/text_holder.h"

QT_BEGIN_NAMESPACE
class QKeyEvent;
class QPlainTextEdit;
QT_END_NAMESPACE

namespace runeweave {

class TextView;

// The most UTF-16 units a box takes by default: 1 Gi units (2 GiB of
// text), a text file of a gigabyte and more; the line index of the editor
// counts in 32 bits, well past it.
inline constexpr qsizetype kMemoCapacity = qsizetype{1024} * 1024 * 1024;

class TextBox : public QWidget, public TextHolder {
  Q_OBJECT

 public:
  enum class Editor {
    kTextView,       // the box's own view; every box of the program
    kPlainTextEdit,  // Qt's QPlainTextEdit, kept to measure against
  };

  explicit TextBox(QWidget* parent = nullptr) : TextBox(Editor::kTextView, parent) {}
  explicit TextBox(Editor editor, QWidget* parent = nullptr);

  QString text() const override;
  bool setText(const QString& text) override;
  bool setConverted(std::u16string_view text) override;
  void takePrepared(IndexedText text) override;
  bool setTextAsEdit(const QString& text) override;
  void takePreparedAsEdit(IndexedText text) override;
  bool watchChanges(ChangeWatcher watcher) override;

  void setReadOnly(bool read_only);
  bool isReadOnly() const;

  // The palette role the text is shown on (Base by default); a role rather
  // than a colour, so that the box follows a change of theme.
  void setBaseRole(QPalette::ColorRole role);

  // The most units setText accepts (after normalising and the cut at U+0000).
  void setCapacity(qsizetype units);
  qsizetype capacity() const override { return capacity_; }

  void selectAll();
  // The selected part of the text, CR LF between lines.
  QString selectedText() const;

  // Called for each key pressed in the box before the box handles it; a
  // handler that returns true has consumed the key.
  using KeyDownHandler = std::function<bool(const QKeyEvent& event)>;
  void setKeyDownHandler(KeyDownHandler handler) { key_down_ = std::move(handler); }

  // The widget that takes the keyboard and shows the text (a
  // QAbstractScrollArea with either editor).
  QWidget* editor() const;
  // The view, or nullptr when the box uses QPlainTextEdit.
  TextView* view() const { return view_; }

 signals:
  // The text changed: typed, pasted, dropped, deleted, or set by setText.
  void changed();
  // A local file was dropped on the box (with the box's own view only; a
  // drag of a file is taken by the box only while this is connected).
  void fileDropped(const QString& path);
  // Ctrl+wheel over the box asks for a larger (positive steps) or smaller
  // text; the box's font is left to its owner.
  void zoomRequested(int steps);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The view offers file drops and Ctrl+wheel zoom only while someone
  // listens, so the box forwards them from the first connection on.
  void connectNotify(const QMetaMethod& signal) override;

 private:
  void onContentsChange(int position, int removed, int added);
  // The rest of setText: for a text in box form (no change when it equals
  // the box's text, if `unless_equal`), and for any other text.
  bool takeBoxText(IndexedText text, bool unless_equal = true);
  bool takeOtherText(std::u16string_view text);

  TextView* view_ = nullptr;
  QPlainTextEdit* edit_ = nullptr;
  // With QPlainTextEdit only: the text as last set or read. That editor
  // stores line breaks as its own paragraph separators, so a text set here
  // is kept exactly as it was given and the editor is read again only after
  // the user has edited it.
  mutable QString text_;
  mutable bool text_current_ = true;
  bool setting_ = false;
  bool as_edit_ = false;  // the text being set is one undo step
  qsizetype capacity_ = kMemoCapacity;
  KeyDownHandler key_down_;
  bool forwarding_file_ = false;
  bool forwarding_zoom_ = false;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_TEXT_BOX_WIDGET_H_
