// Time of DetectSchemes on 1 MiB and 100 MiB of text, plain and in each
// scheme, on one core. A large text is judged by its head and tail, so
// both sizes should take about the same time.
//
//   build/release/bench/detect_bench [--benchmark_filter=100MiB]

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "bench/bench_text.h"
#include "engine/detect.h"
#include "engine/pipeline.h"
#include "engine/utf8.h"

namespace {

using runeweave::Direction;

// The mixed-script text of `bytes`, in `scheme` ("" for plain), made once.
const std::u16string& Input(const std::u16string& scheme, std::size_t bytes) {
  static std::map<std::pair<std::u16string, std::size_t>, std::u16string> made;
  auto [it, fresh] = made.try_emplace({scheme, bytes});
  if (fresh) {
    std::u16string text = runeweave::bench::MakeText(true, bytes);
    if (!scheme.empty()) {
      text = runeweave::ConvertText(*runeweave::FindScheme(scheme), Direction::kEncode, text, {.key = 4242});
      text.resize(std::min(text.size(), bytes));  // as big as asked; the cut end is a cut sample too
    }
    it->second = std::move(text);
  }
  return it->second;
}

void BM_Detect(benchmark::State& state, std::u16string scheme, std::size_t bytes) {
  const std::u16string& text = Input(scheme, bytes);
  for (auto _ : state) {
    auto found = runeweave::DetectSchemes(text);
    benchmark::DoNotOptimize(found.data());
  }
}

int RegisterAll() {
  for (std::size_t mib : {1, 100}) {
    const std::string size = std::to_string(mib) + "MiB";
    benchmark::RegisterBenchmark(("Detect/plain/" + size).c_str(), BM_Detect, std::u16string(), mib << 20)
        ->Unit(benchmark::kMillisecond);
    for (const runeweave::Scheme& row : runeweave::Schemes()) {
      benchmark::RegisterBenchmark(("Detect/" + runeweave::EncodeUtf8(row.name) + "/" + size).c_str(), BM_Detect,
                                   std::u16string(row.name), mib << 20)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return 0;
}

const int registered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
