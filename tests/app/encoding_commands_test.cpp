// The encoding commands of the main window: what a loaded file was read as,
// "Reload with Encoding", "Save As with Encoding..." and "Fix Broken
// Encoding...", driven through the menus with the dialogs answered as a
// user would.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/encoding_dialogs.h"
#include "editor/text_view.h"
#include "engine/utf8.h"
#include "qt_text/qt_text.h"
#include "tests/support/window_harness.h"
#include "textfiles/code_page.h"

using namespace runeweave;
using namespace runeweave::testing;

namespace {

// Reads up to the terminating zero, so a text that holds U+0000 would be cut short here.
QString Utf16(const char16_t* text) { return QString::fromUtf16(text); }

// "Все счастливые семьи похожи друг на друга" in windows-1251.
const QByteArray kCyrillic1251(
    "\xC2\xF1\xE5 \xF1\xF7\xE0\xF1\xF2\xEB\xE8\xE2\xFB\xE5 \xF1\xE5\xEC\xFC\xE8 \xEF\xEE\xF5\xEE\xE6\xE8 "
    "\xE4\xF0\xF3\xE3 \xED\xE0 \xE4\xF0\xF3\xE3\xE0");
// The same sentence as kCyrillic1251 in UTF-16, which the reload test expects once the right code
// page is chosen. The two constants have to change together.
const char16_t kCyrillic[] =
    u"\u0412\u0441\u0435 \u0441\u0447\u0430\u0441\u0442\u043B\u0438\u0432\u044B\u0435 \u0441\u0435\u043C\u044C"
    u"\u0438 \u043F\u043E\u0445\u043E\u0436\u0438 \u0434\u0440\u0443\u0433 \u043D\u0430 \u0434\u0440\u0443\u0433"
    u"\u0430";

}  // namespace

// Each test starts a Harness of its own, so no text, loaded file or queued answer carries over.
// Answers for the dialogs are queued before the click that opens them, and are used in the order
// they were queued; a command that opens two dialogs needs two answers in that order.
class TestEncodingCommands : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test, though after QTEST_MAIN has built the application. Code that
  // reads the variable from then on sees the same locale on any machine.
  void initTestCase() { qputenv("LC_ALL", "C.UTF-8"); }
  void statusBarNamesWhatAFileWasReadAs_data();
  void statusBarNamesWhatAFileWasReadAs();
  void reloadWithEncodingIsOneUndoableChange();
  void reloadFromTheListOfEveryEncoding();
  void saveAsWithEncodingWritesItsBytes_data();
  void saveAsWithEncodingWritesItsBytes();
  void saveAsWithEncodingRefusesWhatTheEncodingLacks();
  void fixBrokenEncodingDetectsRepeatsAndAppliesToTheOutputOnly();
  void failedConversionIsShownInTheStatusBar();
};

// The same files go through both ways of loading, and the expected label does not depend on the
// way.
void TestEncodingCommands::statusBarNamesWhatAFileWasReadAs_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("said");
  QTest::addColumn<bool>("offThread");
  for (const bool off : {false, true}) {
    const char* how = off ? "off the thread" : "at once";
    QTest::addRow("UTF-8, %s", how) << QByteArray("caf\xC3\xA9") << "Read as UTF-8" << off;
    // The literal is split because a hexadecimal escape takes in all hexadecimal digits that
    // follow: with the "a" joined on, it would become part of the last escape.
    QTest::addRow("UTF-8 mark, %s", how) << QByteArray(
                                                "\xEF\xBB\xBF"
                                                "a")
                                         << "Read as UTF-8 with BOM" << off;
    // The length is given because the bytes include a zero. Without it QByteArray would stop there
    // and hold three bytes, half a UTF-16 unit at the end.
    QTest::addRow("UTF-16 LE, %s", how) << QByteArray(
                                               "\xFF\xFE"
                                               "a\0",
                                               4)
                                        << "Read as UTF-16 LE" << off;
    // Without a mark and not valid UTF-8, the bytes are read as windows-1252, and the label adds
    // the likelier code page only as a hint.
    QTest::addRow("legacy, with a guess, %s", how)
        << kCyrillic1251 << "Read as windows-1252 (not UTF-8); it looks like windows-1251" << off;
  }
}

void TestEncodingCommands::statusBarNamesWhatAFileWasReadAs() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, said);
  QFETCH(bool, offThread);
  Harness w;
  w.start();
  // A limit of 0 bytes sends even these tiny files to the loading off the thread. It must be set
  // before the load.
  if (offThread) w.form().setBackgroundLoadBytes(0);
  QVERIFY(!w.child<QMenu>("ReloadwithEncoding1")->isEnabled());
  const QString path = w.file(QStringLiteral("in.txt"));
  Harness::WriteBytes(path, bytes);
  w.services.answers.push_back(ChooseFile(path));
  w.click("Loadfromfile1");
  // Checked with no wait in between: the load has to be complete when the click returns, off the
  // thread too.
  QCOMPARE(w.child<QLabel>("EncodingLabel")->text(), said);
  QVERIFY(w.child<QMenu>("ReloadwithEncoding1")->isEnabled());
}

void TestEncodingCommands::reloadWithEncodingIsOneUndoableChange() {
  Harness w;
  w.start();
  const QString path = w.file(QStringLiteral("in.txt"));
  Harness::WriteBytes(path, kCyrillic1251);
  w.services.answers.push_back(ChooseFile(path));
  w.click("Loadfromfile1");
  const QString misread = w.memo1()->text();
  // The first bytes C2 F1 E5 read as windows-1252 give U+00C2 U+00F1 U+00E5, which proves that the
  // text starts out misread.
  QVERIFY(misread.startsWith(Utf16(u"\u00C2\u00F1\u00E5")));
  // Made after the load, so that only the reload's run is counted. The signal also comes for a run
  // that fails, so it does not matter whether the Cyrillic text decodes.
  QSignalSpy ran(&w.form().controller(), &ConversionController::pipelineRan);
  w.click("ReloadAs_windows-1251");
  QCOMPARE(w.memo1()->text(), Utf16(kCyrillic));
  QCOMPARE(w.child<QLabel>("EncodingLabel")->text(), QStringLiteral("Read as windows-1251"));
  QCOMPARE(ran.size(), 1);  // the input changed: the conversion ran
  // One undo must bring back the whole misread text. A reload made of a clearing and an insertion
  // as separate steps would stop at an empty box.
  w.memo1()->view()->undo();
  QCOMPARE(w.memo1()->text(), misread);
  QVERIFY(w.services.messages.isEmpty());
}

void TestEncodingCommands::reloadFromTheListOfEveryEncoding() {
  Harness w;
  w.start();
  const QString path = w.file(QStringLiteral("in.txt"));
  Harness::WriteBytes(path, QByteArray("\xF7\xC1\xD3\xD1"));  // "Вася" in KOI8-R
  w.services.answers.push_back(ChooseFile(path));
  w.click("Loadfromfile1");
  w.services.answers.push_back([](QDialog& dialog) {
    auto& list = static_cast<EncodingListDialog&>(dialog);
    list.search()->setText(QStringLiteral("koi8-r"));
    // A QCOMPARE cannot stand in a lambda that returns a value, as it leaves with a bare return.
    // Rejecting instead keeps the misread text, and the comparison after the click fails.
    if (list.chosen() != QStringLiteral("KOI8-R")) return int(QDialog::Rejected);
    dialog.accept();
    return dialog.result();
  });
  w.click("MoreEncodings1");
  QCOMPARE(w.services.shown.last(), QStringLiteral("EncodingListDialog"));
  QCOMPARE(w.memo1()->text(), Utf16(u"\u0412\u0430\u0441\u044F"));
}

// The euro sign tells the encodings apart: E2 82 AC in UTF-8, 80 in windows-1252 and A4 in
// ISO-8859-15. The UTF-16 rows give their length because of the zero bytes: a mark and seven units
// make 16 bytes, and 14 when the line break is LF alone.
void TestEncodingCommands::saveAsWithEncodingWritesItsBytes_data() {
  QTest::addColumn<QString>("entry");  // as the encoding list shows it
  QTest::addColumn<bool>("lf");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("UTF-8") << "UTF-8" << false << QByteArray("caf\xC3\xA9\r\n\xE2\x82\xAC");
  QTest::newRow("UTF-8 with BOM, LF") << "UTF-8 with BOM" << true
                                      << QByteArray(
                                             "\xEF\xBB\xBF"
                                             "caf\xC3\xA9\n\xE2\x82\xAC");
  QTest::newRow("UTF-16 LE") << "UTF-16 LE with BOM" << false
                             << QByteArray(
                                    "\xFF\xFE"
                                    "c\0a\0f\0\xE9\0\r\0\n\0\xAC\x20",
                                    16);
  QTest::newRow("UTF-16 BE, LF") << "UTF-16 BE with BOM" << true
                                 << QByteArray("\xFE\xFF\0c\0a\0f\0\xE9\0\n\x20\xAC", 14);
  QTest::newRow("windows-1252") << "windows-1252" << false << QByteArray("caf\xE9\r\n\x80");
  QTest::newRow("ISO-8859-15, LF") << "ISO-8859-15" << true << QByteArray("caf\xE9\n\xA4");
}

void TestEncodingCommands::saveAsWithEncodingWritesItsBytes() {
  QFETCH(QString, entry);
  QFETCH(bool, lf);
  QFETCH(QByteArray, bytes);
  Harness w;
  w.start();
  // The command saves the output box, so the text is put there directly and no conversion is
  // involved.
  w.memo2()->setText(Utf16(u"caf\u00E9\r\n\u20AC"));
  const QString path = w.file(QStringLiteral("out.txt"));
  w.services.answers.push_back([&](QDialog& dialog) {
    auto& choice = static_cast<SaveEncodingDialog&>(dialog);
    const int index = choice.encoding()->findText(entry);
    // An entry missing from the list gives -1. Rejecting then leaves no file written, so the test
    // fails instead of saving in another encoding.
    if (index < 0) return int(QDialog::Rejected);
    choice.encoding()->setCurrentIndex(index);
    if (lf) dialog.findChild<QRadioButton*>(QStringLiteral("LineBreaksLf"))->setChecked(true);
    dialog.accept();
    return dialog.result();
  });
  w.services.answers.push_back(ChooseFile(path));
  w.click("SaveAswithEncoding1");
  // The encoding is asked for before the file name, the order in which the answers were queued.
  QCOMPARE(w.services.shown, (QStringList{QStringLiteral("SaveEncodingDialog"), QStringLiteral("SaveDialog1")}));
  QVERIFY(w.services.messages.isEmpty());
  QCOMPARE(Harness::ReadBytes(path), bytes);
}

void TestEncodingCommands::saveAsWithEncodingRefusesWhatTheEncodingLacks() {
  Harness w;
  w.start();
  w.memo2()->setText(Utf16(u"ok\r\nprice: 5\u20AC"));
  const QString path = w.file(QStringLiteral("out.txt"));
  // The older content shows whether the refusal comes before the file is touched; opening it for
  // writing first would already have emptied it.
  Harness::WriteBytes(path, "old");
  w.services.answers.push_back([](QDialog& dialog) {
    auto& choice = static_cast<SaveEncodingDialog&>(dialog);
    choice.encoding()->setCurrentIndex(choice.encoding()->findText(QStringLiteral("ISO-8859-1")));
    dialog.accept();
    return dialog.result();
  });
  w.services.answers.push_back(ForceFile(path));  // past the question before replacing it
  w.click("SaveAswithEncoding1");
  QCOMPARE(w.services.messages.size(), 1);
  QCOMPARE(w.services.messages[0].icon, MessageIcon::kWarning);
  // The column counts from 1 within the line: "price: 5" takes eight places, so the euro sign is
  // at 9.
  QCOMPARE(w.services.messages[0].text,
           Utf16(u"The character U+20AC \u201C\u20AC\u201D at line 2, column 9 cannot be saved in ISO-8859-1. "
                 u"Nothing was written."));
  QCOMPARE(Harness::ReadBytes(path), QByteArray("old"));
}

void TestEncodingCommands::fixBrokenEncodingDetectsRepeatsAndAppliesToTheOutputOnly() {
  Harness w;
  w.start();
  w.memo1()->setText(QStringLiteral("input"));
  // "Привет" as UTF-8 shown in windows-1251, and that once more.
  const QString once = Utf16(u"\u041F\u0440\u0438\u0432\u0435\u0442");
  // Makes the damage that the dialog repairs: U+041F is D0 9F in UTF-8, and windows-1251 shows
  // those bytes as two characters. The six letters of `once` thus become twelve in `broken`, and
  // `twice` is damaged again from those.
  const auto misread = [](const QString& text) {
    return ToQString(FromLegacyCodePage(EncodeUtf8(View(text)), "windows-1251"));
  };
  const QString broken = misread(once);
  const QString twice = misread(broken);
  // Set after the input, because a change of the input runs the conversion, which may write to
  // this box. The spy comes later still, so that it counts only what the repair sets off.
  w.memo2()->setText(broken);
  QSignalSpy ran(&w.form().controller(), &ConversionController::pipelineRan);
  QString first_preview;
  w.services.answers.push_back([&](QDialog& dialog) {
    auto& fix = static_cast<FixEncodingDialog&>(dialog);
    // The dialog must open on another code page, or the check after the click would not show that
    // detection made the choice.
    if (fix.codePage()->currentText() != QStringLiteral("windows-1252")) return int(QDialog::Rejected);
    fix.detectButton()->click();
    // Taken before the dialog is accepted, to compare the preview itself as well as the text
    // applied later.
    first_preview = fix.repaired();
    if (fix.codePage()->currentText() != QStringLiteral("windows-1251")) return int(QDialog::Rejected);
    dialog.accept();
    return dialog.result();
  });
  w.click("FixBrokenEncoding1");
  QCOMPARE(first_preview, once);
  QCOMPARE(w.memo2()->text(), once);
  QCOMPARE(w.memo1()->text(), QStringLiteral("input"));
  QCOMPARE(ran.size(), 0);

  // Damaged twice: "Repeat" repairs the preview once more.
  w.memo2()->setText(twice);
  w.services.answers.push_back([&](QDialog& dialog) {
    auto& fix = static_cast<FixEncodingDialog&>(dialog);
    // Choosing the code page repairs `twice` once, to `broken`; "Repeat" then goes on from that
    // preview to `once`. Starting from the original text again would leave the output at `broken`.
    fix.codePage()->setCurrentIndex(fix.codePage()->findText(QStringLiteral("windows-1251")));
    fix.repeatButton()->click();
    dialog.accept();
    return dialog.result();
  });
  w.click("FixBrokenEncoding1");
  QCOMPARE(w.memo2()->text(), once);

  // Cancel changes nothing.
  w.memo2()->setText(broken);
  w.services.answers.push_back(Cancel());
  w.click("FixBrokenEncoding1");
  QCOMPARE(w.memo2()->text(), broken);
}

void TestEncodingCommands::failedConversionIsShownInTheStatusBar() {
  Harness w;
  w.start();
  const QString path = w.file(QStringLiteral("in.txt"));
  // The file is loaded only so that the label with its encoding is visible and can give way to the
  // failure.
  Harness::WriteBytes(path, "SGk=");
  w.services.answers.push_back(ChooseFile(path));
  w.click("Loadfromfile1");
  QLabel* read_as = w.child<QLabel>("EncodingLabel");
  QVERIFY(read_as->isVisible());
  // Picked as from the list.
  QComboBox* schemes = w.child<QComboBox>("ComboBox1");
  schemes->setCurrentIndex(schemes->findText(QStringLiteral("ASCII Code")));
  // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so the
  // test sends it itself.
  emit schemes->activated(schemes->currentIndex());
  w.memo1()->setText(QStringLiteral("72 105"));
  QCOMPARE(w.memo2()->text(), QStringLiteral("Hi"));
  w.memo1()->setText(QStringLiteral("72 105 x"));
  QCOMPARE(w.memo2()->text(), QStringLiteral("Hi"));  // kept
  QCOMPARE(w.child<QLabel>("FailureLabel")->text(),
           QStringLiteral("ASCII Code: \"x\" at line 1, column 8 is not a number"));
  QVERIFY(!read_as->isVisible());  // the failure has the room
  // A run that succeeds must both clear the failure and bring back the encoding label, although no
  // file was loaded again.
  w.memo1()->setText(QStringLiteral("72"));
  QCOMPARE(w.child<QLabel>("FailureLabel")->text(), QString());
  QVERIFY(read_as->isVisible());
}

QTEST_MAIN(TestEncodingCommands)
#include "encoding_commands_test.moc"
