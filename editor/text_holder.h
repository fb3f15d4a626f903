// What the conversion logic needs of a text box: its whole text, and setting
// it by the text-box rules (see the engine's text_box.h). The window's boxes
// implement it with widgets; tests may implement it in memory.

#ifndef RUNEWEAVE_APP_TEXT_HOLDER_H_
#define RUNEWEAVE_APP_TEXT_HOLDER_H_

#include <QString>

#include <string_view>

#include "editor/qt_text.h"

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
  // setText for a conversion's result; a box may take it without a copy
  // of its own first.
  virtual bool setConverted(std::u16string_view text) { return setText(ToQString(text)); }

 protected:
  ~TextHolder() = default;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_TEXT_HOLDER_H_
