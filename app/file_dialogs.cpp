#include "app/file_dialogs.h"

#include <QFileInfo>

#include "app/shared_dialogs.h"

namespace runeweave {
namespace {

// A name filter whose shown text (looked up by TranslateText) and patterns
// are given apart. The dialog
// shows only what precedes the last parenthesised group (its details are
// hidden) and matches the patterns in that group; so "Any File (*.*)" can
// list names without a dot too, as "any file" promises.
QString NameFilter(const char* shown, const char* patterns) {
  return TranslateText(shown) + QStringLiteral(" (") + QLatin1String(patterns) + u')';
}

void SetUp(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setSizeGripEnabled(true);
}

}  // namespace

OpenFileDialog::OpenFileDialog(QWidget* parent, const QString& last_name) : QFileDialog(parent) {
  setObjectName(QStringLiteral("OpenDialog1"));
  SetUp(*this);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  setNameFilters({NameFilter(QT_TRANSLATE_NOOP("Runeweave", "Text File (*.txt)"), "*.txt"),
                  NameFilter(QT_TRANSLATE_NOOP("Runeweave", "Any File (*.*)"), "*")});
  selectNameFilter(nameFilters().first());
  if (!last_name.isEmpty()) selectFile(last_name);
}

QString OpenFileDialog::fileName() const { return chosen_.isEmpty() ? selectedFiles().value(0) : chosen_; }

void OpenFileDialog::accept() {
  // Qt's own default suffix would be added even to an existing file named
  // without an extension, which could then never be opened; so it is done
  // here, only where the name as typed does not exist.
  chosen_.clear();
  const QStringList files = selectedFiles();
  if (files.size() == 1) {
    const QFileInfo typed(files.first());
    const QFileInfo with_suffix(typed.filePath() + u'.' + QLatin1String(kTextFileSuffix));
    if (!typed.exists() && !typed.fileName().contains(u'.') && with_suffix.isFile()) {
      chosen_ = with_suffix.absoluteFilePath();
      QDialog::accept();
      return;
    }
  }
  QFileDialog::accept();
}

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& last_name) : QFileDialog(parent) {
  setObjectName(QStringLiteral("SaveDialog1"));
  SetUp(*this);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setNameFilters({NameFilter(QT_TRANSLATE_NOOP("Runeweave", "Text File (*.txt)"), "*.txt")});
  setDefaultSuffix(QLatin1String(kTextFileSuffix));
  // Replacing an existing file is asked about (Qt's default, kept on purpose).
  setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!last_name.isEmpty()) selectFile(last_name);
}

QString SaveFileDialog::fileName() const { return selectedFiles().value(0); }

}  // namespace runeweave
