#include "engine/url_path.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/byte_encoding.h"
#include "engine/errors.h"
#include "engine/utf16.h"
#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::RandomText;
using testing::Repeat;
using testing::Show;
using testing::SpotOfFailure;
using testing::U;

// The 15 characters of U+0021..U+007F that the path encoder escapes.
constexpr std::u16string_view kPathUnsafe = u"*<>#%\"{}|\\^[]`+";

// Index of the first unpaired surrogate of `text`, if any.
std::optional<std::size_t> FirstLoneSurrogate(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (IsSurrogate(text[i])) {
      return i;
    }
  }
  return std::nullopt;
}

std::string LoneSurrogateMessage(std::u16string_view text, std::size_t index) {
  return IsHighSurrogate(text[index])
             ? "High surrogate char without a following low surrogate char at index: " + std::to_string(index) +
                   ". Check that the string is encoded properly"
             : "Low surrogate char without a preceding high surrogate char at index: " + std::to_string(index) +
                   ". Check that the string is encoded properly";
}

struct Pair {
  std::u16string plain;
  std::u16string encoded;
};

// Pairs that hold both ways: PathEncode(plain) == encoded and
// URLDecode(encoded) == plain.
const Pair kPairs[] = {
    {u"", u""},
    {u"a b/c?d=e&f", u"a%20b/c?d=e&f"},
    {u"100%", u"100%25"},
    {u"a+b", u"a%2Bb"},
    {u"<x>", u"%3Cx%3E"},
    {u"~user", u"~user"},
    {u"\t", u"%09"},
    {u"\r\n", u"%0D%0A"},
    {std::u16string(1, u'\0'), u"%00"},
    {U("é"), u"%C3%A9"},
    {u"\U0001F600", u"%F0%9F%98%80"},
    {u"\u0080", u"%C2%80"},
    {u"\uFFFF", u"%EF%BF%BF"},
    {std::u16string(kPathUnsafe), u"%2A%3C%3E%23%25%22%7B%7D%7C%5C%5E%5B%5D%60%2B"},
    // DEL and the punctuation that may stand in a path or a query.
    {u"\x7F!$&'(),-./:;=?@_~", u"\x7F!$&'(),-./:;=?@_~"},
    // A run of escaped characters of every length, one after the other.
    {U("é😀< €x"), u"%C3%A9%F0%9F%98%80%3C%20%E2%82%ACx"},
};

TEST(UrlPathTest, EncodesAndDecodesKnownPairs) {
  for (const Pair& row : kPairs) {
    SCOPED_TRACE("plain " + Show(row.plain) + ", encoded " + Show(row.encoded));
    EXPECT_EQ(Show(TIdURI::PathEncode(row.plain)), Show(row.encoded));
    EXPECT_EQ(Show(TIdURI::URLDecode(row.encoded)), Show(row.plain));
  }
}

TEST(UrlPathTest, RefusesUnpairedSurrogatesWithTheirIndex) {
  const std::pair<std::u16string, std::string> kRejections[] = {
      {u"\xD83D",
       "High surrogate char without a following low surrogate char at index: 0. "
       "Check that the string is encoded properly"},
      {u"ab\xD83D",
       "High surrogate char without a following low surrogate char at index: 2. "
       "Check that the string is encoded properly"},
      {u"\xD83Dx",
       "High surrogate char without a following low surrogate char at index: 0. "
       "Check that the string is encoded properly"},
      {u"\xD83D\xD83D\xDE00",
       "High surrogate char without a following low surrogate char at "
       "index: 0. Check that the string is encoded properly"},
      {u"\xDE00",
       "Low surrogate char without a preceding high surrogate char at index: 0. "
       "Check that the string is encoded properly"},
      {u"a\xDE00\xD83D",
       "Low surrogate char without a preceding high surrogate char at "
       "index: 1. Check that the string is encoded properly"},
      {u"\U0001F600\xDE00",
       "Low surrogate char without a preceding high surrogate char at "
       "index: 2. Check that the string is encoded properly"},
      {u"<\xDE00",
       "Low surrogate char without a preceding high surrogate char at index: 1. "
       "Check that the string is encoded properly"},
  };
  for (const auto& [text, message] : kRejections) {
    SCOPED_TRACE(Show(text));
    EXPECT_THROW_MSG(TIdURI::PathEncode(text), EArgumentOutOfRangeException, message);
    // The spot is the surrogate the message names.
    const std::string index = std::string(message).substr(std::string(message).find("index: ") + 7);
    EXPECT_SPOT([&] { TIdURI::PathEncode(text); }, std::stoul(index), 1, kUnpairedSurrogate);
  }
}

TEST(UrlPathTest, DecodesForgivingly) {
  const std::u16string encoded_and_plain[][2] = {
      {u"a+b", u"a+b"},  // "+" is not a space here
      {u"%41%42", u"AB"},
      {u"%u00E9", U("é")},
      {u"%U00e9", U("é")},
      {U("é"), U("é")},
      {u"%uD83D%uDE00", u"\uFFFD\uFFFD"},  // each escape converted alone
      {u"%e9", u"\uFFFD"},                 // a lone byte E9 is not UTF-8
      {u"%F0%9F", u"\uFFFD"},              // one maximal ill-formed subpart
      {u"a\xD83D"
       u"b",
       u"a\uFFFDb"},  // a literal unpaired surrogate
      // Escapes that cannot be read are dropped with what they took.
      {u"100%", u"100"},
      {u"50%off", u"50f"},
      {u"%%41", u"1"},
      {u"%zz", u""},
      {u"%x41", u"1"},
      {u"% 41", u"1"},
      {u"%u", u""},
      {u"%U", u""},
      {u"%u 41", u""},
      {u"%u%41", u""},
      {u"%uzz41x", u"x"},
      // Escapes cut short by the end of the text, or ended by characters at
      // or below U+0020, which are removed with the escape.
      {u"%4", u"\x04"},
      {u"%4 x", u"\x04x"},
      {u"%4\t\t", u"\x04\t"},
      {u"% ", u""},
      {u"%u41", u"A"},
      {u"%u4\t", u"\x04"},
      {u"%u41 ", u"A"},
      {u"%u41 x", u""},  // the four characters "41 x" are not a number
      // Full escapes.
      {u"%u0041x", u"Ax"},
      {u"%u00411", u"A1"},
      {u"%u12345", u"\u12345"},
      {u"%uFFFF", u"\uFFFF"},
      {u"%u0000", std::u16string(1, u'\0')},
      {u"%41%", u"A"},
  };
  for (const auto& row : encoded_and_plain) {
    SCOPED_TRACE(Show(row[0]));
    EXPECT_EQ(Show(TIdURI::URLDecode(row[0])), Show(row[1]));
  }
}

// Each code unit as eight copies of its low byte, so that no fixed number of
// bytes per character bounds the output.
std::string EightFold(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) bytes.append(8, static_cast<char>(c & 0xFF));
  return bytes;
}
std::u16string Latin1(std::string_view bytes) {
  std::u16string text;
  for (const char b : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(b));
  return text;
}
const ByteEncoding kEightFold = {&EightFold, &Latin1};

TEST(UrlPathTest, UsesTheGivenByteEncoding) {
  struct Row {
    const ByteEncoding* encoding;
    std::u16string plain;
    std::u16string encoded;
  };
  const Row rows[] = {
      {&k8BitByteEncoding, U("é"), u"%E9"},
      {&k8BitByteEncoding, U("a€b"), u"a%3Fb"},  // no 8-bit form: "?"
      {&kUtf8ByteEncoding, U("é"), u"%C3%A9"},
      {&kEightFold, u"<<", u"%3C%3C%3C%3C%3C%3C%3C%3C%3C%3C%3C%3C%3C%3C%3C%3C"},
      {&kEightFold, U("a é"), u"a%20%20%20%20%20%20%20%20%E9%E9%E9%E9%E9%E9%E9%E9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Show(row.plain));
    EXPECT_EQ(Show(TIdURI::PathEncode(row.plain, row.encoding)), Show(row.encoded));
  }
  EXPECT_EQ(Show(TIdURI::URLDecode(u"%E9+%u20AC", &k8BitByteEncoding)), Show(U("é+?")));
  EXPECT_EQ(Show(TIdURI::URLDecode(u"%E9", &kUtf8ByteEncoding)), Show(u"\uFFFD"));
}

TEST(UrlPathTest, PathSafeSetIsPrintableAsciiAndDelWithoutTheUnsafeFifteen) {
  ASSERT_EQ(kPathUnsafe.size(), 15u);
  int safe_count = 0;
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const auto unit = static_cast<char16_t>(c);
    const bool expected = unit >= 0x21 && unit <= 0x7F && kPathUnsafe.find(unit) == std::u16string_view::npos;
    ASSERT_EQ(IsPathSafe(unit), expected) << "U+" << std::hex << static_cast<unsigned>(c);
    safe_count += expected ? 1 : 0;
  }
  // 52 letters, 10 digits, 17 punctuation characters and DEL.
  EXPECT_EQ(safe_count, 80);
}

TEST(UrlPathTest, EncodesEveryAsciiCharacterByThePathSafeSet) {
  for (char16_t c = 0; c < 0x80; ++c) {
    const bool safe = c >= 0x21 && kPathUnsafe.find(c) == std::u16string_view::npos;
    const std::u16string expected = safe ? std::u16string(1, c)
                                         : std::u16string{u'%', static_cast<char16_t>(kHexDigits[c >> 4]),
                                                          static_cast<char16_t>(kHexDigits[c & 15])};
    SCOPED_TRACE(Show(std::u16string(1, c)));
    EXPECT_EQ(Show(TIdURI::PathEncode(std::u16string(1, c))), Show(expected));
  }
}

TEST(UrlPathTest, RoundTripsEveryCodeUnitOutsideTheSurrogates) {
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const std::u16string text(1, static_cast<char16_t>(c));
    if (IsSurrogate(text[0])) continue;
    ASSERT_EQ(TIdURI::URLDecode(TIdURI::PathEncode(text)), text) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

TEST(UrlPathTest, RoundTripsRandomTextsAndRefusesExactlyTheLoneSurrogates) {
  std::mt19937 rng(20240612);
  for (int round = 0; round < 2000; ++round) {
    const std::u16string text = RandomText(rng, 64, /*lone_surrogates=*/round % 2 == 1);
    SCOPED_TRACE(Show(text));
    if (const auto lone = FirstLoneSurrogate(text)) {
      EXPECT_THROW_MSG(TIdURI::PathEncode(text), EArgumentOutOfRangeException, LoneSurrogateMessage(text, *lone));
      continue;
    }
    const std::u16string encoded = TIdURI::PathEncode(text);
    for (std::size_t i = 0; i < encoded.size(); ++i) {
      if (encoded[i] == u'%') {
        ASSERT_LT(i + 2, encoded.size());
        i += 2;
      } else {
        ASSERT_TRUE(IsPathSafe(encoded[i])) << Show(encoded);
      }
    }
    EXPECT_EQ(Show(TIdURI::URLDecode(encoded)), Show(text));
  }
}

TEST(UrlPathTest, DecodingLeavesTextWithoutEscapesAsItIs) {
  std::mt19937 rng(20240613);
  for (int round = 0; round < 1000; ++round) {
    std::u16string text = RandomText(rng, 64, /*lone_surrogates=*/false);
    std::erase(text, u'%');
    SCOPED_TRACE(Show(text));
    EXPECT_EQ(Show(TIdURI::URLDecode(text)), Show(text));
  }
}

TEST(UrlPathTest, DecodingNeverFailsAndNeverLeavesAnUnpairedSurrogate) {
  // Texts dense in escapes, digits and the characters an escape trims.
  const std::u16string_view pieces[] = {u"%", u"%u", u"%U",     u"0",      u"4",         u"9", u"a",
                                        u"F", u"D8", u"DE",     u"C3",     u"E9",        u" ", u"\t",
                                        u"+", u"x",  u"\xD83D", u"\xDE00", u"\U0001F600"};
  std::mt19937 rng(20240614);
  for (int round = 0; round < 2000; ++round) {
    const std::u16string text = testing::DenseText(rng, pieces, 23);
    SCOPED_TRACE(Show(text));
    std::u16string decoded;
    ASSERT_NO_THROW(decoded = TIdURI::URLDecode(text));
    EXPECT_FALSE(FirstLoneSurrogate(decoded).has_value()) << Show(decoded);
  }
}

// The vector paths against the plain loops, failures included: escapes of
// both forms, malformed and cut ones, unsafe characters and unpaired
// surrogates at every offset of a vector step, and long texts across the
// codec's blocks; with the default UTF-8 and with the 8-bit conversion.
TEST(UrlPathTest, GivesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(31);
  const std::vector<std::u16string> pieces = {u" ",
                                              u"+",
                                              u"%",
                                              u"%41",
                                              u"%4",
                                              u"%4 x",
                                              u"%u00E9",
                                              u"%U00e9",
                                              u"%uD83D",
                                              u"%u41",
                                              u"%zz",
                                              u"%%41",
                                              u"<x>",
                                              u"\u00E9",
                                              u"\U0001F600",
                                              std::u16string(1, char16_t{0xD83D}),
                                              std::u16string(1, char16_t{0xDE00}),
                                              u"\u007F",
                                              u"\r\n",
                                              u"/?&="};
  const auto texts = testing::EdgeTexts(pieces, u"a", 40, rng, 40, 3000);
  for (const ByteEncoding* encoding : {static_cast<const ByteEncoding*>(nullptr), &k8BitByteEncoding}) {
    EXPECT_TRUE(testing::SameOnEveryText(
        texts, [&](const std::u16string& t) { return TIdURI::PathEncode(t, encoding); }, "PathEncode"));
    EXPECT_TRUE(testing::SameOnEveryText(
        texts, [&](const std::u16string& t) { return TIdURI::URLDecode(t, encoding); }, "URLDecode"));
  }
}

// Escapes packed together, as encoded paths mostly are, with one odd piece
// at every offset of a few 16-unit steps; and each run cut at every length,
// so that an escape is cut short at every place near the end.
TEST(UrlPathTest, DenseEscapesGiveTheSameAtEveryVectorLevel) {
  const std::u16string fillers[] = {u"a", u"%41", u"%c3%A9", u"/%E2%82%AC", u"%F0%9F%98%80"};
  const std::u16string pieces[] = {u"%",
                                   u"%4",
                                   u"%4 x",
                                   u"%zz",
                                   u"%%41",
                                   u"%u00E9",
                                   u"%U0041",
                                   u"%uD83D",
                                   u"%u4",
                                   u"%80",
                                   u"+",
                                   u"é",
                                   u"😀",
                                   std::u16string(1, char16_t{0xD83D}),
                                   std::u16string(1, char16_t{0xDE00}),
                                   std::u16string(1, u'\0')};
  std::vector<std::u16string> texts;
  for (const std::u16string& filler : fillers) {
    const std::size_t span = 48 / filler.size() + 1;
    for (const std::u16string& piece : pieces) {
      for (std::u16string& text : testing::PieceAtEveryOffset(filler, piece, span)) texts.push_back(std::move(text));
    }
    const std::u16string run = Repeat(filler, span);
    for (std::size_t length = 0; length <= run.size(); ++length) texts.push_back(run.substr(0, length));
  }
  for (const ByteEncoding* encoding : {static_cast<const ByteEncoding*>(nullptr), &k8BitByteEncoding}) {
    EXPECT_TRUE(testing::SameOnEveryText(
        texts, [&](const std::u16string& t) { return TIdURI::URLDecode(t, encoding); }, "URLDecode"));
  }
}

// Every ASCII character in runs long enough for the vector steps, alone and
// at every offset among characters that are always escaped, at every level.
TEST(UrlPathTest, EncodesEveryAsciiCharacterInLongRuns) {
  for (const SimdLevel level : testing::SimdLevels()) {
    const testing::ScopedSimdLevel scoped(level);
    SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)));
    for (char16_t c = 0; c < 0x80; ++c) {
      const std::u16string one = TIdURI::PathEncode(std::u16string(1, c));
      ASSERT_EQ(TIdURI::PathEncode(std::u16string(40, c)), Repeat(one, 40)) << "U+" << std::hex << unsigned{c};
      for (std::size_t offset = 0; offset <= 20; ++offset) {
        const std::u16string text = std::u16string(offset, u'\u00E9') + c + std::u16string(20 - offset, u'\u20AC');
        ASSERT_EQ(TIdURI::PathEncode(text), Repeat(u"%C3%A9", offset) + one + Repeat(u"%E2%82%AC", 20 - offset))
            << "U+" << std::hex << unsigned{c} << " at " << std::dec << offset;
      }
    }
  }
}

// Long runs of escapes starting at every phase of the codec's blocks, at
// every vector level.
TEST(UrlPathTest, DecodesLongRunsOfEscapes) {
  for (const SimdLevel level : testing::SimdLevels()) {
    const testing::ScopedSimdLevel scoped(level);
    SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)));
    for (std::size_t shift = 0; shift < 20; ++shift) {
      const std::u16string lead(shift, u'a');
      EXPECT_EQ(Show(TIdURI::URLDecode(lead + Repeat(u"%C3%A9", 700) + u"+%4")),
                Show(lead + Repeat(u"\u00E9", 700) + u"+\x04"));
      EXPECT_EQ(Show(TIdURI::URLDecode(lead + Repeat(u"%41", 700) + u"%u00E9%zz")),
                Show(lead + Repeat(u"A", 700) + u"\u00E9"));
    }
  }
}

}  // namespace
}  // namespace runeweave
