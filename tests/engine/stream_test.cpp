// A StreamConverter fed a text in pieces gives what ConvertText gives for
// the whole text: the same result, or the same error class and message. The
// texts are built from fragments chosen to put every kind of cut at every
// place (references and escapes cut apart, separators doubled and at the
// ends, "=XX" and soft breaks, cipher pairs split between pieces, surrogate
// pairs split by a cut), and each is fed in pieces of one, two, three, five,
// eight and thirteen units or bytes, and at random places, as units, as
// UTF-8 and (where it is) as ASCII, with the result taken as text and as
// saved bytes.

#include "engine/stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/pipeline.h"
#include "engine/simple_cipher.h"
#include "engine/text_box.h"
#include "engine/utf8.h"
#include "tests/support/stream_check.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::InPieces;
using testing::Outcome;
using testing::PieceWay;
using testing::Show;
using testing::ShowOutcome;
using testing::Whole;

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every way of feeding `text` that its kind allows.
std::vector<PieceWay> WaysFor(std::u16string_view text) {
  std::vector<PieceWay> ways;
  std::vector<StreamInput> inputs = {StreamInput::kText};
  if (IsWellFormedUtf8(EncodeUtf8(text)) && DecodeUtf8Strict(EncodeUtf8(text)) == text) {
    inputs.push_back(StreamInput::kUtf8);
    if (IsAscii(EncodeUtf8(text))) inputs.push_back(StreamInput::kAscii);
  }
  for (const StreamInput input : inputs) {
    for (const bool text_sink : {false, true}) ways.push_back({input, true, text_sink});
  }
  ways.push_back({StreamInput::kText, false, false});  // no survey: held back whole where needed
  return ways;
}

// Cut positions: every `step` units (or bytes) of a text of `size`.
std::vector<std::size_t> Every(std::size_t step, std::size_t size) {
  std::vector<std::size_t> cuts;
  for (std::size_t at = step; at < size; at += step) cuts.push_back(at);
  return cuts;
}

// Checks one text every way, in pieces of every size.
void ExpectSameInPieces(const Scheme& scheme, Direction direction, const SchemeOptions& options,
                        std::u16string_view text, std::mt19937& rng) {
  const Outcome saved = Whole(scheme, direction, options, text);
  const Outcome units = Whole(scheme, direction, options, text, /*units=*/true);
  for (const PieceWay& way : WaysFor(text)) {
    const std::size_t size = way.input == StreamInput::kText ? text.size() : EncodeUtf8(text).size();
    std::vector<std::vector<std::size_t>> patterns;
    for (const std::size_t step : {1, 2, 3, 5, 8, 13}) patterns.push_back(Every(step, size));
    std::vector<std::size_t> random;
    for (int i = 0; i < 4 && size > 0; ++i) random.push_back(rng() % (size + 1));
    patterns.push_back(random);
    for (const std::vector<std::size_t>& cuts : patterns) {
      const Outcome got = InPieces(scheme, direction, options, text, cuts, way);
      const Outcome& want = way.text_sink ? units : saved;
      if (got != want) {
        ADD_FAILURE() << EncodeUtf8(scheme.name) << (direction == Direction::kEncode ? " ENCODE" : " DECODE") << " of "
                      << Show(text) << ", input form " << static_cast<int>(way.input)
                      << (way.survey ? "" : " without survey") << (way.text_sink ? ", as text" : ", as bytes") << ", "
                      << cuts.size() << " cuts (first at " << (cuts.empty() ? 0 : cuts[0]) << "): got "
                      << ShowOutcome(got) << ", want " << ShowOutcome(want);
        return;
      }
    }
  }
}

struct StreamCase {
  std::u16string_view scheme;
  Direction direction;
  std::vector<std::u16string_view> fragments;
};

// Fragments every case gets besides its own: line breaks, non-ASCII,
// surrogate pairs and their halves alone.
const std::vector<std::u16string_view> kCommonFragments = {u"a",      u"\r\n",       u"\r",     u"\n",     u"\u00E9",
                                                           u"\u20AC", u"\U0001F600", u"\xD83D", u"\xDE00", u" "};

TEST(StreamTest, PiecesGiveTheWholeTextsResult) {
  const std::vector<StreamCase> cases = {
      {u"Base64", Direction::kEncode, {u"ab", u"abc"}},
      {u"Base64",
       Direction::kDecode,
       {u"QQ==", u"QUI=", u"QUJD", u"w6k=", u"w6", u"k", u"8J+YgA==", u"=", u"-", u"_", u"/", u"+", u"4oKs", u"gA"}},
      {u"Binary", Direction::kEncode, {u"A", u"\t"}},
      {u"Binary",
       Direction::kDecode,
       {u"01000001", u"01000010 ", u" ", u"  ", u"\t", u"1", u"0", u"11111111", u"100000000", u"x"}},
      {u"HTML Encoding", Direction::kEncode, {u"<", u">", u"&", u"\"", u"'"}},
      {u"HTML Encoding", Direction::kDecode, {u"&#65;", u"&#x41;",    u"&#",       u"&",     u"#",         u";",
                                              u"&amp;", u"&am",       u"&quot;",   u"&lt;",  u"gt;",       u"65",
                                              u"x",     u"+",         u"-",        u"$",     u"q",         u"n",
                                              u".",     u"&#128512;", u"&#55357;", u"&#-1;", u"&#1114112;"}},
      {u"URL Encoding", Direction::kEncode, {u"+", u"%", u"~", u"!"}},
      {u"URL Encoding",
       Direction::kDecode,
       {u"%41", u"%", u"%%", u"%4", u"%G1", u"+", u"%C3", u"%A9", u"%E2%82%AC", u"%F0%9F", u"%98%80", u"%FF", u"4",
        u"1"}},
      {u"URL Path Encoding", Direction::kEncode, {u"/", u"?", u"%", u"*", u"~"}},
      {u"URL Path Encoding",
       Direction::kDecode,
       {u"%41", u"%4", u"%", u"%u0041", u"%u00", u"%uD83D", u"%uDE00", u"%C3%A9", u"%C3", u"%u", u"%U20AC", u"u", u"1",
        u"+"}},
      {u"Quoted-Printable Encoding",
       Direction::kEncode,
       {u"abcdefghijklmnopqrstuvwxyz0123456789", u".", u"\t", u"=", std::u16string_view(u"\0", 1)}},
      {u"Quoted-Printable Encoding",
       Direction::kDecode,
       {u"=",   u"=41",    u"=4",     u"=G1",    u"==",  u"=3D", u"=20", u"=20\r\n", u"=\r\n",
        u"=\n", u"=\r",    u"=00",    u"==00",   u"=0",  u"0",   u"=C3", u"=A9",     u"=E2=82",
        u"=AC", u"=F0=9F", u"=98=80", u"=ED=A0", u"=FF", u"\t",  u"."}},
      {u"Simple Encryption", Direction::kEncode, {std::u16string_view(u"\0", 1)}},
      {u"Simple Encryption",
       Direction::kDecode,
       {u"41", u"4a", u"C3", u"A9", u"00", u"FF", u"E2", u"82", u"0", u"f", u"zz", u"7", u"\r\n\r\n"}},
      {u"ASCII Code", Direction::kEncode, {u"-", u"0"}},
      {u"ASCII Code",
       Direction::kDecode,
       {u"72", u"105", u"72 105", u"-", u"--", u"  ", u"$41", u"0x41", u"+7", u"-7", u"x", u"99999999999", u"0"}},
      {u"Unicode Escaping", Direction::kEncode, {u"\\", u"u"}},
      {u"Unicode Escaping",
       Direction::kDecode,
       {u"\\u0041", u"\\u00e9", u"\\uD83D", u"\\uDE00", u"\\u", u"\\", u"\\U0041", u"\\u00", u"41", u"u", u"\\\\"}},
  };
  std::mt19937 rng(2026);
  for (const StreamCase& c : cases) {
    const Scheme& scheme = *FindScheme(c.scheme);
    std::vector<std::u16string_view> fragments = c.fragments;
    fragments.insert(fragments.end(), kCommonFragments.begin(), kCommonFragments.end());
    for (const SchemeOptions options : {SchemeOptions{true, 4242}, SchemeOptions{false, 7}}) {
      for (int round = 0; round < 60; ++round) {
        ExpectSameInPieces(scheme, c.direction, options, testing::DenseText(rng, fragments, 14), rng);
        if (HasFailure()) return;
      }
      // The encoder's own output, decoded again in pieces.
      if (c.direction == Direction::kDecode) {
        for (int round = 0; round < 20; ++round) {
          const std::u16string plain = testing::DenseText(rng, kCommonFragments, 20);
          const Outcome encoded = testing::Run([&] { return EncodeUtf8(scheme.encode.convert(plain, options)); });
          if (!encoded.result) continue;
          ExpectSameInPieces(scheme, c.direction, options, DecodeUtf8Strict(*encoded.result), rng);
          if (HasFailure()) return;
        }
      }
    }
  }
}

// The fault of the first command-line converter: cut after each separator,
// it never saw the empty code between two of them.
TEST(StreamTest, EmptyCodeBetweenSeparatorsFailsInEveryPiece) {
  const Scheme& ascii = *FindScheme(u"ASCII Code");
  std::mt19937 rng(1);
  for (const std::u16string_view text : {u"72  105", u"72--105", u"72 105  ", u"72-105--", u"  72", u"72 -105"}) {
    SCOPED_TRACE(Show(text));
    ASSERT_FALSE(Whole(ascii, Direction::kDecode, {}, text).result);
    ExpectSameInPieces(ascii, Direction::kDecode, {}, text, rng);
  }
  EXPECT_EQ(Whole(ascii, Direction::kDecode, {}, u"72  105").error,
            "EConvertError: '' is not a valid integer value at 3+0");
}

// Longer texts in larger pieces, so that the vector searches inside a
// piece run: quoted-printable with "=00" codes among dense escapes.
TEST(StreamTest, QuotedPrintableWithNullCodesInLongerPieces) {
  const Scheme& qp = *FindScheme(u"Quoted-Printable Encoding");
  const std::vector<std::u16string_view> fragments = {
      u"=00", u"==00", u"=000", u"=C3=A9", u"=20\r\n", u"=\r\n", u"0", u"=", u"a ", u"\r\n", u"=41=42=43=44=45=46=47"};
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    std::u16string text = testing::DenseText(rng, fragments, 3000);
    if (round % 2 == 1) text += u"\u00E9";
    for (const PieceWay& way : WaysFor(text)) {
      for (const std::size_t step : {100, 1000}) {
        SCOPED_TRACE("piece " + std::to_string(step) + " round " + std::to_string(round));
        ASSERT_EQ(InPieces(qp, Direction::kDecode, {}, text, Every(step, text.size()), way),
                  Whole(qp, Direction::kDecode, {}, text, way.text_sink));
      }
    }
  }
}

// Cipher texts as the scheme writes them: a long line decrypted a piece at
// a time, and lines of every kind of break.
TEST(StreamTest, SimpleEncryptionLongLines) {
  const Scheme& cipher = *FindScheme(u"Simple Encryption");
  const SchemeOptions options{true, 7};
  const std::u16string line = EncryptText(testing::Repeat(u"caf\u00E9 \U0001F600 ", 300), 7);
  for (const std::u16string& text : {line, line + u"\r\n" + line + u"\r" + line + u"\n\r\n" + line + u"Z"}) {
    for (const PieceWay& way : WaysFor(text)) {
      for (const std::size_t step : {7, 64, 1000}) {
        EXPECT_EQ(InPieces(cipher, Direction::kDecode, options, text, Every(step, text.size()), way),
                  Whole(cipher, Direction::kDecode, options, text, way.text_sink));
      }
    }
  }
}

// A cipher line of more than a megabyte of bytes is held, from there on,
// in the room the sink offers (HoldRoom), with the result of holding it
// all: with a bad pair just before or after the first megabyte or near the
// end, with a last single unit (one of two bytes too, which pairs with
// nothing, and one that is no hex digit after an odd unit), and with lines
// after it.
TEST(StreamTest, ALongCipherLineIsHeldInTheSinksRoom) {
  const Scheme& cipher = *FindScheme(u"Simple Encryption");
  const SchemeOptions options{true, 7};
  const std::u16string line = EncryptText(testing::Repeat(u"caf\u00E9 \U0001F600 ", 120'000), 7);
  const auto with = [&](std::size_t at, std::u16string_view unit) {
    return line.substr(0, at) + std::u16string(unit) + line.substr(at + unit.size());
  };
  constexpr std::size_t kHeldFrom = std::size_t{2} << 20;  // the units of a megabyte of bytes
  const std::vector<std::u16string> texts = {
      line,
      line + u"\r\n" + line.substr(0, 1000) + u"\n" + line,
      with(kHeldFrom - 2, u"G"),
      with(kHeldFrom + 1, u"G"),
      with(line.size() - 3, u"x"),
      line + u"4",
      line + u"\u0141",
      line + u"4\u0141",
      line + u"\u01414",
      line + u"\r" + line.substr(0, 3),
  };
  for (const std::u16string& text : texts) {
    for (PieceWay way : WaysFor(text)) {
      if (way.text_sink) continue;
      way.hold = true;
      for (const std::size_t step : {std::size_t{65'537}, std::size_t{1} << 20}) {
        EXPECT_EQ(InPieces(cipher, Direction::kDecode, options, text, Every(step, text.size()), way),
                  Whole(cipher, Direction::kDecode, options, text))
            << Show(text.substr(text.size() - 8)) << " input form " << static_cast<int>(way.input) << " pieces of "
            << step;
      }
    }
  }
  // The room is asked for once, and holds all but the first megabyte.
  struct CountingSink final : StreamSink {
    void Append(std::u16string_view) override {}
    void AppendUtf8(std::string_view bytes) override { given += bytes.size(); }
    std::unique_ptr<HeldBytes> HoldRoom() override {
      ++asked;
      return std::make_unique<testing::HeldInMemory>();
    }
    int asked = 0;
    std::size_t given = 0;
  } sink;
  StreamConverter converter(cipher, Direction::kDecode, options, StreamInput::kUtf8);
  const std::string bytes = EncodeUtf8(line + u"\r\n" + line);
  for (std::size_t at = 0; at < bytes.size(); at += 65'536) {
    converter.Feed(std::string_view(bytes).substr(at, 65'536), sink);
    EXPECT_LE(sink.given, bytes.size() / 4 + 4) << "the first line is held until it ends";
  }
  converter.Finish(sink);
  EXPECT_EQ(sink.asked, 1);
  EXPECT_EQ(sink.given, line.size() + 4);
}

// "Simple Encryption" DECODE of a whole ASCII text in its own way
// (StreamTraits::whole_ascii): a line of more than a window is read in
// windows side by side, and gives ConvertText's result wherever the window
// edges fall: a bad digit at every place (odd and even, either side of an
// edge), a break after every length of line (a CR LF cut by an edge, a
// lone CR, a lone LF, an empty line), a last single unit, lower-case
// digits, another key (bytes that are not UTF-8), and short lines before
// and after long ones.
TEST(StreamTest, ACipherTextIsDecryptedWholeInWindows) {
  const Scheme& cipher = *FindScheme(u"Simple Encryption");
  const SchemeOptions options{true, 4321};
  const std::u16string line = ConvertText(cipher, Direction::kEncode, u"caf\u00E9 \U0001F600 fox", options);
  std::u16string lower = line;
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  std::vector<std::u16string> texts = {
      line,
      line + u"\r\n",
      line + u"\r",
      line + u"\n",
      line + u"4",
      line + u"4\r\n",
      line + u"\r\n\r\n",
      u"\r\n" + line,
      line + u"\r" + line + u"\n" + line.substr(0, 3) + u"\r\n" + line,
      u"41\n42\r" + line + u"\r\n43\n",
      lower,
  };
  for (std::size_t at = 0; at < line.size(); ++at) {
    for (const std::u16string_view bad : {u"G", u"z", u"\x7F"}) {
      texts.push_back(line.substr(0, at) + std::u16string(bad) + line.substr(at + 1));
    }
    texts.push_back(line.substr(0, at) + u"\r\n" + line);
    texts.push_back(line.substr(0, at) + u"\r" + line.substr(at));
  }
  for (const std::u16string& text : texts) {
    for (const SchemeOptions& key : {options, SchemeOptions{true, 99}}) {
      const Outcome whole = Whole(cipher, Direction::kDecode, key, text);
      for (const std::size_t window : {2, 4, 6, 10, 64}) {
        for (const unsigned threads : {1u, 3u}) {
          EXPECT_EQ(testing::InWholeAscii(cipher, Direction::kDecode, key, text, window, threads), whole)
              << Show(text) << " key " << key.key << " in windows of " << window << " on " << threads << " threads";
        }
      }
    }
  }
}

// The text-box rules in pieces are the rules on the whole text.
TEST(StreamTest, BoxTextFilterAppliesTheBoxRules) {
  const std::vector<std::u16string_view> fragments = {
      u"a", u"\r", u"\n", u"\r\n", u"\n\r", std::u16string_view(u"\0", 1), u"\u00E9"};
  std::mt19937 rng(3);
  for (int round = 0; round < 2000; ++round) {
    const std::u16string text = testing::DenseText(rng, fragments, 12);
    const std::u16string want = NormalizeLineBreaks(CutBeforeNull(text));
    for (const bool bytes : {false, true}) {
      TextSink sink;
      BoxTextFilter filter(sink);
      const std::string utf8 = EncodeUtf8(text);
      const std::size_t size = bytes ? utf8.size() : text.size();
      std::size_t at = 0;
      while (at < size) {
        const std::size_t step = 1 + rng() % 4;
        if (bytes) {
          // Cut between whole characters: the filter hands on what it gets.
          std::size_t end = std::min(size, at + step);
          while (end < size && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
          filter.AppendUtf8(std::string_view(utf8).substr(at, end - at));
          at = end;
        } else {
          filter.Append(std::u16string_view(text).substr(at, step));
          at += step;
        }
      }
      filter.Finish();
      ASSERT_EQ(Show(sink.text()), Show(want)) << Show(text) << (bytes ? " as bytes" : " as units");
    }
  }
}

}  // namespace
}  // namespace runeweave
