// The open and save dialogs of the text-file commands.
//
// Both are the desktop's own file dialogs where the platform theme offers
// them (GTK, KDE or the desktop portal), Qt's own elsewhere; resizable, with
// no initial folder of their own: they open where the last chosen file was,
// or in the working folder. Qt uses a native dialog only for an object whose
// class is QFileDialog itself, so these classes add no Q_OBJECT: their
// metaObject() is QFileDialog's, and their overrides are plain virtuals.

#ifndef RUNEWEAVE_APP_FILE_DIALOGS_H_
#define RUNEWEAVE_APP_FILE_DIALOGS_H_

#include <QFileDialog>
#include <QString>

namespace runeweave {

// The default extension of both dialogs.
inline constexpr char kTextFileSuffix[] = "txt";

// "Load from file...": the filters "Text File (*.txt)" (chosen at first) and
// "Any File (*.*)", which lists every file, including those whose names have
// no dot. A name typed without an extension is taken with ".txt" when such a
// file exists, otherwise as typed.
class OpenFileDialog : public QFileDialog {
 public:
  // `last_name` is the file chosen last time, or empty.
  OpenFileDialog(QWidget* parent, const QString& last_name);

  // The file the user chose.
  QString fileName() const;

 protected:
  void accept() override;

 private:
  QString chosen_;  // set when accept() added the extension itself
};

// "Save to file...": the filter "Text File (*.txt)", ".txt" added to a name
// without an extension, and a question before an existing file is replaced.
class SaveFileDialog : public QFileDialog {
 public:
  SaveFileDialog(QWidget* parent, const QString& last_name);

  QString fileName() const;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_FILE_DIALOGS_H_
