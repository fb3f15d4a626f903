// Text files in the encoding the user picks: what a file was read as, the
// detector's guess, reading again in another encoding, and saving in any
// encoding with its byte-order mark and line breaks.

#include "textfiles/encodings.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_util.h"
#include "textfiles/code_page.h"
#include "textfiles/file_errors.h"
#include "textfiles/text_file.h"

namespace runeweave {
namespace {

using testing::Show;
using testing::ShowBytes;
using testing::U;

// Every test of the unit shares the folder fixture; most use no file.
class EncodingsTest : public testing::TempFolderTest {};

// Checks EncodeText alone, with no file involved. Under kCrLf every kind of break ends as one CR
// LF: "a\nb\rc\r\nd" becomes "a\r\nb\r\nc\r\nd", so the lone LF and the lone CR each grow to two
// bytes and the pair that was already there is not doubled.
TEST_F(EncodingsTest, SavesInTheChosenEncodingWithItsMarkAndLineBreaks) {
  const struct {
    std::u16string_view text;
    // A field left out of a row keeps its default. The first row, {}, therefore shows that the
    // defaults write UTF-8 with no mark and leave CR LF as it is.
    SaveEncoding how;
    // Rows with zero bytes need an explicit length, because a string_view built from a plain
    // literal stops at the first NUL. The UTF-16LE row counts 8: two for the mark, 41 00 for A,
    // then 3D D8 00 DE for the pair D83D DE00.
    std::string_view bytes;
  } kCases[] = {
      {u"a\r\nb", {}, "a\r\nb"},
      {u"\u00E9", {.name = "UTF-8", .bom = true}, "\xEF\xBB\xBF\xC3\xA9"},
      {u"A\U0001F600",
       {.name = "UTF-16LE", .bom = true},
       std::string_view("\xFF\xFE"
                        "A\0\x3D\xD8\x00\xDE",
                        8)},
      {u"A\u20AC", {.name = "UTF-16BE", .bom = true}, std::string_view("\xFE\xFF\0A\x20\xAC", 6)},
      {u"A\xD800", {.name = "utf-16le"}, std::string_view("A\0\xFD\xFF", 4)},  // unpaired: U+FFFD
      {u"caf\u00E9\r\n\u20AC", {.name = "windows-1252"}, "caf\xE9\r\n\x80"},
      {u"\u041F\u0440\u0438", {.name = "KOI8-R"}, "\xF0\xD2\xC9"},
      {u"\u65E5\u672C", {.name = "Shift_JIS"}, "\x93\xFA\x96\x7B"},
      {u"a\r\nb\r\n", {.line_breaks = LineBreaks::kLf}, "a\nb\n"},
      {u"a\nb\rc\r\nd", {.line_breaks = LineBreaks::kCrLf}, "a\r\nb\r\nc\r\nd"},
      {u"a\r\n\u00E9", {.name = "ISO-8859-1", .bom = true, .line_breaks = LineBreaks::kLf}, "a\n\xE9"},  // no mark
      {u"", {.name = "UTF-16LE", .bom = true}, "\xFF\xFE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.text) + " as " + c.how.name);
    EXPECT_EQ(ShowBytes(EncodeText(c.text, c.how)), ShowBytes(c.bytes));
  }
}

// EncodeText must throw at the first character it cannot hold, not write a substitute as
// ToLegacyCodePage does. In the second row both U+1F600 and U+4E00 are missing from windows-1252,
// and the earlier one is reported.
TEST_F(EncodingsTest, ACharacterTheEncodingLacksStopsTheSaveAndSaysWhere) {
  const struct {
    std::u16string_view text;
    std::string_view encoding;
    // A whole code point, so a surrogate pair is reported as one value, 0x1F600, while an unpaired
    // surrogate is reported as itself, 0xD800.
    char32_t character;
    std::size_t line;
    std::size_t column;
  } kCases[] = {
      {u"a\u20AC", "ISO-8859-1", 0x20AC, 1, 2},
      {u"ok\r\n\U0001F600\u00E9x\u4E00", "windows-1252", 0x1F600, 2, 1},
      {u"\u00E9\u00E8\n\u00C5\u0141", "ISO-8859-1", 0x141, 2, 2},  // no "closest" substitute
      {u"\U0001F600 \u4E00", "Shift_JIS", 0x1F600, 1, 1},
      {u"abc\xD800", "windows-1251", 0xD800, 1, 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.text));
    try {
      EncodeText(c.text, {.name = std::string(c.encoding)});
      // Reached only when nothing was thrown. Without it, a call that returned normally would skip
      // the catch block and pass with nothing checked.
      ADD_FAILURE() << "saved";
    } catch (const EUnmappableCharacter& e) {
      EXPECT_EQ(e.character(), c.character);
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.column(), c.column);
      // Only the "line N" part of the message is pinned, so the rest of its wording can change
      // freely.
      EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos) << e.what();
    }
  }
  // An unknown name is a different error from an unmappable character, and it is raised even for
  // plain ASCII text.
  EXPECT_THROW(EncodeText(u"a", {.name = "klingon"}), ECodePageError);
}

TEST_F(EncodingsTest, AFailedSaveKeepsTheOldFile) {
  const std::filesystem::path path = Write("old.txt", "old");
  // The euro sign comes after four characters that ISO-8859-1 can hold, so the failure is not at
  // the very start of the text; even so, nothing of "new " may reach the file.
  EXPECT_THROW(SaveTextFileAs(path, u"new \u20AC", {.name = "ISO-8859-1"}), EUnmappableCharacter);
  EXPECT_EQ(Read(path), "old");
  // The same text and path succeed once the encoding has the euro sign (A4 in ISO-8859-15), which
  // ties the failure above to the encoding and not to the file.
  SaveTextFileAs(path, u"new \u20AC", {.name = "ISO-8859-15"});
  EXPECT_EQ(Read(path), "new \xA4");
}

// Written a piece at a time: a CR LF or a surrogate pair across the place
// where two pieces meet gives the bytes of the whole.
TEST_F(EncodingsTest, SavingInPiecesGivesTheBytesOfTheWhole) {
  // The CR has index pad. For 131071 it is unit 131071 and the LF is unit 131072, so a cut after
  // 131072 units falls between them; for 131070 that cut falls just after the LF, and for 131072
  // just before the CR.
  for (const std::size_t pad : {131070u, 131071u, 131072u}) {
    std::u16string text(pad, u'x');
    // DC00 follows a complete pair, so it is unpaired and must not be joined to its neighbours.
    // The last CR is followed by z, which makes it a break of its own and not half of a CR LF.
    text += u"\r\n\U0001F600\xDC00y\r";
    // Takes the text past twice 131072 units for each pad: the shortest is 131070 + 7 + 131072 + 1
    // = 262150.
    text += std::u16string(131072, u'z');
    text += u"\n";
    for (const char* name : {"UTF-8", "UTF-16LE", "UTF-16BE"}) {
      for (const LineBreaks breaks : {LineBreaks::kAsTheyAre, LineBreaks::kLf, LineBreaks::kCrLf}) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(pad) + " " + std::to_string(int(breaks)));
        // With the mark on, a mark repeated at the start of a later piece would show up as a
        // difference from the whole.
        const SaveEncoding how{.name = name, .bom = true, .line_breaks = breaks};
        const std::filesystem::path path = dir_ / "saved.txt";
        SaveTextFileAs(path, text, how);
        // Compared with EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch, and
        // each holds more than 262,000 bytes.
        EXPECT_TRUE(Read(path) == EncodeText(text, how));
      }
    }
  }
}

// A mark decides first, then valid UTF-8, and only then the fallback code page. The last row ends
// in E9, which opens a three-byte UTF-8 sequence that never continues, so it falls through to
// windows-1252. Empty input counts as UTF-8.
TEST_F(EncodingsTest, NamesWhatAFileWasReadAs) {
  const struct {
    std::string_view bytes;
    std::string_view encoding;
    // True only where the bytes were read in the fallback code page passed to HowFileBytesRead.
    bool legacy;
  } kCases[] = {
      {"caf\xC3\xA9", "UTF-8", false},
      {"", "UTF-8", false},
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9",
       "UTF-8 with BOM", false},
      {std::string_view("\xFF\xFE"
                        "a\0",
                        4),
       "UTF-16 LE", false},
      {std::string_view("\xFE\xFF\0a", 4), "UTF-16 BE", false},
      {"caf\xE9", "windows-1252", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(ShowBytes(c.bytes));
    const ReadAs as = HowFileBytesRead(c.bytes, "windows-1252");
    EXPECT_EQ(as.encoding, c.encoding);
    EXPECT_EQ(as.legacy, c.legacy);
    // The guess must stay empty unless the fallback was used. What it holds for legacy bytes is
    // checked on the longer prose samples below.
    if (!c.legacy) {
      EXPECT_EQ(as.guess, "");
    }
  }
}

// Every common encoding: a text it holds, saved and read back, with and
// without its mark.
TEST_F(EncodingsTest, ReadsBackWhatEachCommonEncodingSaved) {
  for (const std::string& name : CommonEncodings()) {
    SCOPED_TRACE(name);
    std::u16string text = u"Hello, 42!\r\n";
    // A few letters of the encoding's own script, by what it can hold.
    for (const std::u16string_view extra : {u"\u00E9\u00FC", u"\u0416\u0449", u"\u65E5\u672C", u"\uD55C"}) {
      // EncodeText serves as the probe: when it throws, the append after it is skipped and that
      // sample is left out. ISO-8859-1 can hold only the first of the four, while a Unicode
      // encoding holds them all. An exception of another type is not caught here and fails the
      // test.
      try {
        EncodeText(extra, {.name = name});
        text += extra;
      } catch (const EUnmappableCharacter&) {
      }
    }
    // Asking for a mark is allowed even where the encoding has none, as the ISO-8859-1 row above
    // shows. Where one is written, reading must drop it, since the expected text has no U+FEFF.
    for (const bool bom : {false, true}) {
      const std::string bytes = EncodeText(text, {.name = name, .bom = bom});
      EXPECT_EQ(Show(DecodeBytesIn(bytes, name, "windows-1252")), Show(text));
    }
  }
  EXPECT_THROW(DecodeBytesIn("a", "klingon", "windows-1252"), ECodePageError);
  const std::vector<std::string> all = AllEncodings();
  // A lower bound and not an exact count, so that a longer list does not break the test.
  EXPECT_GT(all.size(), 100u);
  for (const std::string& name : CommonEncodings()) {
    EXPECT_TRUE(IsKnownCodePage(name)) << name;
  }
}

// The detector on prose in eight languages, each in a legacy encoding of
// its own: reading the bytes in its guess gives the text back.
TEST_F(EncodingsTest, DetectsTheEncodingOfProseInManyLanguages) {
  const struct {
    const char* language;
    const char* encoding;
    // Must use only characters that its encoding has, or EncodeText throws before anything is
    // detected. The French sample, for instance, contains U+0153, which windows-1252 has and
    // ISO-8859-1 lacks.
    std::u16string_view text;
  } kSamples[] = {
      {"French", "windows-1252",
       u"Le c\u0153ur a ses raisons que la raison ne conna\u00EEt point. On le sait en mille choses. "
       u"Je dis que le c\u0153ur aime l'\u00EAtre universel naturellement, et soi-m\u00EAme naturellement, "
       u"selon qu'il s'y adonne ; et il se durcit contre l'un ou l'autre, \u00E0 son choix. Vous avez "
       u"rejet\u00E9 l'un et conserv\u00E9 l'autre : est-ce par raison que vous vous aimez ? "},
      {"German", "ISO-8859-1",
       u"Es war einmal ein K\u00F6nig, der hatte eine wundersch\u00F6ne Tochter. Die Tochter ging "
       u"h\u00E4ufig in den Wald, wo ein gro\u00DFer Brunnen unter einer alten Linde stand. Wenn "
       u"es recht hei\u00DF war, setzte sie sich an den Rand des k\u00FChlen Brunnens und spielte "
       u"mit ihrer goldenen Kugel, die ihr liebstes Spielwerk war. Daf\u00FCr w\u00FCrde sie alles geben. "},
      {"Russian", "windows-1251",
       u"\u0412\u0441\u0435 \u0441\u0447\u0430\u0441\u0442\u043B\u0438\u0432\u044B\u0435 "
       u"\u0441\u0435\u043C\u044C\u0438 \u043F\u043E\u0445\u043E\u0436\u0438 \u0434\u0440\u0443\u0433 "
       u"\u043D\u0430 \u0434\u0440\u0443\u0433\u0430, \u043A\u0430\u0436\u0434\u0430\u044F "
       u"\u043D\u0435\u0441\u0447\u0430\u0441\u0442\u043B\u0438\u0432\u0430\u044F \u0441\u0435\u043C\u044C\u044F "
       u"\u043D\u0435\u0441\u0447\u0430\u0441\u0442\u043B\u0438\u0432\u0430 "
       u"\u043F\u043E-\u0441\u0432\u043E\u0435\u043C\u0443. "
       u"\u0412\u0441\u0451 \u0441\u043C\u0435\u0448\u0430\u043B\u043E\u0441\u044C \u0432 \u0434\u043E\u043C\u0435 "
       u"\u041E\u0431\u043B\u043E\u043D\u0441\u043A\u0438\u0445. "},
      {"Russian", "KOI8-R",
       u"\u0412\u0441\u0435 \u0441\u0447\u0430\u0441\u0442\u043B\u0438\u0432\u044B\u0435 "
       u"\u0441\u0435\u043C\u044C\u0438 \u043F\u043E\u0445\u043E\u0436\u0438 \u0434\u0440\u0443\u0433 "
       u"\u043D\u0430 \u0434\u0440\u0443\u0433\u0430, \u043A\u0430\u0436\u0434\u0430\u044F "
       u"\u043D\u0435\u0441\u0447\u0430\u0441\u0442\u043B\u0438\u0432\u0430\u044F \u0441\u0435\u043C\u044C\u044F "
       u"\u043D\u0435\u0441\u0447\u0430\u0441\u0442\u043B\u0438\u0432\u0430 "
       u"\u043F\u043E-\u0441\u0432\u043E\u0435\u043C\u0443. "},
      {"Greek", "ISO-8859-7",
       u"\u03A3\u03B5 \u03B3\u03BD\u03C9\u03C1\u03AF\u03B6\u03C9 \u03B1\u03C0\u03CC \u03C4\u03B7\u03BD "
       u"\u03BA\u03CC\u03C8\u03B7 \u03C4\u03BF\u03C5 \u03C3\u03C0\u03B1\u03B8\u03B9\u03BF\u03CD \u03C4\u03B7\u03BD "
       u"\u03C4\u03C1\u03BF\u03BC\u03B5\u03C1\u03AE, \u03C3\u03B5 \u03B3\u03BD\u03C9\u03C1\u03AF\u03B6\u03C9 "
       u"\u03B1\u03C0\u03CC \u03C4\u03B7\u03BD \u03CC\u03C8\u03B7 \u03C0\u03BF\u03C5 \u03BC\u03B5 "
       u"\u03B2\u03AF\u03B1 \u03BC\u03B5\u03C4\u03C1\u03AC\u03B5\u03B9 \u03C4\u03B7 \u03B3\u03B7. "},
      {"Japanese", "Shift_JIS",
       u"\u543E\u8F29\u306F\u732B\u3067\u3042\u308B\u3002\u540D\u524D\u306F\u307E\u3060\u7121\u3044\u3002"
       u"\u3069\u3053\u3067\u751F\u308C\u305F\u304B\u3068\u3093\u3068\u898B\u5F53\u304C\u3064\u304B\u306C\u3002"
       u"\u4F55\u3067\u3082\u8584\u6697\u3044\u3058\u3081\u3058\u3081\u3057\u305F\u6240\u3067\u30CB\u30E3\u30FC"
       u"\u30CB\u30E3\u30FC\u6CE3\u3044\u3066\u3044\u305F\u4E8B\u3060\u3051\u306F\u8A18\u61B6\u3057\u3066\u3044\u308B"
       u"\u3002"},
      {"Chinese", "GB18030",
       u"\u5B66\u800C\u65F6\u4E60\u4E4B\uFF0C\u4E0D\u4EA6\u8BF4\u4E4E\uFF1F\u6709\u670B\u81EA\u8FDC\u65B9"
       u"\u6765\uFF0C\u4E0D\u4EA6\u4E50\u4E4E\uFF1F\u4EBA\u4E0D\u77E5\u800C\u4E0D\u6120\uFF0C\u4E0D\u4EA6"
       u"\u541B\u5B50\u4E4E\uFF1F\u6211\u4EEC\u4ECA\u5929\u5728\u8FD9\u91CC\u5B66\u4E60\u4E2D\u6587\uFF0C"
       u"\u8FD9\u662F\u4E00\u4E2A\u5F88\u597D\u7684\u673A\u4F1A\u3002"},
      {"Korean", "EUC-KR",
       u"\uBAA8\uB4E0 \uC778\uAC04\uC740 \uD0DC\uC5B4\uB0A0 \uB54C\uBD80\uD130 \uC790\uC720\uB85C\uC6B0\uBA70 "
       u"\uADF8 \uC874\uC5C4\uACFC \uAD8C\uB9AC\uC5D0 \uC788\uC5B4 \uB3D9\uB4F1\uD558\uB2E4. \uC778\uAC04\uC740 "
       u"\uCC9C\uBD80\uC801\uC73C\uB85C \uC774\uC131\uACFC \uC591\uC2EC\uC744 \uBD80\uC5EC\uBC1B\uC558\uC73C\uBA70 "
       u"\uC11C\uB85C \uD615\uC81C\uC560\uC758 \uC815\uC2E0\uC73C\uB85C \uD589\uB3D9\uD558\uC5EC\uC57C \uD55C\uB2E4. "},
  };
  for (const auto& s : kSamples) {
    SCOPED_TRACE(std::string(s.language) + " in " + s.encoding);
    std::u16string text;
    // Repeating the sample gives the detector four times as many bytes to judge by.
    for (int i = 0; i < 4; ++i) text += s.text;
    const std::string bytes = EncodeText(text, {.name = s.encoding});
    const std::string guess = DetectEncoding(bytes);
    EXPECT_FALSE(guess.empty());
    // The decoded text is compared, not the name of the guess, because related encodings can read
    // the same bytes alike. ISO-8859-1 and windows-1252 differ only in 80 to 9F, so either name
    // would give the German sample back.
    EXPECT_EQ(Show(DecodeBytesIn(bytes, guess, "windows-1252")), Show(text)) << "guessed " << guess;
    // The name "detect" makes DecodeBytesIn find the encoding itself. Russian or Japanese bytes
    // read in the windows-1252 passed as the last argument would not give the text back.
    EXPECT_EQ(Show(DecodeBytesIn(bytes, "detect", "windows-1252")), Show(text));
    // The load rules fall back on the legacy code page and name the guess.
    const ReadAs as = HowFileBytesRead(bytes, "windows-1252");
    EXPECT_TRUE(as.legacy);
    // The guess is reported beside the encoding used and does not replace it, and it must agree
    // with a direct call of DetectEncoding on the same bytes.
    EXPECT_EQ(as.guess, guess);
  }
}

// Text whose UTF-8 was shown in a code page, repaired from that code page,
// comes back; "Detect" names that code page. The misreading is made the way
// a program that reads UTF-8 in the code page makes it.
TEST(CodePageTest, RoundTripsThroughEveryListedCodePage) {
  const std::u16string texts[] = {
      u"caf\u00E9 na\u00EFve \u00FCber",                            // Latin accents
      u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440",  // Cyrillic
      u"\u65E5\u672C\u8A9E \uD55C\uAD6D\uC5B4 \u4E2D\u6587",        // CJK
  };
  for (const std::string& codepage : RepairCodePages()) {
    // Counts the texts that survive the misreading, because the loop may skip some of them.
    int repaired = 0;
    for (const std::u16string& text : texts) {
      SCOPED_TRACE(codepage + ": " + Show(text));
      // Makes the mojibake: é is C3 A9 in UTF-8, and windows-1252 shows those two bytes as U+00C3
      // U+00A9.
      const std::u16string misread = FromLegacyCodePage(EncodeUtf8(text), codepage);
      // None of the texts contains U+FFFD, so finding one means a byte had no character in the
      // code page. That byte cannot be recovered, and an exact repair is not to be expected.
      const bool whole = misread.find(u'\uFFFD') == std::u16string::npos;
      if (!whole) continue;  // the code page has no character for some byte
      ++repaired;
      EXPECT_EQ(Show(RepairText(misread, codepage)), Show(text));
      const RepairScore score = ScoreRepair(misread, codepage);
      EXPECT_TRUE(score.valid_utf8);
      // Each character of the misreading came from this code page, so turning it back into bytes
      // must lose none.
      EXPECT_EQ(score.lost, 0u);
      // Twice misread, twice repaired.
      const std::u16string twice = FromLegacyCodePage(EncodeUtf8(misread), codepage);
      // The second misreading has new bytes and can meet a hole that the first did not; the double
      // repair is then left unchecked.
      if (twice.find(u'\uFFFD') == std::u16string::npos) {
        // The inner repair undoes the second misreading and gives misread again; the outer one
        // undoes the first.
        EXPECT_EQ(Show(RepairText(RepairText(twice, codepage), codepage)), Show(text));
      }
    }
    // Without this, a code page that skipped all the texts would pass with nothing tested.
    EXPECT_GT(repaired, 0) << codepage;  // each code page is tried on one at least
  }
}

TEST(CodePageTest, DetectPicksTheCodePageThatRepairsWithoutLoss) {
  const struct {
    std::u16string_view text;
    // The same Russian greeting appears under two code pages, so the detector has to tell the
    // misreadings apart, not the languages. П is D0 9F in UTF-8, which windows-1251 shows as Рџ
    // and KOI8-R as п÷.
    const char* misread_as;
  } kCases[] = {
      {u"caf\u00E9 \u2014 na\u00EFve \u20AC", "windows-1252"},
      {u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440", "windows-1251"},
      {u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440", "KOI8-R"},
      {u"Zg\u0142oszenie \u017C\u00F3\u0142w", "windows-1250"},
      {u"\u2500\u2502 caf\u00E9", "IBM437"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.misread_as) + ": " + Show(c.text));
    const std::u16string misread = FromLegacyCodePage(EncodeUtf8(c.text), c.misread_as);
    const std::string detected = DetectRepairCodePage(misread);
    // Judged by the repaired text: a code page other than misread_as passes if it restores the
    // original exactly. The detected name is printed only on failure.
    EXPECT_EQ(Show(RepairText(misread, detected)), Show(c.text)) << "detected " << detected;
  }
  // Nothing broken: ASCII stays, and the first code page is taken.
  EXPECT_EQ(DetectRepairCodePage(u"plain"), "windows-1252");
}

}  // namespace
}  // namespace runeweave
