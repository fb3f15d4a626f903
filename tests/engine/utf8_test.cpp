#include "engine/utf8.h"
#include "engine/utf16.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/errors.h"
#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::Show;
using testing::ShowBytes;

TEST(Utf8Test, KnownPairs) {
  struct Case {
    std::u16string_view text;
    std::string_view bytes;
  };
  const Case cases[] = {
      {u"", ""},
      {u"A", "A"},
      {std::u16string_view(u"\0", 1), std::string_view("\0", 1)},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      // Unpaired surrogates have no UTF-8 form: U+FFFD each.
      {u"\xD83D", "\xEF\xBF\xBD"},
      {u"\xDE00", "\xEF\xBF\xBD"},
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {u"a\xD83D"
       u"b",
       "a\xEF\xBF\xBD"
       "b"},
      {u"\uFEFFA",
       "\xEF\xBB\xBF"
       "A"},  // a byte-order mark is an ordinary character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(ShowBytes(EncodeUtf8(c.text)), ShowBytes(c.bytes));
    EXPECT_EQ(Utf8Length(c.text), c.bytes.size());
  }
}

TEST(Utf8Test, RefusesEveryIllFormedSequence) {
  const std::string_view bad[] = {
      "\xE9",              // lone lead byte
      "\xC3",              // cut short at the end
      "\xE2\x82",          // cut short at the end
      "\xC0\xAF",          // overlong
      "\xC1\xBF",          // overlong
      "\xE0\x80\xAF",      // overlong 3-byte form
      "\xF0\x8F\xBF\xBF",  // overlong 4-byte form
      "\xED\xA0\xBD",      // encoded surrogate
      "\xED\xBF\xBF",      // encoded surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",  // lead byte beyond F4
      "\x80",              // stray continuation byte
      "\xFF",
      "A\xC3(",                // continuation replaced by ASCII
      "abcdefghijklmnop\xC3",  // after an ASCII run longer than a word
  };
  for (std::string_view bytes : bad) {
    SCOPED_TRACE(ShowBytes(bytes));
    EXPECT_FALSE(IsWellFormedUtf8(bytes));
    EXPECT_THROW_MSG(DecodeUtf8Strict(bytes), EEncodingError, kNoMappingMessage);
  }
  EXPECT_EQ(DecodeUtf8Strict("\xEF\xBB\xBF"
                             "A"),
            u"\uFEFFA");
  EXPECT_EQ(DecodeUtf8Strict(std::string_view("\0", 1)), std::u16string(1, u'\0'));
}

TEST(Utf8Test, OneReplacementPerMaximalSubpart) {
  struct Case {
    std::string_view bytes;
    std::u16string_view text;
  };
  const Case cases[] = {
      {"A\xE9"
       "B",
       u"A\uFFFDB"},
      {"\xFF", u"\uFFFD"},
      {"\xE2\x82", u"\uFFFD"},  // one truncated sequence, one U+FFFD
      {"\xE2\x82"
       "A",
       u"\uFFFDA"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},  // C0 is never a lead byte
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x9F\x98", u"\uFFFD"},
      // The example of Unicode 15, table 3-8.
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ShowBytes(c.bytes));
    EXPECT_EQ(DecodeUtf8Lenient(c.bytes), c.text);
  }
}

TEST(Utf8Test, EveryCodeUnitRoundTrips) {
  for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string text(1, static_cast<char16_t>(unit));
    const bool surrogate = IsSurrogate(text[0]);
    const std::u16string want = surrogate ? u"\uFFFD" : text;
    const std::string bytes = EncodeUtf8(text);
    ASSERT_EQ(DecodeUtf8Strict(bytes), want) << "unit " << unit;
    ASSERT_EQ(DecodeUtf8Lenient(bytes), want) << "unit " << unit;
  }
}

TEST(Utf8Test, RandomTextsRoundTrip) {
  std::mt19937 rng(2024);
  for (int i = 0; i < 2000; ++i) {
    const std::u16string text = testing::RandomText(rng, 64, /*lone_surrogates=*/false);
    SCOPED_TRACE(Show(text));
    const std::string bytes = EncodeUtf8(text);
    ASSERT_EQ(bytes.size(), Utf8Length(text));
    ASSERT_EQ(DecodeUtf8Strict(bytes), text);
  }
}

// Strict succeeds exactly where lenient writes no U+FFFD that the bytes did
// not spell themselves, and then both give the same text.
void ExpectDecodersAgree(std::string_view bytes) {
  const std::u16string lenient = DecodeUtf8Lenient(bytes);
  std::size_t spelled = 0;
  for (std::size_t at = bytes.find("\xEF\xBF\xBD"); at != std::string_view::npos;
       at = bytes.find("\xEF\xBF\xBD", at + 3)) {
    ++spelled;
  }
  std::size_t written = 0;
  for (char16_t c : lenient) written += c == 0xFFFD;
  const bool well_formed = IsWellFormedUtf8(bytes);
  ASSERT_EQ(well_formed, written == spelled) << ShowBytes(bytes);
  if (well_formed) {
    ASSERT_EQ(DecodeUtf8Strict(bytes), lenient) << ShowBytes(bytes);
  } else {
    ASSERT_THROW(DecodeUtf8Strict(bytes), EEncodingError) << ShowBytes(bytes);
  }
}

TEST(Utf8Test, StrictAndLenientAgreeOnEveryTwoByteString) {
  for (int a = 0; a < 256; ++a) {
    ExpectDecodersAgree(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      const char pair[] = {static_cast<char>(a), static_cast<char>(b)};
      ExpectDecodersAgree(std::string_view(pair, 2));
    }
  }
}

TEST(Utf8Test, StrictAndLenientAgreeOnRandomBytes) {
  std::mt19937 rng(7);
  // Bytes drawn mostly from the interesting ranges: ASCII, continuation
  // bytes and lead bytes, so that near-valid sequences are common.
  const unsigned char pool[] = {0x41, 0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2,
                                0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xBD};
  for (int i = 0; i < 20000; ++i) {
    std::string bytes(rng() % 24, '\0');
    for (char& b : bytes) b = static_cast<char>(pool[rng() % sizeof pool]);
    ExpectDecodersAgree(bytes);
  }
}

// The vector paths against the plain loops, on sequences of every kind at
// every offset of a vector step, and on long texts that cross the blocks
// the conversions work in.

// Well-formed sequences of each length and the edges of each range, and
// ill-formed ones of every kind (the rejection table above).
const std::string kUtf8Pieces[] = {
    "\xC3\xA9", "\xD0\x96", "\xDF\xBF", "\xE0\xA0\x80", "\xE2\x82\xAC", "\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBF\xBD",
    "\xEF\xBB\xBF", "\xF0\x90\x80\x80", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", std::string(1, '\0'), "\x7F",
    // ill-formed, from kFirstIllFormed on
    "\x80", "\xBF", "\xC0\xAF", "\xC1\xBF", "\xC2", "\xC2\x41", "\xE0\x80\xAF", "\xE0\x9F\xBF", "\xED\xA0\x80",
    "\xED\xBF\xBF", "\xE2\x82", "\xE2\x41\xAC", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
    "\xF0\x9F\x98", "\xF0\x9F", "\xFF", "\xFE", "\xC3\xC3\xA9", "\x80\x80\x80\x80\x80"};

constexpr std::size_t kFirstIllFormed = 14;

bool DecodersSameAtEveryLevel(const std::string& bytes) {
  const std::string shown = ShowBytes(bytes.substr(0, 120));
  return testing::SameAtEveryLevel([&] { return DecodeUtf8Strict(bytes); }, "strict " + shown) &&
         testing::SameAtEveryLevel([&] { return DecodeUtf8Lenient(bytes); }, "lenient " + shown) &&
         testing::SameAtEveryLevel([&] { return IsWellFormedUtf8(bytes); }, "check " + shown);
}

TEST(Utf8Test, DecodersGiveTheSameAtEveryVectorLevel) {
  // ASCII, two- and three-byte runs around each piece.
  for (const std::string filler : {"a", "\xD0\x96", "\xE6\xBC\xA2"}) {
    for (const std::string& piece : kUtf8Pieces) {
      for (const std::string& bytes : testing::PieceAtEveryOffset(filler, piece, 40)) {
        ASSERT_TRUE(DecodersSameAtEveryLevel(bytes));
      }
    }
  }
  // Long texts of mostly well-formed pieces, with an ill-formed one now and
  // then, across the edges of the conversion's blocks.
  std::mt19937 rng(99);
  std::vector<std::string> valid = {
      "a", " ", "\r\n", "\xC3\xA9", "\xD0\x96", "\xE2\x82\xAC", "\xE6\xBC\xA2", "\xF0\x9F\x98\x80", "the fox "};
  for (int i = 0; i < 120; ++i) {
    std::string bytes = testing::RandomPieces(rng, valid, rng() % 9000);
    if (i % 3 == 1 && !bytes.empty()) {
      bytes.insert(rng() % bytes.size(),
                   kUtf8Pieces[kFirstIllFormed + rng() % (std::size(kUtf8Pieces) - kFirstIllFormed)]);
    }
    ASSERT_TRUE(DecodersSameAtEveryLevel(bytes));
  }
}

TEST(Utf8Test, EncoderGivesTheSameAtEveryVectorLevel) {
  const std::u16string pieces[] = {u"\u007F",     u"\u0080", u"\u00E9", u"\u07FF",       u"\u0800",
                                   u"\u20AC",     u"\uD7FF", u"\uE000", u"\uFFFF",       u"\U0001F600",
                                   u"\U0010FFFF", u"\xD83D", u"\xDE00", u"\xDE00\xD83D", std::u16string(1, u'\0')};
  const auto same = [](const std::u16string& text) {
    return testing::SameAtEveryLevel([&] { return EncodeUtf8(text); }, Show(text.substr(0, 60))) &&
           testing::SameAtEveryLevel([&] { return Utf8Length(text); }, Show(text.substr(0, 60)));
  };
  for (const std::u16string filler : {u"a", u"\u0416", u"\u6F22"}) {
    for (const std::u16string& piece : pieces) {
      for (const std::u16string& text : testing::PieceAtEveryOffset(filler, piece, 40)) {
        ASSERT_TRUE(same(text));
      }
    }
  }
  std::mt19937 rng(5);
  for (int i = 0; i < 120; ++i) {
    ASSERT_TRUE(same(testing::RandomText(rng, 10000, /*lone_surrogates=*/true)));
  }
}

// Code points of four bytes are converted in vector steps too, as two
// units: sequences of every kind around them, at every offset of a step,
// and cut short where the conversion's blocks meet.
TEST(Utf8Test, DecodersGiveTheSameAroundFourByteSequences) {
  for (const std::string filler : {"\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF",
                                   "\xF0\x90\x80\x80"
                                   "a"}) {
    for (const std::string& piece : kUtf8Pieces) {
      for (const std::string& bytes : testing::PieceAtEveryOffset(filler, piece, 40)) {
        ASSERT_TRUE(DecodersSameAtEveryLevel(bytes));
      }
    }
  }
  std::mt19937 rng(4);
  const std::vector<std::string> valid = {"a",
                                          " ",
                                          "\xC3\xA9",
                                          "\xE6\xBC\xA2",
                                          "\xF0\x9F\x98\x80",
                                          "\xF0\x9F\x9A\x80",
                                          "\xF3\xA0\x80\x81",
                                          "\xF4\x8F\xBF\xBF"};
  const std::string cut[] = {"\xF0\x9F\x98", "\xF0\x9F", "\xF0", "\xE6\xBC", "\xC3"};
  for (int i = 0; i < 60; ++i) {
    std::string bytes = testing::RandomPieces(rng, valid, 2000 + rng() % 5000);
    if (i % 2 == 1) {
      // A sequence cut short just before, at or after where a block of the
      // conversion may end.
      const std::size_t edge = i % 4 == 1 ? 8192 : 16384;
      const std::size_t at = std::min<std::size_t>(bytes.size(), edge - 4 + rng() % 8);
      bytes.insert(at, cut[rng() % std::size(cut)]);
    }
    ASSERT_TRUE(DecodersSameAtEveryLevel(bytes));
    if (i % 2 == 0) {
      ASSERT_EQ(EncodeUtf8(DecodeUtf8Strict(bytes)), bytes);
    }
  }
}

// The halves of a pair are encoded apart in vector steps: unpaired halves
// next to pairs, in runs of every length, at every offset of a step and at
// the end of the text.
TEST(Utf8Test, EncoderGivesTheSameAroundSurrogates) {
  const std::u16string pieces[] = {
      u"\xD83D",      u"\xDE00", u"\xDBFF\xDFFF", u"\xD800\xDC00", u"\xD83D\xD83D\xDE00", u"\xD83D\xDE00\xDE00",
      u"\xDE00\xD83D"};
  const auto same = [](const std::u16string& text) {
    return testing::SameAtEveryLevel([&] { return EncodeUtf8(text); }, Show(text.substr(0, 60)));
  };
  for (const std::u16string filler : {u"\U0001F600", u"\u00E9\U0001F680"}) {
    for (const std::u16string& piece : pieces) {
      for (const std::u16string& text : testing::PieceAtEveryOffset(filler, piece, 40)) {
        ASSERT_TRUE(same(text));
      }
    }
  }
  // Dense random mixes of every length from empty to a few steps, and long
  // ones across the encoder's blocks.
  std::mt19937 rng(8);
  const std::vector<std::u16string> pool = {u"a",      u"\u00E9", u"\u07FF",     u"\u0800",    u"\uFFFF",
                                            u"\xD83D", u"\xDE00", u"\U0001F600", u"\U0010FFFF"};
  for (int i = 0; i < 400; ++i) {
    ASSERT_TRUE(same(testing::RandomPieces(rng, pool, i < 200 ? static_cast<std::size_t>(i) : 3000 + rng() % 3000)));
  }
}

}  // namespace
}  // namespace runeweave
