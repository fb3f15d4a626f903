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

#include <deque>
#include <functional>
#include <optional>

#include "app/app_form.h"
#include "app/conversion_controller.h"
#include "app/detect_dialog.h"
#include "editor/text_box_widget.h"
#include "engine/pipeline.h"

using namespace runeweave;

namespace {

struct Window {
  Window() : form(services(), QStringLiteral(RUNEWEAVE_EXECUTABLE), DataFolderPlaces{data.path(), data.path()}) {
    form.show();
  }
  UiServices services() {
    UiServices ui = DefaultUiServices();
    ui.beep = [this] { ++beeps; };
    ui.inputQuery = [this](const QString&, const QString&) {
      ++prompts;
      return std::optional<QString>(QStringLiteral("4242"));
    };
    ui.execDialog = [this](QDialog& dialog) {
      auto* detect = qobject_cast<DetectDialog*>(&dialog);
      if (detect == nullptr) return int(QDialog::Rejected);
      ++dialogs;
      rows.clear();
      for (int i = 0; i < detect->list()->topLevelItemCount(); ++i) rows << detect->list()->topLevelItem(i)->text(0);
      if (on_dialog) on_dialog(*detect);
      return answer;
    };
    return ui;
  }
  template <typename T>
  T* child(const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no child %s", name);
    return found;
  }
  TextBox* memo1() { return child<TextBox>("Memo1"); }
  TextBox* memo2() { return child<TextBox>("Memo2"); }
  QComboBox* schemes() { return child<QComboBox>("ComboBox1"); }
  QLabel* hint() { return child<QLabel>("DetectHint"); }
  void pick(const QString& scheme) {
    const int index = schemes()->findText(scheme);
    schemes()->setCurrentIndex(index);
    emit schemes()->activated(index);
  }

  QTemporaryDir data;
  int beeps = 0;
  int prompts = 0;
  int dialogs = 0;
  QStringList rows;
  int answer = QDialog::Accepted;
  std::function<void(DetectDialog&)> on_dialog;
  TAppForm form;
};

}  // namespace

class DetectWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void commandSitsInTheInputMenu() {
    Window w;
    QAction* detect = w.child<QAction>("DetectEncoding1");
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
    if (from_encode) w.child<QRadioButton>("RadioButton2")->click();
    w.memo1()->setText(QStringLiteral("hello%20world"));
    w.child<QAction>("DetectEncoding1")->trigger();
    QCOMPARE(w.dialogs, 1);
    QCOMPARE(w.rows.value(0), QStringLiteral("URL Path Encoding"));
    QCOMPARE(w.form.controller().direction(), Direction::kDecode);
    QVERIFY(w.child<QRadioButton>("RadioButton1")->isChecked());
    QCOMPARE(w.schemes()->currentText(), QStringLiteral("URL Path Encoding"));
    QCOMPARE(w.memo1()->text(), QStringLiteral("hello%20world"));
    QCOMPARE(w.memo2()->text(), QStringLiteral("hello world"));
  }

  void cancellingChangesNothing() {
    Window w;
    w.answer = QDialog::Rejected;
    w.memo1()->setText(QStringLiteral("hello%20world"));
    w.child<QAction>("DetectEncoding1")->trigger();
    QCOMPARE(w.dialogs, 1);
    QCOMPARE(w.schemes()->currentText(), QStringLiteral("Base64"));
  }

  // The cipher's key is asked for as when it is picked in the list.
  void cipherAsksForTheKey() {
    Window w;
    const std::u16string cipher =
        ConvertText(*FindScheme(u"Simple Encryption"), Direction::kEncode, u"Secret message", {.key = 4242});
    w.memo1()->setText(QString::fromStdU16String(cipher));
    w.on_dialog = [](DetectDialog& dialog) {
      QCOMPARE(dialog.list()->topLevelItem(0)->text(0), QStringLiteral("Simple Encryption"));
    };
    w.child<QAction>("DetectEncoding1")->trigger();
    QCOMPARE(w.prompts, 1);
    QCOMPARE(w.memo2()->text(), QStringLiteral("Secret message\r\n"));
  }

  // After a failed DECODE the status bar names the best candidate and the
  // key that switches to it; the key does, and the hint goes.
  void failedDecodeHintsAtTheBestCandidate() {
    Window w;
    w.pick(QStringLiteral("ASCII Code"));
    w.memo1()->setText(QStringLiteral("SGVsbG8sIFdvcmxkIQ=="));
    QVERIFY(w.beeps > 0);
    QVERIFY(w.hint()->isVisible());
    QCOMPARE(w.hint()->text(), QStringLiteral("Looks like Base64; press F6 to switch"));
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QTest::keyClick(&w.form, Qt::Key_F6);
    QCOMPARE(w.schemes()->currentText(), QStringLiteral("Base64"));
    QCOMPARE(w.memo2()->text(), QStringLiteral("Hello, World!"));
    QVERIFY(!w.hint()->isVisible());
    QVERIFY(!w.child<QAction>("SwitchToDetected")->isEnabled());

    // Prose that fails gives no hint.
    w.memo1()->setText(QStringLiteral("/w== not really anything"));
    QVERIFY(!w.hint()->isVisible());
  }

  // A large text is judged on another thread: the command returns at once
  // and the dialog comes when the answer does.
  void largeTextIsJudgedOffTheWindowThread() {
    Window w;
    w.form.detection().setBackgroundUnits(64);
    w.form.controller().setBackgroundUnits(qsizetype{1} << 30);
    QString encoded;
    for (int i = 0; i < 40; ++i) encoded += QStringLiteral("%E2%82%AC%20und%20mehr%20Text%20");
    w.memo1()->setText(encoded);
    w.child<QAction>("DetectEncoding1")->trigger();
    QCOMPARE(w.dialogs, 0);
    QVERIFY(w.form.detection().running());
    QTRY_COMPARE(w.dialogs, 1);
    QCOMPARE(w.rows.value(0), QStringLiteral("URL Path Encoding"));
    QCOMPARE(w.schemes()->currentText(), QStringLiteral("URL Path Encoding"));
  }
};

QTEST_MAIN(DetectWindowTest)
#include "detect_window_test.moc"
