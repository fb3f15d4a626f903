// TextBox: a multi-line text box that keeps the text-box rules at the
// boundary between the widget and the rest of the program.
//
// The window talks only to this class, never to the editor inside. The
// editor is a TextView, which stays quick on texts of many megabytes, one
// long line included (Qt's QPlainTextEdit lays out every line whole, which
// on a one-line text of a megabyte takes seconds; bench/box_bench.cpp
// measures the two).

#ifndef RUNEWEAVE_EDITOR_TEXT_BOX_WIDGET_H_
#define RUNEWEAVE_EDITOR_TEXT_BOX_WIDGET_H_

#include <QPalette>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

#include "editor/text_buffer.h"
#include "editor/text_holder.h"

QT_BEGIN_NAMESPACE
class QKeyEvent;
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
  explicit TextBox(QWidget* parent = nullptr);

  QString text() const override;
  bool setText(const QString& text) override;
  bool setConverted(std::u16string text) override;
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

  // The widget that takes the keyboard and shows the text: the view.
  QWidget* editor() const;
  TextView* view() const { return view_; }

 signals:
  // The text changed: typed, pasted, dropped, deleted, or set by setText.
  void changed();
  // A local file was dropped on the box (a drag of a file is taken by the
  // box only while this is connected).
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
  // The rest of setText for a text in box form: no change when it equals
  // the box's text, if `unless_equal`.
  bool takeBoxText(IndexedText text, bool unless_equal = true);

  TextView* view_;
  bool as_edit_ = false;  // the text being set is one undo step
  qsizetype capacity_ = kMemoCapacity;
  KeyDownHandler key_down_;
  bool forwarding_file_ = false;
  bool forwarding_zoom_ = false;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_EDITOR_TEXT_BOX_WIDGET_H_
