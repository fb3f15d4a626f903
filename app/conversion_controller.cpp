#include "app/conversion_controller.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <exception>
#include <optional>

#include "app/background_task.h"
#include "app/conversion_failure.h"
#include "app/conversion_worker.h"
#include "app/hand_over.h"
#include "app/large_text_memory.h"
#include "engine/errors.h"
#include "engine/pipeline.h"
#include "engine/simple_cipher.h"
#include "qt_text/qt_text.h"

namespace runeweave {

ConversionController::ConversionController(TextHolder& input, TextHolder& output, UiServices ui, QObject* parent)
    : QObject(parent), input_(input), output_(output), ui_(std::move(ui)) {
  worker_ = std::make_unique<ConversionWorker>(
      [this](std::uint64_t generation, ConversionOutcome outcome, std::shared_ptr<IndexedText> text, QString failure) {
        // The posted call takes the result over, so that the worker keeps
        // no share of it: the text is let go on the window's thread, after the box
        // has taken what it needs.
        HandingOver(this);
        QMetaObject::invokeMethod(
            this,
            [this, generation, outcome, text = std::move(text), failure = std::move(failure)] {
              HandedOver(this);
              failure_ = failure;
              Deliver(generation, outcome, text.get());
            },
            Qt::QueuedConnection);
      });
  // The text kept for the next large result goes once the window has been
  // idle for long, with the free memory of the heap.
  spare_timer_ = new QTimer(this);
  spare_timer_->setSingleShot(true);
  spare_timer_->setInterval(kSpareIdleMs);
  connect(spare_timer_, &QTimer::timeout, this, [this] {
    worker_->DropSpare();
    ReleaseFreedMemory();
  });
  watching_ = input_.watchChanges(
      [this](qsizetype from, qsizetype removed, const QString& inserted) { OnInputChange(from, removed, inserted); });
}

ConversionController::~ConversionController() = default;

void ConversionController::setConverter(Converter converter) { worker_->SetConverter(std::move(converter)); }

void ConversionController::setSpareIdleMs(int ms) { spare_timer_->setInterval(ms); }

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
    // At once, here: the worker's run (if any) and its copy are dropped,
    // and what it keeps for large results.
    worker_->Cancel(/*forget_changes=*/true);
    worker_->DropSpare();
    copy_current_ = false;
    SetPending(false);
    bool succeeded = true;
    failure_.clear();
    try {
      output_.setConverted(
          ConvertText(View(scheme_), direction_, View(input), remove_null_characters_, encryption_key_));
    } catch (const NamedError& e) {
      succeeded = false;
      if (row != nullptr) {
        failure_ =
            DescribeFailure(*row, direction_, View(input), SchemeOptions{remove_null_characters_, encryption_key_}, e);
      }
      ui_.beep();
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
  spare_timer_->start();  // not idle while a conversion runs
  worker_->Start(std::move(job));
}

void ConversionController::Deliver(std::uint64_t generation, ConversionOutcome outcome, IndexedText* prepared) {
  if (generation != generation_ || !pending_) {
    // A newer input has come since: the result is written in again.
    worker_->GiveBack(std::move(prepared->text), /*make_spare=*/false);
    return;
  }
  SetPending(false);
  bool succeeded = outcome != ConversionOutcome::kFailed;
  if (outcome == ConversionOutcome::kShown) {
    // The text the box shows until now; once the box has let go of it,
    // nothing else holds it (unless the user's copy of it does), and the
    // next result is written in it.
    QString shown = output_.text();
    try {
      output_.takePrepared(std::move(*prepared));
    } catch (const std::exception&) {
      succeeded = false;
    }
    if (succeeded) worker_->GiveBack(std::move(shown), /*make_spare=*/true);
    spare_timer_->start();
  }
  if (!succeeded) ui_.beep();
  emit pipelineRan(succeeded);
}

bool ConversionController::waitForNewest() {
  if (!pending_) return true;
  PatientWait wait;
  const QMetaObject::Connection done = connect(this, &ConversionController::busyChanged, this, [&wait](bool busy) {
    if (!busy) wait.finish();
  });
  WaitSetup setup;
  setup.label = tr("Converting...");
  setup.cancelLabel = tr("Cancel");
  setup.progress = [this] { return progress(); };
  setup.cancel = [this] {
    worker_->Cancel(/*forget_changes=*/false);
    SetPending(false);
  };
  setup.delayMs = wait_dialog_delay_ms_;
  const bool waited = wait.wait(ui_, setup);
  disconnect(done);
  return waited && !pending_;
}

void ConversionController::ComboBox1Change(const QString& scheme) {
  scheme_ = scheme;
  output_.setText(QString());
  if (const Scheme* row = FindScheme(View(scheme_)); row != nullptr && row->asks_for_key) AskForKey();
  Memo1Change();
}

void ConversionController::AskForKey() {
  const std::optional<QString> answer = ui_.inputQuery(tr("Simple Encryption"), tr("Please enter key: (0 - 65535)"));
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
