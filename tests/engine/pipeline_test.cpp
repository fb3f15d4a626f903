/*
 * Checks text conversion from the scheme name down to the finished string, with literal results
 * for single steps and cross-checks on random texts. A small wrapper supplies default switches, so
 * most tests state just a scheme, a direction and an input. Failures are tested by exception type
 * and message, then by the line and column worked out from the caught exception. The last test
 * compares results between vector levels, so it shows agreement between them, while the literal
 * tables show correctness.
 */
#include "engine/pipeline.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/net_encoding.h"
#include "engine/simple_cipher.h"
#include "engine/text_helpers.h"
#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using namespace std::string_view_literals;
using testing::Show;

constexpr auto kDecode = Direction::kDecode;
constexpr auto kEncode = Direction::kEncode;

// With the defaults, null codes are removed and the cipher key is 0, whose first mask is 0. That
// is why one-letter cipher lines in the tables read as plain hex: "A" is 41.
std::u16string Convert(std::u16string_view scheme, Direction direction, std::u16string_view input,
                       bool remove_nulls = true, std::uint16_t key = 0) {
  return ConvertText(scheme, direction, input, remove_nulls, key);
}

TEST(PipelineTest, EmptyInputGivesEmptyOutputForEveryScheme) {
  for (const Scheme& row : Schemes()) {
    const std::u16string_view scheme = row.name;
    SCOPED_TRACE(Show(scheme));
    EXPECT_EQ(Convert(scheme, kEncode, u""), u"");
    EXPECT_EQ(Convert(scheme, kDecode, u""), u"");
  }
}

TEST(PipelineTest, UnknownOrMiscasedSchemeGivesNothing) {
  // The lookup is case-sensitive, and an unmatched name yields an empty string instead of an
  // exception.
  EXPECT_EQ(Convert(u"base64", kEncode, u"Hi"), u"");
  EXPECT_EQ(Convert(u"Rot13", kDecode, u"Hi"), u"");
}

TEST(PipelineTest, SchemeTableSteps) {
  struct Case {
    const char* name;
    std::u16string_view scheme;
    Direction direction;
    std::u16string_view input;
    bool remove_nulls;
    // A wanted text holding a null needs the sv suffix, as in the QP row. Built from a bare
    // pointer, the view would end at the null and hold just "A".
    std::u16string_view want;
  };
  // In the Simple Encryption rows the key starts afresh on each line. After "A" under key 0 the
  // next mask is 0xAB, so a state carried over would turn 42 into the byte E9 instead of "B".
  const Case cases[] = {
      {"the road of one keystroke", u"Base64", kEncode, u"Hi", true, u"SGk="},
      {"ASCII Code picks - as separator", u"ASCII Code", kDecode, u"72-105", true, u"Hi"},
      {"ASCII Code picks - in a long text", u"ASCII Code", kDecode, u"72-105-72-105-72-105", true, u"HiHiHi"},
      {"ASCII Code picks space otherwise", u"ASCII Code", kDecode, u"72 105", true, u"Hi"},
      {"ASCII Code encodes with spaces", u"ASCII Code", kEncode, u"Hi", true, u"72 105"},
      {"Binary trims before decoding", u"Binary", kDecode, u"  01000001 01000010  ", true, u"AB"},
      {"Binary trims line breaks too", u"Binary", kDecode, u"01000001\r\n", true, u"A"},
      {"QP removes =00 when the switch is on", u"Quoted-Printable Encoding", kDecode, u"A=00B", true, u"AB"},
      {"QP keeps =00 when the switch is off", u"Quoted-Printable Encoding", kDecode, u"A=00B", false, u"A\0B"sv},
      {"Unicode Escaping", u"Unicode Escaping", kDecode, u"x\\u0041y", true, u"xAy"},
      {"HTML", u"HTML Encoding", kEncode, u"<b>", true, u"&lt;b&gt;"},
      {"URL", u"URL Encoding", kEncode, u"a b", true, u"a+b"},
      {"URL path", u"URL Path Encoding", kEncode, u"a b", true, u"a%20b"},
      {"Simple Encryption with key 0", u"Simple Encryption", kEncode, u"A", true, u"41"},
      {"Simple Encryption decodes each line + CR LF", u"Simple Encryption", kDecode, u"41\r\n42", true, u"A\r\nB\r\n"},
      {"a final line break adds no line", u"Simple Encryption", kDecode, u"41\r\n42\r\n", true, u"A\r\nB\r\n"},
      {"a bad line decodes to an empty line", u"Simple Encryption", kDecode, u"4 1\r\n42", true, u"\r\nB\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.scheme, c.direction, c.input, c.remove_nulls), c.want);
  }
}

TEST(PipelineTest, ErrorsOfTheCodecsPropagate) {
  // The "-" in the text makes it the separator, so the pieces are "72 " and "105". The space stays
  // in the first piece and makes it invalid.
  EXPECT_THROW_MSG(Convert(u"ASCII Code", kDecode, u"72 -105"), EConvertError, "'72 ' is not a valid integer value");
  // Trimming affects only the ends of the text, so the doubled space in the middle remains an
  // error.
  EXPECT_THROW(Convert(u"Binary", kDecode, u"01000001  01000010"), EConvertError);
  // The Base64 itself is well formed; it decodes to the single byte FF, which cannot occur in
  // UTF-8.
  EXPECT_THROW_MSG(Convert(u"Base64", kDecode, u"/w=="), EEncodingError, kNoMappingMessage);
}

// Where a failed conversion failed, as the status bar and the command line
// name it: line and column from 1, in characters, in the text as given.
TEST(PipelineTest, FailuresNameTheirLineAndColumn) {
  const struct {
    std::u16string_view scheme;
    Direction direction;
    std::u16string_view text;
    std::size_t line;
    std::size_t column;
  } kCases[] = {
      {u"ASCII Code", kDecode, u"72 105 x", 1, 8},
      {u"ASCII Code", kDecode, u"72 105\r\n65 x", 1, 4},         // the piece "105\r\n65"
      {u"Binary", kDecode, u"  \r\n01000001  01000010", 2, 10},  // counted before the trim
      {u"Base64", kDecode, u"QUJD\r\nQUJD\r\n/w==", 3, 1},
      {u"URL Encoding", kDecode, u"\U0001F600\U0001F600%zz", 1, 3},  // a pair is one character
      {u"URL Encoding", kDecode, u"a\rb\nc\r\nd%E9", 4, 2},
      {u"URL Encoding", kDecode, u"%", 1, 1},
      {u"URL Path Encoding", kEncode, u"ok\r\n\xDE00", 2, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.text));
    // The result is dereferenced directly, so a new row must spell its scheme exactly as the
    // scheme table does.
    const Scheme& scheme = *FindScheme(c.scheme);
    try {
      ConvertText(scheme, c.direction, c.text, {});
      // Without this, a conversion that unexpectedly succeeds would pass, because the checks are
      // all in the handler.
      ADD_FAILURE() << "no failure";
    } catch (const NamedError& e) {
      const FailureSpot spot = FailureInText(scheme, c.direction, c.text, {}, e);
      // Stops the test here, since a position that is not known cannot be turned into a line and
      // column.
      ASSERT_TRUE(spot.Known());
      const LineColumn place = LineColumnOf(c.text, spot.position);
      EXPECT_EQ(place.line, c.line);
      EXPECT_EQ(place.column, c.column);
    }
  }
}

TEST(PipelineTest, Base64OutputIsOneLineHoweverLong) {
  const std::u16string out = Convert(u"Base64", kEncode, std::u16string(1000, u'x'));
  EXPECT_EQ(out.find(u'\r'), std::u16string::npos);
  EXPECT_EQ(out.find(u'\n'), std::u16string::npos);
  // 1000 bytes make 334 groups of three, the last one padded, and each group gives 4 characters:
  // 334 * 4 = 1336.
  EXPECT_EQ(out.size(), 1336u);
}

// The scheme writes the encoding in one line directly instead of removing
// the shared codec's CR LF separators afterwards; both must give the same
// text, for every length around the 57-byte lines.
TEST(PipelineTest, Base64EncodeEqualsTheSharedCodecWithoutCrLf) {
  std::mt19937 rng(57);
  for (int i = 0; i < 600; ++i) {
    const std::u16string text = testing::RandomText(rng, i < 300 ? 130 : 3000, /*lone_surrogates=*/true);
    SCOPED_TRACE(Show(text));
    ASSERT_EQ(Convert(u"Base64", kEncode, text), RemoveCrLf(TNetEncoding::Base64().Encode(text)));
  }
  // Each "x" is one UTF-8 byte, so length equals byte count. The range reaches 231, four full
  // lines and 3 bytes more, and so meets every padding case on both sides of a line boundary.
  for (std::size_t length = 0; length <= 4 * 57 + 3; ++length) {
    const std::u16string text(length, u'x');
    ASSERT_EQ(Convert(u"Base64", kEncode, text), RemoveCrLf(TNetEncoding::Base64().Encode(text))) << length;
  }
}

TEST(PipelineTest, SimpleEncryptionRoundTripsLongTexts) {
  // A cipher line of over 4096 characters decodes whole: nothing of the end
  // of a long text is lost when the direction is swapped.
  std::u16string text;
  for (int i = 0; i < 700; ++i) text += u"line \u00E9\u20AC ";
  for (std::uint16_t key : {std::uint16_t{0}, std::uint16_t{256}, std::uint16_t{65535}}) {
    const std::u16string cipher = Convert(u"Simple Encryption", kEncode, text, true, key);
    // Each repeat is 11 UTF-8 bytes, so 700 of them give 7700 bytes and 15400 hex digits, well
    // past the bound.
    ASSERT_GT(cipher.size(), 8192u);
    // Decoding ends each line with CR LF, including the only one here, hence the added line break.
    EXPECT_EQ(Convert(u"Simple Encryption", kDecode, cipher, true, key), text + u"\r\n");
  }
}

// Every scheme in both directions at every vector level, on random texts
// and on their encodings: the fast paths of all codecs and of the pipeline's
// own steps against the plain loops, failures included.
TEST(PipelineTest, EverySchemeGivesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(53);
  std::vector<std::u16string> texts;
  for (int i = 0; i < 12; ++i) texts.push_back(testing::RandomText(rng, 3000, /*lone_surrogates=*/true));
  // Taking "=00" out of "=0=000" leaves a new "=00", so this piece exposes a level that rescans
  // where another does not. "=0" is a code cut short.
  const auto nulls = testing::EdgeTexts({u"=00", u"=0=000", u"\r\n", u"=0"}, u"a", 20, rng, 10, 500);
  texts.insert(texts.end(), nulls.begin(), nulls.end());
  for (const Scheme& row : Schemes()) {
    const std::u16string_view scheme = row.name;
    // A fresh copy for each scheme keeps one scheme's encodings out of the next one's inputs. The
    // loop below walks texts, not inputs, because appending to a vector while iterating over it
    // would invalidate the iterators.
    std::vector<std::u16string> inputs = texts;
    for (const std::u16string& text : texts) {
      // Some texts cannot be encoded, such as a lone surrogate in URL Path Encoding; those add no
      // encoded input, but the raw text is still compared.
      if (auto encoded = testing::Attempt([&] { return Convert(scheme, kEncode, text); }); encoded.result) {
        inputs.push_back(*encoded.result);
      }
    }
    for (const Direction direction : {kEncode, kDecode}) {
      for (const bool remove_nulls : {true, false}) {
        // The encoded inputs were made with key 0 but are decoded with 4242. For the cipher this
        // gives different text, which is fine because only equality between levels is checked.
        EXPECT_TRUE(testing::SameOnEveryText(
            inputs, [&](const std::u16string& t) { return ConvertText(scheme, direction, t, remove_nulls, 4242); },
            "ConvertText"))
            << testing::Shown(scheme);
      }
    }
  }
  // These two helpers take no scheme, so they are compared once, outside the loop.
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [](const std::u16string& t) { return RemoveNullCodes(t); }, "RemoveNullCodes"));
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [](const std::u16string& t) { return RemoveCrLf(t); }, "RemoveCrLf"));
}

}  // namespace
}  // namespace runeweave
