/*
 * Builds three dialogs that gather a choice about encodings and hand it back through chosen() or
 * repaired() once they are accepted. The first narrows a list of names as the user types, and the
 * second turns its selected entry and line break button into a SaveEncoding. The third keeps the
 * damaged text unchanged and holds only a code page and a number of passes, from which both the
 * preview and the final text are worked out afresh. The preview uses just the beginning of a long
 * text, the final text all of it.
 */
#include "app/encoding_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "qt_text/qt_text.h"
#include "textfiles/code_page.h"

namespace runeweave {
namespace {

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// The dialog is the parent of the buttons and so deletes them; callers only place them in a
// layout.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// ---- The list of every encoding ----------------------------------------------

EncodingListDialog::EncodingListDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EncodingListDialog"));
  setWindowTitle(tr("Reload with Encoding"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(tr("&Search:"), this);
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("EncodingSearch"));
  search_->setClearButtonEnabled(true);
  label->setBuddy(search_);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("EncodingList"));
  for (const std::string& name : AllEncodings()) list_->addItem(FromStd(name));
  // One row is current from the start, so that OK gives an encoding even when nothing was typed.
  list_->setCurrentRow(0);
  auto* buttons = OkCancel(this);
  layout->addWidget(label);
  layout->addWidget(search_);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  connect(search_, &QLineEdit::textChanged, this, &EncodingListDialog::Filter);
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  resize(320, 420);
}

// Hides the names that do not contain the typed text, ignoring case and outer spaces; a blank
// search shows them all. The first match becomes current, so Enter after typing takes a visible
// name. With no match `first` stays null and no item is current.
void EncodingListDialog::Filter(const QString& text) {
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    const bool shown = item->text().contains(text.trimmed(), Qt::CaseInsensitive);
    item->setHidden(!shown);
    if (shown && first == nullptr) first = item;
  }
  list_->setCurrentItem(first);
}

QString EncodingListDialog::chosen() const {
  const QListWidgetItem* item = list_->currentItem();
  // A hidden item does not count as picked, since the user cannot see it.
  return item != nullptr && !item->isHidden() ? item->text() : QString();
}

// ---- Save As with Encoding ---------------------------------------------------

SaveEncodingDialog::SaveEncodingDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SaveEncodingDialog"));
  setWindowTitle(tr("Save As with Encoding"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  encoding_ = new QComboBox(this);
  encoding_->setObjectName(QStringLiteral("SaveEncoding"));
  // The Unicode forms first, then the common code pages, then every other
  // one ICU writes.
  encoding_->addItem(tr("UTF-8"), QStringLiteral("UTF-8"));
  // chosen() reads the second argument, not the translated label; "+BOM" at its end asks for a
  // byte order mark.
  encoding_->addItem(tr("UTF-8 with BOM"), QStringLiteral("UTF-8+BOM"));
  encoding_->addItem(tr("UTF-16 LE with BOM"), QStringLiteral("UTF-16LE+BOM"));
  encoding_->addItem(tr("UTF-16 BE with BOM"), QStringLiteral("UTF-16BE+BOM"));
  encoding_->insertSeparator(encoding_->count());
  // The code pages listed as common, remembered so that the full list below does not offer them
  // twice.
  std::vector<std::string> offered;
  for (const std::string& name : CommonEncodings()) {
    // The Unicode forms on offer are the four above; any other name that begins with "UTF-" is
    // left out, here and in the full list.
    if (name.starts_with("UTF-")) continue;
    encoding_->addItem(FromStd(name), FromStd(name));
    offered.push_back(name);
  }
  encoding_->insertSeparator(encoding_->count());
  for (const std::string& name : AllEncodings()) {
    if (name.starts_with("UTF-") || std::find(offered.begin(), offered.end(), name) != offered.end()) continue;
    encoding_->addItem(FromStd(name), FromStd(name));
  }
  form->addRow(tr("&Encoding:"), encoding_);
  auto* breaks = new QGroupBox(tr("Line breaks"), this);
  auto* breaks_layout = new QVBoxLayout(breaks);
  crlf_ = new QRadioButton(tr("&CR LF (as the text boxes hold them)"), breaks);
  crlf_->setObjectName(QStringLiteral("LineBreaksCrLf"));
  lf_ = new QRadioButton(tr("&LF"), breaks);
  lf_->setObjectName(QStringLiteral("LineBreaksLf"));
  // Radio buttons with the same parent exclude each other, so chosen() needs to ask only one of
  // them.
  crlf_->setChecked(true);
  breaks_layout->addWidget(crlf_);
  breaks_layout->addWidget(lf_);
  layout->addLayout(form);
  layout->addWidget(breaks);
  layout->addWidget(OkCancel(this));
}

SaveEncoding SaveEncodingDialog::chosen() const {
  SaveEncoding how;
  QString value = encoding_->currentData().toString();
  // "UTF-16LE+BOM" sets bom and loses its last 4 characters, leaving "UTF-16LE" as the name; plain
  // "UTF-8" passes through as it is.
  if (value.endsWith(QStringLiteral("+BOM"))) {
    how.bom = true;
    value.chop(4);
  }
  how.name = value.toStdString();
  how.line_breaks = lf_->isChecked() ? LineBreaks::kLf : LineBreaks::kCrLf;
  return how;
}

// ---- Fix Broken Encoding -----------------------------------------------------

FixEncodingDialog::FixEncodingDialog(const QString& text, QWidget* parent) : QDialog(parent), original_(View(text)) {
  setObjectName(QStringLiteral("FixEncodingDialog"));
  setWindowTitle(tr("Fix Broken Encoding"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  auto* label = new QLabel(tr("The text was misread &as:"), this);
  code_page_ = new QComboBox(this);
  code_page_->setObjectName(QStringLiteral("RepairCodePage"));
  for (const std::string& name : RepairCodePages()) code_page_->addItem(FromStd(name));
  label->setBuddy(code_page_);
  detect_ = new QPushButton(tr("&Detect"), this);
  detect_->setObjectName(QStringLiteral("RepairDetect"));
  // In a dialog a focused push button would otherwise become the default one, and Enter would
  // press it instead of Apply. The same holds for Repeat.
  detect_->setAutoDefault(false);
  repeat_ = new QPushButton(tr("&Repeat"), this);
  repeat_->setObjectName(QStringLiteral("RepairRepeat"));
  repeat_->setAutoDefault(false);
  repeat_->setToolTip(tr("Repair the preview once more, for text that was damaged twice"));
  row->addWidget(label);
  row->addWidget(code_page_, 1);
  row->addWidget(detect_);
  row->addWidget(repeat_);
  auto* preview_label = new QLabel(tr("&Preview:"), this);
  preview_ = new QPlainTextEdit(this);
  preview_->setObjectName(QStringLiteral("RepairPreview"));
  preview_->setReadOnly(true);
  preview_label->setBuddy(preview_);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("RepairSummary"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  QPushButton* apply = buttons->addButton(tr("A&pply"), QDialogButtonBox::AcceptRole);
  apply->setObjectName(QStringLiteral("RepairApply"));
  apply->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addLayout(row);
  layout->addWidget(preview_label);
  layout->addWidget(preview_, 1);
  layout->addWidget(summary_);
  layout->addWidget(buttons);
  // Connected only after the box was filled: adding the first name changes the index, which would
  // have run Preview before the preview and summary widgets existed. Another code page starts
  // again at one pass, as the repeats belonged to the old one.
  connect(code_page_, &QComboBox::currentIndexChanged, this, [this] {
    times_ = 1;
    Preview();
  });
  connect(detect_, &QPushButton::clicked, this, &FixEncodingDialog::Detect);
  connect(repeat_, &QPushButton::clicked, this, [this] {
    // Only the count grows. The passes are run again from the original text, so the preview and
    // repaired() agree.
    ++times_;
    Preview();
  });
  resize(520, 360);
  // The first code page was selected before the signal was connected, so the first preview is
  // asked for here.
  Preview();
}

// Returns a view into original_, at most 65,536 units long. If a longer text has 0xD83D as its
// last unit within the limit, the mask gives 0xD800, a high surrogate, and the view ends one unit
// earlier, at 65,535, leaving the whole pair out.
std::u16string_view FixEncodingDialog::Sample() const {
  std::size_t end = std::min(original_.size(), kPreviewUnits);
  // Not inside a surrogate pair.
  if (end < original_.size() && end > 0 && (original_[end - 1] & 0xFC00) == 0xD800) --end;
  return std::u16string_view(original_).substr(0, end);
}

QString FixEncodingDialog::repaired() const {
  const std::string codepage = code_page_->currentText().toStdString();
  std::u16string text = original_;
  // Each pass repairs the result of the one before: with times_ at 2, text damaged twice is taken
  // back two steps. All of the text is worked through on every call.
  for (int i = 0; i < times_; ++i) text = RepairText(text, codepage);
  return ToQString(text);
}

void FixEncodingDialog::Preview() {
  // A long text is shown, scored and detected by its beginning; Apply
  // repairs all of it.
  const std::string codepage = code_page_->currentText().toStdString();
  // A copy, because the passes replace it while original_ must stay as it was given.
  std::u16string text(Sample());
  RepairScore score;
  for (int i = 0; i < times_; ++i) {
    // Scored before the repair replaces the text, so each score belongs to the text its pass
    // starts from; the summary shows the last one.
    score = ScoreRepair(text, codepage);
    text = RepairText(text, codepage);
  }
  preview_->setPlainText(ToQString(text));
  const QString passes = times_ == 1 ? tr("Repaired once") : tr("Repaired %1 times").arg(times_);
  summary_->setText(score.valid_utf8 && score.lost == 0
                        ? tr("%1 from %2: nothing lost.").arg(passes, code_page_->currentText())
                        : tr("%1 from %2: %3 characters could not be repaired.")
                              .arg(passes, code_page_->currentText())
                              .arg(score.lost));
}

void FixEncodingDialog::Detect() {
  // Judged from the original text, not from the repaired preview, so earlier repeats have no
  // influence.
  const int index = code_page_->findText(FromStd(DetectRepairCodePage(Sample())));
  code_page_->setCurrentIndex(index);
  // Setting the index runs a preview only if the index changes. When the detected code page is
  // already the chosen one no signal comes, and these two lines still undo the repeats and refresh
  // the preview.
  times_ = 1;
  Preview();
}

}  // namespace runeweave
