// The font dialog of "Change Font...": Qt's font picker (face, style, size,
// underline and strike-out, sample) with two rows added in its left column,
// in place of its own "Writing System" filter, that a stored font also
// carries: the script (its character-set number) and the colour.
//
// It offers only what a stored font can hold: of each face's styles, those
// that a stored bold and italic bit bring back (so "Condensed" or "Light"
// styles, which would be saved as plain ones, are not shown). It opens at a
// size that fits on the screen beside the main window.
//
// A face picked in the list keeps the chosen style where the face has one
// of the same boldness and slant, else takes its regular style.
//
// It hands back what it was given unless the user changed it: the face name
// stays as loaded (even one that is not installed and is shown as the
// nearest installed face) until another face is picked, the character set
// until another face or script is picked, and the colour until another
// colour is picked. Size and style are always the picker's.

#ifndef RUNEWEAVE_APP_FONT_DIALOG_H_
#define RUNEWEAVE_APP_FONT_DIALOG_H_

#include <QDialog>
#include <QString>

#include <functional>

#include "app/font_settings.h"

QT_BEGIN_NAMESPACE
class QComboBox;
class QFont;
class QFontDialog;
class QListView;
QT_END_NAMESPACE

namespace runeweave {

class FontDialog : public QDialog {
  Q_OBJECT

 public:
  // `exec_dialog` shows the colour dialog of "Custom..." modally.
  explicit FontDialog(std::function<int(QDialog&)> exec_dialog, QWidget* parent = nullptr);

  // Loads the dialog with `font`.
  void setStoredFont(const StoredFont& font);
  // The font as the dialog now shows it.
  StoredFont storedFont() const;

  // The picker inside; the user's face, style, size and effects are its.
  QFontDialog* picker() const { return picker_; }
  // The styles offered for the face now shown, and the one chosen.
  QStringList offeredStyles() const;
  QString currentStyle() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void arrangeRows(const QString& script_label, const QString& color_label);
  void pickerFontChanged(const QFont& font);
  void hideUnstorableStyles();
  void keepChosenStyle(const QString& family);
  void offerStorableStyles();
  void fillScripts(const QString& family, int keep, bool keep_always);
  void fillColors(qint32 keep);
  void colorChosen(int index);
  void selectColor(qint32 color);

  std::function<int(QDialog&)> exec_dialog_;
  QFontDialog* picker_ = nullptr;
  QListView* family_list_ = nullptr;  // the picker's own lists, where found
  QListView* style_list_ = nullptr;
  QComboBox* script_box_ = nullptr;
  QComboBox* color_box_ = nullptr;

  QString loaded_name_;
  int loaded_weight_bits_ = 0;  // the bold and italic bits as loaded
  int chosen_bits_ = 0;         // and as chosen since, kept across faces
  bool keeping_style_ = false;
  bool face_picked_by_user_ = false;  // while a key or the mouse works the face list
  QString shown_family_;              // the picker's face right after loading
  QString shown_style_;               // and its style then
  QString current_family_;            // the picker's face now
  int color_index_ = 0;               // the colour entry chosen last
  int custom_index_ = -1;             // the entry of a colour of no name, if any
  bool filling_ = false;
  bool offering_ = false;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_FONT_DIALOG_H_
