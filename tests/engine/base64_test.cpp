#include "engine/base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::Show;
using testing::ShowBytes;
using testing::SpotOfFailure;
using testing::U;

TEST(Base64Test, EncodeKnownPairs) {
  const TBase64Encoding one_line(0);
  struct Case {
    std::u16string_view text, encoded;
  };
  const Case cases[] = {
      // RFC 4648, section 10.
      {u"", u""},
      {u"f", u"Zg=="},
      {u"fo", u"Zm8="},
      {u"foo", u"Zm9v"},
      {u"foob", u"Zm9vYg=="},
      {u"fooba", u"Zm9vYmE="},
      {u"foobar", u"Zm9vYmFy"},
      // Text goes through its UTF-8 bytes.
      {u"A", u"QQ=="},
      {u"AB", u"QUI="},
      {u"ABC", u"QUJD"},
      {u"Hello, World!", u"SGVsbG8sIFdvcmxkIQ=="},
      {u"\u00E9", u"w6k="},
      {u"\U0001F600", u"8J+YgA=="},
      {u"\xD83D", u"77+9"},  // a lone surrogate is written as U+FFFD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(one_line.Encode(c.text), c.encoded);
    EXPECT_EQ(TNetEncoding::Base64().Encode(c.text), c.encoded);  // short: no break
  }
}

TEST(Base64Test, BreaksLinesAfterEveryNineteenGroups) {
  const TNetEncoding& codec = TNetEncoding::Base64();
  std::u16string line;
  for (int i = 0; i < 19; ++i) line += u"eHh4";
  // A separator follows the last complete group too.
  EXPECT_EQ(codec.Encode(std::u16string(57, u'x')), line + u"\r\n");
  EXPECT_EQ(codec.Encode(std::u16string(58, u'x')), line + u"\r\neA==");
  EXPECT_EQ(codec.Encode(std::u16string(114, u'x')), line + u"\r\n" + line + u"\r\n");

  EXPECT_EQ(TBase64Encoding(8, u"|").Encode(u"abcdefg"), u"YWJjZGVm|Zw==");
  EXPECT_EQ(TBase64Encoding(4, u"|").Encode(u"abcdefg"), u"YWJj|ZGVm|Zw==");
  EXPECT_EQ(TBase64Encoding(7, u"|").Encode(u"abcdef"), u"YWJj|ZGVm|");
  const TBase64Encoding no_break(-1);
  EXPECT_EQ(no_break.Encode(std::u16string(57, u'x')), line);
}

TEST(Base64Test, EncodedLengthBoundHoldsTheOutput) {
  const TBase64Encoding codecs[] = {TBase64Encoding(), TBase64Encoding(0), TBase64Encoding(5, u"--"),
                                    TBase64Encoding(2)};
  for (const TBase64Encoding& codec : codecs) {
    for (std::size_t n = 0; n < 200; ++n) {
      const std::string bytes(n, 'q');
      ASSERT_EQ(codec.EncodeBytes(bytes).size(), codec.EncodedLengthBound(n)) << n;
    }
  }
}

TEST(Base64Test, DecodeSkipsEverythingOutsideTheAlphabet) {
  const TNetEncoding& codec = TNetEncoding::Base64();
  struct Case {
    std::u16string_view encoded, text;
  };
  const Case cases[] = {
      {u"", u""},
      {u"QUJD", u"ABC"},
      {u"QUJD\r\n", u"ABC"},
      {u" Q U J D ", u"ABC"},
      {u"QUJD====", u"ABC"},
      {u"QU-JD", u"ABC"},  // URL-safe characters are skipped, not translated
      {u"QU_JD", u"ABC"},
      {u"QUJ\u0141D", u"ABC"},  // characters above U+007F are skipped
      {u"QUI", u"AB"},
      {u"QQ", u"A"},
      {u"QQ=", u"A"},
      {u"Q", u""},
      {u"QR==", u"A"},              // unused low bits are not checked
      {u"QQ==QQ==", u"A\x04\x10"},  // "=" does not end the data
      {u"AA==", std::u16string_view(u"\0", 1)},
      {u"w6k=", u"\u00E9"},
      {u"8J+YgA==", u"\U0001F600"},
      {u"SGVsbG8sIFdvcmxkIQ==", u"Hello, World!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.encoded));
    EXPECT_EQ(codec.Decode(c.encoded), c.text);
  }
}

// The spot is the alphabet character in which the first bad byte begins.
TEST(Base64Test, DecodeFailureNamesTheCharacterOfTheFirstBadByte) {
  const struct {
    std::u16string_view encoded;
    std::size_t position;
  } kCases[] = {
      {u"/w==", 0},         // FF
      {u"QUJD/w", 4},       // "ABC" then FF
      {u"QU JD\r\n/w", 7},  // white space is skipped, the position counts it
      {u"QUH/", 2},         // 41 41 FF: the third byte begins in "H"
      {u"QUJDw6", 4},       // C3 cut short at the end
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.encoded));
    EXPECT_SPOT([&] { TNetEncoding::Base64().Decode(c.encoded); }, c.position, 1, kNotUtf8);
  }
}

TEST(Base64Test, DecodeFailsOnBytesThatAreNotUtf8) {
  for (std::u16string_view encoded : {u"/w==", u"6Q==", u"wA==", u"QUJD/w"}) {
    SCOPED_TRACE(Show(encoded));
    EXPECT_THROW_MSG(TNetEncoding::Base64().Decode(encoded), EEncodingError, kNoMappingMessage);
  }
}

TEST(Base64Test, EveryByteAndEveryTwoBytesRoundTrip) {
  for (int a = 0; a < 256; ++a) {
    for (int b = -1; b < 256; ++b) {
      std::string bytes(1, static_cast<char>(a));
      if (b >= 0) bytes += static_cast<char>(b);
      const std::u16string encoded = TBase64Encoding(0).EncodeBytes(bytes);
      ASSERT_EQ(ShowBytes(TBase64Encoding::DecodeToBytes(encoded)), ShowBytes(bytes));
    }
  }
}

TEST(Base64Test, RandomTextsRoundTripThroughTheSharedCodec) {
  std::mt19937 rng(99);
  const TNetEncoding& codec = TNetEncoding::Base64();
  for (int i = 0; i < 2000; ++i) {
    const std::u16string text = testing::RandomText(rng, 200, /*lone_surrogates=*/false);
    SCOPED_TRACE(Show(text));
    ASSERT_EQ(codec.Decode(codec.Encode(text)), text);
  }
}

TEST(Base64Test, SharedInstancesAreMadeOnce) {
  EXPECT_EQ(&TNetEncoding::Base64(), &TNetEncoding::Base64());
  EXPECT_EQ(&TNetEncoding::URL(), &TNetEncoding::URL());
  EXPECT_EQ(&TNetEncoding::HTML(), &TNetEncoding::HTML());
  EXPECT_NE(static_cast<const void*>(&TNetEncoding::Base64()), static_cast<const void*>(&TNetEncoding::URL()));
}

// The vector paths against the plain loops: every byte value in every place
// of a vector step, the lengths around the step widths, every line setting,
// and characters outside the alphabet at every offset of the decoder's
// groups.
TEST(Base64Test, GivesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(31);
  const TBase64Encoding line_settings[] = {TBase64Encoding(), TBase64Encoding(0), TBase64Encoding(4),
                                           TBase64Encoding(12, u"\n")};
  for (std::size_t length = 0; length < 200; ++length) {
    std::string bytes(length, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    for (const TBase64Encoding& codec : line_settings) {
      ASSERT_TRUE(testing::SameAtEveryLevel([&] { return codec.EncodeBytes(bytes); }, ShowBytes(bytes)));
    }
    const std::u16string encoded = TBase64Encoding(0).EncodeBytes(bytes);
    ASSERT_TRUE(testing::SameAtEveryLevel([&] { return TBase64Encoding::DecodeToBytes(encoded); }, Show(encoded)));
  }
  for (int value = 0; value < 256; ++value) {
    for (const std::string& bytes :
         testing::PieceAtEveryOffset(std::string("x"), std::string(1, static_cast<char>(value)), 40)) {
      ASSERT_TRUE(testing::SameAtEveryLevel([&] { return TBase64Encoding(0).EncodeBytes(bytes); }, ShowBytes(bytes)));
      ASSERT_TRUE(testing::SameAtEveryLevel([&] { return CountBase64Alphabet(bytes); }, ShowBytes(bytes)));
    }
  }
  // Every character class of the decoder and the count (the alphabet's
  // edges, padding, white space, URL-safe characters, and units above 0x7F
  // and 0xFF) inside a run of alphabet characters.
  for (const char16_t c : {u'A',      u'Z',      u'a',      u'z',      u'0',
                           u'9',      u'+',      u'/',      u'=',      u'-',
                           u'_',      u'@',      u'[',      u'`',      u'{',
                           u' ',      u'\r',     u'\n',     u'\0',     u'\u007F',
                           u'\u00C1', u'\u0141', u'\u8041', u'\uFF2B', char16_t{0xD83D}}) {
    for (const std::u16string& text : testing::PieceAtEveryOffset(std::u16string(u"Q"), std::u16string(1, c), 40)) {
      ASSERT_TRUE(testing::SameAtEveryLevel([&] { return TBase64Encoding::DecodeToBytes(text); }, Show(text)));
      ASSERT_TRUE(
          testing::SameAtEveryLevel([&] { return CountBase64Alphabet(std::u16string_view(text)); }, Show(text)));
    }
  }
  // Long texts across the blocks the codec works in.
  for (int i = 0; i < 40; ++i) {
    const std::u16string text = testing::RandomText(rng, 20000, /*lone_surrogates=*/true);
    std::u16string encoded = TNetEncoding::Base64().Encode(text);
    ASSERT_TRUE(
        testing::SameAtEveryLevel([&] { return TNetEncoding::Base64().Encode(text); }, Show(text.substr(0, 60))));
    if (i % 2 == 1) encoded.insert(rng() % (encoded.size() + 1), u"=\u00E9 ");
    ASSERT_TRUE(
        testing::SameAtEveryLevel([&] { return TNetEncoding::Base64().Decode(encoded); }, Show(encoded.substr(0, 60))));
    ASSERT_TRUE(testing::SameAtEveryLevel([&] { return CountBase64Alphabet(std::u16string_view(encoded)); },
                                          Show(encoded.substr(0, 60))));
  }
}

// The byte forms: EncodeBytesToAscii is EncodeBytes one byte per
// character, and decoding the UTF-8 bytes of a text equals decoding the text
// (the bytes of a character from U+0080 on are all outside the alphabet).
TEST(Base64Test, ByteFormsMatchTheTextForms) {
  std::mt19937 rng(61);
  for (int i = 0; i < 300; ++i) {
    std::string bytes(rng() % 400, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    for (const TBase64Encoding& codec : {TBase64Encoding(), TBase64Encoding(0), TBase64Encoding(8, u"-")}) {
      const std::u16string text = codec.EncodeBytes(bytes);
      ASSERT_TRUE(testing::SameAtEveryLevel([&] { return codec.EncodeBytesToAscii(bytes); }, ShowBytes(bytes)));
      ASSERT_EQ(codec.EncodeBytesToAscii(bytes), std::string(text.begin(), text.end())) << ShowBytes(bytes);
    }
    std::u16string encoded = TBase64Encoding(0).EncodeBytes(bytes);
    const std::u16string noise = testing::RandomText(rng, 6, /*lone_surrogates=*/false);
    encoded.insert(rng() % (encoded.size() + 1), noise);
    const std::string utf8 = EncodeUtf8(encoded);
    ASSERT_TRUE(testing::SameAtEveryLevel([&] { return TBase64Encoding::DecodeToBytes(utf8); }, Show(encoded)));
    ASSERT_EQ(ShowBytes(TBase64Encoding::DecodeToBytes(utf8)), ShowBytes(TBase64Encoding::DecodeToBytes(encoded)))
        << Show(encoded);
  }
}

}  // namespace
}  // namespace runeweave
