// Conversions off the user-interface thread: the ordering rules, with the
// real text boxes and a conversion slowed down on purpose, so that every
// change comes while the one before is still being converted.

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "app/conversion_controller.h"
#include "editor/text_box_widget.h"
#include "editor/text_view.h"
#include "engine/pipeline.h"
#include "qt_text/qt_text.h"

using namespace runeweave;

namespace {

// ConvertText, after `delay` of waiting that a cancel cuts short.
ConversionController::Converter Slow(std::chrono::milliseconds delay, std::atomic<int>* started = nullptr) {
  return [delay, started](const Scheme& scheme, Direction direction, std::u16string_view text,
                          const SchemeOptions& options, const ParallelControl& control) {
    if (started) ++*started;
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {
      if (control.cancel && control.cancel->load()) throw ConversionCancelled();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::vector<std::u16string>{ConvertText(scheme, direction, text, options)};
  };
}

// ConvertText after `delay` in which a cancel is not looked at, as in a
// stretch of a conversion that cannot stop.
ConversionController::Converter Stubborn(std::chrono::milliseconds delay, std::atomic<int>* started) {
  return [delay, started](const Scheme& scheme, Direction direction, std::u16string_view text,
                          const SchemeOptions& options, const ParallelControl&) {
    ++*started;
    std::this_thread::sleep_for(delay);
    return std::vector<std::u16string>{ConvertText(scheme, direction, text, options)};
  };
}

struct Boxes {
  // Waits show their progress through `show_progress` (none by default);
  // without a converter, the window's own.
  explicit Boxes(ConversionController::Converter converter = Slow(std::chrono::milliseconds(60)),
                 decltype(UiServices::showProgress) show_progress = nullptr) {
    UiServices ui;
    ui.showProgress = std::move(show_progress);
    ui.beep = [this] { ++beeps; };
    ui.inputQuery = [](const QString&, const QString&) { return std::optional<QString>(); };
    ui.messageBox = [](MessageIcon, const QString&, const QString&) {};
    controller = std::make_unique<ConversionController>(input, output, ui);
    controller->setScheme(QStringLiteral("Base64"));
    controller->setBackgroundUnits(0);  // every input goes to the worker
    if (converter) controller->setConverter(std::move(converter));
    output.setReadOnly(true);
    QObject::connect(&input, &TextBox::changed, controller.get(), &ConversionController::Memo1Change);
  }
  // Until the output shows the newest input's outcome.
  bool settle() {
    return QTest::qWaitFor([this] { return controller->isCurrent(); }, 10000);
  }
  QString want(Direction direction) const {
    return ToQString(ConvertText(View(controller->scheme()), direction, View(input.text()), true, 0));
  }

  TextBox input;
  TextBox output;
  int beeps = 0;
  std::unique_ptr<ConversionController> controller;
};

}  // namespace

class BackgroundConversionTest : public QObject {
  Q_OBJECT

 private slots:
  // Five keys typed while the first is still converting: only the last
  // input's result is shown, once, and the others are cancelled.
  void aBurstOfKeysShowsOnlyTheLastResult() {
    std::atomic<int> started{0};
    Boxes boxes(Slow(std::chrono::milliseconds(80), &started));
    boxes.controller->RadioButton2Click();  // ENCODE
    QVERIFY(boxes.settle());
    QSignalSpy runs(boxes.controller.get(), &ConversionController::pipelineRan);
    QSignalSpy busy(boxes.controller.get(), &ConversionController::busyChanged);
    for (const char* text : {"H", "He", "Hel", "Hell", "Hello"}) boxes.input.setText(QString::fromLatin1(text));
    QVERIFY(!boxes.controller->isCurrent());
    QVERIFY(boxes.settle());
    QCOMPARE(boxes.output.text(), QStringLiteral("SGVsbG8="));
    QCOMPARE(runs.count(), 1);
    QCOMPARE(runs.first().first().toBool(), true);
    QVERIFY(started.load() <= 5);
    QCOMPARE(busy.count(), 2);  // behind, then caught up
    QCOMPARE(busy.first().first().toBool(), true);
    QCOMPARE(boxes.beeps, 0);
  }

  // A newer input that fails: one beep, and the output keeps the older
  // result.
  void aFailingNewerConversionBeepsAndKeepsTheOlderOutput() {
    Boxes boxes;
    boxes.input.setText(QStringLiteral("SGk="));
    QVERIFY(boxes.settle());
    QCOMPARE(boxes.output.text(), QStringLiteral("Hi"));
    QSignalSpy runs(boxes.controller.get(), &ConversionController::pipelineRan);
    boxes.input.setText(QStringLiteral("SGkh"));  // superseded at once
    boxes.input.setText(QStringLiteral("/w=="));  // bytes that are not UTF-8
    QVERIFY(boxes.settle());
    QCOMPARE(boxes.beeps, 1);
    QCOMPARE(runs.count(), 1);
    QCOMPARE(runs.first().first().toBool(), false);
    QCOMPARE(boxes.output.text(), QStringLiteral("Hi"));
  }

  // The swap reads the output: it takes the newest input's result.
  void theSwapTakesTheNewestResult() {
    Boxes boxes;
    boxes.input.setText(QStringLiteral("SGVsbG8="));
    boxes.controller->RadioButton2Click();  // at once, while "SGVsbG8=" converts
    QCOMPARE(boxes.input.text(), QStringLiteral("Hello"));
    QVERIFY(boxes.settle());
    QCOMPARE(boxes.output.text(), QStringLiteral("SGVsbG8="));
  }

  // A wait that the user cancels: the output stays behind, the swap is
  // given up and the checked button goes back.
  void aCancelledWaitGivesUpTheSwap() {
    bool dialog_shown = false;
    Boxes boxes(Slow(std::chrono::milliseconds(5000)),
                [&](const QString&, const QString&, std::function<double()>,
                    std::function<void()> cancel) -> std::shared_ptr<void> {
                  dialog_shown = true;
                  cancel();
                  return nullptr;
                });
    boxes.controller->setWaitDialogDelay(20);
    QSignalSpy restored(boxes.controller.get(), &ConversionController::directionRestored);
    boxes.input.setText(QStringLiteral("SGk="));
    boxes.controller->RadioButton2Click();
    QVERIFY(dialog_shown);
    QCOMPARE(restored.count(), 1);
    QCOMPARE(restored.first().first().value<Direction>(), Direction::kDecode);
    QVERIFY(boxes.controller->IsDecoding());
    QCOMPARE(boxes.input.text(), QStringLiteral("SGk="));
    QVERIFY(boxes.controller->isCurrent());
  }

  // The worker's copy of the input follows every change the box makes:
  // typing anywhere, deleting, pasting over a selection, undo and redo.
  void theWorkersCopyFollowsEveryChange() {
    Boxes boxes(Slow(std::chrono::milliseconds(0)));
    boxes.controller->setScheme(QStringLiteral("Unicode Escaping"));
    boxes.controller->RadioButton2Click();
    TextView& view = *boxes.input.view();
    std::mt19937 rng(5);
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("\u00E9"), QStringLiteral("\r\n"),
                              QStringLiteral("\U0001F600"), QStringLiteral("xyz")};
    for (int step = 0; step < 300; ++step) {
      const qsizetype size = view.text().size();
      const qsizetype at = size == 0 ? 0 : static_cast<qsizetype>(rng() % (size + 1));
      switch (rng() % 5) {
        case 0:
        case 1:
          view.setCursorPosition(at);
          view.insertText(pieces[rng() % std::size(pieces)]);
          break;
        case 2:
          view.replaceText(at, std::min(size, at + 3), QString());
          break;
        case 3:
          view.undo();
          break;
        default:
          view.redo();
          break;
      }
      if (step % 37 == 0) {
        QVERIFY(boxes.settle());
        QCOMPARE(boxes.output.text(), boxes.want(Direction::kEncode));
      }
    }
    QVERIFY(boxes.settle());
    QCOMPARE(boxes.output.text(), boxes.want(Direction::kEncode));
    QCOMPARE(boxes.beeps, 0);
  }

  // A short input is converted at once and the worker's copy dropped; a
  // long one set while the worker is still busy waits with the whole text,
  // and a key typed before the worker takes it must not lose that text.
  void aKeyTypedRightAfterALongTextKeepsIt() {
    std::atomic<int> started{0};
    Boxes boxes(Stubborn(std::chrono::milliseconds(150), &started));
    boxes.controller->setBackgroundUnits(8);
    boxes.controller->RadioButton2Click();  // ENCODE
    QVERIFY(boxes.settle());
    boxes.input.setText(QStringLiteral("an older long text"));
    QVERIFY(QTest::qWaitFor([&] { return started.load() == 1; }, 5000));
    boxes.input.setText(QStringLiteral("short"));            // at once, here
    boxes.input.setText(QStringLiteral("a new long text"));  // waits for the worker
    QTest::keyClick(boxes.input.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(boxes.input.editor(), QStringLiteral("!"));
    QVERIFY(boxes.settle());
    QCOMPARE(boxes.input.text(), QStringLiteral("a new long text!"));
    QCOMPARE(boxes.output.text(), boxes.want(Direction::kEncode));
    QCOMPARE(boxes.beeps, 0);
  }

  // Results written in the texts of earlier ones, once written straight in
  // place and once joined from parts: each result shown is exactly the
  // newest input's conversion, a shorter one in a longer text included,
  // and the text the output box shows is never the one the next result is
  // written in. Two texts take turns; results much smaller let them go.
  void resultsWrittenInKeptTextsAreExact() {
    for (const QString& scheme : {QStringLiteral("Binary"), QStringLiteral("Base64")}) {
      Boxes boxes(nullptr);
      boxes.controller->worker().SetKeepUnits(1000);
      boxes.controller->setScheme(scheme);
      boxes.controller->RadioButton2Click();  // ENCODE
      QString prose;
      for (int i = 0; prose.size() < 6000; ++i) prose += QStringLiteral("line %1 of the text\r\n").arg(i);
      boxes.input.setText(prose);
      QVERIFY(boxes.settle());
      QCOMPARE(boxes.output.text(), boxes.want(Direction::kEncode));
      const QChar* first = boxes.output.text().constData();

      TextView& view = *boxes.input.view();
      std::vector<const QChar*> shown{first};
      // Keys at the end, a tenth of the text cut (a shorter result in a
      // longer text), and keys again.
      const auto step = [&](const std::function<void()>& edit) {
        edit();
        QVERIFY(boxes.settle());
        QCOMPARE(boxes.output.text(), boxes.want(Direction::kEncode));
        shown.push_back(boxes.output.text().constData());
        QVERIFY(shown.back() != shown[shown.size() - 2]);
      };
      const auto type = [&](const QString& text) {
        return [&view, text] {
          view.setCursorPosition(view.text().size());
          view.insertText(text);
        };
      };
      step(type(QStringLiteral("x")));
      step(type(QStringLiteral("yz")));
      // Cuts from the start of the line that holds `from` to the end.
      const auto cut_from = [&view](qsizetype from) {
        return [&view, from] {
          view.replaceText(view.text().lastIndexOf(u'\n', from) + 1, view.text().size(), QString());
        };
      };
      step(cut_from(prose.size() - prose.size() / 10));
      step(type(QStringLiteral("w")));
      for (std::size_t k = 2; k < shown.size(); ++k) QCOMPARE(shown[k], shown[k - 2]);
      QVERIFY(boxes.controller->worker().SpareRoom() > 0);

      // A result much smaller: nothing of the larger size stays kept.
      step(cut_from(prose.size() / 2));
      QCOMPARE(boxes.beeps, 0);
      QTRY_VERIFY(boxes.controller->worker().SpareRoom() <=
                  static_cast<std::size_t>(boxes.output.text().size() + boxes.output.text().size() / 4));
    }
  }

  // The text kept for the next result goes once the window is idle.
  void theKeptTextGoesWhenIdle() {
    Boxes boxes(nullptr);
    boxes.controller->worker().SetKeepUnits(1000);
    boxes.controller->setSpareIdleMs(300);
    boxes.controller->setScheme(QStringLiteral("Binary"));
    boxes.controller->RadioButton2Click();  // ENCODE
    boxes.input.setText(QString(4000, u'a'));
    QVERIFY(boxes.settle());
    QTRY_VERIFY(boxes.controller->worker().SpareRoom() > 0);  // made ready for the next key
    QTRY_COMPARE(boxes.controller->worker().SpareRoom(), std::size_t{0});
    QTest::keyClick(boxes.input.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(boxes.input.editor(), QStringLiteral("b"));
    QVERIFY(boxes.settle());
    QCOMPARE(boxes.output.text(), boxes.want(Direction::kEncode));
  }

  // Closing while a long conversion runs ends at once.
  void closingStopsARunningConversionAtOnce() {
    auto boxes = std::make_unique<Boxes>(Slow(std::chrono::milliseconds(60'000)));
    boxes->input.setText(QStringLiteral("SGk="));
    QTest::qWait(20);
    QElapsedTimer timer;
    timer.start();
    boxes.reset();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
  }
};

QTEST_MAIN(BackgroundConversionTest)
#include "background_conversion_test.moc"
