/*
 * Builds a read-only text dialog from a caption and a string; the text lives only in the editor
 * widget, from which the accessor reads it back.
 */
#include "about/license_viewer.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace runeweave {
namespace {

// About eighty columns by thirty lines of the licence's text.
constexpr QSize kOpeningSize(640, 520);

}  // namespace

LicenseViewer::LicenseViewer(const QString& caption, const QString& text, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LicenseViewer"));
  setWindowTitle(caption);
  setSizeGripEnabled(true);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("LicenseText"));
  text_->setReadOnly(true);
  // Read-only, yet the keyboard still moves through it and selects for copying.
  text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setPlainText(text);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // A Close button has the reject role, so a click arrives as rejected, not accepted, and ends the
  // dialog.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);

  // Without a parent the primary screen sets the limit. Each dimension is capped separately: 600 x
  // 480 available opens at 600 x 480; with no screen, 640 x 520 stays.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  QSize size = kOpeningSize;
  if (screen) size = size.boundedTo(screen->availableSize());
  resize(size);
  text_->setFocus();
}

QString LicenseViewer::text() const { return text_->toPlainText(); }

}  // namespace runeweave
