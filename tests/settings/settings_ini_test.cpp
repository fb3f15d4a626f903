/*
 * Checks the store behind the settings file: how it parses text, what bytes it writes, and how it
 * shares a file with other stores. A store is filled from bytes or from its file, answers reads
 * with a fallback for absent keys, and takes writes in memory until save puts them on disk.
 * Parsing is lenient about hand-edited input, while output has one fixed form, so the tests
 * compare it byte for byte. The later tests work on real files in a temporary folder, and some use
 * several stores on one path to show that save merges a store's own changes into what the file
 * holds by then.
 */
#include "settings/settings_ini.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include "textfiles/file_errors.h"

namespace runeweave {
namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QString kSettings = QStringLiteral("Settings");

// Builds a store without a file. EXPECT is used because the ASSERT macros return without a value
// and so cannot stand in a function that returns one.
SettingsIni Loaded(const QByteArray& bytes) {
  SettingsIni ini;
  EXPECT_TRUE(ini.loadFromBytes(bytes));
  return ini;
}

// Section and key names are compared without regard to case, and where a key is repeated the last
// one counts, even across two blocks of the same section: in the [A], [B], [a] row the value 3
// replaces 1.
TEST(SettingsIniTest, ReadsHandEditedFiles) {
  struct Case {
    const char* name;
    QByteArray file;
    QString section, key;
    std::optional<QString> want;  // nullopt: reads as absent
  };
  const Case cases[] = {
      {"plain", "[Settings]\r\nFontName=Arial\r\n", "Settings", "FontName", "Arial"},
      {"with byte-order mark", kBom + "[Settings]\r\nFontName=Arial\r\n", "Settings", "FontName", "Arial"},
      {"names ignore case, blanks trimmed", "  [ settings ]  \nfontname =  Arial Narrow  \n", "Settings", "FONTNAME",
       "Arial Narrow"},
      {"lone CR breaks", "[Settings]\rFontName=A\rFontSize=9", "Settings", "FontSize", "9"},
      {"later duplicate wins", "[Settings]\nFontName=A\nfontname=B\n", "Settings", "FontName", "B"},
      {"comment ignored", "[Settings]\n;FontName=A\n", "Settings", "FontName", std::nullopt},
      {"before the first section ignored", "FontName=A\n[Settings]\n", "Settings", "FontName", std::nullopt},
      {"line without = reads as absent", "[Settings]\nFontName\n", "Settings", "FontName", std::nullopt},
      {"value keeps its = signs", "[Settings]\nk=a=b\n", "Settings", "k", "a=b"},
      {"empty value is a value", "[Settings]\nFontName=\n", "Settings", "FontName", ""},
      {"repeated section continues the first", "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n", "A", "k", "3"},
      {"UTF-8 value", "[Settings]\nFontName=Caf\xC3\xA9\n", "Settings", "FontName", QString::fromUtf8("Caf\xC3\xA9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsIni ini = Loaded(c.file);
    // Checked next to readString so that a key with an empty value is told from an absent one:
    // "FontName=" has a value and reads as "", while a bare "FontName" gives the fallback.
    EXPECT_EQ(ini.hasValue(c.section, c.key), c.want.has_value());
    EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("<absent>")).toStdString(),
              c.want.value_or(QStringLiteral("<absent>")).toStdString());
  }
}

// Hex digits may follow 0x, 0X, $ or x. A hex number may fill all 32 bits and wraps, so 0xFFFFFFFF
// is -1, but the decimal 2147483648, one more than the largest int, is refused. A refused text
// gives the caller's fallback, as does a prefix without digits.
TEST(SettingsIniTest, ReadsIntegersByTheIntegerTextRule) {
  struct Case {
    const char* value;
    int want;  // -999: the fallback
  };
  const Case cases[] = {
      {"14", 14},         {"-16777208", -16777208},
      {"0xFF", 255},      {"0X10", 16},
      {"$10", 16},        {"x10", 16},
      {"+7", 7},          {"0x", -999},
      {"0", 0},           {"1e3", -999},
      {"", -999},         {"2147483648", -999},
      {"0xFFFFFFFF", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const SettingsIni ini = Loaded(QByteArray("[Settings]\nFontColor=") + c.value + "\n");
    EXPECT_EQ(ini.readInteger(kSettings, QStringLiteral("FontColor"), -999), c.want);
  }
}

TEST(SettingsIniTest, RefusesFilesThatAreNotUtf8) {
  SettingsIni ini;
  // UTF-16 with its byte-order mark, and a legacy code-page accent.
  EXPECT_FALSE(ini.loadFromBytes(QByteArray("\xFF\xFE[\0S\0]\0", 8)));
  // In UTF-8 the byte E9 announces two continuation bytes, but a line feed follows it.
  EXPECT_FALSE(ini.loadFromBytes("[Settings]\nFontName=Caf\xE9\n"));
  // A refused load leaves nothing behind, not even the lines before the bad byte.
  EXPECT_FALSE(ini.hasValue(kSettings, QStringLiteral("FontName")));
}

// Output has one form whatever came in: the byte-order mark, CRLF line ends, no blanks around the
// equals sign and an empty line after each section. Comments and lines without an equals sign are
// lost, while unknown keys and sections are kept in their order.
TEST(SettingsIniTest, WritesExactBytes) {
  struct Write {
    QString section, key, value;
  };
  struct Case {
    const char* name;
    QByteArray before;
    QList<Write> writes;
    QByteArray after;
  };
  // In the duplicate row, k=1 and K=2 are both kept and the write changes the second to K=3.
  // Reading takes the last duplicate, so a change to the first would have no effect.
  const Case cases[] = {
      {"font on a fresh installation",
       "",
       {{"Settings", "FontName", "Consolas"},
        {"Settings", "FontCharSet", "0"},
        {"Settings", "FontColor", "-16777208"},
        {"Settings", "FontSize", "14"},
        {"Settings", "FontStyle", "1"}},
       kBom + "[Settings]\r\nFontName=Consolas\r\nFontCharSet=0\r\nFontColor=-16777208\r\n"
              "FontSize=14\r\nFontStyle=1\r\n\r\n"},
      {"a new key goes after the others",
       kBom + "[Settings]\r\nFontName=Consolas\r\nFontStyle=1\r\n\r\n",
       {{"Settings", "RemoveNullCharacters", "OFF"}},
       kBom + "[Settings]\r\nFontName=Consolas\r\nFontStyle=1\r\nRemoveNullCharacters=OFF\r\n\r\n"},
      {"existing key keeps letters and place; unknown entries kept; comments dropped",
       "; mine\n[settings]\nFONTNAME = Arial\n; c\nOther = 1\nstray\n[Extra]\nx = y\n",
       {{"Settings", "FontName", "Consolas"}},
       kBom + "[settings]\r\nFONTNAME=Consolas\r\nOther=1\r\n\r\n[Extra]\r\nx=y\r\n\r\n"},
      {"a new section goes to the end",
       "[Extra]\nx=y\n",
       {{"Settings", "RemoveNullCharacters", "ON"}},
       kBom + "[Extra]\r\nx=y\r\n\r\n[Settings]\r\nRemoveNullCharacters=ON\r\n\r\n"},
      {"the later duplicate is the one replaced",
       "[S]\nk=1\nK=2\n",
       {{"S", "k", "3"}},
       kBom + "[S]\r\nk=1\r\nK=3\r\n\r\n"},
      {"a file without the mark gets it", "[S]\r\nk=1\r\n", {}, kBom + "[S]\r\nk=1\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsIni ini = Loaded(c.before);
    // The row without writes skips this loop, which shows that the mark and the line ends come
    // from toBytes itself.
    for (const Write& w : c.writes) ini.writeString(w.section, w.key, w.value);
    EXPECT_EQ(ini.toBytes().toStdString(), c.after.toStdString());
  }
}

TEST(SettingsIniTest, SavesToItsFileAndReadsItBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("settings.ini"));
  SettingsIni ini(path);
  EXPECT_TRUE(ini.loadFile());  // missing file: empty store
  ini.writeInteger(kSettings, QStringLiteral("FontSize"), 14);
  ini.save();

  // Read with a plain QFile, so that an error shared by the store's writer and reader cannot hide.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), (kBom + "[Settings]\r\nFontSize=14\r\n\r\n").toStdString());

  SettingsIni again(path);
  ASSERT_TRUE(again.loadFile());
  EXPECT_EQ(again.readInteger(kSettings, QStringLiteral("FontSize"), 0), 14);
}

TEST(SettingsIniTest, FailedSaveRaisesCannotCreateFileAndKeepsTheValue) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder of the file is a regular file: nothing can be created there,
  // whoever runs the test.
  QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
  // Opening for writing creates the file, whose name is then used as if it were a folder.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString path = dir.filePath(QStringLiteral("not-a-folder/settings.ini"));
  SettingsIni ini(path);
  ini.writeString(kSettings, QStringLiteral("RemoveNullCharacters"), QStringLiteral("OFF"));
  try {
    ini.save();
    FAIL() << "save succeeded";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path.toStdString() + "\". Not a directory");
  }
  // The failed save does not discard the change: the store still answers with the value that never
  // reached the disk.
  EXPECT_EQ(ini.readString(kSettings, QStringLiteral("RemoveNullCharacters"), {}).toStdString(), "OFF");
}

// Two windows on one file: each save writes only what that window changed
// over what the file holds by then, so the later change of each key wins
// and a stale copy never undoes the other window's change.
TEST(SettingsIniTest, TwoStoresOnOneFileKeepEachOthersChanges) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("settings.ini"));
  SettingsIni seed(path);
  seed.writeString(kSettings, QStringLiteral("FontName"), QStringLiteral("Consolas"));
  seed.writeString(kSettings, QStringLiteral("RemoveNullCharacters"), QStringLiteral("ON"));
  seed.save();

  SettingsIni first(path);
  SettingsIni second(path);
  // Both stores now hold the same copy, Consolas and ON, before either makes a change.
  ASSERT_TRUE(first.loadFile());
  ASSERT_TRUE(second.loadFile());
  second.writeString(kSettings, QStringLiteral("FontName"), QStringLiteral("Arial"));
  second.save();
  first.writeString(kSettings, QStringLiteral("RemoveNullCharacters"), QStringLiteral("OFF"));
  // This store's copy still says Consolas. Were the whole copy written, Arial would be undone;
  // writing just the changed key leaves it in place.
  first.save();
  // The first window now holds the second's font as well.
  EXPECT_EQ(first.readString(kSettings, QStringLiteral("FontName"), {}), QStringLiteral("Arial"));

  // A key changed again later wins over an earlier save of the other.
  second.writeString(kSettings, QStringLiteral("removenullcharacters"), QStringLiteral("ON"));
  // The key is spelled in lower case but is the same key, so this replaces the OFF that the first
  // store saved.
  second.save();
  first.writeString(kSettings, QStringLiteral("FontName"), QStringLiteral("Courier"));
  // The first store's OFF was already saved, so it must no longer count as a pending change. If
  // save wrote it again, the ON from the other store would be lost.
  first.save();

  // A third store, so that the check sees the file and not the memory of either writer.
  SettingsIni disk(path);
  ASSERT_TRUE(disk.loadFile());
  EXPECT_EQ(disk.readString(kSettings, QStringLiteral("FontName"), {}), QStringLiteral("Courier"));
  EXPECT_EQ(disk.readString(kSettings, QStringLiteral("RemoveNullCharacters"), {}), QStringLiteral("ON"));
}

// A settings file is a few hundred bytes: one beyond the bound is damaged
// and refused without being read whole (the caller then starts afresh).
TEST(SettingsIniTest, RefusesAnOversizedFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("settings.ini"));
  // Ends with a semicolon, so the filler that follows is one long comment and the file stays valid
  // at either size. Size alone then decides the result.
  const QByteArray head = kBom + "[Settings]\r\nFontName=Arial\r\n;";
  for (const qint64 size : {SettingsIni::kMaxFileBytes, SettingsIni::kMaxFileBytes + 1}) {
    SCOPED_TRACE(size);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The filler brings the file to the exact size, the head included.
    file.write(head + QByteArray(size - head.size(), 'x'));
    file.close();
    SettingsIni ini(path);
    // The bound itself is still accepted, and one byte more is refused.
    EXPECT_EQ(ini.loadFile(), size == SettingsIni::kMaxFileBytes);
    EXPECT_EQ(ini.readString(kSettings, QStringLiteral("FontName"), {}),
              size == SettingsIni::kMaxFileBytes ? QStringLiteral("Arial") : QString());
  }
}

}  // namespace
}  // namespace runeweave
