// LoadForBox, the window's loading of a large file off the user-interface
// thread: the same text as "Load from file..." gives on the whole file,
// whatever falls on the places where it reads and decodes a piece at a
// time; a text too large refused; a file cut short while it is read
// reported as changed.

#include "app/file_loader.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "editor/editor_errors.h"
#include "editor/text_buffer.h"
#include "engine/errors.h"
#include "engine/text_box.h"
#include "qt_text/qt_text.h"
#include "tests/support/test_util.h"
#include "textfiles/file_errors.h"
#include "textfiles/text_file.h"

namespace runeweave {
namespace {

namespace fs = std::filesystem;

constexpr qsizetype kNoLimit = qsizetype{1} << 40;

class FileLoaderTest : public testing::TempFolderTest {
 protected:
  std::optional<LoadedText> LoadFile(const fs::path& path, const QString& shown = {}, qsizetype capacity = kNoLimit) {
    std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    return LoadForBox(path.string(), "windows-1252", shown, capacity, cancel, permille);
  }
};

// What "Load from file..." puts into an empty box: the whole file decoded,
// then the box rules.
QString Expected(const fs::path& path) {
  BoxUpdate update = SetBoxText(u"", LoadTextFile(path, "windows-1252"));
  return ToQString(update.text);
}

// Texts of about 9 MiB (more than two reads of 4 MiB) built from pieces that
// cut sequences, line breaks and the byte-order mark every way.
std::string Bytes(std::mt19937& rng, const char* extra) {
  static const char* const kPieces[] = {
      "a", "\r\n", "\r", "\n", "caf\xC3\xA9", "\xE6\xBC\xA2", "\xF0\x9F\x98\x80", "plain words ", "\r\n\r\n"};
  std::string bytes;
  while (bytes.size() < (std::size_t{9} << 20)) {
    const char* piece = kPieces[rng() % std::size(kPieces)];
    const std::size_t times = 1 + rng() % 5000;
    for (std::size_t i = 0; i < times; ++i) bytes += piece;
    if (rng() % 50 == 0) bytes += extra;
  }
  return bytes;
}

TEST_F(FileLoaderTest, GivesTheWholeFilesTextWhereverThePiecesFall) {
  std::mt19937 rng(25);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string utf8 = Bytes(rng, "");
  std::string box_form;
  for (char c : Bytes(rng, "")) {
    if (c != '\r' && c != '\n') box_form += c;
    if (c == '\n') box_form += "\r\n";
  }
  std::string late_latin = utf8 + "caf\xE9";  // not UTF-8 only at the very end
  std::string utf16le = "\xFF\xFE";
  for (char c : Bytes(rng, "")) utf16le += std::string{c, '\0'};
  utf16le += 'x';  // an odd last byte
  std::string utf16be = "\xFE\xFF";
  for (char c : Bytes(rng, "")) utf16be += std::string{'\0', c};
  const Case cases[] = {
      {"UTF-8 with line breaks of every kind", utf8},
      {"UTF-8 in box form", box_form},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + box_form},
      {"UTF-8 with a U+0000 after 5 MiB", box_form.substr(0, 5 << 20) + '\0' + box_form},
      {"Windows-1252, found at the end", late_latin},
      {"UTF-16 LE with its mark", utf16le},
      {"UTF-16 BE with its mark", utf16be},
      {"a cut sequence at the end", box_form + "\xE6\xBC"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Write("in.txt", c.bytes);
    const QString want = Expected(path);
    const std::optional<LoadedText> got = LoadFile(path);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->changed, !want.isEmpty());
    if (!got->changed) continue;
    EXPECT_TRUE(got->text.text == want);
    const std::optional<IndexedText> index = IndexBoxText(want);
    ASSERT_TRUE(index);
    EXPECT_TRUE(got->text.line_starts == index->line_starts);
  }
  // The box's own text again changes nothing.
  const fs::path path = Write("in.txt", box_form);
  EXPECT_FALSE(LoadFile(path, Expected(path))->changed);
}

TEST_F(FileLoaderTest, RefusesATextTooLargeForTheBox) {
  const std::string bytes(std::size_t{10} << 20, 'x');
  const fs::path path = Write("in.txt", bytes);
  const auto size = static_cast<qsizetype>(bytes.size());
  EXPECT_THROW_MSG(LoadFile(path, {}, size - 1), EInvalidOperation, kMemoCapacityMessage);
  EXPECT_TRUE(LoadFile(path, {}, size));
  // Line breaks made CR LF count; what follows a U+0000 does not.
  Write("lf.txt", std::string(100, '\n'));
  EXPECT_THROW_MSG(LoadFile(dir_ / "lf.txt", {}, 199), EInvalidOperation, kMemoCapacityMessage);
  Write("nul.txt", "abc" + std::string(1, '\0') + bytes);
  EXPECT_EQ(LoadFile(dir_ / "nul.txt", {}, 3)->text.text, QStringLiteral("abc"));
}

// The file is cut short after the first read: what was read is not the
// file, and the load says so as the command line does.
TEST_F(FileLoaderTest, AFileCutShortWhileReadIsReportedAsChanged) {
  const fs::path path = Write("in.txt", std::string(std::size_t{96} << 20, 'x'));
  std::atomic<bool> cancel{false};
  std::atomic<int> permille{0};
  std::thread cutter([&] {
    while (permille.load() == 0) std::this_thread::yield();
    fs::resize_file(path, 1 << 20);
  });
  EXPECT_THROW_MSG(LoadForBox(path.string(), "windows-1252", {}, kNoLimit, cancel, permille), EFOpenError,
                   "Cannot read file \"" + path.string() + "\". It was changed while it was read");
  cutter.join();
}

}  // namespace
}  // namespace runeweave
