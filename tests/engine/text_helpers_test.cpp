/*
 * These tests fix the small text rules the converters rest on: reading and writing integers, hex
 * padding, trimming, upper case, and removing "=00" codes and CR LF pairs. Most of the cases are
 * edges, where a near variant of the rule would give another answer. Reading an integer is tested
 * in two forms, one that returns no value on bad text and one that throws, and both must agree.
 */
#include "engine/text_helpers.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::Show;

// An optional run of spaces comes first, then at most one sign, then digits or a hex prefix with
// digits. Decimal values must fit 32 signed bits, but hex digits fill the 32 bits as a pattern:
// "$FFFFFFFF" is -1, and a minus sign before it gives 1. Leading zeros do not count towards the
// size, so "$000000000FFFFFFF" is accepted and "$100000000" is not.
TEST(TextHelpersTest, IntegerTextRule) {
  struct Case {
    std::u16string_view text;
    std::optional<std::int32_t> want;
  };
  const Case cases[] = {
      // Decimal, signs and leading spaces.
      {u"0", 0},
      {u"42", 42},
      {u"+42", 42},
      {u"-42", -42},
      {u"   7", 7},
      {u"007", 7},
      {u"2147483647", 2147483647},
      {u"-2147483648", -2147483647 - 1},
      {u"2147483648", std::nullopt},
      {u"-2147483649", std::nullopt},
      {u"99999999999999999999", std::nullopt},
      // Hexadecimal prefixes, either case of digits.
      {u"$FF", 255},
      {u"$ff", 255},
      {u"x27", 39},
      {u"X27", 39},
      {u"0x27", 39},
      {u"0X27", 39},
      {u"-$10", -16},
      {u"+x10", 16},
      {u" $1", 1},
      {u"$FFFFFFFF", -1},
      {u"$80000000", -2147483647 - 1},
      {u"-$FFFFFFFF", 1},
      {u"$000000000FFFFFFF", 0x0FFFFFFF},
      {u"$100000000", std::nullopt},
      {u"0x", std::nullopt},
      {u"$", std::nullopt},
      {u"x", std::nullopt},
      {u"xZZ", std::nullopt},
      {u"$-1", std::nullopt},
      {u"00x1", std::nullopt},
      // What the rule refuses.
      {u"", std::nullopt},
      {u" ", std::nullopt},
      {u"+", std::nullopt},
      {u"-", std::nullopt},
      {u"+-1", std::nullopt},
      {u"42 ", std::nullopt},
      {u"\t42", std::nullopt},
      {u"4 2", std::nullopt},
      {u"1e3", std::nullopt},
      {u"\uFF11", std::nullopt},  // a full-width digit is not a digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(TryStrToInt(c.text), c.want);
    if (c.want) {
      // StrToInt must accept and refuse the same texts as TryStrToInt; its error quotes the whole
      // input, spaces and signs included.
      EXPECT_EQ(StrToInt(c.text), *c.want);
    } else {
      EXPECT_THROW_MSG(StrToInt(c.text), EConvertError, "'" + ToMessageText(c.text) + "' is not a valid integer value");
    }
  }
}

// The null becomes the visible sign U+2400, since a message read as a C string would otherwise
// stop after "65".
TEST(TextHelpersTest, MessagesShowANullInsteadOfEndingThere) {
  using namespace std::string_view_literals;
  EXPECT_THROW_MSG(StrToInt(u"65\0-1"sv), EConvertError, "'65\u2400-1' is not a valid integer value");
}

// The second argument is a least width, so 0x12345 with width 2 keeps its five digits.
TEST(TextHelpersTest, IntToHexPadsButNeverCuts) {
  EXPECT_EQ(IntToHex(0, 2), u"00");
  EXPECT_EQ(IntToHex(0xAB, 2), u"AB");
  EXPECT_EQ(IntToHex(0xE9, 4), u"00E9");
  EXPECT_EQ(IntToHex(0x12345, 2), u"12345");
  EXPECT_EQ(IntToHex(0xFFFFFFFFu, 0), u"FFFFFFFF");
  EXPECT_EQ(IntToHex(7, 0), u"7");
}

TEST(TextHelpersTest, IntToStr) {
  EXPECT_EQ(IntToStr(0), u"0");
  EXPECT_EQ(IntToStr(8364), u"8364");
  EXPECT_EQ(IntToStr(-5), u"-5");
  // The lowest value has no positive counterpart in 64 bits, so plain negation before writing the
  // digits would overflow.
  EXPECT_EQ(IntToStr(INT64_MIN), u"-9223372036854775808");
}

TEST(TextHelpersTest, TrimRemovesControlsAndSpacesAtBothEnds) {
  EXPECT_EQ(Trim(u"  a b \r\n"), u"a b");
  // The length is given because the literal starts with a null, which would otherwise leave an
  // empty string.
  EXPECT_EQ(Trim(std::u16string(u"\0\t x\x1F", 5)), u"x");
  EXPECT_EQ(Trim(u" \t\r\n"), u"");
  EXPECT_EQ(Trim(u"\u00A0x\u00A0"), u"\u00A0x\u00A0");  // no-break space stays
}

TEST(TextHelpersTest, UpperCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase(u"abz AZ 09 \u00E9\u0131"), u"ABZ AZ 09 \u00E9\u0131");
}

// Removal is a single pass from left to right. In "=0=000" the code at index 2 goes, and the "=0"
// before it and the "0" after it then form a new "=00", which stays.
TEST(TextHelpersTest, RemoveNullCodes) {
  struct Case {
    std::u16string_view in, want;
  };
  const Case cases[] = {
      {u"", u""},           {u"abc", u"abc"},    {u"=00", u""},
      {u"a=00b=00", u"ab"}, {u"=0=000", u"=00"},  // what comes together is not looked at again
      {u"==000", u"=0"},    {u"=000", u"0"},     {u"=0", u"=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.in));
    EXPECT_EQ(RemoveNullCodes(c.in), c.want);
  }
}

TEST(TextHelpersTest, RemoveCrLfKeepsLoneBreaks) {
  EXPECT_EQ(RemoveCrLf(u"ab\r\ncd\r\n"), u"abcd");
  EXPECT_EQ(RemoveCrLf(u"a\rb\nc\n\r"), u"a\rb\nc\n\r");
  // Only the inner pair is removed; the CR and LF left on either side now touch, and they are kept
  // in the same way.
  EXPECT_EQ(RemoveCrLf(u"\r\r\n\n"), u"\r\n");
}

}  // namespace
}  // namespace runeweave
