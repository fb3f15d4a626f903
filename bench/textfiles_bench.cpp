// Loading and saving 100 MiB text files: UTF-8 as "Load from file..." and
// "Save to file..." do it, against a file in a legacy code page and a save
// as UTF-16. Files go to the system's temporary folder.
//
//   build/release/bench/textfiles_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "textfiles/code_page.h"
#include "textfiles/encodings.h"
#include "textfiles/text_file.h"

namespace runeweave {
namespace {

constexpr std::size_t kBytes = std::size_t{100} << 20;

// About 100 MiB of Western European prose with accents, twelve words to a
// line (CR LF).
const std::u16string& Text() {
  static const std::u16string text = [] {
    static const std::u16string_view kWords[] = {
        u"caf\u00E9", u"na\u00EFve",         u"\u00FCber",      u"the", u"quick", u"fa\u00E7ade", u"se\u00F1or",
        u"fox",       u"\u00C5ngstr\u00F6m", u"d\u00E9j\u00E0", u"and", u"42"};
    std::mt19937 rng(7);
    std::u16string out;
    out.reserve(kBytes + 64);
    int words = 0;
    while (out.size() < kBytes) {
      out += kWords[rng() % std::size(kWords)];
      out += ++words % 12 == 0 ? u"\r\n" : u" ";
    }
    return out;
  }();
  return text;
}

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "runeweave-textfiles-bench";
    std::filesystem::create_directories(path);
    WriteFileAtomically(path / "utf8.txt", EncodeForSave(Text()));
    WriteFileAtomically(path / "legacy.txt", ToLegacyCodePage(Text(), "windows-1252"));
    return path;
  }();
  return folder;
}

void LoadUtf8(benchmark::State& state) {
  const std::filesystem::path path = Folder() / "utf8.txt";
  for (auto _ : state) benchmark::DoNotOptimize(LoadTextFile(path, "windows-1252"));
}

void LoadLegacy(benchmark::State& state) {
  const std::filesystem::path path = Folder() / "legacy.txt";
  for (auto _ : state) benchmark::DoNotOptimize(LoadTextFile(path, "windows-1252"));
}

void SaveUtf8(benchmark::State& state) {
  const std::filesystem::path path = Folder() / "saved-utf8.txt";
  for (auto _ : state) SaveTextFile(path, Text());
}

void SaveUtf16(benchmark::State& state) {
  const std::filesystem::path path = Folder() / "saved-utf16.txt";
  const SaveEncoding how{.name = "UTF-16LE", .bom = true};
  for (auto _ : state) SaveTextFileAs(path, Text(), how);
}

BENCHMARK(LoadUtf8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(LoadLegacy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(SaveUtf8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(SaveUtf16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace
}  // namespace runeweave

BENCHMARK_MAIN();
