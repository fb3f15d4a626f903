// What the conversion logic needs of a text box: its whole text, and setting
// it by the text-box rules (see the engine's text_box.h). The window's boxes
// implement it with widgets; tests may implement it in memory.

#ifndef RUNEWEAVE_EDITOR_TEXT_HOLDER_H_
#define RUNEWEAVE_EDITOR_TEXT_HOLDER_H_

#include <QString>

#include <functional>
#include <limits>
#include <string>

#include "editor/text_buffer.h"
#include "qt_text/qt_text.h"

namespace runeweave {

class TextHolder {
 public:
  // The whole text, CR LF between lines, nothing added at the end.
  virtual QString text() const = 0;
  // Normalises line breaks to CR LF; an equal text changes nothing and
  // returns false; otherwise the box keeps what precedes the first U+0000,
  // reports a change and returns true. A text the box cannot hold raises
  // EInvalidOperation(kMemoCapacityMessage) and leaves the box as it was.
  virtual bool setText(const QString& text) = 0;
  // setText for a conversion's result, which the box may take over.
  virtual bool setConverted(std::u16string text) { return setText(ToQString(text)); }

  // Takes a text in box form with its line index, prepared elsewhere (off
  // the user-interface thread) and known to differ from the box's text:
  // the box reports a change. Raises as setText.
  virtual void takePrepared(IndexedText text) { setText(text.text); }

  // setText and takePrepared as one step of the box's undo history, where
  // the box keeps one: undoing it gives the old text back.
  virtual bool setTextAsEdit(const QString& text) { return setText(text); }
  virtual void takePreparedAsEdit(IndexedText text) { takePrepared(std::move(text)); }

  // The most units the box takes.
  virtual qsizetype capacity() const { return std::numeric_limits<qsizetype>::max(); }

  // A change of the text as it is made: `removed` units from `from`
  // replaced by `inserted`.
  using ChangeWatcher = std::function<void(qsizetype from, qsizetype removed, const QString& inserted)>;
  // Reports every change of the text to `watcher`, in order; false when this
  // box cannot (its reader then takes the whole text each time).
  virtual bool watchChanges(ChangeWatcher watcher) {
    (void)watcher;
    return false;
  }

 protected:
  ~TextHolder() = default;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_EDITOR_TEXT_HOLDER_H_
