// The two text boxes of the main window on big texts: from a change of the
// input to the output shown, with the real widgets on the offscreen
// platform, for the box's own view and for Qt's QPlainTextEdit.
//
// Each timed step of Output and Paste is the whole path a user waits for:
// the input box takes the change, the conversion runs (ConversionController,
// as in the window: a large input on its worker, in parts on every core),
// the output box takes the result, both boxes paint what is visible, and the
// events that follow are handled.
//
//   Output/<editor>/<scheme>/ENCODE/<size>
//       ASCII prose with line breaks in the input, caret at its end; each
//       step types "x" or Backspace, in turn, and waits for the output.
//   Echo/<scheme>/ENCODE/<size>
//       Keys typed 12 ms apart, each while the conversion of the one before
//       still runs: from the key to the input box's painting of it (with the
//       events waiting before it, a result shown among them), as p50_ms,
//       p99_ms and max_ms.
//   Typing/<scheme>/ENCODE/100MiB
//       Keys typed at a person's pace, 250 ms apart, so that each result is
//       shown (the output box laying out its first screen) before the next
//       key: the longest time the window does not answer while it does
//       (longest_stall_ms over the run, p50_stall_ms per key: the longest
//       gap between two ticks of a 1 ms timer), and the share of the keys
//       whose result was shown before the next (shown).
//   Paste/<editor>/<scheme>/DECODE/<size>
//       Each step sets the input box to one of two encoded texts of about
//       <size> (of two proses that differ in their last character), as a
//       paste of a new blob does; there is no keystroke that keeps every
//       encoded form valid.
//   NewSize/view/Binary/ENCODE/<size>
//       A text of a size never converted before set into the boxes, the
//       heap's free memory given back first; then two keys: second_key_ms
//       and third_key_ms, the times of the second and third results of
//       that size (the second without a block kept ready would pay for
//       fresh pages again). The keys come at once, each as soon as the
//       result before it is shown.
//   NewSize/paced/view/Binary/ENCODE/<size>
//       The same with the keys at a person's pace, 250 ms after the result
//       before them is shown (as in Typing): the window has the time to
//       make a block ready for the second.
//   Load/view/Base64/ENCODE/100MiB
//       A 100 MiB text set into empty boxes, until its encoding is shown.
//   Load/1GiB
//       "Load from file..." of a text file of a gigabyte in the window: the
//       longest time the window does not answer (longest_stall_ms: the
//       longest gap between two ticks of a 1 ms timer) while it loads.
//   Load/refused/2GiB
//       The same for a file of two gigabytes, whose text is too large for
//       the box: how much more memory the process took at its peak
//       (peak_MiB) and still holds once the refusal is shown (held_MiB).
//   Parallel/<scheme>/<direction>/64MiB
//       The whole conversion of 64 MiB (prose for ENCODE, its encoding for
//       DECODE) as the window's worker does it, in parts on every core
//       (ConvertParts, then the parts joined and checked into the text the
//       box takes, JoinBoxText; a result of a known length written straight
//       into that text, ConvertInPlace), against the same on one core: one_core_ms,
//       all_cores_ms, and speedup, the median ratio of the two timed in
//       turn.
//   Memory/<editor>/Base64/ENCODE/<size>
//       What the process grows by while the boxes hold a text and its
//       encoding, against the UTF-16 size of the two texts.
//
// Times are reported as the median over the steps (median_ms), beside the
// median of the conversion alone on the same input (convert_ms). From 10 MiB
// inputs on, the plain editor is not run where a box would get a line of
// more than 1.5 MiB: it lays such a line out in minutes.
//
//   build/release/bench/box_bench [--benchmark_filter=Keystroke/view/]

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app_form.h"
#include "app/conversion_controller.h"
#include "app/large_text_memory.h"
#include "editor/text_box_widget.h"
#include "editor/text_buffer.h"
#include "engine/parallel.h"
#include "engine/pipeline.h"
#include "engine/text_box.h"
#include "engine/utf8.h"
#include "net/curl_transport.h"
#include "qt_text/qt_text.h"

namespace {

using runeweave::ConversionController;
using runeweave::ConvertText;
using runeweave::Direction;
using runeweave::TextBox;
using runeweave::TextHolder;
using Clock = std::chrono::steady_clock;

constexpr qsizetype kMiB = qsizetype{1} << 20;
constexpr std::uint16_t kKey = 4242;

// ASCII prose: words, twelve to a line, CR LF between lines; `units` long.
QString Prose(qsizetype units) {
  static const char* const kWords[] = {"the",  "quick", "brown", "fox",    "jumps", "over",  "lazy", "dog",  "and",
                                       "runs", "away",  "42",    "(copy)", "a+b=c", "Tom's", "<b>",  "100%", "x.y"};
  std::mt19937 rng(12345);
  QString text;
  text.reserve(units + 16);
  int words_on_line = 0;
  while (text.size() < units) {
    text += QLatin1String(kWords[rng() % std::size(kWords)]);
    if (++words_on_line == 12) {
      text += QLatin1String("\r\n");
      words_on_line = 0;
    } else {
      text += QLatin1Char(' ');
    }
  }
  text.truncate(units);
  return text;
}

QString Convert(std::u16string_view scheme, Direction direction, const QString& input) {
  return runeweave::ToQString(ConvertText(scheme, direction, runeweave::View(input), true, kKey));
}

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The conversion in parts on every core, as the window's worker does it.
double ParallelMs(std::u16string_view scheme, Direction direction, const QString& input, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    std::vector<std::u16string> parts =
        runeweave::ConvertParts(*runeweave::FindScheme(scheme), direction, runeweave::View(input), {true, kKey});
    benchmark::DoNotOptimize(parts.data());
    times.push_back(Ms(Clock::now() - start));
  }
  return Median(times);
}

double ConvertMs(std::u16string_view scheme, Direction direction, const QString& input, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    std::u16string output = ConvertText(scheme, direction, runeweave::View(input), true, kKey);
    benchmark::DoNotOptimize(output.data());
    times.push_back(Ms(Clock::now() - start));
  }
  return Median(times);
}

std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// What shows the boxes' texts: the program's own view (TextBox), or Qt's
// QPlainTextEdit, measured against it.
enum class Editor { kTextView, kPlainTextEdit };

// A bare QPlainTextEdit keeping the text-box rules as TextBox does. That
// editor stores line breaks as its own paragraph separators (U+2029), so a
// text set here is kept as it was given, and the editor is read again only
// after the user has edited it.
class PlainBox : public QPlainTextEdit, public TextHolder {
 public:
  PlainBox(QWidget* parent, bool read_only) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (read_only) {
      // A read-only box still lets the keyboard move the caret and select.
      setReadOnly(true);
      setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
      if (setting_ || (removed == 0 && added == 0)) return;
      text_current_ = false;
      if (on_change) on_change();
    });
  }

  QString text() const override {
    if (!text_current_) {
      text_ = document()->toRawText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
      text_current_ = true;
    }
    return text_;
  }

  bool setText(const QString& text) override {
    QString box_text = text;
    if (!runeweave::IsBoxText(text)) {
      runeweave::BoxUpdate update = runeweave::SetBoxText(runeweave::View(this->text()), runeweave::View(text));
      if (!update.changed) return false;
      box_text = runeweave::ToQString(update.text);
    } else if (text == this->text()) {
      return false;
    }
    {
      const QScopedValueRollback<bool> setting(setting_, true);
      setPlainText(QString(box_text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    text_ = std::move(box_text);
    text_current_ = true;
    if (on_change) on_change();
    return true;
  }

  std::function<void()> on_change;

 private:
  mutable QString text_;
  mutable bool text_current_ = true;
  bool setting_ = false;
};

// The window's two boxes and the conversion between them, at the window's
// size and in its text font.
class Boxes {
 public:
  explicit Boxes(Editor editor) {
    auto* layout = new QVBoxLayout(&window_);
    QWidget* input = nullptr;
    QWidget* output = nullptr;
    PlainBox* plain_input = nullptr;
    if (editor == Editor::kTextView) {
      auto* box = new TextBox(&window_);
      auto* result = new TextBox(&window_);
      result->setReadOnly(true);
      input_ = box;
      output_ = result;
      input_area_ = static_cast<QAbstractScrollArea*>(box->editor());
      output_area_ = static_cast<QAbstractScrollArea*>(result->editor());
      input = box;
      output = result;
    } else {
      plain_input = new PlainBox(&window_, false);
      auto* result = new PlainBox(&window_, true);
      input_ = plain_input;
      output_ = result;
      input_area_ = plain_input;
      output_area_ = result;
      input = plain_input;
      output = result;
    }
    QFont font(QStringLiteral("Consolas"));
    font.setPointSize(12);
    font.setStyleHint(QFont::Monospace);
    input->setFont(font);
    output->setFont(font);
    layout->addWidget(input, 2);
    layout->addWidget(output, 3);
    window_.resize(478, 385);

    runeweave::UiServices ui;
    ui.beep = [this] { ++beeps_; };
    ui.inputQuery = [](const QString&, const QString&) { return std::optional<QString>(QString::number(kKey)); };
    ui.messageBox = [](runeweave::MessageIcon, const QString&, const QString&) {};
    ui.openUrl = [](const QUrl&) { return false; };
    controller_ = new ConversionController(*input_, *output_, ui, &window_);
    if (plain_input) {
      plain_input->on_change = [this] { controller_->Memo1Change(); };
    } else {
      QObject::connect(static_cast<TextBox*>(input), &TextBox::changed, controller_,
                       &ConversionController::Memo1Change);
    }
    window_.show();
    QCoreApplication::processEvents();
  }

  void choose(std::u16string_view scheme, Direction direction) {
    if (direction == Direction::kEncode) controller_->RadioButton2Click();
    controller_->ComboBox1Change(runeweave::ToQString(scheme));
  }

  // What follows a change before the window waits for the next one: the
  // conversion's outcome shown, both boxes painted.
  void show() {
    while (!controller_->isCurrent()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    output_area_->viewport()->repaint();
    input_area_->viewport()->repaint();
    QCoreApplication::processEvents();
  }

  // What a keystroke waits for before it is seen: the events that came
  // before it, then the input box's painting.
  void echo(Qt::Key key) {
    QCoreApplication::processEvents();
    QTest::keyClick(input_area_, key);
    input_area_->viewport()->repaint();
  }

  TextHolder& input() { return *input_; }
  TextHolder& output() { return *output_; }
  // The widget of the input box that takes the keys.
  QWidget* inputEditor() const { return input_area_; }
  // Whether the output shows the conversion of the input as it is.
  bool current() const { return controller_->isCurrent(); }

  // The input box given `text` with the caret at its end, and its result
  // shown; returns the input's size. Nothing else keeps a share of the
  // text, as nothing in the window does once a text is set: the first key
  // would copy it otherwise.
  qsizetype startWith(QString text) {
    input_->setText(text);
    text = QString();
    QTest::keyClick(input_area_, Qt::Key_End, Qt::ControlModifier);
    show();
    return input_->text().size();
  }
  int beeps() const { return beeps_; }

 private:
  QWidget window_;
  TextHolder* input_ = nullptr;
  TextHolder* output_ = nullptr;
  QAbstractScrollArea* input_area_ = nullptr;
  QAbstractScrollArea* output_area_ = nullptr;
  ConversionController* controller_ = nullptr;
  int beeps_ = 0;
};

const char* EditorName(Editor editor) { return editor == Editor::kTextView ? "view" : "plain"; }

// The longest line of a text, in units.
qsizetype LongestLine(const QString& text) {
  qsizetype longest = 0;
  qsizetype start = 0;
  for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
    longest = std::max(longest, at - start);
    start = at + 1;
  }
  return std::max(longest, text.size() - start);
}

// QPlainTextEdit needs half a minute and more for each line of several
// megabytes; from 10 MiB inputs on, such lines are left out.
bool TooLongForPlainEditor(Editor editor, qsizetype size, const QString& a, const QString& b) {
  return editor == Editor::kPlainTextEdit && size > kMiB && std::max(LongestLine(a), LongestLine(b)) > kMiB + kMiB / 2;
}

void Report(benchmark::State& state, const std::vector<double>& steps, double convert_ms, const Boxes& boxes) {
  state.counters["median_ms"] = Median(steps);
  state.counters["max_ms"] = steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
  state.counters["convert_ms"] = convert_ms;
  if (boxes.beeps() > 0) state.counters["beeps"] = boxes.beeps();
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void BM_Echo(benchmark::State& state, std::u16string_view scheme, qsizetype size) {
  Boxes boxes(Editor::kTextView);
  boxes.choose(scheme, Direction::kEncode);
  const qsizetype input_size = boxes.startWith(Prose(size));

  std::vector<double> steps;
  bool typed = false;
  for (auto _ : state) {
    // The next key comes 12 ms later, whatever the window is doing.
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    const auto start = Clock::now();
    boxes.echo(typed ? Qt::Key_Backspace : Qt::Key_X);
    const double ms = Ms(Clock::now() - start);
    state.SetIterationTime(ms / 1000);
    steps.push_back(ms);
    typed = !typed;
  }
  boxes.show();
  if (boxes.input().text().size() != input_size + (typed ? 1 : 0)) state.SkipWithError("keystroke lost");
  state.counters["p50_ms"] = Percentile(steps, 0.5);
  state.counters["p99_ms"] = Percentile(steps, 0.99);
  state.counters["max_ms"] = steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
}

void BM_Typing(benchmark::State& state, std::u16string_view scheme, qsizetype size) {
  Boxes boxes(Editor::kTextView);
  boxes.choose(scheme, Direction::kEncode);
  const qsizetype input_size = boxes.startWith(Prose(size));
  // Two results shown before the run, so that the memory they take has
  // been touched once: the system clears each page the first time.
  for (const Qt::Key key : {Qt::Key_X, Qt::Key_Backspace}) {
    QTest::keyClick(boxes.inputEditor(), key);
    boxes.show();
  }

  QElapsedTimer since;
  double longest = 0;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    longest = std::max(longest, static_cast<double>(since.nsecsElapsed()) / 1e6);
    since.restart();
  });
  std::vector<double> stalls;
  int shown = 0;
  bool typed = false;
  for (auto _ : state) {
    ticks.start(1);
    since.start();
    longest = 0;
    const auto start = Clock::now();
    QTest::keyClick(boxes.inputEditor(), typed ? Qt::Key_Backspace : Qt::Key_X);
    // The window's own event loop until the next key: timers, the result
    // delivered, painting.
    QEventLoop pace;
    QTimer::singleShot(250, Qt::PreciseTimer, &pace, &QEventLoop::quit);
    pace.exec();
    ticks.stop();
    shown += boxes.current() ? 1 : 0;
    state.SetIterationTime(Ms(Clock::now() - start) / 1000);
    stalls.push_back(longest);
    typed = !typed;
  }
  boxes.show();
  if (boxes.input().text().size() != input_size + (typed ? 1 : 0)) state.SkipWithError("keystroke lost");
  state.counters["p50_stall_ms"] = Percentile(stalls, 0.5);
  state.counters["longest_stall_ms"] = stalls.empty() ? 0 : *std::max_element(stalls.begin(), stalls.end());
  state.counters["shown"] = stalls.empty() ? 0 : static_cast<double>(shown) / static_cast<double>(stalls.size());
}

void BM_Keystroke(benchmark::State& state, Editor editor, std::u16string_view scheme, qsizetype size) {
  QString input = Prose(size);
  if (TooLongForPlainEditor(editor, size, input, Convert(scheme, Direction::kEncode, input))) {
    state.SkipWithError("one-line text of several MiB: not measured with QPlainTextEdit");
    return;
  }
  const double convert_ms = ConvertMs(scheme, Direction::kEncode, input, 3);
  const double parallel_ms = ParallelMs(scheme, Direction::kEncode, input, 3);
  Boxes boxes(editor);
  boxes.choose(scheme, Direction::kEncode);
  const qsizetype input_size = boxes.startWith(std::move(input));

  std::vector<double> steps;
  bool typed = false;
  for (auto _ : state) {
    const auto start = Clock::now();
    QTest::keyClick(boxes.inputEditor(), typed ? Qt::Key_Backspace : Qt::Key_X);
    boxes.show();
    const double ms = Ms(Clock::now() - start);
    state.SetIterationTime(ms / 1000);
    steps.push_back(ms);
    typed = !typed;
  }
  if (boxes.input().text().size() != input_size + (typed ? 1 : 0)) state.SkipWithError("keystroke lost");
  Report(state, steps, convert_ms, boxes);
  state.counters["parallel_ms"] = parallel_ms;
}

// The first keys after a text of a size never converted before: the text
// is set (its result the first of its size, in fresh memory) with the
// heap's free memory given back first, as after a pause; then a key and
// another are typed. The second result is made while the first is still
// shown, so it needs a second block of that size: second_key_ms against
// third_key_ms tells whether it paid for fresh pages again.
void BM_NewSize(benchmark::State& state, std::u16string_view scheme, qsizetype size, int pause_ms) {
  // The window's own event loop for `pause_ms`, as while a person reads.
  const auto pause = [pause_ms] {
    if (pause_ms == 0) return;
    QEventLoop loop;
    QTimer::singleShot(pause_ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  };
  std::vector<double> second;
  std::vector<double> third;
  qsizetype grow = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto boxes = std::make_unique<Boxes>(Editor::kTextView);
    boxes->choose(scheme, Direction::kEncode);
    runeweave::ReleaseFreedMemory();
    grow += kMiB;  // a size the heap has not seen
    boxes->startWith(Prose(size + grow));
    pause();
    state.ResumeTiming();
    const auto start = Clock::now();
    QTest::keyClick(boxes->inputEditor(), Qt::Key_X);
    boxes->show();
    second.push_back(Ms(Clock::now() - start));
    pause();
    const auto middle = Clock::now();
    QTest::keyClick(boxes->inputEditor(), Qt::Key_Backspace);
    boxes->show();
    third.push_back(Ms(Clock::now() - middle));
    state.SetIterationTime((second.back() + third.back()) / 1000);
    state.PauseTiming();
    boxes.reset();
    state.ResumeTiming();
  }
  state.counters["second_key_ms"] = Median(second);
  state.counters["third_key_ms"] = Median(third);
}

// Prose whose encoding is about `size` units long.
QString ProseEncodedTo(std::u16string_view scheme, qsizetype size) {
  const double growth =
      static_cast<double>(Convert(scheme, Direction::kEncode, Prose(size)).size()) / static_cast<double>(size);
  return Prose(static_cast<qsizetype>(static_cast<double>(size) / growth));
}

void BM_Paste(benchmark::State& state, Editor editor, std::u16string_view scheme, qsizetype size) {
  QString prose = ProseEncodedTo(scheme, size);
  const QString first = Convert(scheme, Direction::kEncode, prose);
  prose[prose.size() - 1] = prose.back() == u'y' ? u'z' : u'y';
  const QString second = Convert(scheme, Direction::kEncode, prose);
  const QString decoded = Convert(scheme, Direction::kDecode, first);
  if (TooLongForPlainEditor(editor, size, first, decoded)) {
    state.SkipWithError("one-line text of several MiB: not measured with QPlainTextEdit");
    return;
  }
  const double convert_ms = ConvertMs(scheme, Direction::kDecode, first, 3);
  Boxes boxes(editor);
  boxes.choose(scheme, Direction::kDecode);
  boxes.input().setText(second);
  boxes.show();

  std::vector<double> steps;
  bool use_first = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    boxes.input().setText(use_first ? first : second);
    boxes.show();
    const double ms = Ms(Clock::now() - start);
    state.SetIterationTime(ms / 1000);
    steps.push_back(ms);
    use_first = !use_first;
  }
  Report(state, steps, convert_ms, boxes);
}

void BM_Load(benchmark::State& state, std::u16string_view scheme, qsizetype size) {
  const QString input = Prose(size);
  const double convert_ms = ConvertMs(scheme, Direction::kEncode, input, 3);
  std::vector<double> steps;
  qsizetype output_units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto boxes = std::make_unique<Boxes>(Editor::kTextView);
    boxes->choose(scheme, Direction::kEncode);
    state.ResumeTiming();
    const auto start = Clock::now();
    boxes->input().setText(input);
    boxes->show();
    const double ms = Ms(Clock::now() - start);
    state.SetIterationTime(ms / 1000);
    steps.push_back(ms);
    output_units = boxes->output().text().size();
    state.PauseTiming();
    boxes.reset();
    state.ResumeTiming();
  }
  state.counters["median_ms"] = Median(steps);
  state.counters["convert_ms"] = convert_ms;
  state.counters["boxes_ms"] = Median(steps) - convert_ms;
  state.counters["output_MiB"] = static_cast<double>(output_units) * 2 / kMiB;
}

// A line of /proc/self/status, in MiB.
double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) return std::stod(line.substr(std::strlen(field))) / 1024;
  }
  return 0;
}

void BM_LoadFile(benchmark::State& state, qsizetype size) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("big.txt"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write the file to load");
      return;
    }
    // A megabyte of prose, written over and over.
    const QByteArray block = Prose(kMiB).toLatin1();
    for (qsizetype written = 0; written < size; written += block.size()) file.write(block);
  }
  std::vector<double> stalls;
  std::vector<double> loads;
  double peak = 0;
  double held = 0;
  for (auto _ : state) {
    runeweave::UiServices ui = runeweave::DefaultUiServices();
    ui.beep = [] {};
    ui.messageBox = [](runeweave::MessageIcon, const QString&, const QString&) {};
    QTemporaryDir data;
    auto form = std::make_unique<runeweave::TAppForm>(std::make_shared<runeweave::CurlTransport>(), ui, QString(),
                                                      runeweave::DataFolderPlaces{data.path(), data.path()});
    form->show();
    QCoreApplication::processEvents();
    // The longest gap between two ticks while the file loads: how long the
    // window could not have answered anything.
    QElapsedTimer since;
    double longest = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      longest = std::max(longest, static_cast<double>(since.nsecsElapsed()) / 1e6);
      since.restart();
    });
    ticks.start(1);
    since.start();
    // The peak from here on (writing 5 resets the high-water mark).
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = StatusMiB("VmRSS:");
    const auto start = Clock::now();
    form->OpenInputFile(path);
    const double ms = Ms(Clock::now() - start);
    peak = std::max(peak, StatusMiB("VmHWM:") - before);
    held = std::max(held, StatusMiB("VmRSS:") - before);
    longest = std::max(longest, static_cast<double>(since.nsecsElapsed()) / 1e6);
    ticks.stop();
    state.SetIterationTime(ms / 1000);
    stalls.push_back(longest);
    loads.push_back(ms);
    form.reset();
    malloc_trim(0);
  }
  state.counters["longest_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
  state.counters["load_ms"] = Median(loads);
  state.counters["peak_MiB"] = peak;
  state.counters["held_MiB"] = held;
}

void BM_Memory(benchmark::State& state, Editor editor, qsizetype size) {
  for (auto _ : state) {
    Boxes boxes(editor);
    boxes.choose(u"Base64", Direction::kEncode);
    // Fonts and glyph caches come with the first text shown; they are not
    // the texts' cost.
    boxes.input().setText(QStringLiteral("warm up"));
    boxes.show();
    boxes.input().setText(QString());
    boxes.show();
    malloc_trim(0);
    const std::int64_t before = ResidentBytes();

    boxes.input().setText(Prose(size));
    boxes.show();
    malloc_trim(0);
    const std::int64_t grown = ResidentBytes() - before;
    const qsizetype units = boxes.input().text().size() + boxes.output().text().size();
    state.SetIterationTime(1);
    state.counters["texts_MiB"] = static_cast<double>(units) * 2 / kMiB;
    state.counters["rss_growth_MiB"] = static_cast<double>(grown) / kMiB;
    state.counters["ratio"] = static_cast<double>(grown) / (static_cast<double>(units) * 2);
  }
}

void BM_Parallel(benchmark::State& state, std::u16string_view scheme_name, Direction direction, qsizetype size) {
  const runeweave::Scheme& scheme = *runeweave::FindScheme(scheme_name);
  const runeweave::SchemeOptions options{true, kKey};
  QString input = Prose(size);
  if (direction == Direction::kDecode) input = Convert(scheme_name, Direction::kEncode, input);
  const auto time = [&](unsigned threads) {
    runeweave::ParallelControl control;
    control.threads = threads;
    const auto start = Clock::now();
    if (const std::optional<runeweave::PlacedResult> placed =
            runeweave::PlaceResult(scheme, direction, runeweave::View(input), control)) {
      // A result of a known length is written straight into the box's text.
      QString output(static_cast<qsizetype>(placed->length), Qt::Uninitialized);
      runeweave::ConvertInPlace(scheme, direction, runeweave::View(input), options, *placed,
                                reinterpret_cast<char16_t*>(output.data()), control);
      benchmark::DoNotOptimize(output.data());
      return Ms(Clock::now() - start);
    }
    std::vector<std::u16string> parts =
        runeweave::ConvertParts(scheme, direction, runeweave::View(input), options, control);
    std::size_t total = 0;
    for (const std::u16string& part : parts) total += part.size();
    QString output(static_cast<qsizetype>(total), Qt::Uninitialized);
    std::vector<std::uint32_t> line_starts;
    runeweave::JoinBoxText(parts, reinterpret_cast<char16_t*>(output.data()), line_starts, threads);
    benchmark::DoNotOptimize(output.data());
    return Ms(Clock::now() - start);
  };
  // The two are timed in turn and each pair's ratio taken, so that a
  // neighbour's load that comes and goes weighs on both sides alike.
  std::vector<double> one;
  std::vector<double> all;
  std::vector<double> ratios;
  for (auto _ : state) {
    one.push_back(time(1));
    all.push_back(time(0));
    ratios.push_back(one.back() / all.back());
    state.SetIterationTime(all.back() / 1000);
  }
  state.counters["one_core_ms"] = Median(one);
  state.counters["all_cores_ms"] = Median(all);
  state.counters["speedup"] = Median(ratios);
}

std::string SizeName(qsizetype size) { return std::to_string(size / kMiB) + "MiB"; }

void RegisterAll() {
  for (const Editor editor : {Editor::kTextView, Editor::kPlainTextEdit}) {
    const bool plain = editor == Editor::kPlainTextEdit;
    const std::string editor_name = EditorName(editor);
    for (const qsizetype size : {kMiB, 10 * kMiB, 100 * kMiB}) {
      if (plain && size > 10 * kMiB) continue;
      const int iterations = plain ? 3 : size > 10 * kMiB ? 5 : 31;
      for (const runeweave::Scheme& row : runeweave::Schemes()) {
        const std::u16string_view scheme = row.name;
        const std::string scheme_name = runeweave::EncodeUtf8(scheme);
        benchmark::RegisterBenchmark(
            ("Output/" + editor_name + "/" + scheme_name + "/ENCODE/" + SizeName(size)).c_str(), BM_Keystroke, editor,
            scheme, size)
            ->UseManualTime()
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
        if (!plain) {
          benchmark::RegisterBenchmark(("Echo/" + scheme_name + "/ENCODE/" + SizeName(size)).c_str(), BM_Echo, scheme,
                                       size)
              ->UseManualTime()
              ->Iterations(size > 10 * kMiB ? 40 : 100)
              ->Unit(benchmark::kMillisecond);
        }
        if (!plain && size > 10 * kMiB) {
          benchmark::RegisterBenchmark(("Typing/" + scheme_name + "/ENCODE/" + SizeName(size)).c_str(), BM_Typing,
                                       scheme, size)
              ->UseManualTime()
              ->Iterations(12)
              ->Unit(benchmark::kMillisecond);
        }
        if (size > 10 * kMiB) continue;
        benchmark::RegisterBenchmark(("Paste/" + editor_name + "/" + scheme_name + "/DECODE/" + SizeName(size)).c_str(),
                                     BM_Paste, editor, scheme, size)
            ->UseManualTime()
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  for (const runeweave::Scheme& row : runeweave::Schemes()) {
    for (const Direction direction : {Direction::kEncode, Direction::kDecode}) {
      const std::string name = "Parallel/" + runeweave::EncodeUtf8(row.name) +
                               (direction == Direction::kEncode ? "/ENCODE/" : "/DECODE/") + SizeName(64 * kMiB);
      benchmark::RegisterBenchmark(name.c_str(), BM_Parallel, row.name, direction, 64 * kMiB)
          ->UseManualTime()
          ->Iterations(7)
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (const int pause_ms : {0, 250}) {
    for (const qsizetype size : {10 * kMiB, 30 * kMiB}) {
      const std::string name =
          std::string(pause_ms == 0 ? "NewSize/" : "NewSize/paced/") + "view/Binary/ENCODE/" + SizeName(size);
      benchmark::RegisterBenchmark(name.c_str(), BM_NewSize, u"Binary", size, pause_ms)
          ->UseManualTime()
          ->Iterations(5)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark("Load/view/Base64/ENCODE/100MiB", BM_Load, u"Base64", 100 * kMiB)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Load/1GiB", BM_LoadFile, qsizetype{1024} * kMiB - kMiB)
      ->UseManualTime()
      ->Iterations(2)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Load/refused/2GiB", BM_LoadFile, qsizetype{2048} * kMiB)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Memory/plain/Base64/ENCODE/1MiB", BM_Memory, Editor::kPlainTextEdit, kMiB)
      ->UseManualTime()
      ->Iterations(1);
  for (const qsizetype size : {kMiB, 10 * kMiB, 100 * kMiB}) {
    benchmark::RegisterBenchmark(("Memory/view/Base64/ENCODE/" + SizeName(size)).c_str(), BM_Memory, Editor::kTextView,
                                 size)
        ->UseManualTime()
        ->Iterations(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  runeweave::KeepFreedMemoryForReuse();  // as the program does
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window of Load/1GiB keeps its update check's store in a folder of
  // its own and finds nothing listening.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  qputenv("RUNEWEAVE_WEB_HOST", "127.0.0.1:9");
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
