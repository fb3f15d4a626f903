#include "text_box_widget.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app_errors.h"
#include "qt_text.h"
#include "text_box.h"

namespace runeweave {
namespace {

// The editor separates lines with U+2029; the rest of the program with CR LF.
QString FromEditorText(QString text) {
  return text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

QString ToEditorText(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

TextBox::TextBox(QWidget* parent) : QWidget(parent), edit_(new QPlainTextEdit(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit_);

  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit_->setTabChangesFocus(true);
  edit_->installEventFilter(this);
  setFocusProxy(edit_);

  connect(edit_->document(), &QTextDocument::contentsChange, this, &TextBox::onContentsChange);
}

QString TextBox::text() const {
  if (!text_current_) {
    text_ = FromEditorText(edit_->document()->toRawText());
    text_current_ = true;
  }
  return text_;
}

bool TextBox::setText(const QString& text) {
  const std::u16string_view incoming = View(text);
  // Normalising only lengthens a text, so a text whose part before U+0000 is
  // already too long is refused before any copy of it is made.
  if (static_cast<qsizetype>(CutBeforeNull(incoming).size()) > capacity_) {
    throw EInvalidOperation(kMemoCapacityMessage);
  }
  BoxUpdate update = SetBoxText(View(this->text()), incoming);
  if (!update.changed) return false;
  if (static_cast<qsizetype>(update.text.size()) > capacity_) {
    throw EInvalidOperation(kMemoCapacityMessage);
  }

  QString next = ToQString(update.text);
  {
    const QScopedValueRollback<bool> setting(setting_, true);
    edit_->setPlainText(ToEditorText(next));
  }
  text_ = std::move(next);
  text_current_ = true;
  emit changed();
  return true;
}

void TextBox::setReadOnly(bool read_only) {
  edit_->setReadOnly(read_only);
  // A read-only box still lets the keyboard move the caret and select.
  if (read_only) edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool TextBox::isReadOnly() const { return edit_->isReadOnly(); }

void TextBox::selectAll() { edit_->selectAll(); }

QString TextBox::selectedText() const { return FromEditorText(edit_->textCursor().selectedText()); }

QWidget* TextBox::editor() const { return edit_; }

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress && key_down_ &&
      key_down_(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TextBox::onContentsChange(int /*position*/, int removed, int added) {
  if (setting_ || (removed == 0 && added == 0)) return;
  text_current_ = false;
  emit changed();
}

}  // namespace runeweave
