// Throughput of every scheme in both directions, and of the UTF-8
// conversions, on 1 MiB of ASCII text and 1 MiB of mixed-script text.
// Figures are MB/s of input (the text handed to the conversion).
//
// Buffers are warm: the allocator is told to keep freed memory for reuse
// (glibc otherwise maps large blocks afresh, and the first write to each
// new page costs more than most conversions). What fresh pages cost is
// measured end to end by bench/cli_vs_peers.sh.
//
//   build/release/bench/engine_bench [--benchmark_filter=Base64]

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_text.h"
#include "bench/warm_heap_main.h"
#include "engine/pipeline.h"
#include "engine/utf8.h"

namespace {

using runeweave::ConvertText;
using runeweave::Direction;

constexpr std::size_t kTextBytes = 1 << 20;

using runeweave::bench::MakeText;

const std::u16string& Text(bool mixed) {
  static const std::u16string ascii = MakeText(false, kTextBytes);
  static const std::u16string mixed_text = MakeText(true, kTextBytes);
  return mixed ? mixed_text : ascii;
}

void BM_Scheme(benchmark::State& state, std::u16string_view scheme, Direction direction, bool mixed) {
  const std::uint16_t key = 4242;
  std::u16string input = Text(mixed);
  if (direction == Direction::kDecode) {
    input = ConvertText(scheme, Direction::kEncode, input, true, key);
  }
  for (auto _ : state) {
    std::u16string out = ConvertText(scheme, direction, input, true, key);
    benchmark::DoNotOptimize(out.data());
  }
  // Input size in bytes as it would be stored: UTF-8.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(runeweave::Utf8Length(input)));
}

void BM_EncodeUtf8(benchmark::State& state, bool mixed) {
  const std::u16string& text = Text(mixed);
  for (auto _ : state) {
    std::string bytes = runeweave::EncodeUtf8(text);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(runeweave::Utf8Length(text)));
}

template <std::u16string (*Decode)(std::string_view)>
void BM_DecodeUtf8(benchmark::State& state, bool mixed) {
  const std::string bytes = runeweave::EncodeUtf8(Text(mixed));
  for (auto _ : state) {
    std::u16string text = Decode(bytes);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

// The memory limits the conversions are measured against: copying the
// input of ASCII Code DECODE on ASCII text (its UTF-16 units, in cache) to a
// result of its size from the warm heap, not filled first; and the same
// with 64 MiB, which no cache holds. MB/s of the same UTF-8 size the
// conversion reports, and of the bytes copied.
void BM_Memcpy(benchmark::State& state) {
  const std::u16string input = ConvertText(u"ASCII Code", Direction::kEncode, Text(false), true, 0);
  for (auto _ : state) {
    const std::unique_ptr<char16_t[]> out(new char16_t[input.size()]);
    std::memcpy(out.get(), input.data(), input.size() * sizeof(char16_t));
    benchmark::DoNotOptimize(out.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(runeweave::Utf8Length(input)));
}

void BM_MemcpyLarge(benchmark::State& state) {
  constexpr std::size_t kBytes = std::size_t{64} << 20;
  const std::unique_ptr<char[]> from(new char[kBytes]);
  const std::unique_ptr<char[]> to(new char[kBytes]);
  std::memset(from.get(), 'a', kBytes);
  std::memset(to.get(), 'b', kBytes);
  for (auto _ : state) {
    std::memcpy(to.get(), from.get(), kBytes);
    benchmark::DoNotOptimize(to.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}

int RegisterAll() {
  for (const runeweave::Scheme& row : runeweave::Schemes()) {
    const std::u16string_view scheme = row.name;
    const std::string name = runeweave::EncodeUtf8(scheme);
    for (bool mixed : {false, true}) {
      const char* text = mixed ? "mixed" : "ascii";
      benchmark::RegisterBenchmark((name + "/encode/" + text).c_str(), BM_Scheme, scheme, Direction::kEncode, mixed);
      benchmark::RegisterBenchmark((name + "/decode/" + text).c_str(), BM_Scheme, scheme, Direction::kDecode, mixed);
    }
  }
  for (bool mixed : {false, true}) {
    const std::string text = mixed ? "mixed" : "ascii";
    benchmark::RegisterBenchmark(("EncodeUtf8/" + text).c_str(), BM_EncodeUtf8, mixed);
    benchmark::RegisterBenchmark(("DecodeUtf8Strict/" + text).c_str(), BM_DecodeUtf8<runeweave::DecodeUtf8Strict>,
                                 mixed);
    benchmark::RegisterBenchmark(("DecodeUtf8Lenient/" + text).c_str(), BM_DecodeUtf8<runeweave::DecodeUtf8Lenient>,
                                 mixed);
  }
  benchmark::RegisterBenchmark("memcpy/ASCII Code decode input", BM_Memcpy);
  benchmark::RegisterBenchmark("memcpy/64 MiB", BM_MemcpyLarge);
  return 0;
}

const int registered = RegisterAll();

}  // namespace

int main(int argc, char** argv) { return runeweave::bench::RunBenchmarksOnWarmHeap(argc, argv); }
