#include "app/conversion_worker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <new>

#include "app/conversion_failure.h"
#include "editor/box_text.h"
#include "engine/errors.h"
#include "qt_text/qt_text.h"

namespace runeweave {
namespace {

// Units the worker's copy of the input has room for beyond the text.
constexpr std::size_t kCopyRoom = 4096;

}  // namespace

ConversionWorker::ConversionWorker(Deliver deliver)
    : deliver_(std::move(deliver)),
      converter_(
          [](const Scheme& scheme, Direction direction, std::u16string_view text, const SchemeOptions& options,
             const ParallelControl& control) { return ConvertParts(scheme, direction, text, options, control); }) {}

ConversionWorker::~ConversionWorker() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    if (running_cancel_) running_cancel_->store(true);
  }
  wake_.notify_all();
  worker_.Join();
}

void ConversionWorker::SetConverter(Converter converter) {
  converter_ = std::move(converter);
  own_converter_ = false;
}

void ConversionWorker::QueueChange(InputChange change) {
  const std::lock_guard lock(mutex_);
  changes_.push_back(std::move(change));
}

void ConversionWorker::Start(ConversionJob job) {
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
    if (!worker_.Started()) {
      worker_ = BackgroundJob([this] {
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

void ConversionWorker::Cancel(bool forget_changes) {
  const std::lock_guard lock(mutex_);
  if (running_cancel_) running_cancel_->store(true);
  waiting_.reset();
  if (forget_changes) changes_.clear();
}

double ConversionWorker::Progress() const {
  const std::size_t total = total_.load();
  return total == 0 ? 0.0 : static_cast<double>(done_.load()) / static_cast<double>(total);
}

void ConversionWorker::GiveBack(QString text, bool make_spare) {
  buffers_.GiveBack(std::move(text));
  if (!make_spare || buffers_.SpareWanted() == 0) return;
  {
    const std::lock_guard lock(mutex_);
    spare_wanted_ = true;
  }
  wake_.notify_all();
}

void ConversionWorker::DropSpare() {
  {
    const std::lock_guard lock(mutex_);
    spare_wanted_ = false;
  }
  buffers_.Clear();
}

void ConversionWorker::SetKeepUnits(std::size_t units) { buffers_.setKeepUnits(units); }

std::size_t ConversionWorker::SpareRoom() { return buffers_.spareRoom(); }

QString ConversionWorker::TakeText(std::size_t units) { return buffers_.Take(units); }

void ConversionWorker::MakeSpare(std::unique_lock<std::mutex>& lock) {
  spare_wanted_ = false;
  const std::size_t units = buffers_.SpareWanted();
  if (units == 0) return;
  lock.unlock();
  // Only while the window waits for the next key: a job that comes stops
  // it, and takes the spare with the pages brought in so far.
  try {
    QString spare = ResultBuffers::NewText(units);
    ResultBuffers::BringIn(spare, [this] {
      {
        const std::lock_guard stop_lock(mutex_);
        if (stop_ || waiting_) return true;
      }
      return buffers_.SpareWanted() == 0;  // let go meanwhile (DropSpare)
    });
    buffers_.GiveBack(std::move(spare));
  } catch (const std::bad_alloc&) {
    // No memory to spare: the next result makes its own.
  }
  lock.lock();
}

void ConversionWorker::Loop() {
  for (;;) {
    ConversionJob job;
    std::vector<InputChange> changes;
    std::shared_ptr<std::atomic<bool>> cancel;
    {
      std::unique_lock lock(mutex_);
      for (;;) {
        wake_.wait(lock, [&] { return stop_ || waiting_.has_value() || spare_wanted_; });
        if (stop_ || waiting_) break;
        MakeSpare(lock);
      }
      if (stop_) return;
      job = std::move(*waiting_);
      waiting_.reset();
      spare_wanted_ = false;  // asked for again after its result, if need be
      changes.swap(changes_);
      cancel = std::make_shared<std::atomic<bool>>(false);
      running_cancel_ = cancel;
    }
    UpdateCopy(job, changes);
    if (cancel->load()) continue;
    done_ = 0;
    total_ = copy_.size();
    ConversionOutcome outcome = ConversionOutcome::kFailed;
    QString failure;
    auto prepared = std::make_shared<IndexedText>();
    try {
      ParallelControl control;
      control.cancel = cancel.get();
      control.done = &done_;
      outcome = Convert(job, control, *prepared);
    } catch (const ConversionCancelled&) {
      continue;
    } catch (const NamedError& e) {
      // The status bar says why and where.
      outcome = ConversionOutcome::kFailed;
      failure = DescribeFailure(*job.scheme, job.direction, copy_, job.options, e);
    } catch (const std::exception&) {
      // A result the box cannot take, memory: only a beep tells.
      outcome = ConversionOutcome::kFailed;
    }
    job.output = QString();
    if (cancel->load()) continue;
    deliver_(job.generation, outcome, std::move(prepared), std::move(failure));
  }
}

// A result whose length is known before it is made (PlaceResult) is written
// straight into the box's text, which is in box form by what such results
// are made of; no part is joined.
ConversionOutcome ConversionWorker::ConvertPlaced(const ConversionJob& job, const PlacedResult& placed,
                                                  const ParallelControl& control, IndexedText& prepared) {
  // Such a result holds no U+0000 that could make a longer one fit.
  if (placed.length > static_cast<std::size_t>(std::min(job.capacity, kMaxBufferUnits)))
    return ConversionOutcome::kFailed;
  QString text = TakeText(placed.length);
  try {
    ConvertInPlace(*job.scheme, job.direction, copy_, job.options, placed, reinterpret_cast<char16_t*>(text.data()),
                   control);
  } catch (...) {
    GiveBack(std::move(text), /*make_spare=*/false);
    throw;
  }
  if (text == job.output) {
    GiveBack(std::move(text), /*make_spare=*/false);
    return ConversionOutcome::kUnchanged;
  }
  prepared = IndexedText{std::move(text), {0}};
  return ConversionOutcome::kShown;
}

ConversionOutcome ConversionWorker::Convert(const ConversionJob& job, const ParallelControl& control,
                                            IndexedText& prepared) {
  std::optional<PlacedResult> placed;
  if (own_converter_) placed = PlaceResult(*job.scheme, job.direction, copy_, control);
  if (placed) return ConvertPlaced(job, *placed, control, prepared);
  std::vector<std::u16string> parts = converter_(*job.scheme, job.direction, copy_, job.options, control);
  if (control.cancel->load()) throw ConversionCancelled();
  std::size_t total = 0;
  for (const std::u16string& part : parts) total += part.size();
  // A result the box cannot take is refused before any room is made.
  QString room = total <= static_cast<std::size_t>(job.capacity) ? TakeText(total) : QString();
  std::optional<IndexedText> text =
      PrepareBoxText(std::move(parts), job.output, job.capacity, control.cancel, std::move(room));
  if (!text) return ConversionOutcome::kUnchanged;
  prepared = std::move(*text);
  return ConversionOutcome::kShown;
}

void ConversionWorker::UpdateCopy(ConversionJob& job, std::vector<InputChange>& changes) {
  if (job.replace_copy) {
    // With room for typing: a copy that grows past its room is copied
    // whole into a block of twice its size, in fresh pages.
    const auto units = static_cast<std::size_t>(job.whole.size());
    if (copy_.capacity() < units || copy_.capacity() - units > units / 4 + kCopyRoom) {
      copy_ = std::u16string();
      copy_.reserve(units + units / 64 + kCopyRoom);
    }
    copy_.assign(View(job.whole));
    job.whole = QString();  // the input box's text is no longer shared
  }
  for (InputChange& change : changes) {
    const auto from = static_cast<std::size_t>(std::clamp<qsizetype>(change.from, 0, qsizetype(copy_.size())));
    const auto removed =
        std::min(static_cast<std::size_t>(std::max<qsizetype>(change.removed, 0)), copy_.size() - from);
    if (from == 0 && removed == copy_.size()) {
      copy_.assign(View(change.inserted));
    } else {
      copy_.replace(from, removed, View(change.inserted));
    }
    change.inserted = QString();
  }
  changes.clear();
}

}  // namespace runeweave
