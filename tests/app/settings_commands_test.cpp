// The settings of the main window: where "settings.ini" lives, what start-up
// takes from it, and the three Settings commands (Change Font..., Remove
// Null Characters, Reset to Defaults...) with the dialogs they show.

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "app/font_dialog.h"
#include "app/font_settings.h"
#include "app/shared_dialogs.h"
#include "editor/text_view.h"
#include "settings/data_folder.h"
#include "tests/support/window_harness.h"
#include "update/check.h"

using namespace runeweave;
using namespace runeweave::testing;

namespace {

// Runs the main window in a folder of its own, answers its dialogs from a prepared queue, and
// checks the text boxes, the bytes of "settings.ini", the messages told and the programs started.
// A usual test writes the file or a blocker, starts the window, queues an answer, clicks a menu
// command and compares. That order matters: start-up reads the folder once, and a dialog takes its
// answer while the click is still running. Starting the same harness again stands for a restart
// over the same folder. Other tests call the folder choice, the font dialog or the message box
// directly, without the harness.
const QByteArray kBom("\xEF\xBB\xBF");

// Read from the palette at the time of the call, so the expected colour follows whatever theme the
// tests run under.
QColor WindowTextColor() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Text); }

// The active group is named outright, so the answer does not depend on whether the test's window
// has the focus.
QColor TextColorOf(const QWidget& widget) { return widget.palette().color(QPalette::Active, QPalette::Text); }

// The bytes of "settings.ini" after Change Font.
QByteArray FontFile(const QByteArray& name, int charset, qint32 color, int size, int style) {
  return kBom + "[Settings]\r\nFontName=" + name + "\r\nFontCharSet=" + QByteArray::number(charset) +
         "\r\nFontColor=" + QByteArray::number(color) + "\r\nFontSize=" + QByteArray::number(size) +
         "\r\nFontStyle=" + QByteArray::number(style) + "\r\n\r\n";
}

// Answers the font dialog: `change` does what the user does in it, then OK.
DialogAnswer InFontDialog(std::function<void(FontDialog&)> change) {
  return [change](QDialog& dialog) {
    auto& fonts = dynamic_cast<FontDialog&>(dialog);
    if (change) change(fonts);
    fonts.accept();
    return fonts.result();
  };
}

// setCurrentIndex emits currentIndexChanged but not activated, so code under test has to listen to
// the former to notice the choice. A caption that is not in the box records a failure and leaves
// this helper only; the calling test goes on.
void Choose(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  box->setCurrentIndex(index);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test: it fills the table whose rows the slot of the same name is run with.
class TestSettings : public QObject {
  Q_OBJECT

 private slots:
  void dataFolder_data();
  void dataFolder();
  void userConfigBase_data();
  void userConfigBase();
  void settingsAndUpdateStoreShareOneFolder_data();
  void settingsAndUpdateStoreShareOneFolder();

  void startUp_data();
  void startUp();
  void fileWithoutMarkGetsItOnNextSave();
  void unreadableUndeletableFileLeavesWindowUsable();

  void changeFontWritesFiveKeysAndIsKeptAfterRestart();
  void changeFontUntouchedWritesBackWhatWasLoaded_data();
  void changeFontUntouchedWritesBackWhatWasLoaded();
  void changeFontCancelledWritesNothing();
  void changeFontSaveFailureKeepsNewFont();
  void fontDialogColors();
  void fontDialogScriptFollowsFace_data();
  void fontDialogScriptFollowsFace();
  void fontDialogOffersOnlyStorableStyles_data();
  void fontDialogOffersOnlyStorableStyles();
  void fontDialogKeepsTheStyleWhenTheFaceChanges_data();
  void fontDialogKeepsTheStyleWhenTheFaceChanges();
  void fontDialogRowsLineUpAndItFitsBesideTheWindow();
  void boxesFollowAChangeOfTheme_data();
  void boxesFollowAChangeOfTheme();

  void removeNullCharactersTogglesSavesAndConverts();

  void resetConfirmedDeletesRestartsAndCloses();
  void resetNotConfirmed_data();
  void resetNotConfirmed();
  void resetThatCannotStartKeepsWindow();
  void customMessageDlgButtons_data();
  void customMessageDlgButtons();
  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
};

// ---- The data folder ----------------------------------------------------------

void TestSettings::dataFolder_data() {
  QTest::addColumn<QString>("blocker");  // what stands in the executable's folder
  QTest::addColumn<bool>("beside");      // the data folder is the executable's
  QTest::newRow("writable executable folder") << "" << true;
  QTest::newRow("chk.tmp already there") << "file" << false;
  // QFile::exists follows links and says no for a dangling one, so a plain test for existence
  // would take this name to be free.
  QTest::newRow("chk.tmp a dangling link") << "link" << false;
  QTest::newRow("executable folder missing") << "missing" << false;
  // Writable, but the bin/ folder of an installation, shared by its users.
  QTest::newRow("installed copy's bin folder") << "installed" << false;
}

void TestSettings::dataFolder() {
  QFETCH(QString, blocker);
  QFETCH(bool, beside);
  QTemporaryDir exe_dir, config_dir;
  QString exe = exe_dir.path();
  const QString probe = exe + QStringLiteral("/chk.tmp");
  if (blocker == QLatin1String("file")) Harness::WriteBytes(probe, "mine");
  // The link's target is never created, which is what makes it dangle.
  if (blocker == QLatin1String("link")) QVERIFY(QFile::link(exe + QStringLiteral("/nowhere"), probe));
  if (blocker == QLatin1String("missing")) exe += QStringLiteral("/gone");
  if (blocker == QLatin1String("installed")) {
    exe += QStringLiteral("/bin");
    // What marks an installed copy is this folder, reached from its bin folder, and not a lack of
    // write permission.
    QVERIFY(QDir().mkpath(exe + QStringLiteral("/" RUNEWEAVE_DATA_FROM_BIN)));
  }
  QCOMPARE(IsInstalledCopy(exe), blocker == QLatin1String("installed"));

  // The base is missing on purpose: choosing the per-user folder has to create the whole path down
  // to it.
  const QString base = config_dir.path() + QStringLiteral("/.config");  // not there yet
  const QString folder = ChooseDataFolder(exe, base, QStringLiteral("KESTRIL"), QStringLiteral("Runeweave"));
  const QString per_user = base + QStringLiteral("/KESTRIL/Runeweave/");
  // Either answer ends in a slash, so callers can append a file name directly.
  QCOMPARE(folder, beside ? exe + u'/' : per_user);
  // The per-user folder appears only when it is the one chosen; a copy that keeps its data beside
  // the executable leaves the user's configuration alone.
  QCOMPARE(QFileInfo(per_user).isDir(), !beside);
  // The probe leaves nothing behind, and leaves a file of that name alone.
  if (blocker.isEmpty()) QVERIFY(!QFileInfo::exists(probe));
  if (blocker == QLatin1String("file")) QCOMPARE(Harness::ReadBytes(probe), QByteArray("mine"));
  if (blocker == QLatin1String("installed")) {
    QCOMPARE(QDir(exe).entryList(QDir::Files), QStringList());  // not even a probe
    return;                                                     // the window's own executable is not an installed copy
  }

  // The window chooses the same way, with the identity of the version block.
  Harness w;
  // Whatever blocked the first folder in this row, here a file of the probe's name does it. It has
  // to be there before start(), when the window makes its choice.
  if (!beside) Harness::WriteBytes(w.exeFolder() + QStringLiteral("/chk.tmp"), "");
  w.start();
  QCOMPARE(w.form().dataFolder(),
           beside ? w.exeFolder() + u'/' : w.configBase() + QStringLiteral("/KESTRIL/Runeweave/"));
}

void TestSettings::userConfigBase_data() {
  QTest::addColumn<QByteArray>("xdg");
  QTest::addColumn<QString>("want");
  // The slash at the end is dropped, so that "/srv/conf/" and "/srv/conf" lead to the same paths.
  QTest::newRow("set") << QByteArray("/srv/conf/") << "/srv/conf";
  QTest::newRow("empty") << QByteArray("") << QDir::homePath() + "/.config";
  QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.config";
  QTest::newRow("relative, ignored") << QByteArray("conf") << QDir::homePath() + "/.config";
}

void TestSettings::userConfigBase() {
  QFETCH(QByteArray, xdg);
  QFETCH(QString, want);
  // The value and whether it was set are kept apart, because an unset variable and an empty one
  // read the same through qgetenv's contents. Both are put back before the comparison, which would
  // leave the function on failure.
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  const bool was_set = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  // isNull, not isEmpty: the table's QByteArray("") is empty but not null and stands for a
  // variable that is set to nothing.
  if (xdg.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", xdg);
  }
  const QString got = UserConfigBase();
  if (was_set) {
    qputenv("XDG_CONFIG_HOME", saved);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
  QCOMPARE(got, want);
}

namespace {

// Answers every post at once with nothing to report.
class SilentTransport : public FormTransport {
 public:
  QString PostForm(const QString&, const QStringList&, int) override { return QString(); }
};

}  // namespace

void TestSettings::settingsAndUpdateStoreShareOneFolder_data() {
  QTest::addColumn<QString>("xdg");  // "<home>" stands for the test's home folder
  QTest::newRow("absolute") << "<home>/conf";
  QTest::newRow("relative, ignored by both") << "relative";
  QTest::newRow("unset") << "";
}

void TestSettings::settingsAndUpdateStoreShareOneFolder() {
  QFETCH(QString, xdg);
  QTemporaryDir home;
  // HOME is moved into a temporary folder, so neither the settings nor the update store can touch
  // the files of whoever runs the tests. The guard puts the variables back on an early return too.
  const QByteArray saved_home = qgetenv("HOME");
  const QByteArray saved_xdg = qgetenv("XDG_CONFIG_HOME");
  const auto restore = qScopeGuard([&] {
    qputenv("HOME", saved_home);
    qputenv("XDG_CONFIG_HOME", saved_xdg);
  });
  qputenv("HOME", home.path().toLocal8Bit());
  xdg.replace(QStringLiteral("<home>"), home.path());
  if (xdg.isEmpty()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", xdg.toLocal8Bit());
  }

  // An installed copy, so that the settings go to the configuration folder.
  QTemporaryDir root;
  const QString bin = root.filePath(QStringLiteral("bin"));
  QVERIFY(QDir().mkpath(bin + QStringLiteral("/" RUNEWEAVE_DATA_FROM_BIN)));
  Services services;
  // The form is built directly here, because this test needs the real configuration folder lookup
  // through the environment, with an executable folder that counts as installed.
  TAppForm form(std::make_shared<SilentTransport>(), services.make(), QStringLiteral(RUNEWEAVE_EXECUTABLE),
                DataFolderPlaces{bin, QString()});
  QString store;
  // The hook is in place before the window is shown. It copies the store's path out of the
  // configuration, which the test could not see otherwise.
  form.setUpdateCheckSetup({[&store](UpdateCheckConfig& config) { store = config.storePath; }});
  form.show();
  // The path and the file are looked at only after the check reports that it is done; before that
  // the hook may not have run and the store may not be written.
  QTRY_VERIFY_WITH_TIMEOUT(form.updateCheckState().UpdateCheckDone.load(), 10000);

  QVERIFY(form.dataFolder().startsWith(home.path() + u'/'));
  // The update store has to follow the data folder the settings use. If the two looked up the
  // configuration folder by different rules, the relative row would separate them.
  QCOMPARE(store, form.dataFolder() + QStringLiteral("update.ini"));
  QVERIFY(QFileInfo::exists(store));
  QVERIFY(!QFileInfo::exists(QStringLiteral("relative")));  // nothing beside the working folder
}

// ---- Start-up -----------------------------------------------------------------

void TestSettings::startUp_data() {
  QTest::addColumn<QByteArray>("file");  // null: no file
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("points");
  QTest::addColumn<int>("charset");
  QTest::addColumn<qint32>("color");
  QTest::addColumn<int>("style");
  QTest::addColumn<bool>("removeNulls");
  QTest::addColumn<bool>("fileKept");

  // The window-text colour is a stored value of its own, not a fixed RGB colour; rows with it
  // expect the colour of the current palette.
  const qint32 text = kWindowTextColor;
  QTest::newRow("no file: design font, switch on")
      << QByteArray() << "Consolas" << 12 << 0 << text << 0 << true << false;
  // One font key is enough to leave the design font (size 12, character set 0) behind: the missing
  // keys then take the font dialog's values, size 8 and character set 1.
  QTest::newRow("lone FontName: the dialog's values, not the design font")
      << QByteArray("[Settings]\r\nFontName=Arial\r\n") << "Arial" << 8 << 1 << text << 0 << true << true;
  // Size 20 and bold are in the file, yet without a name neither is used, and the result is the
  // same as with no file.
  QTest::newRow("empty FontName: no font key counts")
      << QByteArray("[Settings]\r\nFontName=\r\nFontSize=20\r\nFontStyle=1\r\n") << "Consolas" << 12 << 0 << text << 0
      << true << true;
  // Red is the lowest byte of a stored colour, so 0xFF, or 255, is pure red. Style 15 is 1 + 2 + 4
  // + 8: bold, italic, underline and strike-out together.
  QTest::newRow("every key, colour 0xFF is red")
      << QByteArray(
             "[Settings]\nFontName=DejaVu Sans\nFontCharSet=204\nFontColor=0xFF\n"
             "FontSize=14\nFontStyle=15\n")
      << "DejaVu Sans" << 14 << 204 << qint32(255) << 15 << true << true;
  // 460 is 256 + 204 and 258 is 256 + 2, so what remains is character set 204 and style 2, italic.
  QTest::newRow("charset and style keep their lowest eight bits")
      << QByteArray("[Settings]\nFontName=Arial\nFontCharSet=460\nFontStyle=258\n") << "Arial" << 8 << 204 << text << 2
      << true << true;
  // "12pt" is not read as 12: text after the digits spoils the whole number, and size and colour
  // fall back to the dialog's values of 8 and the window-text colour.
  QTest::newRow("numbers that break the rule fall back")
      << QByteArray("[Settings]\nFontName=Arial\nFontSize=12pt\nFontColor=red\n") << "Arial" << 8 << 1 << text << 0
      << true << true;
  QTest::newRow("\"off\" in lower case leaves the switch on")
      << QByteArray("[Settings]\r\nRemoveNullCharacters=off\r\n") << "Consolas" << 12 << 0 << text << 0 << true << true;
  QTest::newRow("\"OFF\" turns it off") << QByteArray("[Settings]\r\nRemoveNullCharacters=OFF\r\n") << "Consolas" << 12
                                        << 0 << text << 0 << false << true;
  // The length of 40 is given because the text is full of zero bytes; without it the array would
  // end at the first one.
  QTest::newRow("UTF-16 with its mark: deleted, defaults")
      << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0F\0o\0n\0t\0N\0a\0m\0e\0=\0A\0r\0i\0a\0l\0", 40) << "Consolas" << 12 << 0
      << text << 0 << true << false;
  // A lone 0xE9 followed by a line end is not valid UTF-8. The whole file is given up, not just
  // that line, so the OFF further down is lost as well and the switch comes up on.
  QTest::newRow("legacy code page accent: deleted, defaults")
      << QByteArray("[Settings]\r\nFontName=Caf\xE9\r\nRemoveNullCharacters=OFF\r\n") << "Consolas" << 12 << 0 << text
      << 0 << true << false;
}

void TestSettings::startUp() {
  QFETCH(QByteArray, file);
  QFETCH(QString, family);
  QFETCH(int, points);
  QFETCH(int, charset);
  QFETCH(qint32, color);
  QFETCH(int, style);
  QFETCH(bool, removeNulls);
  QFETCH(bool, fileKept);

  Harness w;
  if (!file.isNull()) w.writeSettings(file);
  w.start();

  QCOMPARE(w.form().memoFont().name, family);
  QCOMPARE(w.form().memoFont().charset, charset);
  QCOMPARE(w.form().memoFont().color, color);
  QCOMPARE(w.form().memoFont().style, style);
  // The table holds just two colours, the window text and 255. A row with a third one needs its
  // own expected value here.
  const QColor shown = color == kWindowTextColor ? WindowTextColor() : QColor(Qt::red);
  for (TextBox* box : {w.memo1(), w.memo2()}) {
    QCOMPARE(box->font().family(), family);
    QCOMPARE(box->font().pointSize(), points);
    // The four bits of the stored style, one for each attribute: 1 bold, 2 italic, 4 underline, 8
    // strike-out.
    QCOMPARE(box->font().bold(), (style & 1) != 0);
    QCOMPARE(box->font().italic(), (style & 2) != 0);
    QCOMPARE(box->font().underline(), (style & 4) != 0);
    QCOMPARE(box->font().strikeOut(), (style & 8) != 0);
    QCOMPARE(TextColorOf(*box), shown);
  }
  QCOMPARE(w.form().controller().removeNullCharacters(), removeNulls);
  QCOMPARE(w.action("RemoveNullCharacters1")->isChecked(), removeNulls);
  // False covers two cases: no file was there and none was made, or the file could not be read as
  // settings and start-up deleted it.
  QCOMPARE(w.settingsExist(), fileKept);
  if (fileKept) QCOMPARE(w.settingsBytes(), file);  // start-up writes nothing
  QVERIFY(w.services.messages.isEmpty());
}

// A save rewrites the whole file in the program's form: the mark goes in front, line ends become
// CRLF, the blanks around "=" go and each section ends in an empty line. The foreign section
// [Mine] survives with its value, and the new key joins the end of [Settings].
void TestSettings::fileWithoutMarkGetsItOnNextSave() {
  Harness w;
  w.writeSettings("[Settings]\nFontName=Arial\n[Mine]\nkept = yes\n");
  w.start();
  w.click("RemoveNullCharacters1");
  QCOMPARE(w.settingsBytes(), kBom +
                                  "[Settings]\r\nFontName=Arial\r\nRemoveNullCharacters=OFF\r\n"
                                  "\r\n[Mine]\r\nkept=yes\r\n\r\n");
}

void TestSettings::unreadableUndeletableFileLeavesWindowUsable() {
  // A folder named settings.ini can be neither read nor deleted as a file.
  Harness w;
  // The folder inside keeps it from being empty, so removing it as an empty directory would fail
  // too.
  QVERIFY(QDir(w.exeFolder()).mkpath(QStringLiteral("settings.ini/inside")));
  w.start();
  QVERIFY(w.services.messages.isEmpty());
  QCOMPARE(w.form().memoFont(), MemoDesignFont());

  // The first save tells, and the new state stays in effect.
  w.click("RemoveNullCharacters1");
  QCOMPARE(w.services.messages.size(), 1);
  QCOMPARE(w.services.messages[0].icon, MessageIcon::kError);
  QCOMPARE(w.services.messages[0].caption, QStringLiteral("Runeweave"));
  QCOMPARE(w.services.messages[0].text,
           QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(w.settingsPath()));
  QVERIFY(!w.form().controller().removeNullCharacters());
  // The value is kept in memory although the file could not be written, so it is still there for a
  // later save.
  QCOMPARE(w.form().settingsIni().readString(QStringLiteral("Settings"), QStringLiteral("RemoveNullCharacters"), {}),
           QStringLiteral("OFF"));
}

// ---- Change Font ----------------------------------------------------------------

void TestSettings::changeFontWritesFiveKeysAndIsKeptAfterRestart() {
  Harness w;
  w.start();
  StoredFont offered;
  w.services.answers.push_back(InFontDialog([&](FontDialog& dialog) {
    // Taken before anything is chosen, so it shows what the dialog was opened with. The locals
    // captured by reference are still alive, as the answer runs inside the click below.
    offered = dialog.storedFont();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    dialog.picker()->setCurrentFont(chosen);
    Choose(dialog.findChild<QComboBox*>(QStringLiteral("ColorBox")), QStringLiteral("Navy"));
  }));
  w.click("ChangeFont1");

  QCOMPARE(w.services.shown, QStringList{QStringLiteral("FontDialog1")});
  QCOMPARE(offered, MemoDesignFont());  // the dialog starts from the boxes' font
  // Style 5 is bold (1) plus underline (4). Navy has blue at 0x80 and nothing else, and blue is
  // the highest of the three bytes, which gives 0x800000.
  const QByteArray written = FontFile("DejaVu Serif", 0, 0x800000, 14, 5);
  QCOMPARE(w.settingsBytes(), written);
  for (TextBox* box : {w.memo1(), w.memo2()}) {
    QCOMPARE(box->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(box->font().pointSize(), 14);
    QVERIFY(box->font().bold());
    QVERIFY(box->font().underline());
    QCOMPARE(TextColorOf(*box), QColor(0, 0, 0x80));
  }
  QVERIFY(w.services.messages.isEmpty());

  // A new start over the same folder shows the same font and writes nothing.
  w.start();
  QCOMPARE(w.memo1()->font().family(), QStringLiteral("DejaVu Serif"));
  QCOMPARE(w.memo2()->font().pointSize(), 14);
  QCOMPARE(TextColorOf(*w.memo2()), QColor(0, 0, 0x80));
  QCOMPARE(w.settingsBytes(), written);
}

void TestSettings::changeFontUntouchedWritesBackWhatWasLoaded_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<int>("charset");
  QTest::addColumn<qint32>("color");
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("style");
  // 1193046 is 0x123456, a colour the list has no name for. Every value in this row is one the
  // dialog cannot offer by itself, so rounding to the nearest offer would show in the file.
  QTest::newRow("face not installed, script it lacks, colour of no name, italic")
      << QByteArray("Consolas") << 128 << qint32(1193046) << 10 << 2;
  QTest::newRow("the dialog's own values") << QByteArray("Tahoma") << 1 << kWindowTextColor << 8 << 0;
  // The subtraction brings 0xFF00000D into the signed range: 4278190093 - 4294967296 = -16777203.
  // That negative number is what stands in the file and has to come back unchanged.
  QTest::newRow("installed face, every style, a system colour")
      << QByteArray("DejaVu Sans") << 204 << qint32(0xFF00000D - 0x100000000LL) << 20 << 15;
}

void TestSettings::changeFontUntouchedWritesBackWhatWasLoaded() {
  // OK alone keeps every value as it was loaded.
  QFETCH(QByteArray, name);
  QFETCH(int, charset);
  QFETCH(qint32, color);
  QFETCH(int, size);
  QFETCH(int, style);
  const QByteArray file = FontFile(name, charset, color, size, style);
  Harness w;
  w.writeSettings(file);
  w.start();
  // With no change to make, the answer presses OK at once.
  w.services.answers.push_back(InFontDialog(nullptr));
  w.click("ChangeFont1");
  // Compared byte for byte, so a face replaced by an installed one, a changed script or a rounded
  // colour would all be caught.
  QCOMPARE(w.settingsBytes(), file);
  QVERIFY(w.services.messages.isEmpty());
}

void TestSettings::changeFontCancelledWritesNothing() {
  Harness w;
  w.start();
  w.services.answers.push_back([](QDialog& dialog) {
    // The picker is really changed before the cancel; otherwise the test would pass even if a
    // cancelled choice were taken over.
    static_cast<FontDialog&>(dialog).picker()->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    dialog.reject();
    return dialog.result();
  });
  w.click("ChangeFont1");
  QCOMPARE(w.services.shown.size(), 1);
  QVERIFY(!w.settingsExist());
  QCOMPARE(w.form().memoFont(), MemoDesignFont());
  QCOMPARE(w.memo1()->font().family(), QStringLiteral("Consolas"));
  QVERIFY(w.services.messages.isEmpty());
}

// A save that fails is told once, but does not undo the choice: both boxes and the settings in
// memory keep the new font.
void TestSettings::changeFontSaveFailureKeepsNewFont() {
  Harness w;
  QVERIFY(QDir(w.exeFolder()).mkpath(QStringLiteral("settings.ini/inside")));
  w.start();
  w.services.answers.push_back(InFontDialog(
      [](FontDialog& dialog) { dialog.picker()->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 16)); }));
  w.click("ChangeFont1");
  QCOMPARE(w.services.messages.size(), 1);
  QCOMPARE(w.services.messages[0].text,
           QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(w.settingsPath()));
  QCOMPARE(w.memo1()->font().family(), QStringLiteral("DejaVu Serif"));
  QCOMPARE(w.memo2()->font().pointSize(), 16);
  QCOMPARE(w.form().settingsIni().readString(QStringLiteral("Settings"), QStringLiteral("FontName"), {}),
           QStringLiteral("DejaVu Serif"));
}

void TestSettings::fontDialogColors() {
  std::deque<DialogAnswer> answers;
  QStringList shown;
  // This stands in for showing a modal dialog. It takes the next answer from the queue, so one has
  // to be queued before each choice that opens the colour dialog, or front() would be called on an
  // empty queue.
  FontDialog dialog([&](QDialog& colors) {
    shown.append(colors.objectName());
    DialogAnswer answer = std::move(answers.front());
    answers.pop_front();
    return answer(colors);
  });
  StoredFont font = FontDialogDesignFont();
  font.color = 0x00FF00;  // lime, a named colour
  dialog.setStoredFont(font);
  auto* box = dialog.findChild<QComboBox*>(QStringLiteral("ColorBox"));
  QCOMPARE(box->currentText(), QStringLiteral("Lime"));

  Choose(box, QStringLiteral("Red"));
  QCOMPARE(dialog.storedFont().color, 255);

  // "Custom..." opens the colour dialog at the colour shown so far.
  answers.push_back([](QDialog& colors) {
    auto& picker = dynamic_cast<QColorDialog&>(colors);
    // The opening colour is checked in here, while the dialog exists. If it is not the red chosen
    // before, the answer is a cancel, the stored colour stays 255 and the comparison below fails.
    if (picker.currentColor() != QColor(255, 0, 0)) return int(QDialog::Rejected);
    picker.setCurrentColor(QColor(0x12, 0x34, 0x56));
    picker.accept();
    return picker.result();
  });
  Choose(box, QStringLiteral("Custom..."));
  QCOMPARE(shown, QStringList{QStringLiteral("ColorDialog1")});
  // The bytes run blue, green, red from the top, so red 0x12, green 0x34 and blue 0x56 are stored
  // as 0x563412.
  QCOMPARE(dialog.storedFont().color, 0x563412);
  QCOMPARE(box->currentText(), QStringLiteral("Custom"));

  // Cancelled, it changes nothing.
  answers.push_back(Cancel());
  // The box shows "Custom" by now, not the "Custom..." command, so picking the command is a change
  // again and opens the dialog a second time.
  Choose(box, QStringLiteral("Custom..."));
  QCOMPARE(dialog.storedFont().color, 0x563412);
  QCOMPARE(box->currentText(), QStringLiteral("Custom"));
}

void TestSettings::fontDialogScriptFollowsFace_data() {
  QTest::addColumn<int>("loaded");
  QTest::addColumn<QString>("script");  // "" : left alone
  QTest::addColumn<QString>("face");    // "" : left alone
  QTest::addColumn<int>("want");
  QTest::newRow("untouched keeps the default set") << 1 << ""
                                                   << "" << 1;
  // 128 is a set the face does not cover. As long as nobody picks another face or script, it is
  // kept and not corrected.
  QTest::newRow("untouched keeps a script the face lacks") << 128 << ""
                                                           << "" << 128;
  QTest::newRow("another script") << 0 << "Cyrillic"
                                  << "" << 204;
  QTest::newRow("another face keeps a script it has") << 204 << ""
                                                      << "DejaVu Sans Mono" << 204;
  // Only picking a face makes the dialog look at what that face covers: 128 is missing there, so
  // the face's first script, 0, replaces it. In the row above, 204 is covered and stays.
  QTest::newRow("another face: its first script instead of one it lacks") << 128 << ""
                                                                          << "DejaVu Sans Mono" << 0;
  QTest::newRow("another face: the default set becomes Western") << 1 << ""
                                                                 << "DejaVu Serif" << 0;
}

void TestSettings::fontDialogScriptFollowsFace() {
  QFETCH(int, loaded);
  QFETCH(QString, script);
  QFETCH(QString, face);
  QFETCH(int, want);
  // No further dialog should open in this test, so the function that would show one just cancels.
  FontDialog dialog([](QDialog&) { return int(QDialog::Rejected); });
  StoredFont font{QStringLiteral("DejaVu Sans"), loaded, kWindowTextColor, 9, 0};
  dialog.setStoredFont(font);
  if (!script.isEmpty()) Choose(dialog.findChild<QComboBox*>(QStringLiteral("ScriptBox")), script);
  if (!face.isEmpty()) dialog.picker()->setCurrentFont(QFont(face, 9));
  QCOMPARE(dialog.storedFont().charset, want);
  QCOMPARE(dialog.storedFont().name, face.isEmpty() ? font.name : face);
}

void TestSettings::fontDialogOffersOnlyStorableStyles_data() {
  QTest::addColumn<QString>("family");
  QTest::addColumn<QStringList>("offered");  // in any order
  // Each of these faces also has condensed and (DejaVu Sans) extra-light
  // styles, which a stored font cannot say.
  QTest::newRow("DejaVu Sans") << "DejaVu Sans" << QStringList{"Bold", "Bold Oblique", "Book", "Oblique"};
  QTest::newRow("DejaVu Serif") << "DejaVu Serif" << QStringList{"Bold", "Bold Italic", "Book", "Italic"};
  QTest::newRow("DejaVu Sans Mono") << "DejaVu Sans Mono" << QStringList{"Bold", "Bold Oblique", "Book", "Oblique"};
}

void TestSettings::fontDialogOffersOnlyStorableStyles() {
  QFETCH(QString, family);
  QFETCH(QStringList, offered);
  FontDialog dialog([](QDialog&) { return int(QDialog::Rejected); });
  dialog.setStoredFont(StoredFont{family, 0, kWindowTextColor, 12, 0});
  QStringList shown = dialog.offeredStyles();
  // Only the dialog's list is sorted, so the table's lists have to be written in sorted order.
  shown.sort();
  QCOMPARE(shown, offered);
  QCOMPARE(dialog.currentStyle(), QStringLiteral("Book"));

  // Each one offered is stored and comes back as itself.
  for (const QString& style : offered) {
    dialog.picker()->setCurrentFont(QFontDatabase::font(family, style, 12));
    QCOMPARE(dialog.currentStyle(), style);
    // A second dialog gets nothing but the stored font, which proves that name and style bits are
    // enough to find the same style again.
    FontDialog again([](QDialog&) { return int(QDialog::Rejected); });
    again.setStoredFont(dialog.storedFont());
    QCOMPARE(again.currentStyle(), style);
  }

  // A style not offered, asked for all the same, gives way to the offered
  // one of the same weight and slant.
  for (const QString& style : QFontDatabase::styles(family)) {
    // What remains are the installed styles that the dialog leaves out, such as the condensed
    // ones.
    if (offered.contains(style)) continue;
    dialog.picker()->setCurrentFont(QFontDatabase::font(family, style, 12));
    QVERIFY2(offered.contains(dialog.currentStyle()), qPrintable(style + " -> " + dialog.currentStyle()));
    // The weight is read from the style's name: a condensed bold has to end up bold, while an
    // extra-light one ends up without the bit.
    QCOMPARE(dialog.storedFont().style & kStyleBold, style.contains(QLatin1String("Bold")) ? kStyleBold : 0);
  }
}

// Another face picked keeps the chosen style where the face has it (the
// same weight and slant, whatever the face calls it), else the regular
// style: never a slanted one of the dialog's own choosing.
void TestSettings::fontDialogKeepsTheStyleWhenTheFaceChanges_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<int>("bits");  // the stored style
  QTest::addColumn<QString>("to");
  QTest::addColumn<QString>("style");
  const QString cjk = QStringLiteral("Noto Sans Mono CJK JP");
  QTest::newRow("regular to a face with Book") << cjk << 0 << "DejaVu Serif"
                                               << "Book";
  QTest::newRow("regular to a face with Oblique") << cjk << 0 << "DejaVu Sans"
                                                  << "Book";
  QTest::newRow("Book to Book") << "DejaVu Sans Mono" << 0 << "DejaVu Serif"
                                << "Book";
  QTest::newRow("bold stays bold") << "DejaVu Sans" << kStyleBold << "DejaVu Serif"
                                   << "Bold";
  QTest::newRow("oblique to italic") << "DejaVu Sans" << kStyleItalic << "DejaVu Serif"
                                     << "Italic";
  QTest::newRow("bold italic to bold oblique") << "DejaVu Serif" << (kStyleBold | kStyleItalic) << "DejaVu Sans"
                                               << "Bold Oblique";
  // The one row whose stored bit is lost: the new face has nothing slanted, so italic ends as
  // Regular.
  QTest::newRow("italic to a face without one: regular") << "DejaVu Serif" << kStyleItalic << cjk << "Regular";
}

void TestSettings::fontDialogKeepsTheStyleWhenTheFaceChanges() {
  QFETCH(QString, from);
  QFETCH(int, bits);
  QFETCH(QString, to);
  QFETCH(QString, style);
  // The fonts come from the system the tests run on, so a missing face skips its row and does not
  // fail it.
  if (!QFontDatabase::hasFamily(from) || !QFontDatabase::hasFamily(to)) QSKIP("a face of this row is not installed");
  FontDialog dialog([](QDialog&) { return int(QDialog::Rejected); });
  dialog.setStoredFont(StoredFont{from, 0, kWindowTextColor, 12, bits});
  QListView* faces = nullptr;
  for (QListView* list : dialog.picker()->findChildren<QListView*>()) {
    // The picker's lists are told apart by what they hold: the one with an entry exactly equal to
    // the wanted face is the face list. Style and size lists have no such entry.
    if (!list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, to, 1, Qt::MatchExactly).isEmpty()) {
      faces = list;
    }
  }
  QVERIFY(faces);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // Typed into the face list, as a user picks a face by its name.
  faces->setFocus();
  // The list searches as the letters arrive, so the selection may pass over other faces on the way
  // to the last letter. The style has to survive those stops as well.
  QTest::keyClicks(faces, to);
  QCOMPARE(dialog.picker()->currentFont().family(), to);
  QCOMPARE(dialog.currentStyle(), style);
  // Book and Regular stand for no bits at all, even in the row that began with italic; in the
  // other rows the stored bits have to come through unchanged.
  const int wanted = style == QLatin1String("Book") || style == QLatin1String("Regular") ? 0 : bits;
  QCOMPARE(dialog.storedFont().style & (kStyleBold | kStyleItalic), wanted);
}

void TestSettings::fontDialogRowsLineUpAndItFitsBesideTheWindow() {
  Harness w;
  w.start();
  QRect dialog_frame;
  QRect screen_area;
  QStringList combos;
  QStringList captions;
  int font_left = -1;
  int font_width = -1;
  QList<QRect> rows;  // the captions and fields of Script and Color
  // All measuring happens in the answer, while the dialog is up; the click below returns after it
  // has closed. What was measured goes into the locals above and is judged there.
  w.services.answers.push_back([&](QDialog& dialog) {
    dialog.show();
    // Leaving here keeps the rectangles and lists empty, so the checks after the click fail and do
    // not pass by accident.
    if (!QTest::qWaitForWindowExposed(&dialog)) return int(QDialog::Rejected);
    dialog_frame = dialog.frameGeometry();
    screen_area = dialog.screen()->availableGeometry();
    // The widgets have different parents, so their places are converted to the dialog's
    // coordinates before they are compared.
    auto at = [&](QWidget* widget) { return QRect(widget->mapTo(&dialog, QPoint()), widget->size()); };
    for (auto* combo : dialog.findChildren<QComboBox*>()) {
      // Hidden boxes are left out, and that is how the picker's own filter drops out of the list
      // compared below.
      if (combo->isVisibleTo(&dialog)) combos << combo->objectName();
    }
    for (auto* label : dialog.findChildren<QLabel*>()) {
      if (!label->isVisibleTo(&dialog)) continue;
      // The "&" that marks a shortcut letter is taken out, so the captions compare as they are
      // read.
      const QString caption = label->text().remove(u'&');
      captions << caption;
      if (caption == QLatin1String("Font")) {
        font_left = at(label).left();
        font_width = at(label).width();
      }
      if (caption == QLatin1String("Script") || caption == QLatin1String("Color")) rows << at(label);
    }
    // The fields are added after both captions, so `rows` holds Script, Color, ScriptBox,
    // ColorBox, in that order.
    for (const char* name : {"ScriptBox", "ColorBox"}) rows << at(dialog.findChild<QWidget*>(QLatin1String(name)));
    dialog.reject();
    return dialog.result();
  });
  w.click("ChangeFont1");

  // One row for the script: the picker's own writing-system filter is gone.
  QCOMPARE(combos, (QStringList{QStringLiteral("ScriptBox"), QStringLiteral("ColorBox")}));
  QVERIFY(!captions.contains(QStringLiteral("Writing System")));
  // The rows stand in the face's column, captions above their fields, as
  // the picker's own.
  QCOMPARE(rows.size(), 4);
  for (const QRect& row : rows) {
    QCOMPARE(row.left(), font_left);
    QCOMPARE(row.width(), font_width);
  }
  // By those positions: the Script caption (0) is above its box (2), and that box is above the
  // Color caption (1).
  QVERIFY(rows[0].bottom() < rows[2].top() && rows[2].bottom() < rows[1].top());
  // About the main window's size, over it, and on the screen.
  QVERIFY(screen_area.contains(dialog_frame));
  // The dialog may be up to 20 pixels wider and 60 pixels higher than the main window, frames
  // included.
  QVERIFY2(dialog_frame.width() <= w.form().frameGeometry().width() + 20 &&
               dialog_frame.height() <= w.form().frameGeometry().height() + 60,
           qPrintable(QStringLiteral("%1 x %2").arg(dialog_frame.width()).arg(dialog_frame.height())));
  QVERIFY(dialog_frame.contains(w.form().frameGeometry().center()));
}

void TestSettings::boxesFollowAChangeOfTheme_data() {
  QTest::addColumn<QByteArray>("settings");
  QTest::addColumn<QColor>("text");  // invalid: the theme's text colour
  QTest::newRow("design font") << QByteArray() << QColor();
  QTest::newRow("stored font in the window-text colour")
      << FontFile("DejaVu Sans", 0, kWindowTextColor, 12, 0) << QColor();
  // A chosen colour must not follow the theme: navy stays navy on the dark base, while the other
  // two rows turn to the light text colour.
  QTest::newRow("stored font in navy") << FontFile("DejaVu Sans", 0, 0x800000, 12, 0) << QColor(0, 0, 0x80);
}

void TestSettings::boxesFollowAChangeOfTheme() {
  // The boxes' colours come from the palette's roles, so a dark theme, or a
  // theme changed while the program runs, is followed; a colour the user
  // chose stays.
  QFETCH(QByteArray, settings);
  QFETCH(QColor, text);
  Harness w;
  if (!settings.isEmpty()) w.writeSettings(settings);
  w.start();
  const QPalette saved = QApplication::palette();
  auto restore = qScopeGuard([&] { QApplication::setPalette(saved); });
  QPalette dark = saved;
  const QColor face(0x35, 0x35, 0x35);
  const QColor base(0x20, 0x20, 0x20);
  const QColor light(0xEE, 0xEE, 0xEE);
  dark.setColor(QPalette::Button, face);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::Text, light);
  // Set after start(), so this is a change met by a window that is already running, not one that
  // it starts under.
  QApplication::setPalette(dark);

  // The output box on the button face, the input box on the base colour.
  QWidget* output = w.memo2()->view()->viewport();
  QWidget* input = w.memo1()->view()->viewport();
  // The new palette reaches the widgets through events, so the first comparison waits for it. The
  // ones after it can then compare at once.
  QTRY_COMPARE(output->palette().color(output->backgroundRole()), face);  // through the event loop
  QCOMPARE(input->palette().color(input->backgroundRole()), base);
  for (TextBox* box : {w.memo1(), w.memo2()}) {
    QCOMPARE(box->view()->palette().color(QPalette::Text), text.isValid() ? text : light);
  }
  // Ten pixels in from the bottom right corner of an empty output box, so what is read is the
  // painted background itself and not the palette's word for it.
  QCOMPARE(output->grab().toImage().pixelColor(output->width() - 10, output->height() - 10), face);
}

// ---- Remove Null Characters -----------------------------------------------------

void TestSettings::removeNullCharactersTogglesSavesAndConverts() {
  Harness w;
  w.start();
  w.form().controller().setScheme(QStringLiteral("Quoted-Printable Encoding"));
  // "=00" is the quoted-printable form of U+0000. With the switch on, as it is at the start, the
  // character is dropped between the two letters and "ab" is left.
  w.memo1()->setText(QStringLiteral("a=00b"));
  QCOMPARE(w.memo2()->text(), QStringLiteral("ab"));
  // The spy is set up after the first conversion, so it counts just the runs the switch causes:
  // one for each click, with the input text left as it is.
  QSignalSpy runs(&w.form().controller(), &ConversionController::pipelineRan);

  w.click("RemoveNullCharacters1");
  QVERIFY(!w.action("RemoveNullCharacters1")->isChecked());
  QCOMPARE(w.settingsBytes(), kBom + "[Settings]\r\nRemoveNullCharacters=OFF\r\n\r\n");
  QCOMPARE(runs.size(), 1);
  QCOMPARE(w.memo2()->text(), QStringLiteral("a"));  // the box stops at the U+0000

  w.click("RemoveNullCharacters1");
  QVERIFY(w.action("RemoveNullCharacters1")->isChecked());
  QCOMPARE(w.settingsBytes(), kBom + "[Settings]\r\nRemoveNullCharacters=ON\r\n\r\n");
  QCOMPARE(runs.size(), 2);
  QCOMPARE(w.memo2()->text(), QStringLiteral("ab"));
  QVERIFY(w.services.messages.isEmpty());
}

// ---- Reset to Defaults ------------------------------------------------------------

void TestSettings::resetConfirmedDeletesRestartsAndCloses() {
  Harness w;
  w.writeSettings("[Settings]\r\nFontName=Arial\r\n");
  w.start();
  w.services.answers.push_back([](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    // The wording, icon and default button are checked inside the answer. If one differs, the box
    // is cancelled, nothing is reset and the checks below fail.
    if (box.windowTitle() != QLatin1String("Confirmation") || box.text() != QLatin1String("Restart Application?") ||
        box.icon() != QMessageBox::Question || box.defaultButton() == nullptr ||
        box.defaultButton()->text() != QLatin1String("Yes")) {
      return int(QDialog::Rejected);
    }
    box.defaultButton()->click();
    return box.result();
  });
  w.click("ResettoDefaults1");

  QVERIFY(!w.settingsExist());
  // Comparing the full list shows that the program was started once and with its own executable.
  QCOMPARE(w.services.started, QStringList{QStringLiteral(RUNEWEAVE_EXECUTABLE)});
  QVERIFY(!w.form().isVisible());
  QVERIFY(!w.settingsExist());  // nothing written on the way out
  QVERIFY(w.services.messages.isEmpty());
}

void TestSettings::resetNotConfirmed_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("No") << "No";
  QTest::newRow("Escape") << "Escape";
  QTest::newRow("close box") << "close";
}

// Each way out of the box other than Yes has to leave the file, the window and the running program
// as they were.
void TestSettings::resetNotConfirmed() {
  QFETCH(QString, how);
  Harness w;
  const QByteArray file = "[Settings]\r\nFontName=Arial\r\n";
  w.writeSettings(file);
  w.start();
  w.services.answers.push_back([how](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    // Shown first, so that the Escape key and close() act on a visible box, as they do for a user.
    box.show();
    if (how == QLatin1String("No")) {
      for (QAbstractButton* button : box.buttons()) {
        if (button->text() == QLatin1String("No")) button->click();
      }
    } else if (how == QLatin1String("Escape")) {
      QTest::keyClick(&box, Qt::Key_Escape);
    } else {
      box.close();
    }
    return box.result();
  });
  w.click("ResettoDefaults1");
  QCOMPARE(w.services.shown, QStringList{QStringLiteral("CustomMessageDlg")});
  QCOMPARE(w.settingsBytes(), file);
  QVERIFY(w.services.started.isEmpty());
  QVERIFY(w.form().isVisible());
}

void TestSettings::resetThatCannotStartKeepsWindow() {
  Harness w;
  w.start();
  // The start is still recorded but then reported as failed, so the window has to stay: closing it
  // would leave the user without any.
  w.services.start_error = QStringLiteral("No such file or directory");
  w.services.answers.push_back([](QDialog& dialog) {
    dynamic_cast<QMessageBox&>(dialog).defaultButton()->click();
    return int(QDialog::Accepted);
  });
  w.click("ResettoDefaults1");
  QCOMPARE(w.services.started.size(), 1);
  QCOMPARE(w.services.messages.size(), 1);
  // The system's reason comes without a full stop; the message adds its own.
  QCOMPARE(w.services.messages[0].text,
           QStringLiteral("Cannot start \"" RUNEWEAVE_EXECUTABLE "\". No such file or directory."));
  QVERIFY(w.form().isVisible());
}

void TestSettings::customMessageDlgButtons_data() {
  QTest::addColumn<int>("buttons");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QStringList>("shown");  // left to right
  QTest::addColumn<QString>("enter");      // the default button
  QTest::addColumn<int>("escape");         // what Escape gives
  using B = DialogButton;
  // Captions are handed out in the box's own order of buttons, not in the order the flags are
  // written: "Ja" goes to Yes although kNo is named first.
  QTest::newRow("Yes and No, named in another order")
      << int(DialogButtons(B::kNo | B::kYes)) << QStringList{"Ja", "Nein"} << QStringList{"Ja", "Nein"} << "Ja"
      << int(ModalResult::kNo);
  // One caption for three buttons: Yes becomes "Sure", while OK and Cancel keep their standard
  // names. With OK among them, Enter goes to OK and not to the first button.
  QTest::newRow("captions run out: standard ones")
      << int(DialogButtons(B::kCancel | B::kOk | B::kYes)) << QStringList{"Sure"} << QStringList{"Sure", "OK", "Cancel"}
      << "OK" << int(ModalResult::kCancel);
  QTest::newRow("OK alone: Escape presses it")
      << int(DialogButtons(B::kOk)) << QStringList{} << QStringList{"OK"} << "OK" << int(ModalResult::kOk);
}

void TestSettings::customMessageDlgButtons() {
  QFETCH(int, buttons);
  QFETCH(QStringList, captions);
  QFETCH(QStringList, shown);
  QFETCH(QString, enter);
  QFETCH(int, escape);
  Services services;
  QStringList seen;
  QString seen_default;
  services.answers.push_back([&](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    box.show();
    QList<QAbstractButton*> pushes = box.buttons();
    // buttons() promises no order of place, so they are sorted by position. This needs the box
    // shown before, when the layout has placed them.
    std::sort(pushes.begin(), pushes.end(), [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    for (QAbstractButton* push : pushes) seen.append(push->text());
    seen_default = box.defaultButton() ? box.defaultButton()->text() : QString();
    // Escape ends the box, so the value CustomMessageDlg returns below is the one Escape stands
    // for.
    QTest::keyClick(&box, Qt::Key_Escape);
    return box.result();
  });
  // The table carries the flags as a plain int, and fromInt turns them back into the button set.
  const ModalResult result = CustomMessageDlg(services.make(), QStringLiteral("Go on?"), DialogKind::kWarning,
                                              DialogButtons::fromInt(buttons), QStringLiteral("Caption"), captions);
  QCOMPARE(seen, shown);
  QCOMPARE(seen_default, enter);
  QCOMPARE(int(result), escape);
}

// Enter and keypad Enter press the button that has the focus, as Space
// does; without a focused button they press the default one.
void TestSettings::enterPressesTheFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("result");
  // No is the telling choice: if Enter went to the default button in spite of the focus, the
  // result would be Yes.
  QTest::newRow("Enter on No") << int(Qt::Key_Return) << "No" << int(ModalResult::kNo);
  QTest::newRow("keypad Enter on No") << int(Qt::Key_Enter) << "No" << int(ModalResult::kNo);
  QTest::newRow("Space on No") << int(Qt::Key_Space) << "No" << int(ModalResult::kNo);
  QTest::newRow("Enter on Yes") << int(Qt::Key_Return) << "Yes" << int(ModalResult::kYes);
}

void TestSettings::enterPressesTheFocusedButton() {
  QFETCH(int, key);
  QFETCH(QString, focus);
  QFETCH(int, result);
  Services services;
  services.answers.push_back([&](QDialog& dialog) {
    auto& box = dynamic_cast<QMessageBox&>(dialog);
    box.show();
    box.activateWindow();
    // Keyboard focus belongs to the active window. If the box does not become active, a warning
    // explains the failure that may follow, and the test goes on.
    if (!QTest::qWaitForWindowActive(&box)) qWarning("the box is not active");
    for (QAbstractButton* push : box.buttons()) {
      if (push->text() == focus) push->setFocus();
    }
    // Sent to the window and not to a button, so the key takes Qt's own way to the widget with the
    // focus, and that way is part of what is tested.
    QTest::keyClick(box.windowHandle(), static_cast<Qt::Key>(key));  // as the window system sends it
    return box.result();
  });
  QCOMPARE(int(CustomMessageDlg(services.make(), QStringLiteral("Go on?"), DialogKind::kConfirmation,
                                DialogButtons(DialogButton::kYes | DialogButton::kNo), QStringLiteral("Caption"), {})),
           result);
}

QTEST_MAIN(TestSettings)
#include "settings_commands_test.moc"
