// The threads of a conversion, all started here: how many cores there are
// to run on, how a conversion is cancelled, jobs run side by side, jobs run
// side by side whose results are taken in order, and one job run off the
// calling thread.

#ifndef RUNEWEAVE_ENGINE_JOBS_H_
#define RUNEWEAVE_ENGINE_JOBS_H_

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace runeweave {

// Raised by a conversion that was cancelled. Not an NamedError: nothing
// failed.
class ConversionCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "the conversion was cancelled"; }
};

// The cores this process may run on: those of its processor affinity
// (taskset, a container's CPU set) where the system tells them, else every
// core of the machine; at least 1.
unsigned UsableCores() noexcept;

// Whether `cancel` (nullptr: never) is set.
inline bool Cancelled(const std::atomic<bool>* cancel) noexcept {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Raises ConversionCancelled when `cancel` is set.
inline void CheckCancel(const std::atomic<bool>* cancel) {
  if (Cancelled(cancel)) throw ConversionCancelled();
}

// Runs job(i) for every i in [0, n) on up to `threads` threads, the calling
// one among them; gives what each job raised. Jobs after one that failed
// are skipped: only the first failure counts. `failed`, when given, is
// where the index of the first job that failed is kept (n while none has),
// for jobs that wait on others to look at (WaitReady).
std::vector<std::exception_ptr> RunJobs(std::size_t n, unsigned threads, const std::function<void(std::size_t)>& job,
                                        std::atomic<std::size_t>* failed = nullptr);

// RunJobs, then raises the first error: for work made of whole conversions
// (files converted at once). At least one thread runs, the calling one.
void RunSideBySide(std::size_t n, unsigned threads, const std::function<void(std::size_t)>& job);

// Raises the first error of `errors`; a cancellation wins over any.
void RethrowFirst(const std::vector<std::exception_ptr>& errors, const std::atomic<bool>* cancel);

// Raised in a job that waits for another when a job before it failed: its
// own result no longer counts. RunJobs records it as that job's error,
// which RethrowFirst never reaches.
class Abandoned : public std::exception {};

// Waits in job `job` of RunJobs until `ready` is set: raises
// ConversionCancelled when cancelled, and Abandoned when a job before this
// one failed (`failed`, from RunJobs). False when `give_up`, if
// given, is set first. A job may wait only for jobs before it, or for the
// job right after the first, which the threads then never all wait for.
bool WaitReady(const std::atomic<bool>& ready, const std::atomic<std::size_t>& failed, std::size_t job,
               const std::atomic<bool>* cancel, const std::atomic<bool>* give_up = nullptr);

// Runs make(i) for every i in [0, n) on `threads` threads of its own, at
// most `ahead` jobs past the last one taken, and take(i) on the calling
// thread in order as each make(i) is done, so that what the jobs hold stays
// bounded. What make(i) raised is raised in its turn, in place of take(i);
// what take(i) raises is raised at once. Either way the threads are stopped
// and joined first.
void RunInOrder(std::size_t n, unsigned threads, std::size_t ahead, const std::function<void(std::size_t)>& make,
                const std::function<void(std::size_t)>& take);

// RunInOrder for jobs whose number is found as they are made: make(i)
// returns false when there is no job i, which is then the end (make may
// still be called for a few indexes past it, and must say false for them
// too; take is called for none of them).
void RunInOrderUntilEnd(unsigned threads, std::size_t ahead, const std::function<bool(std::size_t)>& make,
                        const std::function<void(std::size_t)>& take);

// One job run off the calling thread, such as a window's conversion of a
// large text or its load of a file, while that thread goes on: started at
// once, and joined by Join or, at the latest, when this is destroyed.
class BackgroundJob {
 public:
  BackgroundJob() = default;
  explicit BackgroundJob(std::function<void()> job) : thread_(std::move(job)) {}
  BackgroundJob(BackgroundJob&&) noexcept = default;
  BackgroundJob& operator=(BackgroundJob&& other) noexcept {
    Join();
    thread_ = std::move(other.thread_);
    return *this;
  }
  ~BackgroundJob() { Join(); }

  // Whether a job was started and not yet joined.
  bool Started() const noexcept { return thread_.joinable(); }
  // Waits for the job to end.
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_JOBS_H_
