// The dialogs of the encoding commands: the searchable list of every
// encoding ("Reload with Encoding" > "More Encodings..."), the choice of
// encoding and line breaks for "Save As with Encoding...", and "Fix Broken
// Encoding...", which repairs the output from a chosen code page with a
// preview. They only present; the conversions are textfiles/'s.

#ifndef RUNEWEAVE_APP_ENCODING_DIALOGS_H_
#define RUNEWEAVE_APP_ENCODING_DIALOGS_H_

#include <QDialog>
#include <QString>
#include <QStringList>

#include <string>

#include "textfiles/encodings.h"

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
QT_END_NAMESPACE

namespace runeweave {

// Every encoding ICU converts, narrowed as the user types.
class EncodingListDialog : public QDialog {
  Q_OBJECT

 public:
  explicit EncodingListDialog(QWidget* parent = nullptr);

  // The encoding picked, or empty.
  QString chosen() const;
  QLineEdit* search() const { return search_; }
  QListWidget* list() const { return list_; }

 private:
  void Filter(const QString& text);

  QLineEdit* search_;
  QListWidget* list_;
};

// "Save As with Encoding...": the encoding (UTF-8, UTF-8 with BOM, UTF-16
// LE or BE with BOM, then the code pages) and the line breaks.
class SaveEncodingDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SaveEncodingDialog(QWidget* parent = nullptr);

  SaveEncoding chosen() const;
  QComboBox* encoding() const { return encoding_; }

 private:
  QComboBox* encoding_;
  QRadioButton* crlf_;
  QRadioButton* lf_;
};

// "Fix Broken Encoding...": what the text was misread as, the repaired
// text before it is applied, "Detect" and "Repeat".
class FixEncodingDialog : public QDialog {
  Q_OBJECT

 public:
  // `text` is the output box's text.
  FixEncodingDialog(const QString& text, QWidget* parent = nullptr);

  // The text to put into the output box: the whole text repaired as the
  // preview shows it.
  QString repaired() const;
  QComboBox* codePage() const { return code_page_; }
  QPushButton* detectButton() const { return detect_; }
  QPushButton* repeatButton() const { return repeat_; }
  int times() const { return times_; }

 private:
  // A long text is previewed by its first this many units.
  static constexpr std::size_t kPreviewUnits = std::size_t{1} << 16;

  std::u16string_view Sample() const;
  void Preview();
  void Detect();

  std::u16string original_;
  int times_ = 1;
  QComboBox* code_page_;
  QPlainTextEdit* preview_;
  QLabel* summary_;
  QPushButton* detect_;
  QPushButton* repeat_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_ENCODING_DIALOGS_H_
