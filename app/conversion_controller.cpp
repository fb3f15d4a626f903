#include "app/conversion_controller.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "app/large_text_memory.h"
#include "editor/qt_text.h"
#include "engine/pipeline.h"
#include "engine/simple_cipher.h"
#include "engine/text_box.h"

namespace runeweave {

// ---- The worker -------------------------------------------------------------

namespace {

// A change of the input, as the input box made it.
struct InputChange {
  qsizetype from;
  qsizetype removed;
  QString inserted;
};

// What the worker makes of a conversion.
enum Outcome : int {
  kShown,      // a new text for the output box
  kUnchanged,  // the output box's text is the result already
  kFailed,     // beep
};

struct ConversionJob {
  std::uint64_t generation = 0;
  const Scheme* scheme = nullptr;
  Direction direction = Direction::kDecode;
  SchemeOptions options;
  bool replace_copy = false;  // the worker's copy becomes `whole`
  QString whole;
  QString output;  // the output box's text when the run started (only read)
  qsizetype capacity = 0;
};

// The result for the output box by its rules, made ready for it: box form
// and line index, or what its rules make of any other text; checked against
// its capacity and against the text it shows.
Outcome Prepare(std::vector<std::u16string>&& parts, const QString& shown, qsizetype capacity,
                IndexedText& prepared, const std::atomic<bool>* cancel) {
  std::size_t total = 0;
  for (const std::u16string& part : parts) total += part.size();
  if (total > static_cast<std::size_t>(capacity)) {
    // Only a U+0000 before the end of what the box holds can make it fit.
    std::size_t seen = 0;
    bool fits = false;
    for (const std::u16string& part : parts) {
      const std::size_t null = part.find(u'\0');
      if (null != std::u16string::npos) {
        fits = seen + null <= static_cast<std::size_t>(capacity);
        break;
      }
      seen += part.size();
      if (seen > static_cast<std::size_t>(capacity)) break;
    }
    if (!fits) return kFailed;
  }
  // Joined and checked side by side on every core, each part freed once
  // copied; a newer job stops the join.
  QString text(static_cast<qsizetype>(total), Qt::Uninitialized);
  AdviseHugePages(text.data(), total * sizeof(char16_t));
  std::vector<std::uint32_t> line_starts;
  const bool box_form = JoinBoxText(parts, reinterpret_cast<char16_t*>(text.data()), line_starts, 0, 0, cancel);
  if (box_form && total <= static_cast<std::size_t>(capacity) && total <= static_cast<std::size_t>(kMaxBufferUnits)) {
    if (text == shown) return kUnchanged;
    prepared = IndexedText{std::move(text), std::move(line_starts)};
    return kShown;
  }
  line_starts = {};
  BoxUpdate update = SetBoxText(View(shown), View(text));
  text = QString();
  if (!update.changed) return kUnchanged;
  if (update.text.size() > static_cast<std::size_t>(capacity)) return kFailed;
  std::optional<IndexedText> indexed = IndexBoxText(std::u16string_view(update.text));
  if (!indexed) return kFailed;
  prepared = std::move(*indexed);
  return kShown;
}

// Prepare for a scheme whose result length is known before it is made
// (PlaceResult): the result is written straight into the box's text, which
// is in box form by what such results are made of, and no part is joined.
Outcome PreparePlaced(const Scheme& scheme, Direction direction, std::u16string_view input,
                      const SchemeOptions& options, const PlacedResult& placed, const QString& shown,
                      qsizetype capacity, const ParallelControl& control, IndexedText& prepared) {
  // Such a result holds no U+0000 that could make a longer one fit.
  if (placed.length > static_cast<std::size_t>(std::min(capacity, kMaxBufferUnits))) return kFailed;
  QString text(static_cast<qsizetype>(placed.length), Qt::Uninitialized);
  AdviseHugePages(text.data(), placed.length * sizeof(char16_t));
  ConvertInPlace(scheme, direction, input, options, placed, reinterpret_cast<char16_t*>(text.data()), control);
  if (text == shown) return kUnchanged;
  prepared = IndexedText{std::move(text), {0}};
  return kShown;
}

}  // namespace

// Converts on a thread of its own, the newest job only: a new job cancels
// the one that runs and takes the place of one that waits. Keeps a copy of
// the input, brought up to date with the changes queued since the last job
// before each conversion.
class ConversionWorker {
 public:
  using Deliver = std::function<void(std::uint64_t generation, Outcome outcome, std::shared_ptr<IndexedText> text)>;

  explicit ConversionWorker(Deliver deliver) : deliver_(std::move(deliver)) {}
  ~ConversionWorker() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
      if (running_cancel_) running_cancel_->store(true);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void SetConverter(ConversionController::Converter converter) {
    converter_ = std::move(converter);
    own_converter_ = false;
  }

  void QueueChange(InputChange change) {
    const std::lock_guard lock(mutex_);
    changes_.push_back(std::move(change));
  }

  void Start(ConversionJob job) {
    {
      const std::lock_guard lock(mutex_);
      if (running_cancel_) running_cancel_->store(true);
      if (waiting_ && waiting_->replace_copy && !job.replace_copy) {
        // The job that waits brought the whole text, and the changes queued
        // since it came apply to that text: this one takes it over.
        job.replace_copy = true;
        job.whole = std::move(waiting_->whole);
      } else if (job.replace_copy) {
        changes_.clear();
      }
      waiting_ = std::move(job);
      if (!thread_.joinable()) {
        thread_ = std::thread([this] {
          // The conversion yields to the user-interface thread, so that a
          // keystroke is shown at once however busy the cores are; the
          // threads it starts for its parts inherit this.
          ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5);
          Loop();
        });
      }
    }
    wake_.notify_all();
  }

  // Stops the conversion that runs and drops the one that waits; with
  // `forget_changes`, the changes queued for the copy too (it is replaced
  // whole before it is used again).
  void Cancel(bool forget_changes) {
    const std::lock_guard lock(mutex_);
    if (running_cancel_) running_cancel_->store(true);
    waiting_.reset();
    if (forget_changes) changes_.clear();
  }

  double Progress() const {
    const std::size_t total = total_.load();
    return total == 0 ? 0.0 : static_cast<double>(done_.load()) / static_cast<double>(total);
  }

 private:
  void Loop() {
    for (;;) {
      ConversionJob job;
      std::vector<InputChange> changes;
      std::shared_ptr<std::atomic<bool>> cancel;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || waiting_.has_value(); });
        if (stop_) return;
        job = std::move(*waiting_);
        waiting_.reset();
        changes.swap(changes_);
        cancel = std::make_shared<std::atomic<bool>>(false);
        running_cancel_ = cancel;
      }
      UpdateCopy(job, changes);
      if (cancel->load()) continue;
      done_ = 0;
      total_ = copy_.size();
      Outcome outcome = kFailed;
      auto prepared = std::make_shared<IndexedText>();
      try {
        ParallelControl control;
        control.cancel = cancel.get();
        control.done = &done_;
        std::optional<PlacedResult> placed;
        if (own_converter_) placed = PlaceResult(*job.scheme, job.direction, copy_, control);
        if (placed) {
          outcome = PreparePlaced(*job.scheme, job.direction, copy_, job.options, *placed, job.output, job.capacity,
                                  control, *prepared);
        } else {
          std::vector<std::u16string> parts = converter_(*job.scheme, job.direction, copy_, job.options, control);
          if (cancel->load()) continue;
          outcome = Prepare(std::move(parts), job.output, job.capacity, *prepared, cancel.get());
        }
      } catch (const ConversionCancelled&) {
        continue;
      } catch (const std::exception&) {
        // Engine errors, memory: only a beep tells.
        outcome = kFailed;
      }
      job.output = QString();
      if (cancel->load()) continue;
      deliver_(job.generation, outcome, std::move(prepared));
    }
  }

  // The copy of the input, brought up to date.
  void UpdateCopy(ConversionJob& job, std::vector<InputChange>& changes) {
    if (job.replace_copy) {
      copy_.assign(View(job.whole));
      job.whole = QString();  // the input box's text is no longer shared
    }
    for (InputChange& change : changes) {
      const auto from = static_cast<std::size_t>(std::clamp<qsizetype>(change.from, 0, qsizetype(copy_.size())));
      const auto removed = std::min(static_cast<std::size_t>(std::max<qsizetype>(change.removed, 0)),
                                    copy_.size() - from);
      if (from == 0 && removed == copy_.size()) {
        copy_.assign(View(change.inserted));
      } else {
        copy_.replace(from, removed, View(change.inserted));
      }
      change.inserted = QString();
    }
    changes.clear();
  }

  Deliver deliver_;
  // Whether converter_ is ConvertParts, which a result of a known length
  // skips, written in place instead.
  bool own_converter_ = true;
  ConversionController::Converter converter_ = [](const Scheme& scheme, Direction direction,
                                                  std::u16string_view text, const SchemeOptions& options,
                                                  const ParallelControl& control) {
    return ConvertParts(scheme, direction, text, options, control);
  };
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<InputChange> changes_;
  std::optional<ConversionJob> waiting_;
  std::shared_ptr<std::atomic<bool>> running_cancel_;
  bool stop_ = false;
  std::u16string copy_;  // the worker thread's only
  std::atomic<std::size_t> done_{0};
  std::atomic<std::size_t> total_{0};
  std::thread thread_;
};

// ---- The controller --------------------------------------------------------

ConversionController::ConversionController(TextHolder& input, TextHolder& output, UiServices ui,
                                           QObject* parent)
    : QObject(parent), input_(input), output_(output), ui_(std::move(ui)) {
  worker_ = std::make_unique<ConversionWorker>(
      [this](std::uint64_t generation, Outcome outcome, std::shared_ptr<IndexedText> text) {
        QMetaObject::invokeMethod(
            this, [this, generation, outcome, text] { Deliver(generation, outcome, text.get()); },
            Qt::QueuedConnection);
      });
  watching_ = input_.watchChanges(
      [this](qsizetype from, qsizetype removed, const QString& inserted) { OnInputChange(from, removed, inserted); });
}

ConversionController::~ConversionController() = default;

void ConversionController::setConverter(Converter converter) { worker_->SetConverter(std::move(converter)); }

void ConversionController::OnInputChange(qsizetype from, qsizetype removed, const QString& inserted) {
  if (copy_current_) worker_->QueueChange({from, removed, inserted});
}

double ConversionController::progress() const { return pending_ ? worker_->Progress() : 1.0; }

void ConversionController::SetPending(bool pending) {
  if (pending_ == pending) return;
  pending_ = pending;
  emit busyChanged(pending);
}

void ConversionController::Memo1Change() {
  if (!attached_) return;
  ++generation_;
  const QString input = input_.text();
  const Scheme* row = FindScheme(View(scheme_));
  if (input.size() < background_units_ || row == nullptr) {
    // At once, here: the worker's run (if any) and its copy are dropped.
    worker_->Cancel(/*forget_changes=*/true);
    copy_current_ = false;
    SetPending(false);
    bool succeeded = true;
    try {
      const std::u16string result = ConvertText(View(scheme_), direction_, View(input),
                                                remove_null_characters_, encryption_key_);
      output_.setConverted(result);
    } catch (const std::exception&) {
      // Engine errors, a result too large for the output box, memory: the
      // output keeps what it showed, and only a beep tells.
      succeeded = false;
      ui_.beep();
    }
    emit pipelineRan(succeeded);
    return;
  }
  ConversionJob job;
  job.generation = generation_;
  job.scheme = row;
  job.direction = direction_;
  job.options = SchemeOptions{remove_null_characters_, encryption_key_};
  if (!copy_current_) {
    // The worker takes the whole text once; from then on, each change.
    job.replace_copy = true;
    job.whole = input;
    copy_current_ = watching_;
  }
  job.output = output_.text();
  job.capacity = output_.capacity();
  SetPending(true);
  worker_->Start(std::move(job));
}

void ConversionController::Deliver(std::uint64_t generation, int outcome, IndexedText* prepared) {
  if (generation != generation_ || !pending_) return;  // a newer input has come since
  SetPending(false);
  bool succeeded = outcome != kFailed;
  if (outcome == kShown) {
    try {
      output_.takePrepared(std::move(*prepared));
    } catch (const std::exception&) {
      succeeded = false;
    }
  }
  if (!succeeded) ui_.beep();
  emit pipelineRan(succeeded);
}

bool ConversionController::waitForNewest() {
  if (!pending_) return true;
  bool cancelled = false;
  const auto cancel = [this, &cancelled] {
    cancelled = true;
    worker_->Cancel(/*forget_changes=*/false);
    SetPending(false);
  };
  QEventLoop loop;
  const QMetaObject::Connection done = connect(this, &ConversionController::busyChanged, &loop, [&loop](bool busy) {
    if (!busy) loop.quit();
  });
  // A short wait takes no input at all; a longer one shows its progress,
  // with a way out.
  QTimer patience;
  patience.setSingleShot(true);
  connect(&patience, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
  patience.start(wait_dialog_delay_ms_);
  if (pending_ && loop.exec(QEventLoop::ExcludeUserInputEvents) == 1 && pending_) {
    if (wait_dialog_) {
      wait_dialog_(cancel);
      if (pending_ && !cancelled) loop.exec();
    } else {
      QProgressDialog dialog(tr("Converting..."), tr("Cancel"), 0, 1000);
      dialog.setWindowModality(Qt::ApplicationModal);
      dialog.setMinimumDuration(0);
      QTimer ticks;
      connect(&ticks, &QTimer::timeout, &dialog,
              [this, &dialog] { dialog.setValue(static_cast<int>(1000 * progress())); });
      connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
        cancel();
        loop.quit();
      });
      ticks.start(100);
      dialog.show();
      if (pending_ && !cancelled) loop.exec();
    }
  }
  disconnect(done);
  return !cancelled && !pending_;
}

void ConversionController::ComboBox1Change(const QString& scheme) {
  scheme_ = scheme;
  output_.setText(QString());
  if (const Scheme* row = FindScheme(View(scheme_)); row != nullptr && row->asks_for_key) AskForKey();
  Memo1Change();
}

void ConversionController::AskForKey() {
  const std::optional<QString> answer =
      ui_.inputQuery(tr("Simple Encryption"), tr("Please enter key: (0 - 65535)"));
  // A cancelled prompt counts as an empty answer, which is no key either.
  const std::optional<std::uint16_t> key = KeyFromText(answer ? View(*answer) : u"");
  if (!key) {
    ui_.messageBox(MessageIcon::kWarning, tr("Warning"), tr("Key must be between 0 and 65535!"));
  }
  encryption_key_ = key.value_or(0);
}

void ConversionController::RadioButton1Click() { ChangeDirection(Direction::kDecode); }

void ConversionController::RadioButton2Click() { ChangeDirection(Direction::kEncode); }

void ConversionController::ChangeDirection(Direction direction) {
  const bool decoding = direction == Direction::kDecode;
  if (is_decoding_ == decoding) {
    direction_ = direction;
    return;
  }
  // The output box is read: it must show the newest input's result first.
  if (!waitForNewest()) {
    emit directionRestored(is_decoding_ ? Direction::kDecode : Direction::kEncode);
    return;
  }
  direction_ = direction;
  is_decoding_ = decoding;

  const QString input = input_.text();
  const QString output = output_.text();
  {
    // Setting the input box reports a change; the pipeline must not run on
    // half-swapped boxes, and runs exactly once below.
    const QScopedValueRollback<bool> detached(attached_, false);
    input_.setTextAsEdit(output);  // Ctrl+Z gives the typed text back
    output_.setText(input);
  }
  Memo1Change();
}

}  // namespace runeweave
