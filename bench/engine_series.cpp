// Every scheme in both directions on ASCII text of 1 KiB, 64 KiB, 1 MiB,
// 16 MiB and 64 MiB: the time per byte must stay flat as the input grows
// (each conversion is one linear pass). Figures are MB/s of input, as in
// engine_bench; a figure that falls with the size points at work that grows
// faster than the input.
//
//   build/release/bench/engine_series [--benchmark_filter=Base64]
//
// Buffers are warm, as in engine_bench: freed memory stays with the
// allocator for reuse, and each row converts once before it is timed. The
// FirstTouch row gives what fresh memory costs instead: the first write to
// each of its pages.

#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "bench/bench_text.h"
#include "bench/warm_heap_main.h"
#include "engine/pipeline.h"
#include "engine/utf8.h"

namespace {

using runeweave::ConvertText;
using runeweave::Direction;

constexpr std::size_t kSizes[] = {std::size_t{1} << 10, std::size_t{64} << 10, std::size_t{1} << 20,
                                  std::size_t{16} << 20, std::size_t{64} << 20};

// Texts are made once per size (and encoded once per scheme) and kept.
const std::u16string& Text(std::size_t bytes) {
  static std::map<std::size_t, std::u16string> texts;
  auto [it, fresh] = texts.try_emplace(bytes);
  if (fresh) it->second = runeweave::bench::MakeText(false, bytes);
  return it->second;
}

void BM_Series(benchmark::State& state, std::u16string_view scheme, Direction direction) {
  const std::uint16_t key = 4242;
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  std::u16string input = Text(bytes);
  if (direction == Direction::kDecode) input = ConvertText(scheme, Direction::kEncode, input, true, key);
  // One conversion before the timing, so that the result's memory is the
  // heap's own (what fresh pages cost is FirstTouch's row).
  {
    std::u16string warm = ConvertText(scheme, direction, input, true, key);
    benchmark::DoNotOptimize(warm.data());
  }
  for (auto _ : state) {
    std::u16string out = ConvertText(scheme, direction, input, true, key);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(runeweave::Utf8Length(input)));
  state.counters["input_MiB"] = static_cast<double>(runeweave::Utf8Length(input)) / (1 << 20);
}

// What the first write to fresh memory costs, which the first result of a
// size never made before in a process pays on top of its conversion: a
// block of that many bytes mapped afresh, written once and given back.
// MB/s of the block's bytes.
void BM_FirstTouch(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
      state.SkipWithError("no memory");
      return;
    }
    std::memset(block, 'x', bytes);
    benchmark::DoNotOptimize(block);
    ::munmap(block, bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

int RegisterAll() {
  auto* first_touch = benchmark::RegisterBenchmark("FirstTouch", BM_FirstTouch);
  for (const std::size_t size : kSizes) first_touch->Arg(static_cast<std::int64_t>(size));
  first_touch->Unit(benchmark::kMillisecond);
  for (const runeweave::Scheme& row : runeweave::Schemes()) {
    const std::u16string_view scheme = row.name;
    const std::string name = runeweave::EncodeUtf8(scheme);
    for (const Direction direction : {Direction::kEncode, Direction::kDecode}) {
      const std::string label = name + (direction == Direction::kEncode ? "/encode" : "/decode");
      auto* b = benchmark::RegisterBenchmark(label.c_str(), BM_Series, scheme, direction);
      for (const std::size_t size : kSizes) b->Arg(static_cast<std::int64_t>(size));
      b->Unit(benchmark::kMillisecond);
    }
  }
  return 0;
}

const int registered = RegisterAll();

}  // namespace

int main(int argc, char** argv) { return runeweave::bench::RunBenchmarksOnWarmHeap(argc, argv); }
