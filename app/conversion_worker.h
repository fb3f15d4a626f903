// The thread that converts large inputs for the ConversionController: the
// newest job only, in parts on every core, with the result made ready for
// the output box (PrepareBoxText) before it is handed back. It keeps its
// own copy of the input, brought up to date with each change as the input
// box makes it, so that no keystroke waits for a copy of a large text, and
// the texts large results are written in (ResultBuffers), so that the next
// result of about the same size does not pay for fresh memory.

#ifndef RUNEWEAVE_APP_CONVERSION_WORKER_H_
#define RUNEWEAVE_APP_CONVERSION_WORKER_H_

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/result_buffers.h"
#include "editor/text_buffer.h"
#include "engine/jobs.h"
#include "engine/parallel.h"
#include "engine/schemes.h"

namespace runeweave {

// How a conversion is done: ConvertParts unless a test puts a slower one in
// its place.
using Converter = std::function<std::vector<std::u16string>(const Scheme&, Direction, std::u16string_view,
                                                            const SchemeOptions&, const ParallelControl&)>;

// A change of the input, as the input box made it.
struct InputChange {
  qsizetype from;
  qsizetype removed;
  QString inserted;
};

// What the worker makes of a conversion.
enum class ConversionOutcome {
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

// Converts on a thread of its own, the newest job only: a new job cancels
// the one that runs and takes the place of one that waits. Keeps a copy of
// the input, brought up to date with the changes queued since the last job
// before each conversion.
class ConversionWorker {
 public:
  // Called on the worker's thread with each job's outcome (unless a newer
  // job cancelled it); `text` is the output box's new text for kShown.
  // `failure`: what the status bar says of a failed conversion, if anything.
  using Deliver = std::function<void(std::uint64_t generation, ConversionOutcome outcome,
                                     std::shared_ptr<IndexedText> text, QString failure)>;

  explicit ConversionWorker(Deliver deliver);
  ~ConversionWorker();

  void SetConverter(Converter converter);

  // A change of the input, applied to the copy before the next job.
  void QueueChange(InputChange change);

  void Start(ConversionJob job);

  // Stops the conversion that runs and drops the one that waits; with
  // `forget_changes`, the changes queued for the copy too (it is replaced
  // whole before it is used again).
  void Cancel(bool forget_changes);

  // How far the conversion that runs has come, 0 to 1.
  double Progress() const;

  // A result's text that is no longer shown (the one the output box let go
  // of when it took a newer one) or was never shown: written in again by a
  // later result of about its size when nothing else holds it. With
  // `make_spare`, when no text is kept for the next result of the newest
  // size, one is made ready while no job waits.
  void GiveBack(QString text, bool make_spare);

  // Lets the text kept for the next result go (the results became small,
  // or the window has been idle for long).
  void DropSpare();

  // Tests: results of at least this many units are written in kept texts
  // (ResultBuffers::kKeepUnits); the room of the text kept for the next
  // result.
  void SetKeepUnits(std::size_t units);
  std::size_t SpareRoom();

 private:
  void Loop();
  // The copy of the input, brought up to date.
  void UpdateCopy(ConversionJob& job, std::vector<InputChange>& changes);
  ConversionOutcome Convert(const ConversionJob& job, const ParallelControl& control, IndexedText& prepared);
  ConversionOutcome ConvertPlaced(const ConversionJob& job, const PlacedResult& placed, const ParallelControl& control,
                                  IndexedText& prepared);
  // Makes the spare ResultBuffers wants, until a job comes.
  void MakeSpare(std::unique_lock<std::mutex>& lock);
  QString TakeText(std::size_t units);

  Deliver deliver_;
  // Whether converter_ is ConvertParts, which a result of a known length
  // skips, written in place instead.
  bool own_converter_ = true;
  Converter converter_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<InputChange> changes_;
  std::optional<ConversionJob> waiting_;
  std::shared_ptr<std::atomic<bool>> running_cancel_;
  bool stop_ = false;
  ResultBuffers buffers_;
  bool spare_wanted_ = false;
  std::u16string copy_;  // the worker thread's only
  std::atomic<std::size_t> done_{0};
  std::atomic<std::size_t> total_{0};
  BackgroundJob worker_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_CONVERSION_WORKER_H_
