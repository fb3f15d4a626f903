#include "engine/html_encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "engine/text_helpers.h"
#include "tests/support/html_reference.h"
#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::RandomText;
using testing::Show;
using testing::U;

// std::u16string with U+0000 inside.
std::u16string Nul() { return std::u16string(1, u'\0'); }

// Pairs that hold both ways: Encode(plain) == encoded, Decode(encoded) == plain.
const std::u16string kPairs[][2] = {
    {u"", u""},
    {u"Tom & Jerry's <b>", u"Tom &amp; Jerry's &lt;b&gt;"},
    {u"\"", u"&quot;"},
    {U("é"), U("é")},
    {u"'", u"'"},
    {u"\U0001F600", u"\U0001F600"},
    {u"&amp;", u"&amp;amp;"},
    {u"&#65;", u"&amp;#65;"},
    {u"<<\">>", u"&lt;&lt;&quot;&gt;&gt;"},
    {u"\xD83D", u"\xD83D"},  // code units are copied, paired or not
};

TEST(HtmlEncodingTest, EncodesAndDecodesKnownPairs) {
  const THTMLEncoding codec;
  for (const auto& row : kPairs) {
    SCOPED_TRACE("plain " + Show(row[0]) + ", encoded " + Show(row[1]));
    EXPECT_EQ(Show(codec.Encode(row[0])), Show(row[1]));
    EXPECT_EQ(Show(codec.Decode(row[1])), Show(row[0]));
  }
}

TEST(HtmlEncodingTest, DecodesReferences) {
  const std::u16string encoded_and_plain[][2] = {
      // Named references, read once: the output is never read again.
      {u"&lt;b&gt;", u"<b>"},
      {u"&quot;", u"\""},
      {u"&amp;lt;", u"&lt;"},
      {u"&#38;lt;", u"&lt;"},
      {u"&#38;#65;", u"&#65;"},
      // Every spelling of a number by the integer text rule.
      {u"&#39;", u"'"},
      {u"&#039;", u"'"},
      {u"&#x27;", u"'"},
      {u"&#X27;", u"'"},
      {u"&#$27;", u"'"},
      {u"&#0x27;", u"'"},
      {u"&#0X27;", u"'"},
      {u"&# 39;", u"'"},
      {u"&#+39;", u"'"},
      {u"&#   x27;", u"'"},
      // Values across the ranges.
      {u"&#0;", Nul()},
      {u"&#xFFFF;", u"\uFFFF"},
      {u"&#65536;", u"\U00010000"},
      {u"&#128512;", u"\U0001F600"},
      {u"&#x1F600;", u"\U0001F600"},
      {u"&#x10FFFF;", u"\U0010FFFF"},
      {u"&#xD83D;&#xDE00;", u"\U0001F600"},  // two halves make a pair
      {u"&#xD83D;", u"\xD83D"},
      // No value is a character: negative or beyond U+10FFFF.
      {u"&#-1;", u"\uFFFD"},
      {u"&#-65;", u"\uFFFD"},
      {u"&#xFFFFFFFF;", u"\uFFFD"},  // the rule reads it as -1
      {u"&#x80000000;", u"\uFFFD"},
      {u"&#-2147483648;", u"\uFFFD"},
      {u"&#x110000;", u"\uFFFD"},
      {u"&#1114112;", u"\uFFFD"},
      // The reference text runs to the first ";" after "&#", or to the end.
      {u"&#65", u"A"},
      {u"x&#65", u"xA"},
      {u"&#65 and more", u"&#65 and more"},
      {u"&#65&#66;", u"&#65B"},
      {u"&#65;&#66", u"AB"},
      {u"&#;&#65;", u"&#;A"},
      {u"&#65;;", u"A;"},
      {u"&#x41;&#x42;&#x43;", u"ABC"},
      {u"&#65;x&#66;", u"AxB"},
      {u"&#65 ;&#66;", u"&#65 ;B"},
  };
  const THTMLEncoding codec;
  for (const auto& row : encoded_and_plain) {
    SCOPED_TRACE(Show(row[0]));
    EXPECT_EQ(Show(codec.Decode(row[0])), Show(row[1]));
  }
}

TEST(HtmlEncodingTest, LeavesWhatIsNotAReferenceAsWritten) {
  const std::u16string_view kUnchanged[] = {
      u"&apos;",        u"&nbsp;", u"&AMP;", u"&Lt;",   u"&amp",   u"&lt",
      u"AT&T",          u"&",      u"a&",    u"&&",     u"&;",     u"&#",
      u"&#x",           u"&#39 ;", u"&#;",   u"&#x;",   u"&#xZZ;", u"&#2147483648;",
      u"&#x100000000;", u"&#-;",   u"&# ;",  u"&#--1;", u"&#1e3;", u"&#\uFF11;",
  };
  const THTMLEncoding codec;
  for (const std::u16string_view text : kUnchanged) {
    SCOPED_TRACE(Show(text));
    EXPECT_EQ(Show(codec.Decode(text)), Show(text));
  }
}

TEST(HtmlEncodingTest, ReferencesWithoutSemicolonRunToTheEnd) {
  const THTMLEncoding codec;
  std::u16string many;
  for (int k = 0; k < 1000; ++k) many += u"&#65";
  // Each reference but the last runs into the next "&#" and is no number.
  const std::u16string expected = many.substr(0, many.size() - 4) + u"A";
  EXPECT_EQ(codec.Decode(many), expected);
  EXPECT_EQ(codec.Decode(many + u";"), expected);

  // A ";" in the middle ends the reference before it, and only that one.
  std::u16string before, after;
  for (int k = 0; k < 500; ++k) before += u"&#1";
  for (int k = 0; k < 500; ++k) after += u"&#2";
  const std::u16string decoded = codec.Decode(before + u";" + after);
  EXPECT_EQ(decoded, before.substr(0, before.size() - 3) + u"\x01" + after.substr(0, after.size() - 3) + u"\x02");
}

TEST(HtmlEncodingTest, RoundTripsEveryCodeUnit) {
  const THTMLEncoding codec;
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const std::u16string text(1, static_cast<char16_t>(c));
    ASSERT_EQ(codec.Decode(codec.Encode(text)), text) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

// Texts dense in "&", "#", ";", digits and reference names.
std::u16string ReferenceSoup(std::mt19937& rng) {
  static const std::u16string_view pieces[] = {u"&",      u"#",     u";",   u"x",       u"X",       u"$", u"0",
                                               u"1",      u"9",     u"F",   u" ",       u"+",       u"-", u"amp;",
                                               u"lt;",    u"quot;", u"gt",  u"65536",   u"D83",     u"a", u"\xD83D",
                                               u"\xDE00", u"&#",    u"&#x", u"1114112", u"FFFFFFFF"};
  return testing::DenseText(rng, pieces, 31);
}

TEST(HtmlEncodingTest, DecodesReferenceSoupAsThePlainRuleDoes) {
  const THTMLEncoding codec;
  std::mt19937 rng(20240615);
  for (int round = 0; round < 5000; ++round) {
    const std::u16string text = ReferenceSoup(rng);
    SCOPED_TRACE(Show(text));
    EXPECT_EQ(Show(codec.Decode(text)), Show(testing::PlainHtmlDecode(text)));
  }
}

TEST(HtmlEncodingTest, RoundTripsRandomTexts) {
  const THTMLEncoding codec;
  std::mt19937 rng(20240616);
  for (int round = 0; round < 2000; ++round) {
    const std::u16string text = round % 2 == 0 ? RandomText(rng, 64, /*lone_surrogates=*/true) : ReferenceSoup(rng);
    SCOPED_TRACE(Show(text));
    EXPECT_EQ(Show(codec.Decode(codec.Encode(text))), Show(text));
  }
}

// The vector paths against the plain loops: the four special characters
// and references of every kind at every offset of a vector step, and long
// texts across the codec's blocks.
TEST(HtmlEncodingTest, GivesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(17);
  const std::vector<std::u16string> pieces = {u"\"",
                                              u"&",
                                              u"<",
                                              u">",
                                              u"&amp;",
                                              u"&lt;",
                                              u"&quot;",
                                              u"&#39;",
                                              u"&#x1F600;",
                                              u"&#65",
                                              u"&#;",
                                              u"&",
                                              u"&AMP;",
                                              u"\u00E9",
                                              u"\U0001F600",
                                              u"'",
                                              std::u16string(1, u'\0')};
  const auto texts = testing::EdgeTexts(pieces, u"a", 40, rng, 40, 3000);
  const THTMLEncoding& codec = static_cast<const THTMLEncoding&>(TNetEncoding::HTML());
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [&](const std::u16string& t) { return codec.Encode(t); }, "Encode"));
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [&](const std::u16string& t) { return codec.Decode(t); }, "Decode"));
}

}  // namespace
}  // namespace runeweave
