// The conversion logic without widgets: boxes held in memory, services
// recorded. The window's own tests cover what the user sees; these cover the
// state the controller keeps and what happens when a box refuses a text.

#include <QSignalSpy>
#include <QTest>

#include "app/conversion_controller.h"
#include "editor/editor_errors.h"
#include "engine/text_box.h"
#include "qt_text/qt_text.h"

using namespace runeweave;

namespace {

// A box in memory that keeps the text-box rules, and optionally refuses texts
// longer than its capacity, as a real box does.
class MemoryBox : public TextHolder {
 public:
  QString text() const override { return text_; }
  bool setText(const QString& text) override {
    BoxUpdate update = SetBoxText(View(text_), View(text));
    if (!update.changed) return false;
    if (static_cast<qsizetype>(update.text.size()) > capacity) {
      throw EInvalidOperation(kMemoCapacityMessage);
    }
    text_ = ToQString(update.text);
    if (on_change) on_change();
    return true;
  }
  qsizetype capacity = 1 << 20;
  std::function<void()> on_change;

 private:
  QString text_;
};

struct Fixture {
  Fixture() : controller(input, output, Services()) {
    controller.setScheme(QStringLiteral("Base64"));
    input.on_change = [this] { controller.Memo1Change(); };  // as the window wires it
  }
  UiServices Services() {
    UiServices ui;
    ui.beep = [this] { ++beeps; };
    ui.inputQuery = [](const QString&, const QString&) { return std::optional<QString>(); };
    ui.messageBox = [](MessageIcon, const QString&, const QString&) {};
    return ui;
  }
  MemoryBox input;
  MemoryBox output;
  int beeps = 0;
  ConversionController controller;
};

}  // namespace

class TestConversionController : public QObject {
  Q_OBJECT

 private slots:
  void nullSwitchIsReadByEachRun_data();
  void nullSwitchIsReadByEachRun();
  void refusedSwapLeavesPipelineAttached();
  void failureTextNamesWhereTheRunFailed_data();
  void failureTextNamesWhereTheRunFailed();
};

void TestConversionController::failureTextNamesWhereTheRunFailed_data() {
  QTest::addColumn<bool>("background");
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("expected");
  for (const bool background : {false, true}) {
    const char* way = background ? "worker" : "at once";
    QTest::addRow("%s, ASCII Code", way) << background << "ASCII Code"
                                         << "72 105 x"
                                         << "ASCII Code: \"x\" at line 1, column 8 is not a number";
    QTest::addRow("%s, Binary", way) << background << "Binary"
                                     << "01000001\r\n01000001  01000010"
                                     << "Binary: empty piece at line 2, column 10";
    QTest::addRow("%s, Base64", way) << background << "Base64"
                                     << "SGk=\r\nSGk=/w=="
                                     << "Base64: \"/\" at line 2, column 5 does not decode to UTF-8 text";
    QTest::addRow("%s, URL", way) << background << "URL Encoding"
                                  << "a\r\nb%4\r\n"
                                  << "URL Encoding: \"%4\u240D\" at line 2, column 2 is not a valid escape";
  }
}

void TestConversionController::failureTextNamesWhereTheRunFailed() {
  QFETCH(bool, background);
  QFETCH(QString, scheme);
  QFETCH(QString, input);
  QFETCH(QString, expected);
  Fixture f;
  if (background) f.controller.setBackgroundUnits(0);
  f.controller.setScheme(scheme);
  QSignalSpy runs(&f.controller, &ConversionController::pipelineRan);
  f.input.setText(input);
  QTRY_COMPARE(runs.count(), 1);
  QCOMPARE(runs.at(0).at(0).toBool(), false);
  QCOMPARE(f.beeps, 1);
  QCOMPARE(f.controller.failureText(), expected);
  // The next run that succeeds says nothing more.
  f.input.setText(QString());
  QTRY_COMPARE(runs.count(), 2);
  QVERIFY(f.controller.failureText().isEmpty());
}

void TestConversionController::nullSwitchIsReadByEachRun_data() {
  QTest::addColumn<bool>("removeNulls");
  QTest::addColumn<QString>("expected");
  // "=00" is removed before decoding while the switch is on; otherwise it
  // decodes to U+0000, where the output box cuts its text.
  QTest::newRow("on") << true << "AB";
  QTest::newRow("off") << false << "A";
}

void TestConversionController::nullSwitchIsReadByEachRun() {
  QFETCH(bool, removeNulls);
  QFETCH(QString, expected);
  Fixture f;
  QVERIFY(f.controller.removeNullCharacters());  // on by default
  f.controller.setScheme(QStringLiteral("Quoted-Printable Encoding"));
  f.controller.setRemoveNullCharacters(removeNulls);
  f.input.setText(QStringLiteral("A=00B"));
  QCOMPARE(f.output.text(), expected);
  QCOMPARE(f.beeps, 0);
}

void TestConversionController::refusedSwapLeavesPipelineAttached() {
  Fixture f;
  f.input.setText(QStringLiteral("SGk="));
  QCOMPARE(f.output.text(), QStringLiteral("Hi"));

  // The input box cannot take the output's text: the swap fails part-way.
  f.input.capacity = 2;
  f.output.setText(QStringLiteral("too long"));
  QVERIFY_THROWS_EXCEPTION(EInvalidOperation, f.controller.RadioButton2Click());
  QVERIFY(!f.controller.IsDecoding());

  // The pipeline still follows the input afterwards.
  QSignalSpy runs(&f.controller, &ConversionController::pipelineRan);
  f.input.capacity = 1 << 20;
  f.input.setText(QStringLiteral("Hi"));
  QCOMPARE(runs.count(), 1);
  QCOMPARE(f.output.text(), QStringLiteral("SGk="));
}

QTEST_GUILESS_MAIN(TestConversionController)
#include "conversion_controller_test.moc"
