#include "editor/text_box_widget.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "editor/editor_errors.h"
#include "editor/qt_text.h"
#include "editor/text_buffer.h"
#include "editor/text_view.h"
#include "engine/text_box.h"

namespace runeweave {
namespace {

// QPlainTextEdit separates lines with U+2029; the rest of the program with
// CR LF.
QString FromEditorText(QString text) {
  return text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

QString ToEditorText(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

TextBox::TextBox(Editor editor, QWidget* parent) : QWidget(parent) {
  QAbstractScrollArea* area = nullptr;
  if (editor == Editor::kTextView) {
    view_ = new TextView(this);
    connect(view_, &TextView::textEdited, this, &TextBox::changed);
    area = view_;
  } else {
    edit_ = new QPlainTextEdit(this);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setTabChangesFocus(true);
    connect(edit_->document(), &QTextDocument::contentsChange, this, &TextBox::onContentsChange);
    area = edit_;
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->installEventFilter(this);
  setFocusProxy(area);
  setCapacity(capacity_);
}

QString TextBox::text() const {
  if (view_) return view_->text();
  if (!text_current_) {
    text_ = FromEditorText(edit_->document()->toRawText());
    text_current_ = true;
  }
  return text_;
}

bool TextBox::setText(const QString& text) {
  // Text already in box form (the usual case) is shared as it is; the
  // view's line index comes from the same pass that checks the form.
  if (view_) {
    if (std::optional<IndexedText> indexed = IndexBoxText(text)) return takeBoxText(std::move(*indexed));
  } else if (IsBoxText(text)) {
    return takeBoxText(IndexedText{text, {}});
  }
  return takeOtherText(View(text));
}

bool TextBox::setConverted(std::u16string_view text) {
  // Every encoder's output is in box form; the view copies it in the pass
  // that checks and indexes it.
  if (static_cast<qsizetype>(text.size()) <= capacity_) {
    if (view_) {
      if (std::optional<IndexedText> indexed = IndexBoxText(text)) return takeBoxText(std::move(*indexed));
    } else if (IsBoxText(QStringView(text.data(), static_cast<qsizetype>(text.size())))) {
      return takeBoxText(IndexedText{ToQString(text), {}});
    }
  }
  return takeOtherText(text);
}

void TextBox::takePrepared(IndexedText text) {
  if (!view_) {
    setText(text.text);
    return;
  }
  takeBoxText(std::move(text), /*unless_equal=*/false);
}

bool TextBox::setTextAsEdit(const QString& text) {
  const QScopedValueRollback<bool> as_edit(as_edit_, true);
  return setText(text);
}

void TextBox::takePreparedAsEdit(IndexedText text) {
  const QScopedValueRollback<bool> as_edit(as_edit_, true);
  takePrepared(std::move(text));
}

bool TextBox::watchChanges(ChangeWatcher watcher) {
  if (!view_) return false;
  connect(view_, &TextView::contentsReplaced, this, std::move(watcher));
  return true;
}

bool TextBox::takeBoxText(IndexedText text, bool unless_equal) {
  if (text.text.size() > capacity_) throw EInvalidOperation(kMemoCapacityMessage);
  if (unless_equal && text.text == this->text()) return false;
  if (view_) {
    if (as_edit_) {
      view_->replaceAllText(std::move(text));
    } else {
      view_->setText(std::move(text));
    }
  } else {
    {
      const QScopedValueRollback<bool> setting(setting_, true);
      edit_->setPlainText(ToEditorText(text.text));
    }
    text_ = std::move(text.text);
    text_current_ = true;
  }
  emit changed();
  return true;
}

bool TextBox::takeOtherText(std::u16string_view incoming) {
  // SetBoxText decides whether this is a change (a text cut at U+0000 is
  // one even when what is left equals the old text).
  // Normalising only lengthens a text, so a text whose part before U+0000
  // is already too long is refused before any copy of it is made.
  if (static_cast<qsizetype>(CutBeforeNull(incoming).size()) > capacity_) {
    throw EInvalidOperation(kMemoCapacityMessage);
  }
  BoxUpdate update = SetBoxText(View(this->text()), incoming);
  if (!update.changed) return false;
  if (static_cast<qsizetype>(update.text.size()) > capacity_) throw EInvalidOperation(kMemoCapacityMessage);
  if (!view_) return takeBoxText(IndexedText{ToQString(update.text), {}}, false);
  std::optional<IndexedText> indexed = IndexBoxText(std::u16string_view(update.text));
  if (!indexed) throw EInvalidOperation(kMemoCapacityMessage);
  return takeBoxText(std::move(*indexed), false);
}

void TextBox::setCapacity(qsizetype units) {
  capacity_ = units;
  if (view_) view_->setMaxLength(std::min(units, kMaxBufferUnits));
}

void TextBox::setReadOnly(bool read_only) {
  if (view_) {
    view_->setReadOnly(read_only);
    return;
  }
  edit_->setReadOnly(read_only);
  // A read-only box still lets the keyboard move the caret and select.
  if (read_only) edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TextBox::setBaseRole(QPalette::ColorRole role) {
  if (view_) {
    view_->setBaseRole(role);
  } else {
    edit_->viewport()->setBackgroundRole(role);
  }
}

bool TextBox::isReadOnly() const { return view_ ? view_->isReadOnly() : edit_->isReadOnly(); }

void TextBox::selectAll() {
  if (view_) {
    view_->selectAll();
  } else {
    edit_->selectAll();
  }
}

QString TextBox::selectedText() const {
  return view_ ? view_->selectedText() : FromEditorText(edit_->textCursor().selectedText());
}

QWidget* TextBox::editor() const {
  if (view_) return view_;
  return edit_;
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor() && event->type() == QEvent::KeyPress && key_down_ &&
      key_down_(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TextBox::connectNotify(const QMetaMethod& signal) {
  QWidget::connectNotify(signal);
  if (!view_) return;
  if (signal == QMetaMethod::fromSignal(&TextBox::fileDropped) && !forwarding_file_) {
    forwarding_file_ = true;
    connect(view_, &TextView::fileDropped, this, &TextBox::fileDropped);
  } else if (signal == QMetaMethod::fromSignal(&TextBox::zoomRequested) && !forwarding_zoom_) {
    forwarding_zoom_ = true;
    connect(view_, &TextView::zoomRequested, this, &TextBox::zoomRequested);
  }
}

void TextBox::onContentsChange(int /*position*/, int removed, int added) {
  if (setting_ || (removed == 0 && added == 0)) return;
  text_current_ = false;
  emit changed();
}

}  // namespace runeweave
