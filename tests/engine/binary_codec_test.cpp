#include "engine/binary_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/errors.h"
#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::RandomText;
using testing::Repeat;
using testing::Show;
using testing::SpotOfFailure;
using testing::U;

TEST(BinaryCodecTest, WritesSignificantBitsPaddedToEightDigits) {
  const struct {
    std::uint16_t code;
    std::u16string group;
  } kCases[] = {
      {0, u"00000000"},
      {1, u"00000001"},
      {65, u"01000001"},
      {255, u"11111111"},
      {256, u"100000000"},
      {8364, u"10000010101100"},
      {0xD83D, u"1101100000111101"},
      {65535, u"1111111111111111"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(IntToBin(c.code), c.group);
  }
}

TEST(BinaryCodecTest, AddsTheWeightsOfTheFirstEightPositionsHoldingOne) {
  const struct {
    std::u16string_view piece;
    int value;
  } kCases[] = {
      {u"01000001", 65},
      {u"11111111", 255},
      {u"00000000", 0},
      {u"0100000111", 65},  // digits after the eighth are ignored
      {u"21000001", 65},    // anything but "1" adds nothing
      {u"x1x1x1x1", 85},
      {u"1\r\n00000", 128},  // line breaks are ordinary characters
      // Short pieces: the missing positions count as not "1".
      {u"1", 128},
      {u"11", 192},
      {u"0000001", 2},
      {u"1111111", 254},
      {u"", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.piece));
    EXPECT_EQ(BinToInt(c.piece), c.value);
  }
}

TEST(BinaryCodecTest, EncodesEveryCodeUnit) {
  const struct {
    std::u16string text;
    std::u16string binary;
  } kCases[] = {
      {u"", u""},
      {u"A", u"01000001"},
      {u"AB", u"01000001 01000010"},
      {U("é"), u"11101001"},
      {u"\r\n", u"00001101 00001010"},
      {U("€"), u"10000010101100"},
      {U("😀"), u"1101100000111101 1101111000000000"},  // each half of the pair
      {std::u16string(1, u'\0'), u"00000000"},
      {std::u16string(1, u'\xDC00'), u"1101110000000000"},  // lone surrogate
      {U("a€b"), u"01100001 10000010101100 01100010"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(TextToBinary(c.text), c.binary);
  }
}

TEST(BinaryCodecTest, DecodesOneCharacterPerPiece) {
  const struct {
    std::u16string_view binary;
    std::u16string text;
  } kCases[] = {
      {u"", u""},
      {u"01000001 01000010", u"AB"},
      {u"0100000111", u"A"},
      {u"21000001", u"A"},
      {u"01000001\r\n01000010", u"A"},  // only U+0020 separates
      {u"01000001\t01000010", u"A"},
      {u"00000000", std::u16string(1, u'\0')},
      {u"11101001", U("é")},
      // A group longer than eight digits keeps the value of its first eight.
      {u"10000010101100", u"\u0082"},
      {u"1101100000111101 1101111000000000", u"\u00D8\u00DE"},
      // Short pieces read as if padded on the right with non-"1".
      {u"1 01 0000001", u"\u0080\u0040\u0002"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.binary));
    EXPECT_EQ(BinaryToText(c.binary), c.text);
  }
}

TEST(BinaryCodecTest, RejectsAnEmptyPieceAndNamesWhereItStarts) {
  const struct {
    std::u16string_view binary;
    std::size_t position;
  } kCases[] = {
      {u"01000001  01000010", 9},  // two spaces in a row
      {u" 01000001", 0},           // leading space
      {u"01000001 ", 9},           // trailing space: the empty piece is at the end
      {u" ", 0},
      {u"1 1 1  1", 6},
      {u"1   1", 2},  // the first of several empty pieces
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.binary));
    EXPECT_THROW_MSG(BinaryToText(c.binary), EConvertError,
                     "Empty binary group at position " + std::to_string(c.position));
    EXPECT_SPOT([&] { BinaryToText(c.binary); }, c.position, 0, kEmptyPiece);
    EXPECT_SPOT([&] { BinaryToText(c.binary, 100); }, c.position + 100, 0, kEmptyPiece);
  }
}

TEST(BinaryCodecTest, RoundTripsEveryUnitUpToFF) {
  for (int code = 0; code <= 0xFF; ++code) {
    const std::u16string text(1, static_cast<char16_t>(code));
    SCOPED_TRACE(code);
    EXPECT_EQ(BinaryToText(TextToBinary(text)), text);
  }
}

TEST(BinaryCodecTest, RoundTripsRandomTextsOfUnitsUpToFF) {
  std::mt19937 rng(1202);
  std::uniform_int_distribution<int> unit(0, 0xFF);
  for (int round = 0; round < 300; ++round) {
    std::u16string text(static_cast<std::size_t>(round), u'\0');
    for (char16_t& c : text) c = static_cast<char16_t>(unit(rng));
    SCOPED_TRACE(Show(text));
    const std::u16string binary = TextToBinary(text);
    // Eight digits per unit, one space between two units.
    EXPECT_EQ(binary.size(), text.empty() ? 0 : text.size() * 9 - 1);
    EXPECT_EQ(BinaryToText(binary), text);
  }
}

TEST(BinaryCodecTest, EncodesEachUnitAsItsOwnGroup) {
  // Any text, lone surrogates included: the groups split at the spaces are
  // exactly IntToBin of the units, in order.
  std::mt19937 rng(77);
  for (int round = 0; round < 200; ++round) {
    const std::u16string text = RandomText(rng, 40, /*lone_surrogates=*/true);
    SCOPED_TRACE(Show(text));
    std::u16string expected;
    for (char16_t c : text) {
      if (!expected.empty()) expected += u' ';
      expected += IntToBin(c);
    }
    EXPECT_EQ(TextToBinary(text), expected);
  }
}

// The vector paths against the plain loops: wide and narrow units, and
// groups of every length and separator at every offset of a vector step.
TEST(BinaryCodecTest, GivesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(23);
  const auto texts =
      testing::EdgeTexts({u"\u00FF", u"\u0100", u"\u20AC", u"\U0001F600", u"\u0000", u" "}, u"A", 24, rng, 30, 3000);
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [](const std::u16string& t) { return TextToBinary(t); }, "TextToBinary"));
  std::vector<std::u16string> encoded;
  for (const std::u16string& text : texts) encoded.push_back(TextToBinary(text));
  // Groups of other lengths, other characters in them, and two spaces.
  const auto groups =
      testing::EdgeTexts({u"0100000111 ", u"0100 ", u"21000001 ", u"0100000\r\n1 ", u"  ", u"01000001", u" 0"},
                         u"01000001 ", 20, rng, 30, 2000);
  encoded.insert(encoded.end(), groups.begin(), groups.end());
  EXPECT_TRUE(testing::SameOnEveryText(
      encoded, [](const std::u16string& t) { return BinaryToText(t); }, "BinaryToText"));
}

// The vector reader takes the pieces a window of units at a time, whatever
// their lengths: pieces of one digit to longer than a window, and the usual
// eight-digit pieces with one space or one digit more at every place of the
// first windows (an empty piece, two short ones, a long one), across the
// blocks of the result. Every level reads what the plain loop reads, and
// fails where it fails.
TEST(BinaryCodecTest, ReadsPiecesOfEveryLengthTheSameAtEveryLevel) {
  std::mt19937 rng(64);
  std::vector<std::u16string> texts;
  for (int round = 0; round < 200; ++round) {
    const std::size_t longest = round % 2 == 0 ? 12 : 90;
    std::u16string text;
    while (text.size() < 1500) {
      if (!text.empty()) text += u' ';
      const std::size_t length = 1 + rng() % longest;
      for (std::size_t k = 0; k < length; ++k) text += u"1102"[rng() % 4];
    }
    texts.push_back(text);
  }
  const std::u16string groups = Repeat(u"01100001 ", 40) + u"10000001";
  for (std::size_t at = 0; at <= 200; ++at) {
    for (const char16_t extra : {u' ', u'1'}) {
      std::u16string text = groups;
      text.insert(at, 1, extra);
      texts.push_back(text);
    }
  }
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [](const std::u16string& t) { return BinaryToText(t); }, "BinaryToText"));
}

// Units where the group length changes (8, 9, 11, 12, 15 and 16 digits) and
// surrogates, alone and in pairs, in runs of short and of long groups: at
// every offset of a vector step and of the output's alignment, and at every
// offset around the first two block edges, every level writes what the
// plain loop writes.
TEST(BinaryCodecTest, EncodesTheSameAtEveryLevelAroundStepsAndBlocks) {
  const std::u16string pieces[] = {std::u16string(1, u'\0'),
                                   u"\u00FF",
                                   u"\u0100",
                                   u"\u07FF",
                                   u"\u0800",
                                   u"\u7FFF",
                                   u"\u8000",
                                   u"\uFFFF",
                                   u"\xD83D",
                                   u"\xDFFF",
                                   U("😀"),
                                   u"\u00FF\u0100"};
  std::vector<std::u16string> texts;
  for (const char16_t filler : {u'A', u'\u00FF', u'\u0800'}) {
    for (const std::u16string& piece : pieces) {
      for (std::size_t offset = 0; offset <= 48; ++offset) {
        texts.push_back(std::u16string(offset, filler) + piece + std::u16string(48 - offset, filler));
      }
      for (const std::size_t edge : {512, 1024}) {
        for (std::size_t offset = edge - 20; offset <= edge + 20; ++offset) {
          texts.push_back(std::u16string(offset, filler) + piece + std::u16string(1100 - offset, filler));
        }
      }
    }
  }
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [](const std::u16string& t) { return TextToBinary(t); }, "TextToBinary"));
}

}  // namespace
}  // namespace runeweave
