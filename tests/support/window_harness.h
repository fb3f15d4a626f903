// The main window as the settings and file-command tests drive it: over data
// folders of its own, with every dialog it shows handed to the test to
// answer, and every message box and program start recorded.

#ifndef RUNEWEAVE_TESTS_SUPPORT_WINDOW_HARNESS_H_
#define RUNEWEAVE_TESTS_SUPPORT_WINDOW_HARNESS_H_

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

#include "app/app_form.h"
#include "app/conversion_controller.h"
#include "editor/text_box_widget.h"
#include "net/curl_transport.h"

namespace runeweave::testing {

struct Message {
  MessageIcon icon;
  QString caption;
  QString text;
};

// How a test answers one dialog: it may look at it, fill it in and press
// its buttons; it returns the dialog's result.
using DialogAnswer = std::function<int(QDialog& dialog)>;

// Chooses `path` in a file dialog and presses its OK button, which checks the
// choice as it would for a user.
inline DialogAnswer ChooseFile(const QString& path) {
  return [path](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(path);
    dialog.accept();  // QFileDialog's own, which checks the choice
    return dialog.result();
  };
}

// Closes a file dialog with `path` as its choice without the dialog's own
// checks: a file that vanishes between the choice and the reading.
inline DialogAnswer ForceFile(const QString& path) {
  return [path](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(path);
    dialog.QDialog::done(QDialog::Accepted);
    return dialog.result();
  };
}

inline DialogAnswer Cancel() {
  return [](QDialog& dialog) {
    dialog.reject();
    return dialog.result();
  };
}

struct Services {
  UiServices make() {
    UiServices ui;
    ui.beep = [this] { ++beeps; };
    ui.inputQuery = [](const QString&, const QString&) { return std::optional<QString>(); };
    ui.messageBox = [this](MessageIcon icon, const QString& caption, const QString& text) {
      messages.append({icon, caption, text});
    };
    ui.openUrl = [](const QUrl&) { return false; };
    ui.execDialog = [this](QDialog& dialog) {
      shown.append(dialog.objectName());
      if (answers.empty()) {
        qWarning("unexpected dialog %s", qPrintable(dialog.objectName()));
        return int(QDialog::Rejected);
      }
      DialogAnswer answer = std::move(answers.front());
      answers.pop_front();
      return answer(dialog);
    };
    ui.startProgram = [this](const QString& program, QString& error) {
      started.append(program);
      if (!start_error.isEmpty()) error = start_error;
      return start_error.isEmpty();
    };
    return ui;
  }

  int beeps = 0;
  QList<Message> messages;
  std::deque<DialogAnswer> answers;  // for the dialogs to come, in order
  QStringList shown;                 // object names of the dialogs shown
  QStringList started;               // programs started
  QString start_error;               // non-empty: starting fails so
};

class Harness {
 public:
  Harness() = default;

  // The executable's folder, which is writable, so it is the data folder
  // unless a test blocks it.
  QString exeFolder() const { return exe_dir_.path(); }
  QString configBase() const { return config_dir_.path(); }
  QString settingsPath() const { return exe_dir_.filePath(QStringLiteral("settings.ini")); }
  QString file(const QString& name) const { return work_dir_.filePath(name); }

  void writeSettings(const QByteArray& bytes) const { WriteBytes(settingsPath(), bytes); }
  QByteArray settingsBytes() const { return ReadBytes(settingsPath()); }
  bool settingsExist() const { return QFile::exists(settingsPath()); }

  // Creates (again) the window over these folders and shows it.
  void start() {
    form_.reset();
    form_ =
        std::make_unique<TAppForm>(std::make_shared<CurlTransport>(), services.make(),
                                   QStringLiteral(RUNEWEAVE_EXECUTABLE), DataFolderPlaces{exeFolder(), configBase()});
    form_->show();
  }

  TAppForm& form() { return *form_; }
  TextBox* memo1() { return child<TextBox>("Memo1"); }
  TextBox* memo2() { return child<TextBox>("Memo2"); }
  QAction* action(const char* name) { return child<QAction>(name); }

  // Runs a menu command as a click on its item does.
  void click(const char* action_name) { action(action_name)->trigger(); }

  template <typename T>
  T* child(const char* name) {
    T* found = form_->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no child %s", name);
    return found;
  }

  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
      qFatal("cannot write %s", qPrintable(path));
    }
  }
  static QByteArray ReadBytes(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
  }

  Services services;

 private:
  QTemporaryDir exe_dir_;
  QTemporaryDir config_dir_;
  QTemporaryDir work_dir_;
  std::unique_ptr<TAppForm> form_;
};

}  // namespace runeweave::testing

#endif  // RUNEWEAVE_TESTS_SUPPORT_WINDOW_HARNESS_H_
