#include "engine/jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace runeweave {
namespace {

// Every job runs once; of several that fail, the first in order is the one
// raised, and the jobs after a failure that were not yet begun are skipped.
TEST(JobsTest, RaisesTheFirstFailure) {
  for (const unsigned threads : {1u, 2u, 8u}) {
    std::vector<std::atomic<int>> runs(200);
    const auto errors = RunJobs(runs.size(), threads, [&](std::size_t i) {
      ++runs[i];
      if (i == 120 || i == 150) throw std::runtime_error(std::to_string(i));
    });
    for (std::size_t i = 0; i <= 120; ++i) EXPECT_EQ(runs[i].load(), 1) << i;
    try {
      RethrowFirst(errors, nullptr);
      ADD_FAILURE() << "nothing raised on " << threads << " threads";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "120");
    }
  }
}

TEST(JobsTest, CancellationWinsOverAFailure) {
  const std::atomic<bool> cancel{true};
  const auto errors = RunJobs(3, 2, [](std::size_t) { throw std::runtime_error("failed"); });
  EXPECT_THROW(RethrowFirst(errors, &cancel), ConversionCancelled);
}

// The results are taken in order, never more than `ahead` made and not yet
// taken; a job's failure is raised in its turn, after what came before it.
TEST(JobsTest, InOrderTakesEachInTurnWithBoundedLookAhead) {
  constexpr std::size_t kJobs = 300;
  constexpr std::size_t kAhead = 3;
  std::mutex mutex;
  std::size_t taken = 0;
  std::size_t most_ahead = 0;
  std::vector<std::size_t> order;
  const auto make = [&](std::size_t i) {
    const std::lock_guard lock(mutex);
    most_ahead = std::max(most_ahead, i + 1 - taken);
    if (i == 250) throw std::runtime_error("250");
  };
  const auto take = [&](std::size_t i) {
    const std::lock_guard lock(mutex);
    order.push_back(i);
    taken = i + 1;
  };
  EXPECT_THROW(RunInOrder(kJobs, 4, kAhead, make, take), std::runtime_error);
  ASSERT_EQ(order.size(), 250u);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
  EXPECT_LE(most_ahead, kAhead);
}

TEST(JobsTest, BackgroundJobRunsOffTheCallingThreadUntilJoined) {
  std::atomic<bool> ran{false};
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ran_on;
  BackgroundJob job([&] {
    ran_on = std::this_thread::get_id();
    ran = true;
  });
  EXPECT_TRUE(job.Started());
  job.Join();
  EXPECT_FALSE(job.Started());
  EXPECT_TRUE(ran.load());
  EXPECT_NE(ran_on, caller);
}

}  // namespace
}  // namespace runeweave
