/*
 * Spreads numbered jobs over threads: each worker claims the next index from a shared atomic
 * counter, so a slow job holds up no fixed share of the others. What a job raises is caught in its
 * worker and carried to the caller as an exception_ptr. RunJobs keeps one error per index and
 * joins its pool before returning; RethrowFirst then reads them in order. RunInOrderUntilEnd adds
 * a ring of slots under one mutex, through which workers hand finished jobs to the calling thread.
 */
#include "engine/jobs.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace runeweave {

unsigned UsableCores() noexcept {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  // hardware_concurrency may give 0 when it cannot tell, hence the floor of 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Starts up to `count` threads running `work`. When the system gives no
// more (no memory for another stack, a limit on threads), the ones already
// running do the rest; only a runner that could start none at all, and
// needs one (`need_one`), fails, with the system's error.
template <typename Work>
void StartThreads(std::vector<std::thread>& threads, std::size_t count, const Work& work, bool need_one = false) {
  try {
    threads.reserve(count);
    for (std::size_t t = 0; t < count; ++t) threads.emplace_back(work);
  } catch (...) {
    if (need_one && threads.empty()) throw;
  }
}

}  // namespace

std::vector<std::exception_ptr> RunJobs(std::size_t n, unsigned threads, const std::function<void(std::size_t)>& job,
                                        std::atomic<std::size_t>* failed) {
  std::vector<std::exception_ptr> errors(n);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> own_failed{n};
  std::atomic<std::size_t>& first_failed = failed != nullptr ? *failed : own_failed;
  first_failed = n;
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < n;) {
      // Only later jobs are skipped: after job 3 fails, 4 is passed over but 2 still runs and may
      // lower the mark, so the lowest failing index is found whatever the timing.
      if (i > first_failed.load()) continue;
      try {
        job(i);
      } catch (...) {
        errors[i] = std::current_exception();
        std::size_t seen = first_failed.load();
        // Lowers the mark to i unless it is lower already. A lost exchange reloads `seen`: with i
        // = 3 and seen = 5, another thread storing 2 ends the loop.
        while (i < seen && !first_failed.compare_exchange_weak(seen, i)) {
        }
      }
    }
  };
  std::vector<std::thread> pool;
  // The caller is one of the threads: 8 threads for 3 jobs start 2 more, and 0 or 1 starts none.
  const std::size_t side_by_side = std::min<std::size_t>(threads, n);
  StartThreads(pool, side_by_side > 1 ? side_by_side - 1 : 0, work);
  work();
  for (std::thread& thread : pool) thread.join();
  return errors;
}

void RunSideBySide(std::size_t n, unsigned threads, const std::function<void(std::size_t)>& job) {
  RethrowFirst(RunJobs(n, std::max(threads, 1u), job), nullptr);
}

void RethrowFirst(const std::vector<std::exception_ptr>& errors, const std::atomic<bool>* cancel) {
  CheckCancel(cancel);
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

bool WaitReady(const std::atomic<bool>& ready, const std::atomic<std::size_t>& failed, std::size_t job,
               const std::atomic<bool>* cancel, const std::atomic<bool>* give_up) {
  while (!ready.load(std::memory_order_acquire)) {
    CheckCancel(cancel);
    if (failed.load() < job) throw Abandoned();
    if (give_up != nullptr && give_up->load(std::memory_order_relaxed)) return false;
    std::this_thread::yield();
  }
  return true;
}

void RunInOrder(std::size_t n, unsigned threads, std::size_t ahead, const std::function<void(std::size_t)>& make,
                const std::function<void(std::size_t)>& take) {
  RunInOrderUntilEnd(
      threads, ahead,
      [&](std::size_t i) {
        if (i >= n) return false;
        make(i);
        return true;
      },
      take);
}

void RunInOrderUntilEnd(unsigned threads, std::size_t ahead, const std::function<bool(std::size_t)>& make,
                        const std::function<void(std::size_t)>& take) {
  // With 0 the slot index would divide by zero and no job could pass the wait.
  ahead = std::max<std::size_t>(ahead, 1);
  // The jobs under way, job i in slot i % ahead: no more than `ahead` of
  // them are past the last one taken.
  enum class State : char { kPending, kMade, kNone };
  struct Slot {
    State state = State::kPending;
    std::exception_ptr error;
  };
  std::vector<Slot> slots(ahead);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t taken = 0;
  std::size_t end = static_cast<std::size_t>(-1);  // the first job found to be none
  bool stop = false;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (;;) {
      const std::size_t i = next.fetch_add(1);
      {
        std::unique_lock lock(mutex);
        // Job i + ahead shares the slot of job i, so it waits until i is taken: with ahead 4 and
        // taken 2, jobs 2 to 5 may run and 6 waits for slot 2.
        changed.wait(lock, [&] { return stop || i > end || i < taken + ahead; });
        if (stop || i > end) return;
      }
      bool made = false;
      std::exception_ptr error;
      try {
        made = make(i);
      } catch (...) {
        error = std::current_exception();
      }
      {
        const std::lock_guard lock(mutex);
        Slot& slot = slots[i % ahead];
        slot.error = error;
        // An error counts as made, so the calling thread meets it in its turn instead of reading
        // it as the end.
        slot.state = made || error ? State::kMade : State::kNone;
        if (slot.state == State::kNone) end = std::min(end, i);
      }
      changed.notify_all();
      if (!made && !error) return;
    }
  };
  std::vector<std::thread> workers;
  // The calling thread only takes, so without one worker it would wait forever.
  StartThreads(workers, std::max(threads, 1u), work, /*need_one=*/true);
  const auto finish = [&] {
    {
      const std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (std::thread& thread : workers) thread.join();
  };
  try {
    for (std::size_t i = 0;; ++i) {
      Slot& slot = slots[i % ahead];
      std::exception_ptr error;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return slot.state != State::kPending; });
        if (slot.state == State::kNone) break;
        error = std::exchange(slot.error, nullptr);
      }
      if (error) std::rethrow_exception(error);
      take(i);
      {
        const std::lock_guard lock(mutex);
        // Reset under the same lock that moves `taken`, or the calling thread could later find the
        // old kMade here before job i + ahead is made.
        slot.state = State::kPending;
        taken = i + 1;
      }
      changed.notify_all();
    }
  } catch (...) {
    // The workers use this frame's variables, and destroying an unjoined thread ends the program,
    // so they are joined before the error leaves.
    finish();
    throw;
  }
  finish();
}

}  // namespace runeweave
