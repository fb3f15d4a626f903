// "Detect Encoding" in the window: the dialog of candidates, the choice that
// selects DECODE and the scheme as the user would, the status bar's hint
// after a failed DECODE with the key that switches, and a large text judged
// off the user-interface thread.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "app/detect_dialog.h"
#include "engine/pipeline.h"
#include "tests/support/window_harness.h"

using namespace runeweave;

namespace {

using runeweave::testing::DialogAnswer;
using runeweave::testing::Harness;

// The window over folders of its own, with "Detect Encoding" answered by
// `answer` and the rows of each dialog shown kept in `rows`.
struct Window : Harness {
  Window() { start(); }
  void answerDetect(QStringList& rows, int result, std::function<void(DetectDialog&)> look = nullptr) {
    services.answers.push_back([&rows, result, look](QDialog& dialog) {
      auto& detect = static_cast<DetectDialog&>(dialog);
      rows.clear();
      for (int i = 0; i < detect.list()->topLevelItemCount(); ++i) rows << detect.list()->topLevelItem(i)->text(0);
      if (look) look(detect);
      return result;
    });
  }
  QComboBox* schemes() { return child<QComboBox>("ComboBox1"); }
  QLabel* hint() { return child<QLabel>("DetectHint"); }
  void pick(const QString& scheme) {
    const int index = schemes()->findText(scheme);
    schemes()->setCurrentIndex(index);
    emit schemes()->activated(index);
  }
};

}  // namespace

class DetectWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void commandSitsInTheInputMenu() {
    Window w;
    QAction* detect = w.action("DetectEncoding1");
    QCOMPARE(detect->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    QMenu* input = w.child<QMenu>("Input1");
    QVERIFY(input->actions().contains(detect));
  }

  // The candidates best first; the choice selects DECODE and the scheme,
  // and the text asked about stays the input, also from ENCODE.
  void choosingACandidateDecodesWithIt_data() {
    QTest::addColumn<bool>("from_encode");
    QTest::newRow("from DECODE") << false;
    QTest::newRow("from ENCODE") << true;
  }
  void choosingACandidateDecodesWithIt() {
    QFETCH(bool, from_encode);
    Window w;
    QStringList rows;
    w.answerDetect(rows, QDialog::Accepted);
    if (from_encode) w.child<QRadioButton>("RadioButton2")->click();
    w.memo1()->setText(QStringLiteral("hello%20world"));
    w.click("DetectEncoding1");
    QCOMPARE(w.services.shown, QStringList{QStringLiteral("DetectDialog")});
    QCOMPARE(rows.value(0), QStringLiteral("URL Path Encoding"));
    QCOMPARE(w.form().controller().direction(), Direction::kDecode);
    QVERIFY(w.child<QRadioButton>("RadioButton1")->isChecked());
    QCOMPARE(w.schemes()->currentText(), QStringLiteral("URL Path Encoding"));
    QCOMPARE(w.memo1()->text(), QStringLiteral("hello%20world"));
    QCOMPARE(w.memo2()->text(), QStringLiteral("hello world"));
  }

  void cancellingChangesNothing() {
    Window w;
    QStringList rows;
    w.answerDetect(rows, QDialog::Rejected);
    w.memo1()->setText(QStringLiteral("hello%20world"));
    w.click("DetectEncoding1");
    QCOMPARE(w.services.shown.size(), 1);
    QCOMPARE(w.schemes()->currentText(), QStringLiteral("Base64"));
  }

  // The cipher's key is asked for as when it is picked in the list (here
  // the prompt is cancelled, which warns and takes the key 0).
  void cipherAsksForTheKey() {
    Window w;
    QStringList rows;
    w.answerDetect(rows, QDialog::Accepted, [](DetectDialog& dialog) {
      QCOMPARE(dialog.list()->topLevelItem(0)->text(2), QStringLiteral("(hexadecimal; the key is asked for)"));
    });
    const std::u16string cipher =
        ConvertText(*FindScheme(u"Simple Encryption"), Direction::kEncode, u"Secret message", {.key = 0});
    w.memo1()->setText(QString::fromStdU16String(cipher));
    w.click("DetectEncoding1");
    QCOMPARE(rows.value(0), QStringLiteral("Simple Encryption"));
    QCOMPARE(w.services.messages.size(), 1);
    QCOMPARE(w.services.messages[0].text, QStringLiteral("Key must be between 0 and 65535!"));
    QCOMPARE(w.memo2()->text(), QStringLiteral("Secret message\r\n"));
  }

  // After a failed DECODE the status bar names the best candidate and the
  // key that switches to it; the key does, and the hint goes.
  void failedDecodeHintsAtTheBestCandidate() {
    Window w;
    w.pick(QStringLiteral("ASCII Code"));
    w.memo1()->setText(QStringLiteral("SGVsbG8sIFdvcmxkIQ=="));
    QVERIFY(w.services.beeps > 0);
    QVERIFY(w.hint()->isVisible());
    QCOMPARE(w.hint()->text(), QStringLiteral("Looks like Base64; press F6 to switch"));
    QVERIFY(QTest::qWaitForWindowActive(&w.form()));
    QTest::keyClick(&w.form(), Qt::Key_F6);
    QCOMPARE(w.schemes()->currentText(), QStringLiteral("Base64"));
    QCOMPARE(w.memo2()->text(), QStringLiteral("Hello, World!"));
    QVERIFY(!w.hint()->isVisible());
    QVERIFY(!w.action("SwitchToDetected")->isEnabled());

    // Prose that fails gives no hint.
    w.memo1()->setText(QStringLiteral("/w== not really anything"));
    QVERIFY(!w.hint()->isVisible());
  }

  // A large text is judged on another thread: the command returns at once
  // and the dialog comes when the answer does.
  void largeTextIsJudgedOffTheWindowThread() {
    Window w;
    QStringList rows;
    w.answerDetect(rows, QDialog::Accepted);
    w.form().detection().setBackgroundUnits(64);
    w.form().controller().setBackgroundUnits(qsizetype{1} << 30);
    QString encoded;
    for (int i = 0; i < 40; ++i) encoded += QStringLiteral("%E2%82%AC%20und%20mehr%20Text%20");
    w.memo1()->setText(encoded);
    w.click("DetectEncoding1");
    QVERIFY(w.services.shown.isEmpty());
    QVERIFY(w.form().detection().running());
    QTRY_COMPARE(w.services.shown.size(), 1);
    QCOMPARE(rows.value(0), QStringLiteral("URL Path Encoding"));
    QCOMPARE(w.schemes()->currentText(), QStringLiteral("URL Path Encoding"));
  }

  // The hint's judgement of a large text comes later; a change of the text
  // meanwhile drops it.
  void hintOfALargeTextFollowsTheNewestText() {
    Window w;
    w.form().hintDetection().setBackgroundUnits(64);
    w.pick(QStringLiteral("ASCII Code"));
    std::u16string plain;
    for (int i = 0; i < 20; ++i) plain += u"Hello, World! ";
    const QString encoded =
        QString::fromStdU16String(ConvertText(*FindScheme(u"Base64"), Direction::kEncode, plain, {}));
    w.memo1()->setText(encoded);
    QVERIFY(w.form().hintDetection().running());
    QVERIFY(!w.hint()->isVisible());
    QTRY_VERIFY(w.hint()->isVisible());
    QCOMPARE(w.hint()->text(), QStringLiteral("Looks like Base64; press F6 to switch"));

    w.memo1()->setText(encoded + QStringLiteral(" "));
    QVERIFY(!w.hint()->isVisible());
    w.memo1()->setText(QStringLiteral("nothing in particular"));
    QTest::qWait(100);
    QVERIFY(!w.hint()->isVisible());
  }
};

QTEST_MAIN(DetectWindowTest)
#include "detect_window_test.moc"
