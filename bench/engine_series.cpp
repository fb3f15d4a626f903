// Every scheme in both directions on ASCII text of 1 KiB, 64 KiB, 1 MiB,
// 16 MiB and 64 MiB: the time per byte must stay flat as the input grows
// (each conversion is one linear pass). Figures are MB/s of input, as in
// engine_bench; a figure that falls with the size points at work that grows
// faster than the input.
//
//   build/release/bench/engine_series [--benchmark_filter=Base64]
//
// Buffers are warm, as in engine_bench: freed memory stays with the
// allocator for reuse.

#include <benchmark/benchmark.h>


#include <cstdint>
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
  for (auto _ : state) {
    std::u16string out = ConvertText(scheme, direction, input, true, key);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(runeweave::Utf8Length(input)));
  state.counters["input_MiB"] = static_cast<double>(runeweave::Utf8Length(input)) / (1 << 20);
}

int RegisterAll() {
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
