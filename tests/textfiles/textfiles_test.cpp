#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_util.h"
#include "textfiles/code_page.h"
#include "textfiles/file_errors.h"
#include "textfiles/text_file.h"

namespace runeweave {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using testing::Show;
using testing::ShowBytes;
using testing::U;

class TextFileTest : public testing::TempFolderTest {
 protected:
  // The names in the folder, to show that no temporary file is left behind.
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Permission bits do not stop root (tests often run as root in CI).
bool PermissionBitsBind() { return ::geteuid() != 0; }

TEST_F(TextFileTest, LoadsByUtf8ThenByteOrderMarkThenCodePage) {
  struct Case {
    const char* name;
    std::string_view bytes;
    const char* codepage;
    std::u16string_view want;
  };
  const Case cases[] = {
      {"UTF-8 without a mark", "caf\xC3\xA9", kDefaultCodePage, u"café"},
      {"UTF-8 with a mark loads to the same text",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9",
       kDefaultCodePage, u"café"},
      {"a mark alone", "\xEF\xBB\xBF", kDefaultCodePage, u""},
      {"only the first mark is skipped",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "A",
       kDefaultCodePage, u"\uFEFFA"},
      {"empty file", "", kDefaultCodePage, u""},
      {"UTF-16 LE with its mark",
       "\xFF\xFE"
       "c\0a\0f\0\xE9\0"sv,
       kDefaultCodePage, u"café"},
      {"UTF-16 BE with its mark", "\xFE\xFF\0c\0a\0f\0\xE9"sv, kDefaultCodePage, u"café"},
      {"UTF-16 LE pair and lone surrogate kept as units", "\xFF\xFE\x3D\xD8\x00\xDE\x3D\xD8"sv, kDefaultCodePage,
       u"\U0001F600\xD83D"},
      {"UTF-16 LE with an odd last byte",
       "\xFF\xFE"
       "A\0B"sv,
       kDefaultCodePage, u"A\uFFFD"},
      {"UTF-16 BE mark alone with one byte",
       "\xFE\xFF"
       "A",
       kDefaultCodePage, u"\uFFFD"},
      {"UTF-16 without a mark holding ASCII is UTF-8", "H\0i\0"sv, kDefaultCodePage, u"H\0i\0"sv},
      {"Windows-1252 café with the byte E9", "caf\xE9", kDefaultCodePage, u"café"},
      {"C3 A9 is one character, not two", "\xC3\xA9", kDefaultCodePage, u"\u00E9"},
      {"Windows-1252 euro and a hole", "\x80\x81", kDefaultCodePage, u"\u20AC\u0081"},
      {"LF-only breaks stay as they are", "a\nb\rc", kDefaultCodePage, u"a\nb\rc"},
      {"the named code page", "\xA3\xF5", "windows-1250", u"\u0141\u0151"},
      {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", "KOI8-R", u"Привет"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Write("in.txt", c.bytes);
    EXPECT_EQ(Show(LoadTextFile(path, c.codepage)), Show(c.want));
    EXPECT_EQ(Show(DecodeFileBytes(c.bytes, c.codepage)), Show(c.want));
  }
}

TEST_F(TextFileTest, LoadFailures) {
  const fs::path missing = dir_ / "missing.txt";
  EXPECT_THROW_MSG(LoadTextFile(missing, kDefaultCodePage), EFOpenError,
                   "Cannot open file \"" + missing.string() + "\". No such file or directory");
  // The message names the full path even when the caller gave a relative one.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  EXPECT_THROW_MSG(LoadTextFile("sub/../missing.txt", kDefaultCodePage), EFOpenError,
                   "Cannot open file \"" + missing.string() + "\". No such file or directory");
  fs::current_path(cwd);
  EXPECT_THROW_MSG(LoadTextFile(dir_, kDefaultCodePage), EFOpenError,
                   "Cannot open file \"" + dir_.string() + "\". Is a directory");

  const fs::path bad_after_mark = Write("bom.txt",
                                        "\xEF\xBB\xBF"
                                        "caf\xE9");
  EXPECT_THROW_MSG(LoadTextFile(bad_after_mark, kDefaultCodePage), EEncodingError, kNoMappingMessage);
  EXPECT_THROW_MSG(DecodeFileBytes("caf\xE9", "no-such-code-page"), ECodePageError,
                   "Unknown code page \"no-such-code-page\"");
}

TEST_F(TextFileTest, EveryWindows1252ByteIsOneCharacterAndConvertsBack) {
  // Skipping the bytes that are valid UTF-8 on their own (ASCII), each byte
  // takes the code-page path; nothing fails and the round trip is exact.
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    SCOPED_TRACE(ShowBytes(byte));
    const std::u16string text = DecodeFileBytes(byte, kDefaultCodePage);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0], u'\uFFFD');
    EXPECT_EQ(ShowBytes(ToLegacyCodePage(text, kDefaultCodePage)), ShowBytes(byte));
  }
}

TEST_F(TextFileTest, SavesUtf8WithoutMarkAndNothingAdded) {
  struct Case {
    std::u16string_view text;
    std::string_view bytes;
  };
  const Case cases[] = {
      {u"a\r\nb", "a\r\nb"},
      {u"", ""},
      {u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\xD83D", "\xEF\xBF\xBD"},                    // a lone high surrogate
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a reversed pair
      {u"\uFEFFA",
       "\xEF\xBB\xBF"
       "A"},  // a U+FEFF of the text stays
      {u"A\0B"sv, "A\0B"sv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(ShowBytes(EncodeForSave(c.text)), ShowBytes(c.bytes));
    const fs::path path = dir_ / "out.txt";
    SaveTextFile(path, c.text);
    EXPECT_EQ(ShowBytes(Read(path)), ShowBytes(c.bytes));
  }
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileTest, ReplacingKeepsPermissionBitsAndLinks) {
  const fs::path path = Write("out.txt", "old contents, longer than the new");
  ::chmod(path.c_str(), 0640);
  SaveTextFile(path, u"new");
  EXPECT_EQ(Read(path), "new");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // Through a link the file it names is replaced; the link stays a link.
  const fs::path link = dir_ / "link.txt";
  fs::create_symlink("out.txt", link);
  SaveTextFile(link, u"via link");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(path), "via link");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"link.txt", "out.txt"}));

  // Something that is not a regular file is written in place.
  EXPECT_NO_THROW(SaveTextFile("/dev/null", u"discarded"));
}

// A dangling link is no reason to replace the link: the file it names is
// made, through relative links, chains of links and links into a folder.
TEST_F(TextFileTest, DanglingLinkMakesTheFileItNames) {
  fs::create_directory(dir_ / "sub");
  fs::create_symlink("missing.txt", dir_ / "dangling.txt");
  fs::create_symlink("../sub/named.txt", dir_ / "sub" / "up-and-back.txt");
  fs::create_symlink("sub/up-and-back.txt", dir_ / "chain.txt");
  fs::create_symlink(dir_ / "absolute.txt", dir_ / "to-absolute.txt");
  const struct {
    const char* link;
    const char* named;
  } cases[] = {
      {"dangling.txt", "missing.txt"},
      {"chain.txt", "sub/named.txt"},
      {"to-absolute.txt", "absolute.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    SaveTextFile(dir_ / c.link, u"through the link");
    EXPECT_TRUE(fs::is_symlink(dir_ / c.link));
    EXPECT_EQ(Read(dir_ / c.named), "through the link");
  }
  // A loop of links is refused, not replaced.
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  EXPECT_THROW(SaveTextFile(dir_ / "loop-a", u"x"), EFCreateError);
  EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a"));
}

// Without unnamed files (vfat, many FUSE mounts) the new file has a name.
// It is never more open than the file it replaces, not even for a moment,
// and neither a failure nor SIGINT or SIGTERM leaves it behind.
class NamedNewFileTest : public TextFileTest {
 protected:
  void SetUp() override {
    TextFileTest::SetUp();
    AtomicFileSeamsForTests().unnamed_files = false;
  }
  void TearDown() override {
    AtomicFileSeamsForTests() = {};
    TextFileTest::TearDown();
  }
  static inline mode_t created_mode_ = 0;
};

TEST_F(NamedNewFileTest, MadeWithTheFinalPermissionBits) {
  AtomicFileSeamsForTests().created = [](const fs::path& temporary) {
    struct stat st;
    created_mode_ = ::stat(temporary.c_str(), &st) == 0 ? st.st_mode & 0777 : 07777;
  };
  const fs::path path = Write("private.txt", "old secret");
  ::chmod(path.c_str(), 0600);
  SaveTextFile(path, u"new secret");
  EXPECT_EQ(created_mode_, 0600u);
  EXPECT_EQ(Read(path), "new secret");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"private.txt"});

  // Abandoned, it leaves nothing.
  { AtomicFile(path).Write("never committed"); }
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"private.txt"});
  EXPECT_EQ(Read(path), "new secret");
}

TEST_F(NamedNewFileTest, SignalsThatEndTheProgramRemoveIt) {
  const fs::path path = Write("out.txt", "old");
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      AtomicFile file(path);
      file.Write(std::string(1 << 20, 'x'));
      ::raise(signal);
      ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(Read(path), "old");
  }
}

TEST_F(TextFileTest, FailedSaveLeavesTheOldFileAlone) {
  struct Case {
    const char* name;
    fs::path target;      // the file to save
    fs::path keep;        // a file that must keep its contents
    std::string message;  // the system's message
  };
  const fs::path old_file = Write("old.txt", "old");
  Write("plain-file", "not a folder");
  const fs::path read_only_file = Write("read-only.txt", "old");
  ::chmod(read_only_file.c_str(), 0444);

  const Case cases[] = {
      {"missing folder", dir_ / "missing" / "out.txt", old_file, "No such file or directory"},
      {"parent is a regular file", dir_ / "plain-file" / "out.txt", old_file, "Not a directory"},
      {"target is a folder", dir_, old_file, "Is a directory"},
      // Refused even for root, whom the bits would not stop.
      {"read-only file", read_only_file, read_only_file, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW_MSG(SaveTextFile(c.target, u"new"), EFCreateError,
                     "Cannot create file \"" + c.target.string() + "\". " + c.message);
    EXPECT_EQ(Read(c.keep), "old");
  }
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"old.txt", "plain-file", "read-only.txt"}));
}

// A file written a piece at a time replaces its target only on Commit;
// abandoned before that, it leaves the old file and no other behind.
TEST_F(TextFileTest, AtomicFileReplacesOnlyWhenCommitted) {
  const fs::path path = Write("out.txt", "old");
  {
    AtomicFile file(path);
    file.Write("new ");
    file.Write("contents");
    EXPECT_FALSE(file.InPlace());
    EXPECT_EQ(Read(path), "old");
  }
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});

  AtomicFile file(path);
  file.Write("new ");
  file.Write("contents");
  file.Commit();
  EXPECT_EQ(Read(path), "new contents");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.txt"});
  EXPECT_TRUE(AtomicFile("/dev/null").InPlace());
}

TEST_F(TextFileTest, PermissionBitsOfFoldersAndUnreadableFiles) {
  if (!PermissionBitsBind()) GTEST_SKIP() << "permission bits do not stop root";
  fs::create_directory(dir_ / "locked");
  const fs::path in_locked = Write("locked/old.txt", "old");
  ::chmod((dir_ / "locked").c_str(), 0555);
  EXPECT_THROW_MSG(SaveTextFile(in_locked, u"new"), EFCreateError,
                   "Cannot create file \"" + in_locked.string() + "\". Permission denied");
  EXPECT_EQ(Read(in_locked), "old");
  EXPECT_EQ(Names(dir_ / "locked"), std::vector<std::string>{"old.txt"});

  const fs::path unreadable = Write("unreadable.txt", "x");
  ::chmod(unreadable.c_str(), 0);
  EXPECT_THROW_MSG(LoadTextFile(unreadable, kDefaultCodePage), EFOpenError,
                   "Cannot open file \"" + unreadable.string() + "\". Permission denied");
}

TEST(CodePageTest, SubstitutesTheClosestCharacterOrQuestionMark) {
  struct Case {
    std::u16string_view text;
    const char* codepage;
    std::string_view bytes;
  };
  const Case cases[] = {
      // windows-1252
      {u"caf\u00E9", "windows-1252", "caf\xE9"},
      {u"\u20AC", "windows-1252", "\x80"},   // € is in the code page
      {u"\u0141", "windows-1252", "L"},      // Ł: transliterated
      {u"\u0151", "windows-1252", "o"},      // ő: its mark dropped
      {u"\u1EC7", "windows-1252", "e"},      // ệ: both marks dropped
      {u"\uFF21", "windows-1252", "A"},      // fullwidth A: the converter's fallback
      {u"\u01C5", "windows-1252", "D\x9E"},  // ǅ: compatibility form Dž
      {u"\u1E9E", "windows-1252", "SS"},     // ẞ: two letters
      {u"\u4E2D", "windows-1252", "?"},      // CJK: nothing close
      {u"\U0001F600", "windows-1252", "?"},  // one "?" for a pair
      {u"\xD83D"
       "A",
       "windows-1252", "?A"},  // a lone surrogate
      // other code pages keep what they have
      {u"\u0141\u0151", "windows-1250", "\xA3\xF5"},
      {u"\u0141\u00E5", "ISO-8859-2",
       "\xA3"
       "a"},  // å: not in Latin-2, a
      {u"\u041F\u00E9", "windows-1251",
       "\xCF"
       "e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.text) + " in " + c.codepage);
    EXPECT_EQ(ShowBytes(ToLegacyCodePage(c.text, c.codepage)), ShowBytes(c.bytes));
  }
  EXPECT_THROW_MSG(ToLegacyCodePage(u"x", "nope"), ECodePageError, "Unknown code page \"nope\"");
  EXPECT_THROW_MSG(ToLegacyCodePage(u"x", ""), ECodePageError, "Unknown code page \"\"");
}

TEST(CodePageTest, RepairReadsLegacyBytesBackAsUtf8) {
  struct Case {
    const char* name;
    std::u16string_view text;
    const char* codepage;
    std::u16string_view want;
  };
  const Case cases[] = {
      {"é shown in Windows-1252", u"\u00C3\u00A9", "windows-1252", u"\u00E9"},
      {"€ shown in Windows-1252", u"\u00E2\u201A\u00AC", "windows-1252", u"\u20AC"},
      {"a line of mojibake", u"Gr\u00C3\u00BC\u00C3\u0178e\r\n", "windows-1252", u"Grüße\r\n"},
      {"ASCII stays", u"plain ASCII\r\n", "windows-1252", u"plain ASCII\r\n"},
      {"a lone é is not valid UTF-8", u"caf\u00E9", "windows-1252", u"caf\uFFFD"},
      {"substitutes go through too", u"\u0141\u4E2D", "windows-1252", u"L?"},
      {"Cyrillic in Windows-1251", u"РџСЂРёРІРµС‚", "windows-1251", u"Привет"},
      {"a UTF-8 code page changes nothing", u"café € 中 \U0001F600", "UTF-8", u"café € 中 \U0001F600"},
      {"empty", u"", "windows-1252", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(RepairText(c.text, c.codepage)), Show(c.want));
  }
  EXPECT_EQ(Show(ReinterpretAsUTF8("A\xE9"
                                   "B")),
            Show(u"A\uFFFDB"));
}

// Pieces decoded in turn give the text of the whole, wherever the cuts
// fall, a multi-byte sequence cut in two included.
TEST(CodePageTest, LegacyDecoderTakesPiecesAsTheWhole) {
  const struct {
    const char* codepage;
    std::string bytes;
  } cases[] = {
      {"windows-1252", "caf\xE9 \x80 \x81\x8D"},
      {"Shift_JIS", "\x93\xfa\x96\x7b\x8c\xea abc \x82\xa0"},  // 日本語 abc あ
      {"GBK", "\xc4\xe3\xba\xc3 \xca\xc0\xbd\xe7\x81"},        // ends in a cut sequence
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codepage);
    const std::u16string whole = FromLegacyCodePage(c.bytes, c.codepage);
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      LegacyDecoder decoder(c.codepage);
      std::u16string joined = decoder.Decode(std::string_view(c.bytes).substr(0, cut), false);
      joined += decoder.Decode(std::string_view(c.bytes).substr(cut), false);
      joined += decoder.Decode({}, true);
      EXPECT_EQ(Show(joined), Show(whole)) << "cut at " << cut;
    }
  }
  EXPECT_THROW(LegacyDecoder("klingon"), ECodePageError);
}

TEST(CodePageTest, DefaultIsWindows1252OutsideLegacyLocales) {
  const char* saved = std::getenv("LC_ALL");
  const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const char* locale : {"C", "C.UTF-8", "xx_NO.SUCH-LOCALE"}) {
    SCOPED_TRACE(locale);
    ::setenv("LC_ALL", locale, 1);
    EXPECT_EQ(DefaultLegacyCodePage(), "windows-1252");
  }
  if (restore) {
    ::setenv("LC_ALL", restore->c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace runeweave
