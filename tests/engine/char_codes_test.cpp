#include "engine/char_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::RandomText;
using testing::Show;
using testing::SpotOfFailure;
using testing::U;

TEST(CharCodesTest, WritesDecimalCodesBetweenSeparators) {
  const struct {
    std::u16string text;
    char16_t separator;
    std::u16string codes;
  } kCases[] = {
      {u"", u' ', u""},
      {u"Hi", u' ', u"72 105"},
      {u"a\r\nb", u' ', u"97 13 10 98"},
      {U("€"), u' ', u"8364"},
      {U("😀"), u' ', u"55357 56832"},  // two code units
      {std::u16string(1, u'\0'), u' ', u"0"},
      {u"\xFFFF\xD800", u' ', u"65535 55296"},
      {u"Hi", u'-', u"72-105"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(TextToAsciiCodes(c.text, c.separator), c.codes);
  }
}

TEST(CharCodesTest, ReadsEachPieceByTheIntegerRule) {
  const struct {
    std::u16string_view codes;
    char16_t separator;
    std::u16string text;
  } kCases[] = {
      {u"", u' ', u""},
      {u"72 105", u' ', u"Hi"},
      {u"72 105 ", u' ', u"Hi"},  // an empty last piece adds nothing
      {u"72-105", u'-', u"Hi"},
      {u" 72-105", u'-', u"Hi"},  // leading spaces of a piece are allowed
      {u"72- 105", u'-', u"Hi"},
      {u"$48 x69", u' ', u"Hi"},
      {u"0x48 X69", u' ', u"Hi"},
      {u"+72 +105", u' ', u"Hi"},
      {u"65601", u' ', u"A"},  // the low 16 bits of the value
      {u"0", u' ', std::u16string(1, u'\0')},
      {u"55357 56832", u' ', U("😀")},
      {u"-1", u' ', u"\uFFFF"},  // only reachable with a separator other than "-"
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.codes));
    EXPECT_EQ(AsciiCodesToText(c.codes, c.separator), c.text);
  }
}

TEST(CharCodesTest, RejectsAPieceThatIsNotAnInteger) {
  const struct {
    std::u16string_view codes;
    char16_t separator;
    const char* message;
  } kCases[] = {
      {u"72 - 105", u'-', "'72 ' is not a valid integer value"},  // trailing space
      {u" 72 105", u' ', "'' is not a valid integer value"},      // empty first piece
      {u"72  105", u' ', "'' is not a valid integer value"},
      {u"72 105\r\n", u' ', "'105\r\n' is not a valid integer value"},
      {u"-72", u'-', "'' is not a valid integer value"},
      {u"72 abc 105", u' ', "'abc' is not a valid integer value"},
      {u"72 4294967296", u' ', "'4294967296' is not a valid integer value"},
      {u"72\t105", u' ', "'72\t105' is not a valid integer value"},
      {u"72 \u00E9", u' ', "'\xC3\xA9' is not a valid integer value"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.codes));
    EXPECT_THROW_MSG(AsciiCodesToText(c.codes, c.separator), EConvertError, c.message);
  }
}

TEST(CharCodesTest, ErrorsCarryThePieceThatFailed) {
  const struct {
    std::u16string_view codes;
    char16_t separator;
    std::size_t position;
    std::size_t length;
    FailureReason reason;
  } kCases[] = {
      {u"72 105 x", u' ', 7, 1, FailureReason::kNotANumber},
      {u"72 - 105", u'-', 0, 3, FailureReason::kNotANumber},
      {u" 72 105", u' ', 0, 0, FailureReason::kEmptyPiece},
      {u"72  105", u' ', 3, 0, FailureReason::kEmptyPiece},
      {u"72 105\r\n", u' ', 3, 5, FailureReason::kNotANumber},
      {u"\U0001F600 1", u' ', 0, 2, FailureReason::kNotANumber},
      {u"1 2 3 4 5 6 7 8 9 10 11 abc", u' ', 24, 3, FailureReason::kNotANumber},  // past the vector steps
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.codes));
    const FailureSpot spot = SpotOfFailure([&] { AsciiCodesToText(c.codes, c.separator); });
    EXPECT_EQ(spot.position, c.position);
    EXPECT_EQ(spot.length, c.length);
    EXPECT_EQ(spot.reason, c.reason);
    EXPECT_EQ(SpotOfFailure([&] { AsciiCodesToText(c.codes, c.separator, 50); }).position, c.position + 50);
  }
}

TEST(CharCodesTest, EscapesEveryUnitWithFourUpperCaseDigits) {
  const struct {
    std::u16string text;
    std::u16string escaped;
  } kCases[] = {
      {u"", u""},
      {U("Aé"), u"\\u0041\\u00E9"},
      {u"\r\n", u"\\u000D\\u000A"},
      {U("😀"), u"\\uD83D\\uDE00"},
      {u"\\u", u"\\u005C\\u0075"},
      {u" \uFFFF", u"\\u0020\\uFFFF"},
      {std::u16string(1, u'\0'), u"\\u0000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(TextToUnicodeEscapes(c.text), c.escaped);
  }
}

TEST(CharCodesTest, ReplacesValidEscapesAndCopiesEverythingElse) {
  const struct {
    std::u16string_view escaped;
    std::u16string text;
  } kCases[] = {
      {u"", u""},
      {u"\\u0041", u"A"},
      {u"\\u00e9", U("é")},
      {u"\\u00E9", U("é")},
      {u"\\uD83D\\uDE00", U("😀")},
      {u"\\uDE00", u"\xDE00"},
      {u"\\u0000", std::u16string(1, u'\0')},
      {u"\\u00411", u"A1"},
      {u"x\\u0041y", u"xAy"},
      {u"\\\\u0041", u"\\A"},
      // Malformed escapes stay exactly as written.
      {u"\\U0041", u"\\U0041"},
      {u"\\u004", u"\\u004"},
      {u"\\uZZZZ", u"\\uZZZZ"},
      {u"\\u+041", u"\\u+041"},
      {u"\\u 041", u"\\u 041"},
      {u"\\u$041", u"\\u$041"},
      {u"\\u0x41", u"\\u0x41"},
      {u"\\n", u"\\n"},
      {u"\\", u"\\"},
      {u"\\u", u"\\u"},
      {u"\\u\\u0041", u"\\uA"},  // the rejected escape is copied, the next one read
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.escaped));
    EXPECT_EQ(UnicodeEscapesToText(c.escaped), c.text);
  }
}

TEST(CharCodesTest, RoundTripsEveryCodeUnit) {
  for (int code = 0; code <= 0xFFFF; ++code) {
    const std::u16string text(1, static_cast<char16_t>(code));
    if (AsciiCodesToText(TextToAsciiCodes(text, u' '), u' ') != text ||
        UnicodeEscapesToText(TextToUnicodeEscapes(text)) != text) {
      ADD_FAILURE() << "round trip of " << Show(text);
    }
  }
}

TEST(CharCodesTest, RoundTripsRandomTexts) {
  std::mt19937 rng(4242);
  for (int round = 0; round < 300; ++round) {
    const std::u16string text = RandomText(rng, 60, /*lone_surrogates=*/true);
    SCOPED_TRACE(Show(text));
    EXPECT_EQ(AsciiCodesToText(TextToAsciiCodes(text, u' '), u' '), text);
    EXPECT_EQ(AsciiCodesToText(TextToAsciiCodes(text, u'-'), u'-'), text);
    EXPECT_EQ(UnicodeEscapesToText(TextToUnicodeEscapes(text)), text);
  }
}

// The vector paths against the plain loops: codes of every length, pieces
// the integer rule reads differently (signs, prefixes, spaces, ten digits
// and more) and escapes of every kind at every offset, and long texts; with
// a space, "-" and a digit as the separator.
TEST(CharCodesTest, GivesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(43);
  const auto texts = testing::EdgeTexts(
      {u"\u00E9", u"\u20AC", u"\uFFFF", u"\U0001F600", u"\r\n", u"\\u0041", std::u16string(1, u'\0'), u"\u0009"}, u"a",
      24, rng, 30, 3000);
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [](const std::u16string& t) { return TextToAsciiCodes(t, u' '); }, "TextToAsciiCodes"));
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [](const std::u16string& t) { return TextToUnicodeEscapes(t); }, "TextToUnicodeEscapes"));
  std::vector<std::u16string> codes;
  for (const std::u16string& text : texts) codes.push_back(TextToAsciiCodes(text, u' '));
  const auto odd = testing::EdgeTexts({u"+72 ", u"$48 ", u"x69 ", u"0x41 ", u" 65 ", u"65  ", u"1234567890 ",
                                       u"4294967296 ", u"65601 ", u"007 ", u"72", u"\r\n"},
                                      u"65 ", 12, rng, 20, 500);
  codes.insert(codes.end(), odd.begin(), odd.end());
  for (const char16_t separator : {u' ', u'-', u'5'}) {
    EXPECT_TRUE(testing::SameOnEveryText(
        codes, [&](const std::u16string& t) { return AsciiCodesToText(t, separator); }, "AsciiCodesToText"));
  }
  std::vector<std::u16string> escaped;
  for (const std::u16string& text : texts) escaped.push_back(TextToUnicodeEscapes(text));
  const auto odd_escapes =
      testing::EdgeTexts({u"\\U0041", u"\\u004", u"\\uZZZZ", u"\\u00411", u"\\\\u0041", u"\\", u"\\n", u"\\u+041"},
                         u"\\u0041", 12, rng, 20, 500);
  escaped.insert(escaped.end(), odd_escapes.begin(), odd_escapes.end());
  EXPECT_TRUE(testing::SameOnEveryText(
      escaped, [](const std::u16string& t) { return UnicodeEscapesToText(t); }, "UnicodeEscapesToText"));
}

// Long code texts that mostly take the vector path of AsciiCodesToText,
// with the pieces it hands back to the integer rule mixed in now and then,
// so that a text often fails (or recovers) after many steps: digits of
// every length around the longest piece it reads, leading zeros, empty
// pieces, values above 65535, signs, prefixes, spaces, units that are
// digits elsewhere and units at or above 0x8000. Every level must give the
// plain outcome, the message of the first bad piece included. Codes of every
// unit, written with separators of every range, likewise.
TEST(CharCodesTest, ReadsAndWritesLongCodeTextsTheSameAtEveryLevel) {
  std::mt19937 rng(4711);
  const std::u16string odd[] = {u"",          u"+7",      u"-7",       u" 7",        u"7 ",         u"$41",
                                u"x41",       u"0X41",    u"\u00E9",   u"\u0660",    u"\uFF17",     u"\u8030",
                                u"\uFFFF7",   u"7\uFFFF", u"7\u0100",  u"7\t",       u"65536",      u"99999999",
                                u"123456789", u"0000065", u"00000065", u"000000065", u"2147483648", u"4294967361"};
  const auto digits = [&](std::size_t count) {
    std::u16string piece;
    for (std::size_t k = 0; k < count; ++k) piece += static_cast<char16_t>(u'0' + rng() % 10);
    return piece;
  };
  for (const char16_t separator : {u' ', u'-', u'0', u'\0', u'\u00FF', u'\uFF0C'}) {
    std::vector<std::u16string> texts;
    for (int round = 0; round < 150; ++round) {
      const std::size_t pieces = rng() % 600;
      const std::size_t odd_per_mille = round % 3 == 0 ? 0 : 1 + rng() % 30;
      std::u16string text;
      for (std::size_t k = 0; k < pieces; ++k) {
        if (k != 0) text += separator;
        text += rng() % 1000 < odd_per_mille ? odd[rng() % std::size(odd)] : digits(1 + rng() % 9);
      }
      if (rng() % 2 == 0) text += separator;
      texts.push_back(std::move(text));
    }
    EXPECT_TRUE(testing::SameOnEveryText(
        texts, [&](const std::u16string& t) { return AsciiCodesToText(t, separator); }, "AsciiCodesToText"));
  }

  std::u16string every_unit;
  for (int code = 0; code <= 0xFFFF; ++code) every_unit += static_cast<char16_t>(code);
  std::shuffle(every_unit.begin(), every_unit.end(), rng);
  for (const char16_t separator : {u' ', u'-', u'\0', u'\uFFFF'}) {
    EXPECT_TRUE(testing::SameAtEveryLevel([&] { return TextToAsciiCodes(every_unit, separator); },
                                          "TextToAsciiCodes(every unit)"));
  }
}

// One piece among short ones, starting at every place from 0 to 40 so that
// it starts and ends at every place of the vector reader's blocks (32
// units) and windows (8): pieces of one to eight digits, which it reads,
// values above 65535, leading zeros, and nine or ten digits, which go back
// to the integer rule. Every level gives the value's low 16 bits, or the
// piece's error.
TEST(CharCodesTest, ReadsOnePieceAtEveryPlaceOfABlock) {
  const struct {
    std::u16string_view piece;
    std::u16string code;  // its character; none when the piece fails
    const char* message;
  } kCases[] = {
      {u"7", u"\u0007", nullptr},
      {u"12345", u"\u3039", nullptr},
      {u"65601", u"A", nullptr},  // above 65535: the low 16 bits
      {u"99999", u"\u869F", nullptr},
      {u"12345678", u"\u614E", nullptr},  // the longest piece a slot holds
      {u"00000065", u"A", nullptr},       // leading zeros
      {u"0", std::u16string(1, u'\0'), nullptr},
      {u"123456789", u"\uCD15", nullptr},  // nine digits
      {u"000000065", u"A", nullptr},
      {u"2147483648", u"", "'2147483648' is not a valid integer value"},
      {u"", u"", "'' is not a valid integer value"},  // an empty piece
  };
  std::u16string after;
  for (int k = 0; k < 24; ++k) after += u" 65";
  for (const auto& c : kCases) {
    for (std::size_t offset = 0; offset <= 40; ++offset) {
      if (offset == 1) continue;  // no piece is empty
      // "7 " pieces and, at an odd offset, one "65 ".
      std::u16string text = offset % 2 == 1 ? u"65 " : u"";
      std::u16string want = offset % 2 == 1 ? u"A" : u"";
      while (text.size() < offset) {
        text += u"7 ";
        want += u'\u0007';
      }
      text += c.piece;
      text += after;
      want += c.code;
      want += std::u16string(24, u'A');
      SCOPED_TRACE(Show(text));
      for (const SimdLevel level : testing::SimdLevels()) {
        const testing::ScopedSimdLevel scoped(level);
        SCOPED_TRACE(static_cast<int>(level));
        if (c.message == nullptr) {
          EXPECT_EQ(AsciiCodesToText(text, u' '), want);
          EXPECT_EQ(AsciiCodesToText(text), want);
        } else {
          EXPECT_THROW_MSG(AsciiCodesToText(text, u' '), EConvertError, c.message);
        }
      }
    }
  }
}

// The separator found while reading is the one a look at the whole text
// first finds ("-" anywhere, else a space): a "-" after a bad piece, in a
// piece the integer rule takes ("-5"), first or last, or after a long run
// the vector path reads, and none at all; at every level.
TEST(CharCodesTest, FindsTheWholeTextsSeparatorWhileReading) {
  std::mt19937 rng(99);
  std::vector<std::u16string> texts = {u"",        u"-",         u"65 66",   u"65-66",   u"abc 1-2",      u"1 2 x 4-5",
                                       u"-5 66",   u"65 -5",     u"65 66 -", u"65 66 x", u"65  66",       u"65--66",
                                       u" 65 66-", u"65 +66 67", u"x",       u"x-",      u"65 66 \u2010", u"65\u2012-"};
  std::u16string run;
  for (int k = 0; k < 2000; ++k) run += std::u16string(k == 0 ? u"" : u" ") + U(std::to_string(rng() % 70000));
  for (const std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{64}, run.size() / 2, run.size() - 1}) {
    for (const char16_t odd : {u'-', u'x'}) {
      std::u16string text = run;
      text.insert(at, 1, odd);
      texts.push_back(text);
      std::replace(text.begin(), text.end(), u' ', u'-');
      texts.push_back(text);
    }
  }
  texts.push_back(run);
  for (const std::u16string& text : texts) {
    const char16_t separator = text.find(u'-') != std::u16string::npos ? u'-' : u' ';
    const auto want = testing::Attempt([&] { return AsciiCodesToText(text, separator); });
    for (const SimdLevel level : testing::SimdLevels()) {
      const testing::ScopedSimdLevel scoped(level);
      EXPECT_TRUE(testing::Attempt([&] { return AsciiCodesToText(text); }) == want)
          << "level " << static_cast<int>(level) << ": " << Show(text.substr(0, 80));
    }
  }
}

// Units with digits and letters in each of their four hex places, and
// surrogates, among ASCII and among wide units: at every offset of a vector
// step and around the first block edge, every level writes the escapes the
// plain loop writes.
TEST(CharCodesTest, EscapesTheSameAtEveryLevelAroundStepsAndBlocks) {
  const std::u16string pieces[] = {std::u16string(1, u'\0'),
                                   u"\u000F",
                                   u"\u00F0",
                                   u"\u00FF",
                                   u"\u0100",
                                   u"\u0FED",
                                   u"\u1234",
                                   u"\uABCD",
                                   u"\uFFFF",
                                   u"\xD83D",
                                   U("😀"),
                                   u"\u5678\u9A0B"};
  std::vector<std::u16string> texts;
  for (const char16_t filler : {u'a', u'\u6F22'}) {
    for (const std::u16string& piece : pieces) {
      for (std::size_t offset = 0; offset <= 40; ++offset) {
        texts.push_back(std::u16string(offset, filler) + piece + std::u16string(40 - offset, filler));
      }
      for (std::size_t offset = 1024 - 20; offset <= 1024 + 20; ++offset) {
        texts.push_back(std::u16string(offset, filler) + piece + std::u16string(1100 - offset, filler));
      }
    }
  }
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [](const std::u16string& t) { return TextToUnicodeEscapes(t); }, "TextToUnicodeEscapes"));
}

}  // namespace
}  // namespace runeweave
