// runeweave-cli converts large inputs a piece at a time, cutting them only
// where the scheme's codec reads nothing across the cut. Here the pieces are
// a few bytes long, so that short random texts are cut at every place, and
// the result must be the bytes that converting the whole text and saving it
// gives.

#include "cli/piecewise.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/pipeline.h"
#include "engine/simple_cipher.h"
#include "engine/utf8.h"
#include "tests/support/test_util.h"
#include "textfiles/text_file.h"

namespace runeweave::cli {
namespace {

using testing::ShowBytes;

// A random text of up to `count` fragments drawn from `fragments`.
std::u16string RandomText(std::mt19937& rng, const std::vector<std::u16string_view>& fragments, int count) {
  std::u16string text;
  const int n = static_cast<int>(rng() % (count + 1));
  for (int i = 0; i < n; ++i) text += fragments[rng() % fragments.size()];
  return text;
}

// What converting the whole text and saving it writes.
std::string Whole(const Options& options, std::u16string_view text) {
  const Direction direction = options.command == Command::kEncode ? Direction::kEncode : Direction::kDecode;
  return EncodeForSave(ConvertText(options.scheme, direction, text, options.remove_nulls, options.key));
}

// Converts `text` in pieces of `piece_bytes`; every call to the sink is
// checked to come with bytes.
std::string InPieces(const Options& options, std::u16string_view text, std::size_t piece_bytes) {
  std::string out;
  const ByteSink sink = [&](std::string_view bytes) {
    EXPECT_FALSE(bytes.empty());
    out += bytes;
    return 0;
  };
  const std::string input = EncodeUtf8(text);
  const std::optional<int> status = options.command == Command::kEncode
                                        ? EncodePiecewise(options, input, sink, piece_bytes)
                                        : DecodePiecewise(options, input, sink, piece_bytes);
  EXPECT_EQ(status, std::optional<int>(0));
  return out;
}

struct SchemeCase {
  Command command;
  std::u16string_view scheme;
  std::vector<std::u16string_view> fragments;
};

TEST(Piecewise, SmallPiecesGiveTheWholeTextsResult) {
  const std::vector<SchemeCase> cases = {
      {Command::kDecode, u"HTML Encoding",
       {u"&#65;", u"&#x41;", u"&#", u"&", u"#", u";", u"&amp;", u"&am", u"&quot;", u"&lt;", u"gt;", u"65", u"x",
        u" ", u"+", u"-", u"$", u"q", u"a", u"n", u".", u"\u00E9", u"\U0001F600", u"&#128512;", u"&#55357;",
        u"&#-1;", u"&#1114112;", u"\r\n"}},
      {Command::kDecode, u"Quoted-Printable Encoding",
       {u"=", u"=41", u"=4", u"=G1", u"==", u"=3D", u"=20", u"=20\r\n", u"=\r\n", u"=\n", u"=\r", u"=00", u"==00", u"=C3",
        u"=A9", u"=E2=82", u"=AC", u"=F0=9F", u"=98=80", u"=ED=A0", u"=FF", u" ", u"\t", u"\r\n", u"\r", u"\n",
        u"a", u"0", u".", u"\u00E9", u"\u0100", u"\U0001F600"}},
      // An ASCII text is decoded on its bytes, any other on its units.
      {Command::kDecode, u"Quoted-Printable Encoding",
       {u"=", u"=41", u"=4", u"=G1", u"==", u"=3D", u"=20", u"=20\r\n", u"=\r\n", u"=\n", u"=\r", u"=00", u"==00",
        u"=C3", u"=A9", u"=E2=82", u"=AC", u"=F0=9F", u"=98=80", u" ", u"\t", u"\r\n", u"\r", u"\n", u"a", u"0"}},
      {Command::kEncode, u"Quoted-Printable Encoding",
       {u"a", u"abcdefghijklmnopqrstuvwxyz0123456789", u".", u" ", u"\t", u"=", u"\r\n", u"\r", u"\n", u"\u00E9",
        u"\U0001F600"}},
      {Command::kDecode, u"Simple Encryption",
       {u"41", u"4a", u"C3", u"A9", u"00", u"FF", u"E2", u"82", u"0", u"f", u"zz", u" ", u"\u00E9", u"\r\n",
        u"\r", u"\n"}},
      {Command::kEncode, u"Simple Encryption",
       {u"a", u"\u00E9", u"\u20AC", u"\U0001F600", u"\r\n", u"\n", std::u16string_view(u"\0", 1)}},
  };
  std::mt19937 rng(2026);
  for (const SchemeCase& c : cases) {
    for (const bool remove_nulls : {true, false}) {
      Options options;
      options.command = c.command;
      options.scheme = c.scheme;
      options.key = 4242;
      options.remove_nulls = remove_nulls;
      for (int round = 0; round < 300; ++round) {
        const std::u16string text = RandomText(rng, c.fragments, 40);
        const std::string want = Whole(options, text);
        for (const std::size_t piece_bytes : {1, 2, 3, 5, 8, 13}) {
          SCOPED_TRACE(EncodeUtf8(c.scheme) + " piece " + std::to_string(piece_bytes) + " of " +
                       ShowBytes(EncodeUtf8(text)));
          ASSERT_EQ(ShowBytes(InPieces(options, text, piece_bytes)), ShowBytes(want));
        }
      }
    }
  }
}

// Longer texts in larger pieces, so that the searches inside a piece run
// their vector steps: quoted-printable with "=00" codes among dense escapes,
// decoded from bytes (ASCII) and from units.
TEST(Piecewise, QuotedPrintableWithNullCodesInLongerPieces) {
  const std::vector<std::u16string_view> fragments = {u"=00", u"==00", u"=000", u"=C3=A9", u"=20\r\n", u"=\r\n",
                                                      u"0", u"=", u"a ", u"\r\n", u"=41=42=43=44=45=46=47"};
  std::mt19937 rng(7);
  Options options;
  options.command = Command::kDecode;
  options.scheme = u"Quoted-Printable Encoding";
  for (int round = 0; round < 40; ++round) {
    std::u16string text = RandomText(rng, fragments, 3000);
    if (round % 2 == 1) text += u"\u00E9";
    for (const std::size_t piece_bytes : {100, 1000}) {
      SCOPED_TRACE("piece " + std::to_string(piece_bytes) + " round " + std::to_string(round));
      ASSERT_EQ(InPieces(options, text, piece_bytes), Whole(options, text));
    }
  }
}

// Cipher texts as the scheme writes them: a long line decrypted a piece at
// a time, and lines of every kind of break.
TEST(Piecewise, SimpleEncryptionLines) {
  Options options;
  options.command = Command::kDecode;
  options.scheme = u"Simple Encryption";
  options.key = 7;
  const std::u16string line = EncryptText(testing::Repeat(u"caf\u00E9 \U0001F600 ", 300), 7);
  for (const std::u16string& text : {line, line + u"\r\n" + line + u"\r" + line + u"\n\r\n" + line + u"Z"}) {
    for (const std::size_t piece_bytes : {7, 64, 1000}) {
      EXPECT_EQ(InPieces(options, text, piece_bytes), Whole(options, text));
    }
  }
}

}  // namespace
}  // namespace runeweave::cli
