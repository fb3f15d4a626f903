// Throughput of every scheme in both directions, and of the UTF-8
// conversions, on 1 MiB of ASCII text and 1 MiB of mixed-script text.
// Figures are MB/s of input (the text handed to the conversion).
//
//   build/release/bench/engine_bench [--benchmark_filter=Base64]

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "pipeline.h"
#include "utf8.h"

namespace {

using runeweave::ConvertText;
using runeweave::Direction;

constexpr std::size_t kTextBytes = 1 << 20;

// About 1 MiB (UTF-8) of prose-like text: words and line breaks, ASCII only
// or mixed from Latin accents, Cyrillic, CJK and emoji.
std::u16string MakeText(bool mixed, std::size_t utf8_bytes) {
  static const std::u16string_view kAsciiWords[] = {
      u"the", u"quick", u"brown", u"fox", u"jumps", u"over", u"lazy", u"dog", u"and",
      u"runs", u"away", u"42", u"(copy)", u"a+b=c", u"Tom's", u"<b>", u"100%", u"x.y"};
  static const std::u16string_view kMixedWords[] = {
      u"caf\u00E9", u"na\u00EFve", u"\u00FCber", u"\u041F\u0440\u0438\u0432\u0435\u0442",
      u"\u043C\u0438\u0440", u"\u6F22\u5B57", u"\u65E5\u672C\u8A9E", u"\U0001F600",
      u"\U0001F680ok", u"the", u"fox", u"\u00C5ngstr\u00F6m", u"\u0141\u00F3d\u017A"};
  std::mt19937 rng(12345);
  std::u16string text;
  std::size_t bytes = 0;
  int words_on_line = 0;
  while (bytes < utf8_bytes) {
    std::u16string_view word =
        mixed ? kMixedWords[rng() % std::size(kMixedWords)] : kAsciiWords[rng() % std::size(kAsciiWords)];
    text += word;
    bytes += runeweave::Utf8Length(word);
    if (++words_on_line == 12) {
      text += u"\r\n";
      bytes += 2;
      words_on_line = 0;
    } else {
      text += u' ';
      ++bytes;
    }
  }
  return text;
}

const std::u16string& Text(bool mixed) {
  static const std::u16string ascii = MakeText(false, kTextBytes);
  static const std::u16string mixed_text = MakeText(true, kTextBytes);
  return mixed ? mixed_text : ascii;
}

void BM_Scheme(benchmark::State& state, std::u16string_view scheme, Direction direction,
               bool mixed) {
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
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

int RegisterAll() {
  for (std::u16string_view scheme : runeweave::kSchemeNames) {
    const std::string name = runeweave::EncodeUtf8(scheme);
    for (bool mixed : {false, true}) {
      const char* text = mixed ? "mixed" : "ascii";
      benchmark::RegisterBenchmark((name + "/encode/" + text).c_str(), BM_Scheme, scheme,
                                   Direction::kEncode, mixed);
      benchmark::RegisterBenchmark((name + "/decode/" + text).c_str(), BM_Scheme, scheme,
                                   Direction::kDecode, mixed);
    }
  }
  for (bool mixed : {false, true}) {
    const std::string text = mixed ? "mixed" : "ascii";
    benchmark::RegisterBenchmark(("EncodeUtf8/" + text).c_str(), BM_EncodeUtf8, mixed);
    benchmark::RegisterBenchmark(("DecodeUtf8Strict/" + text).c_str(),
                                 BM_DecodeUtf8<runeweave::DecodeUtf8Strict>, mixed);
    benchmark::RegisterBenchmark(("DecodeUtf8Lenient/" + text).c_str(),
                                 BM_DecodeUtf8<runeweave::DecodeUtf8Lenient>, mixed);
  }
  return 0;
}

const int registered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
