// TAppForm: the main window. It lays out the direction buttons, the scheme
// list, the input and output boxes, the status bar and the menus, takes the
// program's identity from the executable's version block, keeps the font and
// "Remove Null Characters" in "settings.ini", loads and saves text files,
// and forwards every conversion event to the ConversionController, whose
// state it mirrors.
//
// Every command is within reach of the keyboard: access letters on the
// menus and their items, standard shortcuts (Ctrl+O, Ctrl+S, Ctrl+Q, F1),
// Ctrl+plus, Ctrl+minus and Ctrl+0 (or Ctrl+wheel over a box) to zoom the
// two boxes for the session. A file dropped anywhere on the window loads
// as "Load from file..." loads it.

#ifndef RUNEWEAVE_APP_APP_FORM_H_
#define RUNEWEAVE_APP_APP_FORM_H_

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/font_settings.h"
#include "app/ui_services.h"
#include "engine/detect.h"
#include "settings/data_folder.h"
#include "settings/settings_ini.h"
#include "textfiles/encodings.h"

QT_BEGIN_NAMESPACE
class QAction;
class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QProgressBar;
class QRadioButton;
class QSplitter;
class QStatusBar;
class QTimer;
QT_END_NAMESPACE

namespace runeweave {

class ConversionController;
class FormTransport;
class SchemeDetection;
class TChecker;
class TNewVer;
class TextBox;
struct UpdateCheckConfig;
struct UpdateCheckState;

// The identity texts, taken from the version block once at start-up.
struct AppIdentity {
  QString AppCompanyName;  // CompanyName of the version block
  QString AppProductName;  // ProductName of the version block
  QString AppName;         // AppCompanyName + " - " + AppProductName; the caption
  QString AppVersion;      // "major.minor" of the fixed file version
};

class TAppForm : public QMainWindow {
  Q_OBJECT

 public:
  // The update check and the feedback form post through `transport`.
  // `executable_path` is the file whose version block names the program and
  // which "Reset to Defaults..." starts again; empty means this program's own
  // executable. `places` moves the data folder's candidates (for tests).
  explicit TAppForm(std::shared_ptr<FormTransport> transport, UiServices ui = DefaultUiServices(),
                    QString executable_path = QString(), DataFolderPlaces places = {}, QWidget* parent = nullptr);
  ~TAppForm() override;

  const AppIdentity& identity() const { return identity_; }
  ConversionController& controller() const { return *controller_; }
  // The detections of "Detect Encoding..." and of the hint after a failed
  // DECODE, each answering only its newest request.
  SchemeDetection& detection() const { return *detection_; }
  SchemeDetection& hintDetection() const { return *hint_detection_; }
  const UiServices& ui() const { return ui_; }

  // The folder of "settings.ini", ending in "/".
  const QString& dataFolder() const { return data_folder_; }
  // The settings as they stand in memory (the file changes only on a save).
  const SettingsIni& settingsIni() const { return settings_; }
  // The font of both text boxes, as it would be stored.
  const StoredFont& memoFont() const { return memo_font_; }
  // The session's zoom of both boxes, in steps from the stored font's size
  // (0: as stored). It is never saved.
  int zoomSteps() const { return zoom_steps_; }
  void setZoomSteps(int steps);

  // Puts the text of the file at `path` into the input box by the rules of
  // "Load from file..." (which calls it); a file that cannot be loaded raises
  // that command's error. OpenInputFile does the same for a file that
  // arrives otherwise (the command line, a drop), showing an error as a
  // failed menu command does.
  void LoadInputFile(const QString& path);
  void OpenInputFile(const QString& path);
  // "Reload with Encoding": the file loaded last read again in `encoding`
  // (an ICU converter name), as one undoable change of the input box.
  void ReloadWithEncoding(const QString& encoding);

  // Tests: files of at least this many bytes load off the user-interface
  // thread (4 MiB by default), and a watcher told when such a load starts,
  // with the action that cancels it.
  void setBackgroundLoadBytes(qint64 bytes) { background_load_bytes_ = bytes; }
  void setLoadWatcher(std::function<void(const std::function<void()>& cancel)> watcher) {
    load_watcher_ = std::move(watcher);
  }

  // How the update check is set up when the first tick of TimerChecker
  // starts it: `tune` adjusts the configuration (store, endpoint, time-outs).
  // For tests; set before the tick.
  struct UpdateCheckSetup {
    std::function<void(UpdateCheckConfig&)> tune;
  };
  void setUpdateCheckSetup(UpdateCheckSetup setup) { update_setup_ = std::move(setup); }
  // What the check found; read it only once it is done().
  const UpdateCheckState& updateCheckState() const { return *check_state_; }
  // The update popup, once the check has shown one.
  TNewVer* newVersionPopup() const { return NewVer.get(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void createControls();
  void createMenus();
  void createStatusBar();
  void createZoomCommands();
  void ApplyMemoFonts();
  void OpenDroppedFile(const QString& path);
  QAction* addCommand(QMenu* menu, const char* name, const QString& text, void (TAppForm::*handler)(),
                      const char* icon = nullptr);

  void FormCreate();
  void ApplyStoredSettings();
  // The user's configuration folder, for the settings and the update check.
  QString configBase() const;
  void SetMemoFont(const StoredFont& font);
  void FormShow();

  void Memo1Change();
  void ShowBusy(bool busy);
  void ComboBox1Change(int index);
  void RadioButton1Click();
  void RadioButton2Click();
  bool Memo2KeyDown(const QKeyEvent& event);
  void Splitter1Moved();
  void TimerCheckerTimer();

  void Loadfromfile1Click();
  void DetectEncoding1Click();
  void ShowDetectedSchemes(const std::vector<DetectCandidate>& candidates);
  void UseDetectedScheme(const DetectCandidate& candidate);
  void AfterPipelineRan(bool succeeded);
  void ShowDetectHint(const DetectCandidate* candidate);
  void Exit1Click();
  void Savetofile1Click();
  // The save dialog: the file chosen (remembered for next time), or empty.
  QString ChooseSaveFile();
  void FixBrokenUTF8Encoding1Click();
  void MoreEncodings1Click();
  void SaveAswithEncoding1Click();
  void FixBrokenEncoding1Click();
  // The status bar names what the file loaded last was read as.
  void ShowReadAs(const ReadAs& as);
  void ShowReadAs(const QString& said);
  void ChangeFont1Click();
  void RemoveNullCharacters1Click();
  void ResettoDefaults1Click();
  void Help2Click();
  void UpdateNotifications1Click();
  void SendFeedback1Click();
  void About1Click();

  std::shared_ptr<FormTransport> transport_;
  UiServices ui_;
  QString executable_path_;
  DataFolderPlaces places_;
  AppIdentity identity_;

  QString data_folder_;
  SettingsIni settings_;
  StoredFont memo_font_ = MemoDesignFont();
  qint64 background_load_bytes_ = qint64{4} << 20;
  std::function<void(const std::function<void()>& cancel)> load_watcher_;
  int zoom_steps_ = 0;
  QString open_file_name_;  // the file chosen last in the open dialog
  QString save_file_name_;  // and in the save dialog
  QString loaded_file_;     // the file loaded last, for "Reload with Encoding"

  QWidget* Panel1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label1 = nullptr;
  TextBox* Memo1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QLabel* Label2 = nullptr;
  TextBox* Memo2 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* FailureLabel = nullptr;   // why the last conversion failed
  QLabel* EncodingLabel = nullptr;  // what the file loaded last was read as
  QLabel* BusyLabel = nullptr;      // "Converting..." while the output is behind
  QLabel* DetectHint = nullptr;     // after a failed DECODE: the scheme the input looks like
  QProgressBar* BusyProgress = nullptr;
  QTimer* BusyTimer = nullptr;
  QTimer* TimerChecker = nullptr;

  QAction* Loadfromfile1 = nullptr;
  QAction* DetectEncoding1 = nullptr;
  QAction* SwitchToDetected = nullptr;  // the key the hint names; no menu item
  QAction* Exit1 = nullptr;
  QAction* Savetofile1 = nullptr;
  QAction* FixBrokenUTF8Encoding1 = nullptr;
  QMenu* ReloadwithEncoding1 = nullptr;
  QAction* SaveAswithEncoding1 = nullptr;
  QAction* FixBrokenEncoding1 = nullptr;
  QAction* ChangeFont1 = nullptr;
  QAction* RemoveNullCharacters1 = nullptr;
  QAction* ResettoDefaults1 = nullptr;
  QAction* Help2 = nullptr;
  QAction* UpdateNotifications1 = nullptr;
  QAction* SendFeedback1 = nullptr;
  QAction* About1 = nullptr;

  ConversionController* controller_ = nullptr;
  SchemeDetection* detection_ = nullptr;
  SchemeDetection* hint_detection_ = nullptr;
  std::optional<DetectCandidate> hinted_;  // what the status bar's hint names

  UpdateCheckSetup update_setup_;
  bool UpdateCheckStarted = false;
  std::shared_ptr<UpdateCheckState> check_state_;
  QPointer<TChecker> checker_;  // frees itself when it ends
  std::unique_ptr<TNewVer> NewVer;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_APP_FORM_H_
