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
};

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
