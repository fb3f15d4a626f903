#include "app/font_dialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScreen>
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

// The size the dialog opens at, where the screen has room: about the main
// window's, with lists a few rows long.
constexpr QSize kOpeningSize(480, 440);

// The face's own name for the style of `font`, as far as a stored font can
// say it: bold or not, italic or not. The picker finds styles by name, and
// not every face calls its upright style "Normal" ("Book", "Regular");
// without the right name it would take the face's first style, which may
// be an oblique one.
QString StyleNameFor(const QString& family, const QFont& font) {
  const QStringList styles = QFontDatabase::styles(family);
  // The style a stored font comes back as is the one Qt's font matching
  // gives the family with that weight and slant.
  QFont plain(family);
  plain.setBold(font.bold());
  plain.setItalic(font.italic());
  const QString matched = QFontInfo(plain).styleName();
  if (styles.contains(matched)) return matched;
  // Failing that, the nearest weight of the right slant.
  QString best;
  int best_distance = std::numeric_limits<int>::max();
  for (const QString& style : styles) {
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

// The styles of `family` that a stored font can hold: those that come back
// as themselves from their bold and italic bits (at most one each for
// plain, bold, italic and bold italic). Where none does, every style stays,
// rather than none.
QStringList StorableStyles(const QString& family) {
  const QStringList styles = QFontDatabase::styles(family);
  QStringList offered;
  for (const QString& style : styles) {
    const QFont face = QFontDatabase::font(family, style, 12);
    QFont stored(family);
    stored.setBold(face.weight() >= QFont::DemiBold);  // as StyleBits counts them
    stored.setItalic(face.style() != QFont::StyleNormal);
    if (StyleNameFor(family, stored) == style) offered.append(style);
  }
  return offered.isEmpty() ? styles : offered;
}

// The widget in `grid` at `row`, `column`, if it is a T.
template <typename T>
T* GridWidget(const QGridLayout* grid, int row, int column) {
  const QLayoutItem* item = grid ? grid->itemAtPosition(row, column) : nullptr;
  return item ? qobject_cast<T*>(item->widget()) : nullptr;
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

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picker_);
  arrangeRows(TranslateText("Sc&ript"), TranslateText("&Color"));
  layout->addWidget(buttons);

  setStoredFont(FontDialogDesignFont());

  // Where the screen has room, about the main window's size; the dialog
  // then centres itself over the window and stays on the screen.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  QSize size = kOpeningSize.expandedTo(minimumSizeHint());
  if (screen) size = size.boundedTo(screen->availableSize() - (frameSize() - this->size()));
  resize(size);
}

void FontDialog::arrangeRows(const QString& script_label, const QString& color_label) {
  auto* script_caption = new QLabel(script_label, this);
  auto* color_caption = new QLabel(color_label, this);
  script_caption->setBuddy(script_box_);
  color_caption->setBuddy(color_box_);

  // The picker lays out its parts in a grid: captions above their fields,
  // the face's column on the left, the sample to the right of the effects,
  // and below the effects its writing-system filter (whose choice of script
  // only narrows the list of faces). The two rows take the filter's place,
  // in the same form, and the sample grows beside them.
  auto* grid = qobject_cast<QGridLayout*>(picker_->layout());
  family_list_ = GridWidget<QListView>(grid, 2, 0);
  style_list_ = GridWidget<QListView>(grid, 2, 2);
  if (family_list_ && style_list_) {
    connect(style_list_->model(), &QAbstractItemModel::modelReset, this, &FontDialog::hideUnstorableStyles);
    family_list_->installEventFilter(this);
    family_list_->viewport()->installEventFilter(this);
  } else {
    family_list_ = style_list_ = nullptr;  // every style stays on offer
  }
  auto* writing_caption = GridWidget<QLabel>(grid, 5, 0);
  auto* writing_box = GridWidget<QComboBox>(grid, 7, 0);
  QWidget* sample = GridWidget<QWidget>(grid, 4, 2);
  if (grid && writing_caption && writing_box && sample && grid->rowCount() == 10) {
    writing_caption->hide();
    writing_box->hide();
    // Rows 5 to 7 were the filter's (caption, gap, field); the colour's
    // follow in 8 to 10, where the picker's own buttons (row 9, hidden)
    // leave room.
    grid->addWidget(script_caption, 5, 0);
    grid->addWidget(script_box_, 7, 0);
    color_caption->setContentsMargins(0, grid->rowMinimumHeight(6) * 2, 0, 0);  // a little apart
    grid->addWidget(color_caption, 8, 0);
    grid->addWidget(color_box_, 10, 0);
    grid->setRowMinimumHeight(9, grid->rowMinimumHeight(6));
    grid->removeWidget(sample);
    grid->addWidget(sample, 4, 2, 7, 3);
    return;
  }
  // A picker laid out otherwise: the rows go below it.
  auto* rows = new QFormLayout;
  rows->addRow(script_caption, script_box_);
  rows->addRow(color_caption, color_box_);
  static_cast<QVBoxLayout*>(layout())->addLayout(rows);
}

void FontDialog::setStoredFont(const StoredFont& font) {
  const QScopedValueRollback<bool> filling(filling_, true);
  loaded_name_ = font.name;
  loaded_weight_bits_ = font.style & (kStyleBold | kStyleItalic);
  // A face that is not installed is shown as the face that stands in for it
  // in the text boxes.
  QFont shown = ToQFont(font);
  if (!QFontDatabase::hasFamily(font.name)) shown.setFamily(QFontInfo(shown).family());
  const QString style = StyleNameFor(shown.family(), shown);
  if (!style.isEmpty()) shown.setStyleName(style);
  picker_->setCurrentFont(shown);
  offerStorableStyles();
  shown_family_ = current_family_ = picker_->currentFont().family();
  shown_style_ = currentStyle();
  chosen_bits_ = loaded_weight_bits_;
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
  // The face and style as they were shown: bold and italic stay as loaded.
  // A face that stands in for one not installed may have no italic (or no
  // bold) of its own, and showing it must not lose the stored style.
  if (chosen.family() == shown_family_ && currentStyle() == shown_style_) {
    font.style = (font.style & ~(kStyleBold | kStyleItalic)) | loaded_weight_bits_;
  }
  return font;
}

bool FontDialog::eventFilter(QObject* watched, QEvent* event) {
  // A face the user picks in the list (by key, typed name or mouse) keeps
  // the chosen style; one set through the picker brings its own.
  if (family_list_ && (watched == family_list_ || watched == family_list_->viewport()) && !face_picked_by_user_ &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
       event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
    const QScopedValueRollback<bool> picking(face_picked_by_user_, true);
    QCoreApplication::sendEvent(watched, event);
    return true;
  }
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

QStringList FontDialog::offeredStyles() const {
  QStringList styles;
  if (!style_list_) return QFontDatabase::styles(picker_->currentFont().family());
  const QAbstractItemModel* model = style_list_->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    if (!style_list_->isRowHidden(row)) styles.append(model->index(row, 0).data().toString());
  }
  return styles;
}

QString FontDialog::currentStyle() const {
  return style_list_ ? style_list_->currentIndex().data().toString() : picker_->currentFont().styleName();
}

void FontDialog::hideUnstorableStyles() {
  // The picker fills its style list anew for each face it shows, and then
  // chooses one of them (offerStorableStyles mends a choice of one hidden).
  if (!style_list_ || !family_list_) return;
  const QString family = family_list_->currentIndex().data().toString();
  const QStringList offered = StorableStyles(family);
  const QAbstractItemModel* model = style_list_->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    style_list_->setRowHidden(row, !offered.contains(model->index(row, 0).data().toString()));
  }
}

void FontDialog::offerStorableStyles() {
  if (!style_list_ || !family_list_ || offering_) return;
  const QScopedValueRollback<bool> offering(offering_, true);
  hideUnstorableStyles();
  const QString family = family_list_->currentIndex().data().toString();
  const QAbstractItemModel* model = style_list_->model();
  const int current = style_list_->currentIndex().row();
  if (current >= 0 && !style_list_->isRowHidden(current)) return;
  // A style that is not offered: the offered one of the same boldness and
  // slant, which the picker then shows.
  const QString style = StyleNameFor(family, picker_->currentFont());
  for (int row = 0; row < model->rowCount(); ++row) {
    if (style_list_->isRowHidden(row)) continue;
    if (model->index(row, 0).data().toString() == style || style.isEmpty()) {
      style_list_->setCurrentIndex(model->index(row, 0));
      return;
    }
  }
}

void FontDialog::pickerFontChanged(const QFont& font) {
  if (keeping_style_) return;
  if (!filling_ && face_picked_by_user_ && font.family() != current_family_) {
    const QScopedValueRollback<bool> keeping(keeping_style_, true);
    keepChosenStyle(font.family());
  }
  offerStorableStyles();
  if (filling_) return;
  const QFont shown = picker_->currentFont();
  chosen_bits_ = StyleBits(shown) & (kStyleBold | kStyleItalic);
  if (shown.family() == current_family_) return;
  // Another face: its scripts, keeping the chosen one where the face has it.
  current_family_ = shown.family();
  const QScopedValueRollback<bool> filling(filling_, true);
  fillScripts(current_family_, script_box_->currentData().toInt(), /*keep_always=*/false);
}

void FontDialog::keepChosenStyle(const QString& family) {
  // The picker keeps a style only by its name, and else takes the face's
  // first style, which may be a slanted one: the style of the same
  // boldness and slant, where the face has one, else its regular style.
  if (!style_list_) return;
  QFont wanted(family);
  wanted.setBold(chosen_bits_ & kStyleBold);
  wanted.setItalic(chosen_bits_ & kStyleItalic);
  QString style = StyleNameFor(family, wanted);
  const auto bits = [&](const QString& name) {
    return StyleBits(QFontDatabase::font(family, name, 12)) & (kStyleBold | kStyleItalic);
  };
  if (style.isEmpty() || bits(style) != chosen_bits_) style = StyleNameFor(family, QFont(family));
  if (style.isEmpty()) return;
  const QAbstractItemModel* model = style_list_->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->index(row, 0).data().toString() == style) {
      style_list_->setCurrentIndex(model->index(row, 0));
      return;
    }
  }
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
