/*
 * Wraps a TextView in a widget that applies the text-box rules before text reaches the view. The
 * setters converge on takeBoxText, which checks the capacity, hands the text and its line index to
 * the view and emits changed; text not yet in box form goes through PrepareBoxText first. Edits
 * made in the view reach the same signal through textEdited. Key presses pass through an event
 * filter, and file drops and zoom requests are forwarded once someone connects to them.
 */
#include "editor/text_box_widget.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "editor/box_text.h"
#include "editor/editor_errors.h"
#include "editor/text_buffer.h"
#include "editor/text_view.h"
#include "qt_text/qt_text.h"

namespace runeweave {

TextBox::TextBox(QWidget* parent) : QWidget(parent), view_(new TextView(this)) {
  connect(view_, &TextView::textEdited, this, &TextBox::changed);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view_->installEventFilter(this);
  setFocusProxy(view_);
  // Passes the default limit on to the view, which has not been given one yet.
  setCapacity(capacity_);
}

QString TextBox::text() const { return view_->text(); }

bool TextBox::setText(const QString& text) {
  // Text already in box form (the usual case) is shared as it is; the
  // view's line index comes from the same pass that checks the form.
  if (std::optional<IndexedText> indexed = IndexBoxText(text)) return takeBoxText(std::move(*indexed));
  return setConverted(std::u16string(View(text)));
}

bool TextBox::setConverted(std::u16string text) {
  // Every encoder's output is in box form; it is copied in the pass that
  // checks and indexes it.
  std::vector<std::u16string> parts;
  parts.push_back(std::move(text));
  std::optional<IndexedText> prepared = PrepareBoxText(std::move(parts), this->text(), capacity_);
  if (!prepared) return false;
  // PrepareBoxText has already compared the texts. A text cut at U+0000 counts as a change even
  // when the rest equals what is shown, so a second comparison here would lose that change.
  return takeBoxText(std::move(*prepared), /*unless_equal=*/false);
}

void TextBox::takePrepared(IndexedText text) { takeBoxText(std::move(text), /*unless_equal=*/false); }

bool TextBox::setTextAsEdit(const QString& text) {
  // The rollback restores the flag even when setText throws for a text over capacity; otherwise
  // later plain sets would also go in as edits.
  const QScopedValueRollback<bool> as_edit(as_edit_, true);
  return setText(text);
}

void TextBox::takePreparedAsEdit(IndexedText text) {
  const QScopedValueRollback<bool> as_edit(as_edit_, true);
  takePrepared(std::move(text));
}

bool TextBox::watchChanges(ChangeWatcher watcher) {
  connect(view_, &TextView::contentsReplaced, this, std::move(watcher));
  return true;
}

bool TextBox::takeBoxText(IndexedText text, bool unless_equal) {
  // Checked before anything is altered, so a refused text leaves the box as it was and emits
  // nothing. With a capacity of 10, 10 units pass and 11 throw.
  if (text.text.size() > capacity_) throw EInvalidOperation(kMemoCapacityMessage);
  if (unless_equal && text.text == this->text()) return false;
  if (as_edit_) {
    view_->replaceAllText(std::move(text));
  } else {
    view_->setText(std::move(text));
  }
  emit changed();
  return true;
}

void TextBox::setCapacity(qsizetype units) {
  capacity_ = units;
  view_->setMaxLength(std::min(units, kMaxBufferUnits));
}

void TextBox::setReadOnly(bool read_only) { view_->setReadOnly(read_only); }

bool TextBox::isReadOnly() const { return view_->isReadOnly(); }

void TextBox::setBaseRole(QPalette::ColorRole role) { view_->setBaseRole(role); }

void TextBox::selectAll() { view_->selectAll(); }

QString TextBox::selectedText() const { return view_->selectedText(); }

QWidget* TextBox::editor() const { return view_; }

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
  // An empty std::function throws when called, so the handler is tested first. Returning true
  // keeps the key from the view.
  if (watched == view_ && event->type() == QEvent::KeyPress && key_down_ &&
      key_down_(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TextBox::connectNotify(const QMetaMethod& signal) {
  QWidget::connectNotify(signal);
  // The flag is never cleared, so a second listener adds no second forwarding connection, which
  // would deliver each drop twice.
  if (signal == QMetaMethod::fromSignal(&TextBox::fileDropped) && !forwarding_file_) {
    forwarding_file_ = true;
    connect(view_, &TextView::fileDropped, this, &TextBox::fileDropped);
  } else if (signal == QMetaMethod::fromSignal(&TextBox::zoomRequested) && !forwarding_zoom_) {
    forwarding_zoom_ = true;
    connect(view_, &TextView::zoomRequested, this, &TextBox::zoomRequested);
  }
}

}  // namespace runeweave
