#include "app/app_form.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "about/about_box.h"
#include "app/background_task.h"
#include "app/conversion_controller.h"
#include "app/detect_dialog.h"
#include "app/encoding_dialogs.h"
#include "app/error_handler.h"
#include "app/feedback_form.h"
#include "app/file_dialogs.h"
#include "app/file_loader.h"
#include "app/font_dialog.h"
#include "app/large_text_memory.h"
#include "app/new_version_form.h"
#include "app/shared_dialogs.h"
#include "app/web_addresses.h"
#include "editor/editor_errors.h"
#include "editor/text_box_widget.h"
#include "editor/text_view.h"
#include "engine/pipeline.h"
#include "engine/text_box.h"
#include "net/form_transport.h"
#include "qt_text/qt_text.h"
#include "textfiles/code_page.h"
#include "textfiles/text_file.h"
#include "update/check.h"
#include "version/versioninfo.h"

namespace runeweave {
namespace {

// Sizes in device-independent pixels (96 DPI); Qt scales them to the screen.
constexpr int kClientWidth = 478;
constexpr int kClientHeight = 385;
constexpr int kMargin = 3;  // around each control
constexpr int kPanelHeight = 25;
constexpr int kDirectionButtonWidth = 81;
constexpr int kMemo1Height = 140;
constexpr int kSplitterWidth = 5;
constexpr int kSplitterMinSize = 30;  // least height of either box
constexpr int kStatusBarHeight = 19;
constexpr int kStatusPanelWidth = 50;
constexpr int kSchemeListRows = 20;
constexpr int kBusyProgressWidth = 100;
// The smallest client area: both direction buttons, a scheme list that
// shows most of the longest scheme name, a few lines in each box and the
// status bar.
constexpr int kMinClientWidth = 360;
constexpr int kMinClientHeight = 330;

// The session zoom of the boxes: each step a tenth larger or smaller than
// the last, within a range that keeps the text readable and the boxes
// usable.
constexpr double kZoomStep = 1.1;
constexpr int kMinZoomSteps = -8;
constexpr int kMaxZoomSteps = 20;
constexpr double kMinZoomedPoints = 4;

QFont DesignFont(const QString& family, int points, QFont::StyleHint hint) {
  // The family name stays as asked for; where it is not installed, Qt's font
  // matching picks the nearest face of the same kind.
  QFont font(family);
  font.setPointSize(points);
  font.setStyleHint(hint);
  return font;
}

std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

TAppForm::TAppForm(std::shared_ptr<FormTransport> transport, UiServices ui, QString executable_path,
                   DataFolderPlaces places, QWidget* parent)
    : QMainWindow(parent),
      transport_(std::move(transport)),
      ui_(std::move(ui)),
      executable_path_(executable_path.isEmpty() ? QCoreApplication::applicationFilePath()
                                                 : std::move(executable_path)),
      places_(std::move(places)),
      check_state_(std::make_shared<UpdateCheckState>()) {
  createControls();
  createMenus();
  createStatusBar();

  controller_ = new ConversionController(*Memo1, *Memo2, ui_, this);
  detection_ = new SchemeDetection(this);
  hint_detection_ = new SchemeDetection(this);
  connect(controller_, &ConversionController::pipelineRan, this, &TAppForm::AfterPipelineRan);
  connect(Memo1, &TextBox::changed, this, &TAppForm::Memo1Change);
  // A file dropped on either box loads as it does anywhere on the window;
  // Ctrl+wheel over either box zooms both.
  for (TextBox* box : {Memo1, Memo2}) {
    connect(box, &TextBox::fileDropped, this, &TAppForm::OpenDroppedFile);
    connect(box, &TextBox::zoomRequested, this, [this](int steps) { setZoomSteps(zoom_steps_ + steps); });
  }
  setAcceptDrops(true);
  connect(ComboBox1, &QComboBox::activated, this, &TAppForm::ComboBox1Change);
  connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RadioButton1Click();
  });
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) RadioButton2Click();
  });
  connect(RemoveNullCharacters1, &QAction::toggled, controller_, &ConversionController::setRemoveNullCharacters);
  // Memory freed by the conversions goes back to the system once the user
  // stops typing for a moment.
  auto* releaser = new FreedMemoryReleaser(2000, this);
  connect(controller_, &ConversionController::pipelineRan, releaser, &FreedMemoryReleaser::conversionRan);
  Memo2->setKeyDownHandler([this](const QKeyEvent& event) { return Memo2KeyDown(event); });
  // While the output is behind the input, the status bar says so; copying
  // from the output waits for the newest result.
  connect(controller_, &ConversionController::busyChanged, this, &TAppForm::ShowBusy);
  // After a failed conversion, why and where, until one succeeds.
  // The failure is what matters then: what the file was read as gives it
  // the room.
  connect(controller_, &ConversionController::pipelineRan, this, [this](bool succeeded) {
    const QString failure = succeeded ? QString() : controller_->failureText();
    FailureLabel->setText(failure);
    FailureLabel->setToolTip(failure);
    EncodingLabel->setVisible(failure.isEmpty() && !EncodingLabel->text().isEmpty());
  });
  connect(controller_, &ConversionController::directionRestored, this, [this](Direction direction) {
    QRadioButton* button = direction == Direction::kDecode ? RadioButton1 : RadioButton2;
    const QSignalBlocker blocker(button);
    button->setChecked(true);
  });
  if (TextView* view = Memo2->view()) {
    view->setCopyGuard([this, view] {
      const bool all = view->selectionStart() == 0 && view->selectionEnd() == view->text().size();
      if (!controller_->waitForNewest()) return false;
      if (all) view->selectAll();
      return true;
    });
  }

  // Its work belongs to the update check, which the first tick starts.
  TimerChecker = new QTimer(this);
  TimerChecker->setObjectName(QStringLiteral("TimerChecker"));
  TimerChecker->setInterval(1000);
  connect(TimerChecker, &QTimer::timeout, this, &TAppForm::TimerCheckerTimer);
  TimerChecker->start();

  createZoomCommands();
  setWindowIcon(QIcon(QStringLiteral(":/icons/runeweave.svg")));

  // The client area excludes the menu bar, as the design sizes count it.
  const int menu_height = menuBar()->sizeHint().height();
  setMinimumSize(kMinClientWidth, kMinClientHeight + menu_height);
  resize(kClientWidth, kClientHeight + menu_height);
  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  FormCreate();
  // Typing right after the start goes into the input box.
  Memo1->editor()->setFocus();
}

TAppForm::~TAppForm() {
  // A check under way stops at once; nothing of it is left unsaved.
  if (checker_ && checker_->isRunning()) {
    checker_->abort();
    checker_->wait();
  }
}

void TAppForm::createControls() {
  auto* central = new QWidget(this);
  central->setFont(DesignFont(QStringLiteral("Tahoma"), 8, QFont::SansSerif));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->setSpacing(2 * kMargin);

  Panel1 = new QWidget(central);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(kPanelHeight);
  auto* panel = new QHBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  RadioButton1 = new QRadioButton(tr("DECODE"), Panel1);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton(tr("ENCODE"), Panel1);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  // The design width, or more where a translation needs it (a longer word
  // and a gap before the next button).
  for (QRadioButton* button : {RadioButton1, RadioButton2}) {
    button->setFixedWidth(std::max(kDirectionButtonWidth, button->sizeHint().width() + 2 * kMargin));
  }
  ComboBox1 = new QComboBox(Panel1);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // Its name for assistive technologies: the accessible name where they
  // read it, and, where a combo box's name is its current entry (AT-SPI),
  // a label that names it without showing.
  ComboBox1->setAccessibleName(tr("Scheme"));
  auto* scheme_label = new QLabel(tr("Scheme"), Panel1);
  scheme_label->setObjectName(QStringLiteral("SchemeLabel"));
  scheme_label->setBuddy(ComboBox1);
  scheme_label->hide();
  for (const Scheme& scheme : Schemes()) ComboBox1->addItem(ToQString(scheme.name));
  ComboBox1->setMaxVisibleItems(kSchemeListRows);
  ComboBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  panel->addWidget(RadioButton1);
  panel->addWidget(RadioButton2);
  panel->addWidget(ComboBox1);
  layout->addWidget(Panel1);

  Label1 = new QLabel(tr("Input Text:"), central);
  Label1->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(Label1);

  const QFont memo_font = ToQFont(memo_font_);

  // The splitter moves the boundary between the input box (above) and the
  // output label and box (below); each side keeps its margin.
  Splitter1 = new QSplitter(Qt::Vertical, central);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(kSplitterWidth);
  Splitter1->setOpaqueResize(true);

  auto* upper = new QWidget(Splitter1);
  auto* upper_layout = new QVBoxLayout(upper);
  upper_layout->setContentsMargins(0, 0, 0, kMargin);
  Memo1 = new TextBox(upper);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFont(memo_font);
  Memo1->setMinimumHeight(1);  // the splitter decides; see Splitter1Moved
  Memo1->setAccessibleName(tr("Input Text"));
  Memo1->setAccessibleDescription(tr("The text to convert. The output box below follows it as you type."));
  Label1->setBuddy(Memo1);
  upper_layout->addWidget(Memo1);

  auto* lower = new QWidget(Splitter1);
  auto* lower_layout = new QVBoxLayout(lower);
  lower_layout->setContentsMargins(0, kMargin, 0, 0);
  lower_layout->setSpacing(2 * kMargin);
  Label2 = new QLabel(tr("Output Text:"), lower);
  Label2->setObjectName(QStringLiteral("Label2"));
  Memo2 = new TextBox(lower);
  Memo2->setObjectName(QStringLiteral("Memo2"));
  Memo2->setFont(memo_font);
  Memo2->setReadOnly(true);
  Memo2->setAccessibleName(tr("Output Text"));
  Memo2->setAccessibleDescription(tr("The input text converted by the chosen scheme and direction. Read-only."));
  Label2->setBuddy(Memo2);
  Memo2->setMinimumHeight(kSplitterMinSize);
  Memo2->setBaseRole(QPalette::Button);  // the button face, as the theme has it
  lower_layout->addWidget(Label2);
  lower_layout->addWidget(Memo2);

  Splitter1->addWidget(upper);
  Splitter1->addWidget(lower);
  Splitter1->setCollapsible(0, true);
  Splitter1->setCollapsible(1, false);
  Splitter1->setStretchFactor(0, 0);  // the input box keeps its height as the window grows
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({kMemo1Height + kMargin, kClientHeight});
  connect(Splitter1, &QSplitter::splitterMoved, this, &TAppForm::Splitter1Moved);
  layout->addWidget(Splitter1, 1);

  setCentralWidget(central);
}

namespace {

// The desktop's own keys for a standard command (its key scheme may differ
// from the usual one), or `usual` where the platform names none.
void SetStandardKeys(QAction* action, QKeySequence::StandardKey key, const QKeySequence& usual) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  if (keys.isEmpty()) keys.append(usual);
  action->setShortcuts(keys);
}

}  // namespace

QAction* TAppForm::addCommand(QMenu* menu, const char* name, const QString& text, void (TAppForm::*handler)(),
                              const char* icon) {
  QAction* action = icon ? menu->addAction(QIcon(QString::fromLatin1(icon)), text) : menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this,
          [this, handler] { RunCommand(ui_, [this, handler] { (this->*handler)(); }); });
  return action;
}

void TAppForm::createMenus() {
  // Each "&" marks the access letter that Alt shows underlined; the
  // captions read without it. The letters are unique within each menu and
  // apart from the four menu titles' (I, O, S, H).
  QMenu* input = menuBar()->addMenu(tr("&Input"));
  input->setObjectName(QStringLiteral("Input1"));
  Loadfromfile1 =
      addCommand(input, "Loadfromfile1", tr("&Load from file..."), &TAppForm::Loadfromfile1Click, ":/icons/open.svg");
  SetStandardKeys(Loadfromfile1, QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
  DetectEncoding1 = addCommand(input, "DetectEncoding1", tr("&Detect Encoding..."), &TAppForm::DetectEncoding1Click);
  DetectEncoding1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  // The key the status bar's hint names after a failed DECODE.
  SwitchToDetected = new QAction(this);
  SwitchToDetected->setObjectName(QStringLiteral("SwitchToDetected"));
  SwitchToDetected->setShortcut(QKeySequence(Qt::Key_F6));
  SwitchToDetected->setEnabled(false);
  connect(SwitchToDetected, &QAction::triggered, this, [this] {
    if (!hinted_) return;
    const DetectCandidate candidate = *hinted_;
    RunCommand(ui_, [&] { UseDetectedScheme(candidate); });
  });
  addAction(SwitchToDetected);
  // The file loaded last, read again: the common encodings, then a list of
  // every one.
  ReloadwithEncoding1 = input->addMenu(tr("&Reload with Encoding"));
  ReloadwithEncoding1->setObjectName(QStringLiteral("ReloadwithEncoding1"));
  // The encodings go by their own names, which are not translated.
  auto* names = new QObject(ReloadwithEncoding1);
  names->setObjectName(QStringLiteral("EncodingNames"));
  for (const std::string& name : CommonEncodings()) {
    const QString encoding = QString::fromStdString(name);
    auto* action = new QAction(encoding, names);
    ReloadwithEncoding1->addAction(action);
    action->setObjectName(QStringLiteral("ReloadAs_") + encoding);
    connect(action, &QAction::triggered, this,
            [this, encoding] { RunCommand(ui_, [this, &encoding] { ReloadWithEncoding(encoding); }); });
  }
  ReloadwithEncoding1->addSeparator();
  addCommand(ReloadwithEncoding1, "MoreEncodings1", tr("&More Encodings..."), &TAppForm::MoreEncodings1Click);
  ReloadwithEncoding1->setEnabled(false);  // until a file is loaded
  input->addSeparator();
  Exit1 = addCommand(input, "Exit1", tr("E&xit"), &TAppForm::Exit1Click, ":/icons/exit.svg");
  SetStandardKeys(Exit1, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* output = menuBar()->addMenu(tr("&Output"));
  output->setObjectName(QStringLiteral("Output1"));
  Savetofile1 =
      addCommand(output, "Savetofile1", tr("S&ave to file..."), &TAppForm::Savetofile1Click, ":/icons/save.svg");
  SetStandardKeys(Savetofile1, QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
  SaveAswithEncoding1 =
      addCommand(output, "SaveAswithEncoding1", tr("Save As with &Encoding..."), &TAppForm::SaveAswithEncoding1Click);
  output->addSeparator();
  FixBrokenUTF8Encoding1 = addCommand(output, "FixBrokenUTF8Encoding1", tr("&Fix Broken UTF-8 Encoding"),
                                      &TAppForm::FixBrokenUTF8Encoding1Click);
  FixBrokenEncoding1 =
      addCommand(output, "FixBrokenEncoding1", tr("Fix &Broken Encoding..."), &TAppForm::FixBrokenEncoding1Click);

  QMenu* settings = menuBar()->addMenu(tr("&Settings"));
  settings->setObjectName(QStringLiteral("Settings1"));
  ChangeFont1 = addCommand(settings, "ChangeFont1", tr("&Change Font..."), &TAppForm::ChangeFont1Click);
  settings->addSeparator();
  RemoveNullCharacters1 = addCommand(settings, "RemoveNullCharacters1", tr("&Remove Null Characters"),
                                     &TAppForm::RemoveNullCharacters1Click);
  RemoveNullCharacters1->setCheckable(true);
  RemoveNullCharacters1->setChecked(true);
  settings->addSeparator();
  ResettoDefaults1 =
      addCommand(settings, "ResettoDefaults1", tr("Reset to &Defaults..."), &TAppForm::ResettoDefaults1Click);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  Help2 = addCommand(help, "Help2", tr("O&nline Help"), &TAppForm::Help2Click, ":/icons/help.svg");
  SetStandardKeys(Help2, QKeySequence::HelpContents, QKeySequence(Qt::Key_F1));
  help->addSeparator();
  UpdateNotifications1 =
      addCommand(help, "UpdateNotifications1", tr("&Update Notifications"), &TAppForm::UpdateNotifications1Click);
  UpdateNotifications1->setCheckable(true);
  UpdateNotifications1->setChecked(true);
  UpdateNotifications1->setEnabled(false);  // until the update check is done
  help->addSeparator();
  SendFeedback1 =
      addCommand(help, "SendFeedback1", tr("Send &Feedback..."), &TAppForm::SendFeedback1Click, ":/icons/feedback.svg");
  About1 = addCommand(help, "About1", tr("&About..."), &TAppForm::About1Click, ":/icons/about.svg");
}

void TAppForm::createZoomCommands() {
  // Window-wide keys without a menu item: the menus hold only the program's
  // commands. The keypad's keys reach the same actions (Qt tries a shortcut
  // without the keypad modifier when nothing takes it with it); Ctrl+= is
  // Ctrl+plus without Shift on keyboards with both on one key.
  auto add = [this](const char* name, QList<QKeySequence> keys, auto handler) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
  };
  add("ZoomIn", {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
      [this] { setZoomSteps(zoom_steps_ + 1); });
  add("ZoomOut", {QKeySequence(QKeySequence::ZoomOut)}, [this] { setZoomSteps(zoom_steps_ - 1); });
  add("ZoomReset", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { setZoomSteps(0); });
}

void TAppForm::createStatusBar() {
  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setFixedHeight(kStatusBarHeight);
  auto* panel = new QLabel(StatusBar1);  // never written to
  panel->setFixedWidth(kStatusPanelWidth);
  StatusBar1->addWidget(panel);
  FailureLabel = new QLabel(StatusBar1);
  FailureLabel->setObjectName(QStringLiteral("FailureLabel"));
  FailureLabel->setTextFormat(Qt::PlainText);
  StatusBar1->addWidget(FailureLabel, 1);
  EncodingLabel = new QLabel(StatusBar1);
  EncodingLabel->setObjectName(QStringLiteral("EncodingLabel"));
  EncodingLabel->setTextFormat(Qt::PlainText);
  StatusBar1->addPermanentWidget(EncodingLabel);
  EncodingLabel->hide();  // until a file is loaded

  // Shown after a failed DECODE when the input looks like another scheme.
  DetectHint = new QLabel(StatusBar1);
  DetectHint->setObjectName(QStringLiteral("DetectHint"));
  DetectHint->setTextFormat(Qt::PlainText);
  StatusBar1->addWidget(DetectHint, 1);
  DetectHint->hide();

  // Shown only while the output is behind the input.
  BusyLabel = new QLabel(tr("Converting..."), StatusBar1);
  BusyLabel->setObjectName(QStringLiteral("BusyLabel"));
  BusyProgress = new QProgressBar(StatusBar1);
  BusyProgress->setObjectName(QStringLiteral("BusyProgress"));
  BusyProgress->setRange(0, 1000);
  BusyProgress->setTextVisible(false);
  BusyProgress->setFixedWidth(kBusyProgressWidth);
  BusyProgress->setMaximumHeight(kStatusBarHeight - 6);
  StatusBar1->addPermanentWidget(BusyLabel);
  StatusBar1->addPermanentWidget(BusyProgress);
  BusyLabel->hide();
  BusyProgress->hide();
  BusyTimer = new QTimer(this);
  BusyTimer->setInterval(100);
  connect(BusyTimer, &QTimer::timeout, this, [this] {
    // A quick conversion shows nothing; a longer one its progress.
    BusyLabel->show();
    BusyProgress->show();
    BusyProgress->setValue(static_cast<int>(1000 * controller_->progress()));
  });
}

void TAppForm::ShowBusy(bool busy) {
  if (busy) {
    BusyProgress->setValue(0);
    BusyTimer->start();
  } else {
    BusyTimer->stop();
    BusyLabel->hide();
    BusyProgress->hide();
  }
}

void TAppForm::FormCreate() {
  const std::filesystem::path executable(QFile::encodeName(executable_path_).toStdString());

  // The identity strings of the version block. A block that cannot be
  // read is reported, and the window comes up all the same, with empty
  // names, rather than half made.
  TEXEVersionData version_data;
  RunCommand(ui_, [&] { GetEXEVersionData(executable, version_data); });
  identity_.AppCompanyName = ToQString(version_data.CompanyName);
  identity_.AppProductName = ToQString(version_data.ProductName);

  // The short version from the fixed part (65535.65535 without one).
  identity_.AppVersion = ToQString(FormatAppVersion(GetEXEFileVersionMS(executable)));

  // The name, which is also the caption.
  identity_.AppName = identity_.AppCompanyName + QStringLiteral(" - ") + identity_.AppProductName;
  setWindowTitle(identity_.AppName);

  // The data folder, the settings file and the stored settings.
  ApplyStoredSettings();

  // The first scheme; selecting it converts nothing.
  ComboBox1->setCurrentIndex(0);
  controller_->setScheme(ComboBox1->currentText());
}

QString TAppForm::configBase() const {
  // One answer for settings.ini and update.ini alike.
  return places_.configBase.isEmpty() ? UserConfigBase() : places_.configBase;
}

void TAppForm::ApplyStoredSettings() {
  // The data folder: beside the executable when that folder is writable.
  const QString executable_folder =
      places_.executableFolder.isEmpty() ? QFileInfo(executable_path_).absolutePath() : places_.executableFolder;
  data_folder_ = ChooseDataFolder(executable_folder, configBase(), identity_.AppCompanyName, identity_.AppProductName);

  // The settings file; one that cannot be read is thrown away.
  settings_ = OpenSettingsIni(data_folder_ + QLatin1String(kSettingsFileName));

  // The font, if one is stored; otherwise the design font stays.
  if (const std::optional<StoredFont> font = ReadStoredFont(settings_)) SetMemoFont(*font);

  // "Remove Null Characters" is on unless stored as exactly "OFF".
  if (!ReadRemoveNullCharacters(settings_)) RemoveNullCharacters1->setChecked(false);
}

void TAppForm::SetMemoFont(const StoredFont& font) {
  memo_font_ = font;
  ApplyMemoFonts();
}

void TAppForm::setZoomSteps(int steps) {
  steps = std::clamp(steps, kMinZoomSteps, kMaxZoomSteps);
  if (steps == zoom_steps_) return;
  zoom_steps_ = steps;
  ApplyMemoFonts();
}

void TAppForm::ApplyMemoFonts() {
  if (!Memo1 || !Memo2) return;  // a palette change while the window is made
  // The stored font (its colour taken from the palette as it is now), then
  // the session's zoom on top; the stored font itself stays as it is.
  for (TextBox* box : {Memo1, Memo2}) {
    ApplyStoredFont(*box, memo_font_);
    if (zoom_steps_ == 0) continue;
    QFont zoomed = box->font();
    const double points = zoomed.pointSizeF() * std::pow(kZoomStep, zoom_steps_);
    zoomed.setPointSizeF(std::clamp(points, kMinZoomedPoints, double{kMaxPointSize}));
    box->setFont(zoomed);
  }
}

void TAppForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The window's palette follows the application's; the boxes' text colour
  // may stand for a system colour, which is taken again from the new one.
  if (event->type() == QEvent::PaletteChange) ApplyMemoFonts();
}

void TAppForm::dragEnterEvent(QDragEnterEvent* event) {
  if (DraggedFile(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TAppForm::dragMoveEvent(QDragMoveEvent* event) {
  if (DraggedFile(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TAppForm::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (path.isEmpty() || !(event->possibleActions() & Qt::CopyAction)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  OpenDroppedFile(path);
}

void TAppForm::OpenDroppedFile(const QString& path) {
  // Loaded once the drop is over, so that the program the file came from
  // hears of the drop before any error box shows.
  QMetaObject::invokeMethod(
      this, [this, path] { OpenInputFile(path); }, Qt::QueuedConnection);
}

void TAppForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TAppForm::FormShow() {
  // The status bar belongs at the bottom edge, below every other control;
  // QMainWindow's layout already keeps it there whenever the window shows.
}

void TAppForm::Memo1Change() {
  // A hint about the text before is no hint about this one.
  hint_detection_->Cancel();
  ShowDetectHint(nullptr);
  controller_->Memo1Change();
}

void TAppForm::DetectEncoding1Click() {
  detection_->Start(
      Memo1->text(), controller_->removeNullCharacters(),
      [this](const std::vector<DetectCandidate>& found) { RunCommand(ui_, [&] { ShowDetectedSchemes(found); }); });
}

void TAppForm::ShowDetectedSchemes(const std::vector<DetectCandidate>& candidates) {
  DetectDialog dialog(candidates, this);
  if (ui_.execDialog(dialog) != QDialog::Accepted) return;
  if (const DetectCandidate* chosen = dialog.chosen()) UseDetectedScheme(*chosen);
}

void TAppForm::UseDetectedScheme(const DetectCandidate& candidate) {
  ShowDetectHint(nullptr);
  // DECODE as a click on it picks it; the text asked about stays the input.
  if (controller_->direction() != Direction::kDecode) {
    const QString text = Memo1->text();
    RadioButton1->setChecked(true);
    if (controller_->direction() != Direction::kDecode) return;  // the swap was cancelled
    Memo1->setText(text);
  }
  // Then the scheme, as a pick in the list: the key prompt of the cipher
  // comes as always.
  const int index = ComboBox1->findText(ToQString(candidate.scheme->name));
  if (index < 0) return;
  ComboBox1->setCurrentIndex(index);
  controller_->ComboBox1Change(ComboBox1->itemText(index));
}

void TAppForm::AfterPipelineRan(bool succeeded) {
  ShowDetectHint(nullptr);
  if (succeeded || controller_->direction() != Direction::kDecode) return;
  const QString scheme = controller_->scheme();
  hint_detection_->Start(Memo1->text(), controller_->removeNullCharacters(),
                         [this, scheme](const std::vector<DetectCandidate>& found) {
                           if (found.empty() || found.front().confidence < kDetectThreshold) return;
                           if (ToQString(found.front().scheme->name) == scheme) return;
                           ShowDetectHint(&found.front());
                         });
}

void TAppForm::ShowDetectHint(const DetectCandidate* candidate) {
  if (candidate == nullptr) {
    if (!hinted_) return;
    hinted_.reset();
    DetectHint->clear();
    DetectHint->hide();
    SwitchToDetected->setEnabled(false);
    return;
  }
  hinted_ = *candidate;
  DetectHint->setText(
      DetectDialog::HintText(*candidate, SwitchToDetected->shortcut().toString(QKeySequence::NativeText)));
  DetectHint->show();
  SwitchToDetected->setEnabled(true);
}

void TAppForm::ComboBox1Change(int index) {
  RunCommand(ui_, [&] { controller_->ComboBox1Change(ComboBox1->itemText(index)); });
}

void TAppForm::RadioButton1Click() {
  RunCommand(ui_, [this] { controller_->RadioButton1Click(); });
}

void TAppForm::RadioButton2Click() {
  RunCommand(ui_, [this] { controller_->RadioButton2Click(); });
}

bool TAppForm::Memo2KeyDown(const QKeyEvent& event) {
  // Ctrl+A selects the whole output, whatever other modifiers are held.
  if (event.key() != Qt::Key_A || !(event.modifiers() & Qt::ControlModifier)) return false;
  Memo2->selectAll();
  return true;
}

void TAppForm::Splitter1Moved() {
  // The input box is either closed or at least kSplitterMinSize + 1 high: a
  // drag to kSplitterMinSize or less closes it, and it can be dragged open.
  const QList<int> sizes = Splitter1->sizes();
  if (sizes.size() == 2 && sizes[0] > 0 && sizes[0] - kMargin <= kSplitterMinSize) {
    Splitter1->setSizes({0, sizes[0] + sizes[1]});
  }
}

void TAppForm::TimerCheckerTimer() {
  if (!kUpdateCheckBuilt) {  // left out of this build: the item stays disabled
    TimerChecker->stop();
    return;
  }
  // The first tick starts the check.
  if (!UpdateCheckStarted) {
    UpdateCheckStarted = true;
    UpdateCheckConfig config = DefaultUpdateCheckConfig(identity_.AppName, identity_.AppVersion, configBase(),
                                                        identity_.AppCompanyName, identity_.AppProductName, nullptr);
    if (update_setup_.tune) update_setup_.tune(config);
    checker_ = new TChecker(std::move(config), transport_, check_state_, this);
    // The timer keeps polling each second; the end of the worker only
    // brings the next look forward, so the result shows as soon as it is in.
    connect(checker_, &QThread::finished, this, &TAppForm::TimerCheckerTimer);
    connect(checker_, &QThread::finished, checker_, &QObject::deleteLater);
    checker_->start();
    return;
  }
  // A later tick that finds it done shows what it found.
  if (!check_state_->done()) return;
  TimerChecker->stop();
  UpdateNotifications1->setEnabled(true);
  if (check_state_->ShowUpdateValue == 0) UpdateNotifications1->setChecked(false);
  if (check_state_->UpdateAvailable && !NewVer) {
    NewVer = std::make_unique<TNewVer>(identity_.AppProductName, check_state_->LatestVersion, check_state_->DownloadURL,
                                       ui_, this);
  }
}

void TAppForm::Loadfromfile1Click() {
  OpenFileDialog dialog(this, open_file_name_);
  if (ui_.execDialog(dialog) != QDialog::Accepted) return;
  const QString name = dialog.fileName();
  if (name.isEmpty()) return;
  open_file_name_ = name;
  LoadInputFile(name);
}

void TAppForm::LoadInputFile(const QString& path) {
  // A file too large for the box by its size alone is refused before it is
  // read: every three bytes give at least one unit of text.
  const QFileInfo info(path);
  if (info.isFile() && info.size() / 3 > Memo1->capacity()) throw EInvalidOperation(kMemoCapacityMessage);
  if (!info.isFile() || info.size() < background_load_bytes_) {
    // By the box rules: an equal text changes nothing and runs nothing;
    // otherwise the change runs the conversion once.
    const std::string codepage = DefaultLegacyCodePage();
    const std::string bytes = ReadFileBytes(ToPath(path));
    Memo1->setTextAsEdit(ToQString(DecodeFileBytes(bytes, codepage)));
    loaded_file_ = path;
    ShowReadAs(HowFileBytesRead(bytes, codepage));
    return;
  }
  // A large file is read, decoded and made ready for the box on a thread of
  // its own, while the window shows how far it has come and goes on
  // answering; Cancel leaves the input as it was.
  std::atomic<bool> cancel{false};
  std::atomic<int> permille{0};
  std::optional<LoadedText> loaded;
  ReadAs read_as;
  if (load_watcher_) load_watcher_([&cancel] { cancel = true; });
  WaitSetup setup;
  setup.label = tr("Loading...");
  setup.cancelLabel = tr("Cancel");
  setup.progress = [&permille] { return permille.load() / 1000.0; };
  setup.cancel = [&cancel] { cancel = true; };
  RunInBackground(ui_, setup,
                  [&, file = std::string(QFile::encodeName(path).constData()), shown = Memo1->text(),
                   capacity = Memo1->capacity()] {
                    loaded = LoadForBox(file, DefaultLegacyCodePage(), shown, capacity, cancel, permille, &read_as);
                  });
  if (!loaded || cancel) return;
  if (loaded->changed) Memo1->takePreparedAsEdit(std::move(loaded->text));
  loaded_file_ = path;
  ShowReadAs(read_as);
}

void TAppForm::ShowReadAs(const ReadAs& as) {
  ReloadwithEncoding1->setEnabled(true);
  const QString encoding = QString::fromStdString(as.encoding);
  if (!as.legacy) {
    ShowReadAs(tr("Read as %1").arg(encoding));
  } else if (as.guess.empty()) {
    ShowReadAs(tr("Read as %1 (not UTF-8)").arg(encoding));
  } else {
    ShowReadAs(tr("Read as %1 (not UTF-8); it looks like %2").arg(encoding, QString::fromStdString(as.guess)));
  }
}

void TAppForm::ShowReadAs(const QString& said) {
  EncodingLabel->setText(said);
  EncodingLabel->setToolTip(said);
  EncodingLabel->setVisible(FailureLabel->text().isEmpty());
}

void TAppForm::ReloadWithEncoding(const QString& encoding) {
  if (loaded_file_.isEmpty()) return;
  // The file is read and decoded off the window's thread, as a load is: a
  // large one shows its wait with Cancel, which keeps the input as it was.
  std::atomic<bool> cancel{false};
  BoxUpdate update;
  WaitSetup setup;
  setup.label = tr("Loading...");
  setup.cancelLabel = tr("Cancel");
  setup.progress = [] { return 0.0; };
  setup.cancel = [&cancel] { cancel = true; };
  RunInBackground(ui_, setup, [&, file = ToPath(loaded_file_), name = encoding.toStdString(), shown = Memo1->text()] {
    const std::string bytes = ReadFileBytes(file);
    const std::u16string text = DecodeBytesIn(bytes, name, DefaultLegacyCodePage());
    // One edit of the whole text, which the user can undo; by the box rules.
    update = SetBoxText(View(shown), text);
  });
  if (cancel) return;
  ShowReadAs(tr("Read as %1").arg(encoding));
  if (!update.changed) return;
  if (static_cast<qsizetype>(update.text.size()) > Memo1->capacity()) throw EInvalidOperation(kMemoCapacityMessage);
  const QString box_text = ToQString(update.text);
  if (Memo1->view() == nullptr || !Memo1->view()->replaceText(0, Memo1->text().size(), box_text)) {
    Memo1->setText(box_text);
  }
}

void TAppForm::MoreEncodings1Click() {
  EncodingListDialog dialog(this);
  if (ui_.execDialog(dialog) != QDialog::Accepted) return;
  const QString encoding = dialog.chosen();
  if (!encoding.isEmpty()) ReloadWithEncoding(encoding);
}

void TAppForm::SaveAswithEncoding1Click() {
  SaveEncodingDialog choice(this);
  if (ui_.execDialog(choice) != QDialog::Accepted) return;
  const SaveEncoding how = choice.chosen();
  const QString name = ChooseSaveFile();
  if (name.isEmpty() || !controller_->waitForNewest()) return;
  try {
    SaveTextFileAs(ToPath(name), View(Memo2->text()), how);
  } catch (const EUnmappableCharacter& e) {
    // Nothing was written; the old file is as it was.
    const char32_t c = e.character();
    const bool shown = c >= 0x20 && (c < 0xD800 || c > 0xDFFF);
    const QString character = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    ui_.messageBox(
        MessageIcon::kWarning, windowTitle(),
        tr("The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.")
            .arg(character,
                 shown ? QStringLiteral(" \u201C") + QString::fromUcs4(&c, 1) + QStringLiteral("\u201D") : QString(),
                 QString::number(e.line()), QString::number(e.column()), QString::fromStdString(how.name)));
  }
}

void TAppForm::FixBrokenEncoding1Click() {
  // As "Fix Broken UTF-8 Encoding": only the output changes.
  if (!controller_->waitForNewest()) return;
  FixEncodingDialog dialog(Memo2->text(), this);
  if (ui_.execDialog(dialog) != QDialog::Accepted) return;
  Memo2->setText(dialog.repaired());
}

void TAppForm::OpenInputFile(const QString& path) {
  RunCommand(ui_, [this, &path] { LoadInputFile(path); });
}

void TAppForm::Exit1Click() { close(); }

QString TAppForm::ChooseSaveFile() {
  SaveFileDialog dialog(this, save_file_name_);
  if (ui_.execDialog(dialog) != QDialog::Accepted) return {};
  const QString name = dialog.fileName();
  if (!name.isEmpty()) save_file_name_ = name;
  return name;
}

void TAppForm::Savetofile1Click() {
  const QString name = ChooseSaveFile();
  // What is saved is the newest input's result.
  if (name.isEmpty() || !controller_->waitForNewest()) return;
  SaveTextFile(ToPath(name), View(Memo2->text()));
}

void TAppForm::FixBrokenUTF8Encoding1Click() {
  // Only the output changes; the input and the conversion are left alone.
  // The output repaired is the newest input's result.
  if (!controller_->waitForNewest()) return;
  Memo2->setText(ToQString(RepairText(View(Memo2->text()), DefaultLegacyCodePage())));
}

void TAppForm::ChangeFont1Click() {
  FontDialog dialog(ui_.execDialog, this);
  dialog.setStoredFont(memo_font_);
  if (ui_.execDialog(dialog) != QDialog::Accepted) return;
  // The boxes show the font as it is stored, so a restart looks the same.
  SetMemoFont(dialog.storedFont());
  WriteStoredFont(settings_, memo_font_);
  settings_.save();  // a failure is reported; the font stays in effect
}

void TAppForm::RemoveNullCharacters1Click() {
  // The item has toggled itself already, and told the controller.
  const bool on = RemoveNullCharacters1->isChecked();
  WriteRemoveNullCharacters(settings_, on);
  // The output follows the new state even when the file cannot be written;
  // that failure is reported afterwards.
  std::exception_ptr failure;
  try {
    settings_.save();
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  controller_->Memo1Change();
  if (failure) std::rethrow_exception(failure);
}

void TAppForm::ResettoDefaults1Click() {
  const ModalResult answer = CustomMessageDlg(ui_, TranslateText("Restart Application?"), DialogKind::kConfirmation,
                                              DialogButton::kYes | DialogButton::kNo, TranslateText("Confirmation"),
                                              {TranslateText("Yes"), TranslateText("No")}, this);
  if (answer != ModalResult::kYes) return;

  // A settings file that stays would come back in the new instance, so a
  // failure to delete it stops the reset here. A missing file is fine.
  const QString path = settings_.fileName();
  std::error_code error;
  std::filesystem::remove(ToPath(path), error);
  if (error) {
    throw std::runtime_error("Cannot delete file \"" + path.toStdString() + "\". " +
                             std::generic_category().message(error.value()));
  }

  QCoreApplication::processEvents();

  // The new instance is started directly, never through a shell. If it
  // cannot be, this one stays rather than leave the user with none.
  QString reason;
  if (!ui_.startProgram(executable_path_, reason)) {
    throw std::runtime_error("Cannot start \"" + executable_path_.toStdString() + "\". " + reason.toStdString());
  }
  close();  // nothing is saved on the way out
}

void TAppForm::Help2Click() {
  // Whether a browser took the address is not examined.
  ui_.openUrl(HelpAddress(identity_.AppProductName));
}

void TAppForm::UpdateNotifications1Click() {
  // The item has toggled itself already; the next run's check reads the
  // value (0 switches it off).
  const bool on = UpdateNotifications1->isChecked();
  if (!check_state_->UpdateRegistry) {
    throw ERegistryException("Failed to set data for 'ShowUpdate'");
  }
  check_state_->UpdateRegistry->WriteInteger(QStringLiteral("ShowUpdate"), on ? 1 : 0);
}

void TAppForm::SendFeedback1Click() {
  // Made anew for each opening, gone when it closes.
  TFeedbackForm form(identity_.AppProductName, identity_.AppName, identity_.AppVersion, ui_, transport_, this);
  ui_.execDialog(form);
}

void TAppForm::About1Click() {
  AboutBoxSetup setup;
  setup.productName = identity_.AppProductName;
  setup.version = identity_.AppVersion;
  setup.webHost = WebHost();
  setup.executableFolder = QFileInfo(executable_path_).absolutePath();
  setup.programIcon = QIcon(QStringLiteral(":/icons/runeweave.svg"));
  AboutBoxServices services;
  services.translateText = [](const char* text) { return TranslateText(text); };
  services.openUrl = ui_.openUrl;
  services.errorMessage = [this](const QString& caption, const QString& text) {
    ui_.messageBox(MessageIcon::kError, caption, text);
  };
  services.execDialog = ui_.execDialog;
  services.startSystemMove = ui_.startSystemMove;
  // A new box each time, freed when it closes.
  TAboutBox box(std::move(setup), std::move(services), this);
  ui_.execDialog(box);
}

}  // namespace runeweave
