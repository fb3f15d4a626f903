#include "app/font_dialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "app/shared_dialogs.h"

namespace runeweave {
namespace {

struct NamedColor {
  const char* name;
  qint32 number;  // 0x00BBGGRR
};

// The sixteen colours of the classic font dialog, after the window-text
// colour that a fresh installation uses.
constexpr NamedColor kColors[] = {
    {QT_TRANSLATE_NOOP("Runeweave", "Window Text"), kWindowTextColor},
    {QT_TRANSLATE_NOOP("Runeweave", "Black"), 0x000000},
    {QT_TRANSLATE_NOOP("Runeweave", "Maroon"), 0x000080},
    {QT_TRANSLATE_NOOP("Runeweave", "Green"), 0x008000},
    {QT_TRANSLATE_NOOP("Runeweave", "Olive"), 0x008080},
    {QT_TRANSLATE_NOOP("Runeweave", "Navy"), 0x800000},
    {QT_TRANSLATE_NOOP("Runeweave", "Purple"), 0x800080},
    {QT_TRANSLATE_NOOP("Runeweave", "Teal"), 0x808000},
    {QT_TRANSLATE_NOOP("Runeweave", "Gray"), 0x808080},
    {QT_TRANSLATE_NOOP("Runeweave", "Silver"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("Runeweave", "Red"), 0x0000FF},
    {QT_TRANSLATE_NOOP("Runeweave", "Lime"), 0x00FF00},
    {QT_TRANSLATE_NOOP("Runeweave", "Yellow"), 0x00FFFF},
    {QT_TRANSLATE_NOOP("Runeweave", "Blue"), 0xFF0000},
    {QT_TRANSLATE_NOOP("Runeweave", "Fuchsia"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("Runeweave", "Aqua"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("Runeweave", "White"), 0xFFFFFF},
};

// The face's own name for the style of `font`. The picker finds styles by
// name, and not every face calls its upright style "Normal" ("Book",
// "Regular"); without the right name it would take the face's first style,
// which may be an oblique one.
QString StyleNameFor(const QString& family, const QFont& font) {
  QString best;
  int best_distance = std::numeric_limits<int>::max();
  for (const QString& style : QFontDatabase::styles(family)) {
    // Oblique counts as italic here, as it does for the stored style bits.
    const QFont candidate = QFontDatabase::font(family, style, font.pointSize());
    if ((candidate.style() != QFont::StyleNormal) != font.italic()) continue;
    const int distance = std::abs(candidate.weight() - font.weight());
    if (distance < best_distance) {
      best = style;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

FontDialog::FontDialog(std::function<int(QDialog&)> exec_dialog, QWidget* parent)
    : QDialog(parent), exec_dialog_(std::move(exec_dialog)) {
  setObjectName(QStringLiteral("FontDialog1"));
  setWindowTitle(TranslateText("Font"));
  setSizeGripEnabled(true);

  picker_ = new QFontDialog(this);
  picker_->setObjectName(QStringLiteral("FontPicker"));
  picker_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  picker_->setWindowFlags(Qt::Widget);  // a part of this dialog, not a window
  picker_->setSizeGripEnabled(false);
  picker_->installEventFilter(this);
  connect(picker_, &QFontDialog::currentFontChanged, this, &FontDialog::pickerFontChanged);

  script_box_ = new QComboBox(this);
  script_box_->setObjectName(QStringLiteral("ScriptBox"));
  color_box_ = new QComboBox(this);
  color_box_->setObjectName(QStringLiteral("ColorBox"));
  connect(color_box_, &QComboBox::currentIndexChanged, this, &FontDialog::colorChosen);

  auto* rows = new QFormLayout;
  rows->addRow(TranslateText("Sc&ript:"), script_box_);
  rows->addRow(TranslateText("&Color:"), color_box_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picker_);
  layout->addLayout(rows);
  layout->addWidget(buttons);

  setStoredFont(FontDialogDesignFont());
}

void FontDialog::setStoredFont(const StoredFont& font) {
  const QScopedValueRollback<bool> filling(filling_, true);
  loaded_name_ = font.name;
  // A face that is not installed is shown as the face that stands in for it
  // in the text boxes.
  QFont shown = ToQFont(font);
  if (!QFontDatabase::hasFamily(font.name)) shown.setFamily(QFontInfo(shown).family());
  const QString style = StyleNameFor(shown.family(), shown);
  if (!style.isEmpty()) shown.setStyleName(style);
  picker_->setCurrentFont(shown);
  shown_family_ = current_family_ = picker_->currentFont().family();
  fillScripts(shown_family_, font.charset, /*keep_always=*/true);
  fillColors(font.color);
}

StoredFont FontDialog::storedFont() const {
  const QFont chosen = picker_->currentFont();
  StoredFont font;
  font.name = chosen.family() == shown_family_ ? loaded_name_ : chosen.family();
  font.charset = script_box_->currentData().toInt();
  font.color = color_box_->currentData().toInt();
  const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pointSize();
  font.size = std::max(1, qRound(points));
  font.style = StyleBits(chosen);
  return font;
}

bool FontDialog::eventFilter(QObject* watched, QEvent* event) {
  // The picker is a dialog of its own kind: left alone it would hide itself
  // on Escape and swallow Enter. Both belong to this dialog.
  if (watched == picker_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FontDialog::pickerFontChanged(const QFont& font) {
  if (filling_ || font.family() == current_family_) return;
  // Another face: its scripts, keeping the chosen one where the face has it.
  current_family_ = font.family();
  const QScopedValueRollback<bool> filling(filling_, true);
  fillScripts(current_family_, script_box_->currentData().toInt(), /*keep_always=*/false);
}

void FontDialog::fillScripts(const QString& family, int keep, bool keep_always) {
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
  QList<int> numbers;
  for (const CharsetInfo& info : KnownCharsets()) {
    if (info.writingSystem != QFontDatabase::Any && systems.contains(info.writingSystem)) {
      numbers.append(info.number);
    }
  }
  if (keep_always && !numbers.contains(keep)) {
    numbers.insert(std::lower_bound(numbers.begin(), numbers.end(), keep), keep);
  }
  if (numbers.isEmpty()) numbers.append(kDefaultCharset);

  script_box_->clear();
  for (const int number : numbers) script_box_->addItem(CharsetName(number), number);
  script_box_->setCurrentIndex(std::max(0, script_box_->findData(keep)));
}

void FontDialog::fillColors(qint32 keep) {
  color_box_->clear();
  custom_index_ = -1;
  for (const NamedColor& color : kColors) color_box_->addItem(TranslateText(color.name), color.number);
  color_box_->addItem(TranslateText("Custom..."));  // no number: opens the colour dialog
  selectColor(keep);
}

void FontDialog::selectColor(qint32 color) {
  const QScopedValueRollback<bool> filling(filling_, true);
  int index = color_box_->findData(color);
  if (index < 0) {
    // A colour of no name: one "Custom" entry just above "Custom...".
    if (custom_index_ < 0) {
      custom_index_ = color_box_->count() - 1;
      color_box_->insertItem(custom_index_, TranslateText("Custom"), color);
    } else {
      color_box_->setItemData(custom_index_, color);
    }
    index = custom_index_;
  }
  // Swatches follow the palette, so system colours show as they look.
  for (int i = 0; i < color_box_->count(); ++i) {
    const QVariant number = color_box_->itemData(i);
    if (!number.isValid()) continue;
    QPixmap swatch(16, 12);
    swatch.fill(ToQColor(number.toInt(), palette()));
    color_box_->setItemIcon(i, swatch);
  }
  color_box_->setCurrentIndex(index);
  color_index_ = index;
}

void FontDialog::colorChosen(int index) {
  if (filling_ || index < 0) return;
  if (color_box_->itemData(index).isValid()) {
    color_index_ = index;
    return;
  }
  // "Custom...": any colour, starting from the one shown so far.
  const qint32 current = color_box_->itemData(color_index_).toInt();
  QColorDialog dialog(ToQColor(current, palette()), this);
  dialog.setObjectName(QStringLiteral("ColorDialog1"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (exec_dialog_(dialog) == QDialog::Accepted) {
    selectColor(ColorNumber(dialog.selectedColor()));
  } else {
    const QScopedValueRollback<bool> filling(filling_, true);
    color_box_->setCurrentIndex(color_index_);
  }
}

}  // namespace runeweave
