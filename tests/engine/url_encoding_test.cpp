/*
 * These tests check the URL form-field codec in both directions: known pairs, refused inputs with
 * their exact messages and places, every single code unit, and random texts. Encoding goes through
 * UTF-8 and decoding goes back, so surrogates and malformed bytes get cases of their own. The
 * kUnescaped list serves as an independent statement of which characters stay as they are, and the
 * expected results are built from it. The later tests run the same work at each vector level, with
 * odd pieces placed at many offsets, since a fault there may show only at certain positions.
 */
#include "engine/url_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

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

// The 72 characters a URL-encoded form field leaves as they are.
constexpr std::u16string_view kUnescaped = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$'()*-.@_";

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// `text` with every unpaired surrogate replaced by U+FFFD.
std::u16string WithLoneSurrogatesReplaced(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A high half followed by a low half is copied as two units, and the extra step of the index
    // keeps the low half from being seen again as a lone one. For D83D D83D DE00 the first unit is
    // followed by another high half, so it becomes U+FFFD, and the remaining two are kept as a
    // pair.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out += c;
      out += text[++i];
    } else {
      out += IsSurrogate(c) ? u'\uFFFD' : c;
    }
  }
  return out;
}

// Both members own their text, so a row can be built from a temporary string, as the row with a
// single U+0000 is.
struct Pair {
  std::u16string plain;
  std::u16string encoded;
};

// Pairs that hold both ways: Encode(plain) == encoded, Decode(encoded) == plain.
const Pair kPairs[] = {
    {u"", u""},
    {u"a b", u"a+b"},
    {u"a+b", u"a%2Bb"},
    {u"100%", u"100%25"},
    {u"~", u"%7E"},
    {u"a/b?c=d&e", u"a%2Fb%3Fc%3Dd%26e"},
    {u"Tom's (copy)!", u"Tom's+(copy)!"},
    {U("é"), u"%C3%A9"},
    {U("€"), u"%E2%82%AC"},
    {u"\U0001F600", u"%F0%9F%98%80"},
    {u"\r\n", u"%0D%0A"},
    {std::u16string(1, u'\0'), u"%00"},
    {u"\x7F", u"%7F"},
    {std::u16string(kUnescaped), std::u16string(kUnescaped)},
    {u"\"#%&+,/:;<=>?[\\]^`{|}", u"%22%23%25%26%2B%2C%2F%3A%3B%3C%3D%3E%3F%5B%5C%5D%5E%60%7B%7C%7D"},
    // The edges of each UTF-8 length (RFC 3629 section 3).
    {u"\u0080", u"%C2%80"},
    {u"\u07FF", u"%DF%BF"},
    {u"\u0800", u"%E0%A0%80"},
    {u"\uFFFF", u"%EF%BF%BF"},
    {u"\U00010000", u"%F0%90%80%80"},
    {u"\U0010FFFF", u"%F4%8F%BF%BF"},
    {U("a é+€ 😀."), u"a+%C3%A9%2B%E2%82%AC+%F0%9F%98%80."},
};

TEST(UrlEncodingTest, EncodesAndDecodesKnownPairs) {
  const TURLEncoding codec;
  for (const Pair& row : kPairs) {
    SCOPED_TRACE("plain " + Show(row.plain) + ", encoded " + Show(row.encoded));
    EXPECT_EQ(Show(codec.Encode(row.plain)), Show(row.encoded));
    EXPECT_EQ(Show(codec.Decode(row.encoded)), Show(row.plain));
  }
}

// UTF-8 has no form for half a pair, so each lone half is written as U+FFFD, whose bytes are EF BF
// BD. A reversed pair counts as two lone halves. In the last row only the first unit is alone, and
// the two after it still form one character.
TEST(UrlEncodingTest, EncodesUnpairedSurrogatesAsReplacementCharacter) {
  const std::u16string text_and_encoded[][2] = {
      {u"\xD83D", u"%EF%BF%BD"},
      {u"\xDE00", u"%EF%BF%BD"},
      {u"\xDE00\xD83D", u"%EF%BF%BD%EF%BF%BD"},  // reversed pair
      {u"a\xD83D b", u"a%EF%BF%BD+b"},
      {u"\xD83D\xD83D\xDE00", u"%EF%BF%BD%F0%9F%98%80"},
  };
  const TURLEncoding codec;
  for (const auto& row : text_and_encoded) {
    SCOPED_TRACE(Show(row[0]));
    EXPECT_EQ(Show(codec.Encode(row[0])), Show(row[1]));
  }
}

TEST(UrlEncodingTest, DecodesEscapesInEitherCaseAndLiteralCharacters) {
  // "%%" is taken from the left: "%%%41" is a percent sign followed by the escape for "A", while
  // "%%41" is a percent sign followed by the plain digits 41. The literal with D83D is split in
  // two because the "b" after it would be read as one more hex digit.
  const std::u16string encoded_and_plain[][2] = {
      {u"a%20b", u"a b"},
      {u"+++", u"   "},
      {u"%41%4a%4A", u"AJJ"},
      {u"%c3%a9", U("é")},
      {U("é"), U("é")},
      {u"\U0001F600", u"\U0001F600"},
      {U("é%C3%A9+€"), U("éé €")},
      // "%%" is a percent sign; both characters are consumed.
      {u"100%%", u"100%"},
      {u"%%41", u"%41"},
      {u"%%", u"%"},
      {u"%%%41", u"%A"},
      {u"%EF%BB%BF", u"\uFEFF"},  // a byte-order mark is kept
      {u"%00", std::u16string(1, u'\0')},
      // A literal unpaired surrogate stands for EF BF BD.
      {u"a\xD83D"
       u"b",
       u"a\uFFFDb"},
      {u"%ED%9F%BF", u"\uD7FF"},
  };
  const TURLEncoding codec;
  for (const auto& row : encoded_and_plain) {
    SCOPED_TRACE(Show(row[0]));
    EXPECT_EQ(Show(codec.Decode(row[0])), Show(row[1]));
  }
}

// The kind of failure decides which exception type the test expects, so the right message with the
// wrong type still fails.
enum class Failure { kInvalidEscape, kCutShort, kNotUtf8 };

struct Rejection {
  std::u16string input;
  Failure failure;
  std::string message;
};

TEST(UrlEncodingTest, RejectsMalformedEscapesAndBytesThatAreNotUtf8) {
  // Positions in messages count from 1 and point at the "%" of the failing escape: in "abc%4%41"
  // that is the fourth unit. A malformed escape is quoted as three units, here "%4%", even when
  // the third begins another escape. With fewer than two units after the "%", the escape is cut
  // short instead, and nothing is quoted. In "%%%" the first two units are already a percent sign,
  // so the third is the one reported.
  const Rejection kRejections[] = {
      {u"%zz", Failure::kInvalidEscape, "Invalid URL encoded character (%zz) at position 1"},
      {u"%4G", Failure::kInvalidEscape, "Invalid URL encoded character (%4G) at position 1"},
      {u"% 41", Failure::kInvalidEscape, "Invalid URL encoded character (% 4) at position 1"},
      {u"%u00E9", Failure::kInvalidEscape, "Invalid URL encoded character (%u0) at position 1"},
      {u"abc%4%41", Failure::kInvalidEscape, "Invalid URL encoded character (%4%) at position 4"},
      // Found by the url_decode fuzzer: a quoted U+0000 used to end the message.
      {std::u16string(u"&%\0\0z", 5), Failure::kInvalidEscape,
       "Invalid URL encoded character (%\u2400\u2400) at position 2"},
      // Positions count UTF-16 code units: a pair counts two.
      {u"\U0001F600%zz", Failure::kInvalidEscape, "Invalid URL encoded character (%zz) at position 3"},
      {U("€€%é1"), Failure::kInvalidEscape, "Invalid URL encoded character (%é1) at position 3"},
      {u"%\U0001F600", Failure::kInvalidEscape, "Invalid URL encoded character (%😀) at position 1"},
      {u"%\xD83D"
       u"1",
       Failure::kInvalidEscape, "Invalid URL encoded character (%\uFFFD1) at position 1"},
      // The malformed escape is found before the bytes are read as UTF-8.
      {u"%E9%zz", Failure::kInvalidEscape, "Invalid URL encoded character (%zz) at position 4"},
      {u"%", Failure::kCutShort, "Error decoding URL style (%XX) encoded string at position 1"},
      {u"abc%", Failure::kCutShort, "Error decoding URL style (%XX) encoded string at position 4"},
      {u"abc%4", Failure::kCutShort, "Error decoding URL style (%XX) encoded string at position 4"},
      {u"%%%", Failure::kCutShort, "Error decoding URL style (%XX) encoded string at position 3"},
      {u"%C3%A9%", Failure::kCutShort, "Error decoding URL style (%XX) encoded string at position 7"},
      {u"%E9", Failure::kNotUtf8, kNoMappingMessage},
      {u"%C3", Failure::kNotUtf8, kNoMappingMessage},
      {u"a%E9b", Failure::kNotUtf8, kNoMappingMessage},
      {u"%C0%AF", Failure::kNotUtf8, kNoMappingMessage},        // overlong
      {u"%ED%A0%BD", Failure::kNotUtf8, kNoMappingMessage},     // encoded surrogate
      {u"%F4%90%80%80", Failure::kNotUtf8, kNoMappingMessage},  // above U+10FFFF
      {u"%80", Failure::kNotUtf8, kNoMappingMessage},           // stray continuation
      {u"%FF", Failure::kNotUtf8, kNoMappingMessage},
      {U("é%A9"), Failure::kNotUtf8, kNoMappingMessage},  // literal then stray byte
  };
  const TURLEncoding codec;
  for (const Rejection& row : kRejections) {
    SCOPED_TRACE(Show(row.input));
    switch (row.failure) {
      case Failure::kInvalidEscape:
        EXPECT_THROW_MSG(codec.Decode(row.input), EConvertError, row.message);
        break;
      case Failure::kCutShort:
        EXPECT_THROW_MSG(codec.Decode(row.input), EHTTPException, row.message);
        break;
      case Failure::kNotUtf8:
        EXPECT_THROW_MSG(codec.Decode(row.input), EEncodingError, row.message);
        break;
    }
  }
}

// Unlike the positions in messages, these count from 0, in UTF-16 units of the input. In
// "a+%%b%E9" five units come before the bad escape, so the position is 5. The length covers what
// is there of the escape: 3 when whole, 2 for "%4" at the end. In "%C3%A9%C3%28" the byte 28
// cannot continue the second C3, and the spot is the escape of that C3, at 6.
TEST(UrlEncodingTest, ErrorsCarryTheEscapeThatFailed) {
  const struct {
    std::u16string_view input;
    std::size_t position;
    std::size_t length;
    FailureReason reason;
  } kCases[] = {
      {u"ab%zz", 2, 3, FailureReason::kBadEscape},
      {u"\U0001F600%4G", 2, 3, FailureReason::kBadEscape},
      {u"abc%", 3, 1, FailureReason::kCutEscape},
      {u"abc%4", 3, 2, FailureReason::kCutEscape},
      {u"%E9", 0, 3, FailureReason::kNotUtf8},
      {u"a+%%b%E9", 5, 3, FailureReason::kNotUtf8},
      {u"\u00E9\U0001F600x%C3", 4, 3, FailureReason::kNotUtf8},  // cut short at the end
      {u"%C3%A9%C3%28", 6, 3, FailureReason::kNotUtf8},
  };
  const TURLEncoding codec;
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.input));
    const FailureSpot spot = SpotOfFailure([&] { codec.Decode(c.input); });
    EXPECT_EQ(spot.position, c.position);
    EXPECT_EQ(spot.length, c.length);
    EXPECT_EQ(spot.reason, c.reason);
  }
}

TEST(UrlEncodingTest, UnescapedSetIsExactlyTheSeventyTwoCharacters) {
  // The size guards the list itself, since a character dropped from it or typed twice would change
  // the count.
  ASSERT_EQ(kUnescaped.size(), 72u);
  // The counter is wider than a code unit: a char16_t cannot exceed 0xFFFF, so the loop would
  // never end.
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const auto unit = static_cast<char16_t>(c);
    ASSERT_EQ(IsUrlUnescaped(unit), kUnescaped.find(unit) != std::u16string_view::npos)
        << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

TEST(UrlEncodingTest, EncodesEveryAsciiCharacterByTheUnescapedSet) {
  const TURLEncoding codec;
  for (char16_t c = 0; c < 0x80; ++c) {
    std::u16string expected;
    if (kUnescaped.find(c) != std::u16string_view::npos) {
      expected = std::u16string(1, c);
    } else if (c == u' ') {
      expected = u"+";
    } else {
      // An ASCII character is one byte in UTF-8, so it needs one escape: the high four bits give
      // the first digit and the low four the second. "~" is 0x7E and becomes "%7E".
      expected = {u'%', static_cast<char16_t>(kHexDigits[c >> 4]), static_cast<char16_t>(kHexDigits[c & 15])};
    }
    SCOPED_TRACE(Show(std::u16string(1, c)));
    EXPECT_EQ(Show(codec.Encode(std::u16string(1, c))), Show(expected));
  }
}

TEST(UrlEncodingTest, RoundTripsEveryCodeUnit) {
  const TURLEncoding codec;
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const std::u16string text(1, static_cast<char16_t>(c));
    // A surrogate alone is the one kind of unit that does not come back as itself, because
    // encoding has already replaced it.
    const std::u16string expected = IsSurrogate(text[0]) ? u"\uFFFD" : text;
    ASSERT_EQ(codec.Decode(codec.Encode(text)), expected) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

// True when `encoded` holds only unescaped characters, "+" and "%XX" with
// upper-case hex digits.
bool IsWellFormedEncoding(std::u16string_view encoded) {
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const char16_t c = encoded[i];
    if (c == u'%') {
      // Two units must follow the "%": in "%41" the index 0 + 2 is below the size 3 and passes,
      // while in "%4" it equals the size and fails.
      if (i + 2 >= encoded.size()) return false;
      for (const char16_t d : encoded.substr(i + 1, 2)) {
        // Lower-case digits are refused here because Decode accepts them, so a round trip alone
        // would not notice the encoder writing them.
        if (!((d >= u'0' && d <= u'9') || (d >= u'A' && d <= u'F'))) return false;
      }
      i += 2;
    } else if (c != u'+' && kUnescaped.find(c) == std::u16string_view::npos) {
      return false;
    }
  }
  return true;
}

TEST(UrlEncodingTest, RoundTripsRandomTexts) {
  const TURLEncoding codec;
  std::mt19937 rng(20240611);
  for (int round = 0; round < 2000; ++round) {
    // Odd rounds may hold unpaired surrogates. In even rounds the expected text is the input
    // itself.
    const bool lone_surrogates = round % 2 == 1;
    const std::u16string text = RandomText(rng, 64, lone_surrogates);
    SCOPED_TRACE(Show(text));
    const std::u16string encoded = codec.Encode(text);
    EXPECT_TRUE(IsWellFormedEncoding(encoded)) << Show(encoded);
    // Without unpaired surrogates this is the identity.
    EXPECT_EQ(Show(codec.Decode(encoded)), Show(WithLoneSurrogatesReplaced(text)));
  }
}

// The vector paths against the plain loops, failures included: escapes,
// "+", "%%", malformed and cut escapes and characters from U+0080 on at
// every offset of a vector step, and long texts across the codec's blocks.
TEST(UrlEncodingTest, GivesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(29);
  const std::vector<std::u16string> pieces = {
      u" ",      u"+",      u"%",      u"%41",        u"%4a",
      u"%%",     u"%zz",    u"%4G",    u"%C3%A9",     u"%E9",
      u"~",      u"\u00E9", u"\u20AC", u"\U0001F600", std::u16string(1, char16_t{0xD83D}),
      u"\u007F", u"\r\n"};
  const auto texts = testing::EdgeTexts(pieces, u"a", 40, rng, 40, 3000);
  const TNetEncoding& codec = TNetEncoding::URL();
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [&](const std::u16string& t) { return codec.Encode(t); }, "Encode"));
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [&](const std::u16string& t) { return codec.Decode(t); }, "Decode"));
  // A malformed escape makes decoding fail, so the raw texts that hold one do not show a complete
  // result. The encoder's output has only well-formed escapes, and decoding it again covers
  // complete results as well.
  std::vector<std::u16string> encoded;
  for (const std::u16string& text : texts) encoded.push_back(codec.Encode(text));
  EXPECT_TRUE(testing::SameOnEveryText(
      encoded, [&](const std::u16string& t) { return codec.Decode(t); }, "Decode"));
}

// Escapes packed together, as encoded text mostly is, with one odd piece at
// every offset of a few 16-unit steps; and each run cut at every length, so
// that an escape is cut short at every place near the end.
TEST(UrlEncodingTest, DenseEscapesGiveTheSameAtEveryVectorLevel) {
  const std::u16string fillers[] = {u"a", u"%41", u"%c3%A9", u"+%E2%82%AC", u"%F0%9F%98%80"};
  const std::u16string pieces[] = {u"%",
                                   u"%4",
                                   u"%zz",
                                   u"%4G",
                                   u"%%",
                                   u"%%41",
                                   u"%u00E9",
                                   u"%80",
                                   u"+",
                                   u"~",
                                   u"é",
                                   u"😀",
                                   std::u16string(1, char16_t{0xD83D}),
                                   std::u16string(1, u'\0')};
  std::vector<std::u16string> texts;
  for (const std::u16string& filler : fillers) {
    // Enough copies to pass 48 units, which is three steps of 16: the three-unit "%41" gets 17
    // copies, or 51 units, and the ten-unit filler gets 5, or 50.
    const std::size_t span = 48 / filler.size() + 1;
    for (const std::u16string& piece : pieces) {
      for (std::u16string& text : testing::PieceAtEveryOffset(filler, piece, span)) texts.push_back(std::move(text));
    }
    const std::u16string run = Repeat(filler, span);
    // Both ends are included, from the empty text to the whole run. For "%41", length 49 leaves a
    // bare "%" at the end and length 50 leaves "%4".
    for (std::size_t length = 0; length <= run.size(); ++length) texts.push_back(run.substr(0, length));
  }
  const TNetEncoding& codec = TNetEncoding::URL();
  EXPECT_TRUE(testing::SameOnEveryText(
      texts, [&](const std::u16string& t) { return codec.Decode(t); }, "Decode"));
}

// Every ASCII character in runs long enough for the vector steps, alone and
// at every offset among characters that are always escaped, at every level.
TEST(UrlEncodingTest, EncodesEveryAsciiCharacterInLongRuns) {
  const TURLEncoding codec;
  for (const SimdLevel level : testing::SimdLevels()) {
    const testing::ScopedSimdLevel scoped(level);
    SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)));
    for (char16_t c = 0; c < 0x80; ++c) {
      // The encoding of the character by itself is the reference for the longer texts; another
      // test checks it against the unescaped set.
      const std::u16string one = codec.Encode(std::u16string(1, c));
      ASSERT_EQ(codec.Encode(std::u16string(40, c)), Repeat(one, 40)) << "U+" << std::hex << unsigned{c};
      for (std::size_t offset = 0; offset <= 20; ++offset) {
        // The text is always 21 units long, more than one 16-unit step, with the character at each
        // place in turn. The fillers before and after it differ in encoded length, six units
        // against nine, so output written at the wrong place shows up.
        const std::u16string text = std::u16string(offset, u'\u00E9') + c + std::u16string(20 - offset, u'\u20AC');
        ASSERT_EQ(codec.Encode(text), Repeat(u"%C3%A9", offset) + one + Repeat(u"%E2%82%AC", 20 - offset))
            << "U+" << std::hex << unsigned{c} << " at " << std::dec << offset;
      }
    }
  }
}

// Long runs of escapes starting at every phase of the codec's blocks, and
// errors found far into them, at every vector level.
TEST(UrlEncodingTest, DecodesLongRunsOfEscapes) {
  const TURLEncoding codec;
  for (const SimdLevel level : testing::SimdLevels()) {
    const testing::ScopedSimdLevel scoped(level);
    SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)));
    // Twenty shifts move the start of the escapes through every place in a 16-unit step and a
    // little beyond.
    for (std::size_t shift = 0; shift < 20; ++shift) {
      const std::u16string lead(shift, u'a');
      EXPECT_EQ(codec.Decode(lead + Repeat(u"%C3%A9", 700) + u"+x"), lead + Repeat(u"\u00E9", 700) + u" x");
      // The 700 escapes take 2100 units after the lead, and positions count from 1, so the bad
      // escape is at shift + 2101. The last check puts "%E9" in front, which adds three units and
      // gives 2104.
      EXPECT_THROW_MSG(codec.Decode(lead + Repeat(u"%41", 700) + u"%4G"), EConvertError,
                       "Invalid URL encoded character (%4G) at position " + std::to_string(shift + 2101));
      EXPECT_THROW_MSG(codec.Decode(lead + Repeat(u"%41", 700) + u"%4"), EHTTPException,
                       "Error decoding URL style (%XX) encoded string at position " + std::to_string(shift + 2101));
      // A malformed escape is reported even after bytes that are not UTF-8.
      EXPECT_THROW_MSG(codec.Decode(lead + u"%E9" + Repeat(u"%41", 700) + u"%zz"), EConvertError,
                       "Invalid URL encoded character (%zz) at position " + std::to_string(shift + 2104));
    }
  }
}

}  // namespace
}  // namespace runeweave
