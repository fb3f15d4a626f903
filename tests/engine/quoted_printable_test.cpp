#include "engine/quoted_printable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/byte_encoding.h"
#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::RandomText;
using testing::Show;
using testing::ShowBytes;
using testing::U;

std::u16string EncodeUtf8Text(std::u16string_view text) {
  return TIdEncoderQuotedPrintable::EncodeString(text, &kUtf8ByteEncoding);
}

std::u16string DecodeUtf8Text(std::u16string_view text) {
  return TIdDecoderQuotedPrintable::DecodeString(text, &kUtf8ByteEncoding);
}

// `count` letters "a".
std::u16string A(std::size_t count) { return std::u16string(count, u'a'); }

// What the encoder keeps of a text's lines: every line end (CR LF, a lone CR
// or a lone LF) as CR LF, and a CR LF after a last line that has none.
template <typename String>
String WithCrLfLines(const String& text) {
  String out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += '\r';
      out += '\n';
    } else {
      out += text[i];
    }
  }
  if (!out.empty() && out.back() != '\n') {
    out += '\r';
    out += '\n';
  }
  return out;
}

TEST(QuotedPrintableTest, SafeBytesArePrintableAsciiButEquals) {
  // RFC 2045 section 6.7 rule 2, written out.
  constexpr std::string_view kSafe =
      "!\"#$%&'()*+,-./0123456789:;<>?@"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
      "abcdefghijklmnopqrstuvwxyz{|}~";
  ASSERT_EQ(kSafe.size(), 93u);
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(IsQuotedPrintableSafe(static_cast<unsigned char>(b)),
              kSafe.find(static_cast<char>(b)) != std::string_view::npos);
  }
}

TEST(QuotedPrintableTest, EncodesTheUtf8BytesOfEachLine) {
  const struct {
    std::u16string text;
    std::u16string encoded;
  } kCases[] = {
      {u"", u""},
      {u"abc", u"abc\r\n"},
      {u"abc\r\n", u"abc\r\n"},
      {u"a=b", u"a=3Db\r\n"},
      {u".x", u"=2Ex\r\n"},
      {u"x.y", u"x.y\r\n"},
      {u"a\r\n.b", u"a\r\n=2Eb\r\n"},
      {u"a b", u"a b\r\n"},
      {u"a ", u"a=20\r\n"},
      {u"a\t", u"a=09\r\n"},
      {u"a\tb", u"a\tb\r\n"},
      {u"a \r\nb", u"a=20\r\nb\r\n"},
      {u" ", u"=20\r\n"},
      {U("é"), u"=C3=A9\r\n"},
      {U("€"), u"=E2=82=AC\r\n"},
      {std::u16string(1, char16_t{0xD800}), u"=EF=BF=BD\r\n"},
      {std::u16string(u"a\0b", 3), u"a=00b\r\n"},
      {u"\x7F~!", u"=7F~!\r\n"},
      // Line ends: CR LF, lone CR and lone LF all become CR LF.
      {u"a\nb", u"a\r\nb\r\n"},
      {u"a\rb", u"a\r\nb\r\n"},
      {u"a\n\rb", u"a\r\n\r\nb\r\n"},
      {u"\r\n", u"\r\n"},
      {u"\n\n", u"\r\n\r\n"},
      {u"\r\n\r\nx", u"\r\n\r\nx\r\n"},
      // Soft line breaks once a line reaches 70 characters.
      {A(75), A(70) + u"=\r\n" + A(5) + u"\r\n"},
      {A(70), A(70) + u"=\r\n\r\n"},
      {A(140), A(70) + u"=\r\n" + A(70) + u"=\r\n\r\n"},
      {A(69) + U("é"), A(69) + u"=C3=\r\n=A9\r\n"},
      {A(70) + u".", A(70) + u"=\r\n=2E\r\n"},
      {A(68) + u"=", A(68) + u"=3D=\r\n\r\n"},
      {A(69) + u" ", A(69) + u"=20=\r\n\r\n"},
      {A(69) + u" b", A(69) + u" =\r\nb\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(EncodeUtf8Text(c.text), c.encoded);
  }
}

TEST(QuotedPrintableTest, DecodesEscapesAndSoftLineBreaks) {
  const struct {
    std::u16string_view encoded;
    std::u16string text;
  } kCases[] = {
      {u"", u""},
      {u"Caf=C3=A9", U("Café")},
      {u"Caf=c3=a9", U("Café")},
      {u"a=3Db", u"a=b"},
      {u"a=\r\nb", u"ab"},
      {u"a=\nb", u"ab"},
      {u"a=\n\nb", u"ab"},
      {u"a=\r\rb", u"ab"},
      {u"a=\r\n\r\nb", u"a\r\nb"},  // the soft break takes two bytes at most
      {u"a= \r\nb", u"a \r\nb"},    // a space after "=" is no soft break
      {u"a=", u"a"},
      {u"a=4", u"a\x04"},
      {u"a=4G", u"a\x04G"},
      {u"=G1", u"G1"},
      {u"==41", u"A"},  // the second "=" is read as usual
      {u"=414", u"A4"},
      {u"=4\r\nb", u"\x04\r\nb"},
      {u"x=20\r\ny", u"x \r\ny"},
      {u"x=20\ny", u"x \r\ny"},
      {u"x=20\n\ny", u"x \r\ny"},
      {u"x=20=20\r\ny", u"x  \r\ny"},
      {u"x=20y", u"x y"},
      // The end of the text is trimmed down to its CR and LF bytes.
      {u"abc \t \r\n", u"abc\r\n"},
      {u"abc  \r\ndef", u"abc  \r\ndef"},
      {u"abc \r\n \r\n\t", u"abc\r\n\r\n"},
      {u"a= ", u"a"},
      {u"a=\t\r\n", u"a"},
      {u"x=20 \t", u"x "},
      {u"x=20\r\n  ", u"x \r\n"},
      {u" \t", u""},
      // Characters of the text are read as single bytes.
      {u"\u00E9", u"\uFFFD"},
      {u"\u0141", u"?"},
      {u"=00", std::u16string(1, u'\0')},
      {u"=FF", u"\uFFFD"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Show(c.encoded));
    EXPECT_EQ(DecodeUtf8Text(c.encoded), c.text);
  }
}

TEST(QuotedPrintableTest, AgreesWithPythonWhereTheRulesMeet) {
  // Rows from Python's binascii, e.g.
  //   python3 -c 'import binascii; print(binascii.b2a_qp(b"a=b"))'
  //   python3 -c 'import binascii; print(binascii.a2b_qp(b"caf=c3=a9"))'
  // b2a_qp ends its output without a line break where its input does; this
  // encoder always ends the last line with CR LF, added below.
  const struct {
    std::string_view bytes;
    std::string_view b2a_qp;
  } kEncoded[] = {
      {"a=b", "a=3Db"},
      {"Caf\xC3\xA9", "Caf=C3=A9"},
      {"hello world", "hello world"},
      {"tab\there", "tab\there"},
      {"end ", "end=20"},
      {"end\t", "end=09"},
      {std::string_view("\x00\x01\x7F\x80\xFF", 5), "=00=01=7F=80=FF"},
      {"line1\r\nline2", "line1\r\nline2"},
      {"x. y", "x. y"},
  };
  for (const auto& c : kEncoded) {
    SCOPED_TRACE(ShowBytes(c.bytes));
    EXPECT_EQ(TIdEncoderQuotedPrintable().EncodeBytes(c.bytes), std::string(c.b2a_qp) + "\r\n");
  }
  const struct {
    std::string_view encoded;
    std::string_view a2b_qp;
  } kDecoded[] = {
      {"Caf=C3=A9", "Caf\xC3\xA9"},
      {"caf=c3=a9", "caf\xC3\xA9"},
      {"a=\r\nb", "ab"},
      {"a=\nb", "ab"},
      {"=3D", "="},
      {"=41=42", "AB"},
      {"soft=\r\nbreak=\r\n", "softbreak"},
      {"abc=20\r\ndef", "abc \r\ndef"},
      {"abc  \r\ndef", "abc  \r\ndef"},
      {"a=", "a"},
      {"x=20", "x "},
  };
  for (const auto& c : kDecoded) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(TIdDecoderQuotedPrintable().DecodeBytes(c.encoded), c.a2b_qp);
  }
}

TEST(QuotedPrintableTest, WithoutAByteEncodingUsesOneBytePerUnit) {
  EXPECT_EQ(TIdEncoderQuotedPrintable::EncodeString(u"\u00E9\u0141x"), u"=E9?x\r\n");
  EXPECT_EQ(TIdDecoderQuotedPrintable::DecodeString(u"=E9=FF\u0141"), u"\u00E9\u00FF?");
}

// Checks what every encoder output must look like: printable ASCII, "=" only
// in front of two hex digits or as a soft break, lines of at most 72
// characters before a soft break's "=", and CR only in CR LF.
void ExpectWellFormedEncoding(std::string_view encoded) {
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < encoded.size() && encoded[i + 1] == '\n') << "at " << i;
      EXPECT_LE(i - line_start, 73u) << "line at " << line_start;
      line_start = i + 2;
      ++i;
      continue;
    }
    ASSERT_TRUE(c == '\t' || (c >= 0x20 && c <= 0x7E)) << "at " << i;
    if (c == '=' && !(i + 1 < encoded.size() && encoded[i + 1] == '\r')) {
      ASSERT_TRUE(i + 2 < encoded.size() && HexDigitValue(encoded[i + 1]) >= 0 && HexDigitValue(encoded[i + 2]) >= 0 &&
                  !(encoded[i + 1] >= 'a' && encoded[i + 1] <= 'f') &&
                  !(encoded[i + 2] >= 'a' && encoded[i + 2] <= 'f'))
          << "at " << i;
    }
  }
  EXPECT_EQ(line_start, encoded.size()) << "the last line ends with CR LF";
}

TEST(QuotedPrintableTest, RoundTripsEveryTwoByteInput) {
  const TIdEncoderQuotedPrintable encoder;
  const TIdDecoderQuotedPrintable decoder;
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string bytes(1, static_cast<char>(first));
      if (second >= 0) bytes += static_cast<char>(second);
      const std::string encoded = encoder.EncodeBytes(bytes);
      if (decoder.DecodeBytes(encoded) != WithCrLfLines(bytes)) {
        ADD_FAILURE() << "round trip of " << ShowBytes(bytes) << " via " << encoded;
      }
    }
  }
}

TEST(QuotedPrintableTest, RoundTripsRandomTextsUpToTheirLineEnds) {
  // decode(encode(x)) is x with every line end as CR LF and a CR LF after an
  // unended last line. Lone surrogates are left out: UTF-8 replaces them.
  std::mt19937 rng(2045);
  for (int round = 0; round < 400; ++round) {
    std::u16string text = RandomText(rng, 200, /*lone_surrogates=*/false);
    // More spaces and tabs (never in place of a surrogate half), so that
    // lines often end with them.
    if (round % 2 == 0) {
      for (char16_t& c : text) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c % 7 == 0) c = u' ';
        if (c % 11 == 0) c = u'\t';
      }
    }
    SCOPED_TRACE(Show(text));
    const std::u16string encoded = EncodeUtf8Text(text);
    ExpectWellFormedEncoding(k8BitByteEncoding.ToBytes(encoded));
    EXPECT_EQ(DecodeUtf8Text(encoded), WithCrLfLines(text));
  }
}

TEST(QuotedPrintableTest, RoundTripsRandomBytesWithoutAByteEncoding) {
  std::mt19937 rng(6);
  std::uniform_int_distribution<int> byte(0, 0xFF);
  std::uniform_int_distribution<int> kind(0, 39);
  for (int round = 0; round < 400; ++round) {
    std::u16string text(static_cast<std::size_t>(round), u'\0');
    // Mostly letters, with dots, spaces, any byte and lines long enough for
    // soft breaks.
    for (char16_t& c : text) {
      const int k = kind(rng);
      c = k < 28   ? static_cast<char16_t>(u'a' + k % 4)
          : k < 31 ? u'.'
          : k < 34 ? u' '
          : k < 36 ? static_cast<char16_t>(byte(rng))
          : k < 37 ? u'\t'
          : k < 38 ? u'\r'
          : k < 39 ? u'\n'
                   : u'=';
    }
    SCOPED_TRACE(Show(text));
    const std::u16string encoded = TIdEncoderQuotedPrintable::EncodeString(text);
    ExpectWellFormedEncoding(k8BitByteEncoding.ToBytes(encoded));
    EXPECT_EQ(TIdDecoderQuotedPrintable::DecodeString(encoded), WithCrLfLines(text));
  }
}

// The vector paths against the plain loops: lines of every length around
// the soft break, escapes, "." and white space at every offset (also at the
// end of a line), and long texts across the codec's blocks; with UTF-8 and
// with the 8-bit conversion.
TEST(QuotedPrintableTest, GivesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(37);
  const std::vector<std::u16string> pieces = {
      u"=",     u".",   u" ",      u"\t",     u" \r\n",      u"\t\n",   u"\r",
      u"\n",    u"=00", u"=3D",    u"=3d",    u"=\r\n",      u"= \r\n", u"=20\r\n",
      u"=4",    u"=G1", u"\u00E9", u"\u20AC", u"\U0001F600", u"\u0141", std::u16string(1, u'\0'),
      u"\u007F"};
  std::vector<std::u16string> texts = testing::EdgeTexts(pieces, u"a", 80, rng, 60, 4000);
  for (const std::u16string& piece : {std::u16string(u"."), std::u16string(u" "), std::u16string(u"\u00E9")}) {
    for (std::size_t length = 0; length < 160; ++length) {
      texts.push_back(std::u16string(length, u'x') + piece + u"\r\n" + piece + std::u16string(length % 17, u'y'));
    }
  }
  for (const ByteEncoding* encoding : {&kUtf8ByteEncoding, &k8BitByteEncoding}) {
    EXPECT_TRUE(testing::SameOnEveryText(
        texts, [&](const std::u16string& t) { return TIdEncoderQuotedPrintable::EncodeString(t, encoding); },
        "EncodeString"));
    EXPECT_TRUE(testing::SameOnEveryText(
        texts, [&](const std::u16string& t) { return TIdDecoderQuotedPrintable::DecodeString(t, encoding); },
        "DecodeString"));
  }
}

// Byte strings for comparing the byte-level codecs across vector levels:
// each piece at every offset of a run of filler (so around the 16-byte steps
// and the 70-column soft break), and long random mixes that cross the
// 1024-byte blocks.
std::vector<std::string> ByteEdgeTexts(const std::vector<std::string>& pieces, const std::string& filler,
                                       std::size_t span, std::mt19937& rng, int random_count, std::size_t long_pieces) {
  std::vector<std::string> texts;
  for (const std::string& piece : pieces) {
    for (std::string& text : testing::PieceAtEveryOffset(filler, piece, span)) texts.push_back(std::move(text));
  }
  std::vector<std::string> pool = pieces;
  for (int k = 0; k < 6; ++k) pool.push_back(filler);
  for (int i = 0; i < random_count; ++i) {
    texts.push_back(testing::RandomPieces(rng, pool, static_cast<std::size_t>(rng() % (long_pieces + 1))));
  }
  return texts;
}

bool EncodeBytesSameAtEveryLevel(const std::vector<std::string>& texts) {
  for (const std::string& bytes : texts) {
    if (!testing::SameAtEveryLevel(
            [&] { return TIdEncoderQuotedPrintable().EncodeBytes(bytes); },
            "EncodeBytes(" + ShowBytes(bytes.substr(0, 80)) + ", " + std::to_string(bytes.size()) + " bytes)")) {
      return false;
    }
  }
  return true;
}

bool DecodeBytesSameAtEveryLevel(const std::vector<std::string>& texts) {
  for (const std::string& bytes : texts) {
    if (!testing::SameAtEveryLevel(
            [&] { return TIdDecoderQuotedPrintable().DecodeBytes(bytes); },
            "DecodeBytes(" + ShowBytes(bytes.substr(0, 80)) + ", " + std::to_string(bytes.size()) + " bytes)")) {
      return false;
    }
  }
  return true;
}

// The encoder's vector steps against the plain rule on bytes: escapes,
// "." (escaped only when it opens an output line), spaces and tabs right
// before every kind of line end and at the very end, and lines of every
// length around the soft break, mostly literal or mostly escaped.
TEST(QuotedPrintableTest, EncodesBytesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(2045);
  const std::vector<std::string> pieces = {"=",
                                           ".",
                                           " ",
                                           "\t",
                                           " \r\n",
                                           "\t\n",
                                           " \r",
                                           "\r",
                                           "\n",
                                           "\r\n",
                                           "\n\r",
                                           "\xC3",
                                           "\xFF",
                                           "\x7F",
                                           "\x1F",
                                           ".\r\n",
                                           " .",
                                           "\t\t",
                                           "  \n",
                                           "~",
                                           std::string(1, '\0'),
                                           "\xE2\x82\xAC "};
  std::vector<std::string> texts = ByteEdgeTexts(pieces, "a", 90, rng, 200, 1500);
  // Escape-heavy filler: soft breaks fall on every offset of a step.
  for (std::string& text : ByteEdgeTexts(pieces, "\xD0", 40, rng, 100, 1500)) texts.push_back(std::move(text));
  // A line of `length` bytes, then a space or a dot and a line end, for
  // lines of literal bytes and of escapes alike.
  for (const char* fill : {"x", "\x80", "x\x80", "xx=", "x.", "x "}) {
    const std::string run = fill;
    for (std::size_t length = 0; length < 110; ++length) {
      std::string line;
      while (line.size() < length) line += run;
      line.resize(length);
      for (const char* end : {" \r\n", "\t\n", ".\r", " ", ".", "\r\n.", ""}) texts.push_back(line + end + line);
    }
  }
  // Around the 1024-byte blocks.
  for (std::size_t length = 1000; length < 1060; ++length) {
    texts.push_back(std::string(length, 'b') + " \r\n" + std::string(40, '\xC3'));
    std::string mixed;
    while (mixed.size() < length) mixed += pieces[rng() % pieces.size()] + "abcdefghijk";
    mixed.resize(length);
    texts.push_back(mixed);
  }
  EXPECT_TRUE(EncodeBytesSameAtEveryLevel(texts));
}

// The decoder's vector steps against the plain rule on bytes: every kind of
// "=" (escapes in either case, "=20" before a line end or not, soft breaks
// of one or two CR/LF bytes, a "=" followed by anything else or ending the
// text) at every offset, near the trimmed white space at the end, and
// across the 1024-byte blocks.
TEST(QuotedPrintableTest, DecodesBytesTheSameAtEveryVectorLevel) {
  std::mt19937 rng(37);
  const std::vector<std::string> pieces = {
      "=3D", "=c3", "=C3=A9", "=FF",   "=00",       "=20",   "=20\r\n", "=20\n\r", "=20\n\n", "=\r\n",
      "=\n", "=\r", "=\n\n",  "=\r\r", "=\r\n\r\n", "= ",    "=\t",     "=",       "==",      "==41",
      "=4",  "=4G", "=G1",    "=g",    "=9",        "=:",    "=@",      "=`",      "=f",      "=F0",
      " ",   "\t",  "\r\n",   "\n",    "\r",        " \r\n", "\x80",    "=\x80",   "=A\x80",  std::string(1, '\0')};
  std::vector<std::string> texts = ByteEdgeTexts(pieces, "a", 40, rng, 300, 1500);
  // The same with white space and line ends trailing at the end of the text.
  for (const std::string& piece : pieces) {
    for (std::string& text : testing::PieceAtEveryOffset(std::string("b"), piece, 24)) {
      for (const char* end : {" ", "\r\n", " \t\r\n ", "=", "= "}) texts.push_back(text + end);
    }
  }
  // Escapes back to back, so that steps end inside an escape at every
  // offset; and a bad "=" after a run of them.
  for (std::size_t count = 0; count < 24; ++count) {
    std::string escapes;
    for (std::size_t k = 0; k < count; ++k) escapes += k % 3 == 0 ? "=E2" : k % 3 == 1 ? "=82" : "x";
    for (const char* end : {"", "=", "=Z", "=\r\nq", "=20\r\nq", "=20q", "=2"}) {
      texts.push_back(escapes + end + std::string(20, 'c'));
    }
  }
  // Around the 1024-byte blocks.
  for (std::size_t length = 990; length < 1060; ++length) {
    std::string text;
    while (text.size() < length) text += pieces[rng() % pieces.size()] + "abcdefg";
    text.resize(length);
    texts.push_back(text + "=41=42=43" + std::string(30, 'd'));
  }
  EXPECT_TRUE(DecodeBytesSameAtEveryLevel(texts));
}

}  // namespace
}  // namespace runeweave
