// The main function of the engine benchmarks.
//
// Buffers are kept warm: every block comes from the heap (no block of its
// own mapped afresh), and freed memory stays there for reuse since the heap
// is not trimmed. glibc would otherwise map large blocks anew on each call,
// and the first write to each new page costs more than most conversions.

#ifndef RUNEWEAVE_BENCH_WARM_HEAP_MAIN_H_
#define RUNEWEAVE_BENCH_WARM_HEAP_MAIN_H_

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <climits>

namespace runeweave::bench {

inline int RunBenchmarksOnWarmHeap(int argc, char** argv) {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace runeweave::bench

#endif  // RUNEWEAVE_BENCH_WARM_HEAP_MAIN_H_
