// LicenseViewer: the licence agreement in a window of its own, read-only and
// scrollable, with a Close button. The about box's "License..." opens it
// over license.txt instead of handing the file to the desktop, whose viewer
// for text files may be this very program.

#ifndef RUNEWEAVE_ABOUT_LICENSE_VIEWER_H_
#define RUNEWEAVE_ABOUT_LICENSE_VIEWER_H_

#include <QDialog>
#include <QString>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
QT_END_NAMESPACE

namespace runeweave {

class LicenseViewer : public QDialog {
  Q_OBJECT

 public:
  // Shows `text` under the window caption `caption`.
  LicenseViewer(const QString& caption, const QString& text, QWidget* parent = nullptr);

  QString text() const;

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ABOUT_LICENSE_VIEWER_H_
