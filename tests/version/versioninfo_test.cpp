// The version block: its layout, the walk through it, and GetEXEVersionData
// on real files (the program itself and fixture libraries built with blocks
// of other values, see app_tests.cmake).

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "qt_text/qt_text.h"
#include "version/os_error.h"
#include "version/version_block.h"
#include "version/versioninfo.h"

using namespace runeweave;

namespace {

// Checks how a version block is built and searched, then how version data is read from whole
// files. The block tests work in memory: SampleContents feeds BuildVersionBlock, and the result is
// read back through QueryVersionValue, also after being cut short or overwritten. The file tests
// are table-driven, with each _data slot supplying rows of paths and expected results to the slot
// of the same name. They show two ways of failing: GetEXEVersionData throws EOSError and leaves
// the record alone, while GetEXEFileVersionMS returns a value that formats as 65535.65535.
std::filesystem::path NativePath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Reads four bytes, lowest first, so BD 04 EF FE gives 0xFEEF04BD. Each byte is widened before its
// shift, as a shift by 24 could overflow a signed int. There is no bounds check: at + 3 must lie
// inside the vector.
std::uint32_t Word32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
         std::uint32_t{bytes[at + 3]} << 24;
}

// The eight version numbers all differ, so a swapped half or a mix-up of file and product version
// shows in the layout test. The table key 040904E4 is the translation pair 0409, 04E4 written as
// hex digits.
VersionBlockContents SampleContents() {
  VersionBlockContents contents;
  contents.file_version = {2, 3, 4, 5};
  contents.product_version = {6, 7, 8, 9};
  contents.translations = {{0x0409, 0x04E4}};
  contents.string_tables = {{u"040904E4", {{u"CompanyName", u"KESTRIL"}, {u"Comments", u"odd"}}}};
  return contents;
}

// Maps a row's field name to a member of the record, so one test body serves every field. The
// match is exact, including case, and an unknown name aborts the run through qFatal, which is why
// no return follows the loop.
QString Field(const TEXEVersionData& data, const QString& name) {
  static const QList<std::pair<QString, std::u16string TEXEVersionData::*>> kFields = {
      {QStringLiteral("CompanyName"), &TEXEVersionData::CompanyName},
      {QStringLiteral("FileDescription"), &TEXEVersionData::FileDescription},
      {QStringLiteral("FileVersion"), &TEXEVersionData::FileVersion},
      {QStringLiteral("InternalName"), &TEXEVersionData::InternalName},
      {QStringLiteral("LegalCopyright"), &TEXEVersionData::LegalCopyright},
      {QStringLiteral("LegalTrademarks"), &TEXEVersionData::LegalTrademarks},
      {QStringLiteral("OriginalFileName"), &TEXEVersionData::OriginalFileName},
      {QStringLiteral("ProductName"), &TEXEVersionData::ProductName},
      {QStringLiteral("ProductVersion"), &TEXEVersionData::ProductVersion},
      {QStringLiteral("Comments"), &TEXEVersionData::Comments},
      {QStringLiteral("PrivateBuild"), &TEXEVersionData::PrivateBuild},
      {QStringLiteral("SpecialBuild"), &TEXEVersionData::SpecialBuild},
  };
  for (const auto& [key, member] : kFields) {
    if (key == name) return ToQString(data.*member);
  }
  qFatal("no field %s", qPrintable(name));
}

}  // namespace

// Qt Test calls initTestCase before the other slots and their _data functions, so rows may use the
// paths it prepares.
class TestVersionInfo : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void blockFollowsThePublishedLayout();
  void lookupIgnoresAsciiCase();
  void damagedBlockIsNeverReadPastItsEnd();

  void readsStrings_data();
  void readsStrings();
  void failureLeavesRecordUntouched_data();
  void failureLeavesRecordUntouched();
  void appVersion_data();
  void appVersion();

 private:
  // Deleted with its contents when the test object goes. The file "missing" is never created in
  // it, which the "no such file" rows depend on.
  QTemporaryDir dir_;
  // Path of a plain text file, empty until initTestCase has run.
  QString not_elf_;
};

void TestVersionInfo::initTestCase() {
  QVERIFY(dir_.isValid());
  not_elf_ = dir_.filePath(QStringLiteral("notes.txt"));
  QFile file(not_elf_);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // The text reaches the disk at the latest when the local QFile is destroyed at the end of this
  // function, before a test opens the path.
  file.write("plain text, no executable\n");
}

void TestVersionInfo::blockFollowsThePublishedLayout() {
  const std::vector<std::uint8_t> block = BuildVersionBlock(SampleContents());

  // Root node: wLength, wValueLength 52, wType 0 (binary), "VS_VERSION_INFO",
  // padding to offset 40, then VS_FIXEDFILEINFO.
  QCOMPARE(VersionBlockLength(block), block.size());
  QCOMPARE(block[2] | block[3] << 8, 52);
  QCOMPARE(block[4] | block[5] << 8, 0);
  // Skipping 6 bytes passes the three 16-bit header words. The span runs on to the end of the
  // block, so the text must stop at its own terminating zero. The key takes 16 units with that
  // zero, 32 bytes, ending at 38; padding then moves the fixed part to 40.
  QCOMPARE(ToQString(VersionValueText(std::span(block).subspan(6))), QStringLiteral("VS_VERSION_INFO"));
  QCOMPARE(Word32(block, 40), 0xFEEF04BDu);  // dwSignature
  // The first two parts share one word, the first in the upper half: 2 and 3 give 2 << 16 | 3.
  QCOMPARE(Word32(block, 48), 0x00020003u);  // dwFileVersionMS
  QCOMPARE(Word32(block, 52), 0x00040005u);  // dwFileVersionLS
  QCOMPARE(Word32(block, 56), 0x00060007u);  // dwProductVersionMS

  // Every value starts on a 32-bit boundary of the block.
  for (const char16_t* path : {u"\\", u"\\VarFileInfo\\Translation", u"\\StringFileInfo\\040904E4\\CompanyName",
                               u"\\StringFileInfo\\040904E4\\Comments"}) {
    const auto value = QueryVersionValue(block, path);
    QVERIFY(value.has_value());
    // Alignment is measured from the start of the block, not from the memory address, which
    // depends on the allocator.
    QCOMPARE((value->data() - block.data()) % 4, 0);
  }
  const auto translation = QueryVersionValue(block, u"\\VarFileInfo\\Translation");
  // Dereferenced without a check because the loop above has already required this path to be
  // found.
  QCOMPARE(translation->size(), std::size_t{4});
  // The language comes first in memory, bytes 09 04 E4 04, so it lands in the low half of the
  // word.
  QCOMPARE(Word32(std::vector<std::uint8_t>(translation->begin(), translation->end()), 0), 0x04E40409u);
  // A text value counts its terminating zero.
  QCOMPARE(QueryVersionValue(block, u"\\StringFileInfo\\040904E4\\Comments")->size(), std::size_t{8});
}

void TestVersionInfo::lookupIgnoresAsciiCase() {
  const std::vector<std::uint8_t> block = BuildVersionBlock(SampleContents());
  // Besides the changed case, this path ends in a backslash, which must not prevent the match.
  const auto value = QueryVersionValue(block, u"\\stringfileinfo\\040904e4\\COMPANYNAME\\");
  QVERIFY(value.has_value());
  QCOMPARE(ToQString(VersionValueText(*value)), QStringLiteral("KESTRIL"));
  // A key must match in full; a mere prefix of CompanyName finds nothing.
  QVERIFY(!QueryVersionValue(block, u"\\StringFileInfo\\040904E4\\CompanyNam").has_value());
}

void TestVersionInfo::damagedBlockIsNeverReadPastItsEnd() {
  const std::vector<std::uint8_t> whole = BuildVersionBlock(SampleContents());
  const char16_t* path = u"\\StringFileInfo\\040904E4\\Comments";
  // Every cut of the block, read with its stated length and with a length
  // that claims the whole block: a lookup finds nothing or stays inside.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // The cut shares the storage of the whole block and leaves its header unchanged, so the root
    // still states the full length. The limit below is therefore the cut's size, not the stated
    // one.
    const std::span<const std::uint8_t> cut(whole.data(), size);
    const auto value = QueryVersionValue(cut, path);
    if (value) QVERIFY(value->data() + value->size() <= whole.data() + size);
  }
  // Lengths that lie: every node length word set to a large value in turn.
  for (std::size_t at = 0; at + 1 < whole.size(); at += 2) {
    // A fresh copy each turn keeps the damage to a single word. The loop overwrites every 16-bit
    // word, so keys, padding and values are hit as well as lengths.
    std::vector<std::uint8_t> broken = whole;
    broken[at] = 0xFF;
    broken[at + 1] = 0xFF;
    const auto value = QueryVersionValue(broken, path);
    if (value) QVERIFY(value->data() + value->size() <= broken.data() + broken.size());
  }
}

void TestVersionInfo::readsStrings_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("expected");

  const QString program = QStringLiteral(RUNEWEAVE_EXECUTABLE);
  QTest::newRow("program: CompanyName") << program << "CompanyName"
                                        << "KESTRIL";
  QTest::newRow("program: FileDescription") << program << "FileDescription"
                                            << "Runeweave";
  QTest::newRow("program: FileVersion") << program << "FileVersion"
                                        << "2.3.0.0";
  QTest::newRow("program: InternalName") << program << "InternalName"
                                         << "Runeweave";
  // The expected name is taken from the program's path, so it follows the name of the built file.
  QTest::newRow("program: OriginalFilename, asked for as OriginalFileName")
      << program << "OriginalFileName" << QFileInfo(program).fileName();
  QTest::newRow("program: ProductName") << program << "ProductName"
                                        << "Runeweave";
  QTest::newRow("program: ProductVersion") << program << "ProductVersion"
                                           << "2.3.0.0";
  // A string missing from the block gives an empty field, not an error.
  QTest::newRow("program: no LegalCopyright") << program << "LegalCopyright"
                                              << "";

  const QString v10 = QStringLiteral(VERSION_FIXTURE_V10);
  QTest::newRow("no PrivateBuild string") << v10 << "PrivateBuild"
                                          << "";
  QTest::newRow("no SpecialBuild string") << v10 << "SpecialBuild"
                                          << "";
  QTest::newRow("CompanyName with a space") << v10 << "CompanyName"
                                            << "Example Works";

  const QString german = QStringLiteral(VERSION_FIXTURE_GERMAN);
  QTest::newRow("first translation 0407/04B0 picks its table") << german << "CompanyName"
                                                               << "Kestrel Werke";
  QTest::newRow("non-ASCII value") << german << "LegalCopyright" << QStringLiteral("© Kestrel Werke");
  // Empty is expected because only the table of the first translation is read, with no fallback to
  // another.
  QTest::newRow("second table never consulted") << german << "Comments"
                                                << "";
}

void TestVersionInfo::readsStrings() {
  QFETCH(QString, file);
  QFETCH(QString, field);
  QFETCH(QString, expected);
  TEXEVersionData data;
  GetEXEVersionData(NativePath(file), data);
  QCOMPARE(Field(data, field), expected);
}

void TestVersionInfo::failureLeavesRecordUntouched_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("message");

  QTest::newRow("executable without a block")
      << QCoreApplication::applicationFilePath() << ENODATA << "System Error.  Code: 61.\r\nNo data available";
  // Without a translation pair no string table can be picked, so this ends in the same error as
  // having no block. The fixed part of the same file stays readable, as appVersion checks.
  QTest::newRow("block without a translation pair")
      << QStringLiteral(VERSION_FIXTURE_NO_TRANSLATION) << ENODATA << "System Error.  Code: 61.\r\nNo data available";
  QTest::newRow("not an executable") << not_elf_ << ENOEXEC << "System Error.  Code: 8.\r\nExec format error";
  QTest::newRow("no such file") << dir_.filePath(QStringLiteral("missing")) << ENOENT
                                << "System Error.  Code: 2.\r\nNo such file or directory";
}

void TestVersionInfo::failureLeavesRecordUntouched() {
  QFETCH(QString, file);
  QFETCH(int, code);
  QFETCH(QString, message);
  TEXEVersionData data;
  // A marker set beforehand shows whether a failed call clears or overwrites the record.
  data.CompanyName = u"as before";
  try {
    GetEXEVersionData(NativePath(file), data);
    // Reached only if nothing was thrown; QFAIL records the failure and leaves the function.
    QFAIL("GetEXEVersionData succeeded");
  } catch (const EOSError& error) {
    QCOMPARE(error.ErrorCode(), code);
    QCOMPARE(QString::fromUtf8(error.what()), message);
  }
  QCOMPARE(ToQString(data.CompanyName), QStringLiteral("as before"));
  // A field that started empty must stay so, which rules out a partly filled record.
  QVERIFY(data.ProductName.empty());
}

void TestVersionInfo::appVersion_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("expected");
  QTest::newRow("program: 2.3.0.0") << QStringLiteral(RUNEWEAVE_EXECUTABLE) << "2.3";
  // Only the upper word of the file version is formatted: 10 and 0 give 0x000A0000, shown as
  // "10.0".
  QTest::newRow("10.0.5.7: third and fourth parts never show") << QStringLiteral(VERSION_FIXTURE_V10) << "10.0";
  QTest::newRow("fixed part read without a translation") << QStringLiteral(VERSION_FIXTURE_NO_TRANSLATION) << "4.5";
  // All three failures give the same text, both halves being 0xFFFF, and none may throw, since the
  // test body catches nothing.
  QTest::newRow("no block") << QCoreApplication::applicationFilePath() << "65535.65535";
  QTest::newRow("not an executable") << not_elf_ << "65535.65535";
  QTest::newRow("no such file") << dir_.filePath(QStringLiteral("missing")) << "65535.65535";
}

void TestVersionInfo::appVersion() {
  QFETCH(QString, file);
  QFETCH(QString, expected);
  QCOMPARE(ToQString(FormatAppVersion(GetEXEFileVersionMS(NativePath(file)))), expected);
}

// Creates a QCoreApplication without needing a display; applicationFilePath in the rows above
// depends on that object.
QTEST_GUILESS_MAIN(TestVersionInfo)
#include "versioninfo_test.moc"
