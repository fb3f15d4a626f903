// A text converted in parts side by side gives what ConvertText gives for
// the whole text: the same result, or the same error class and message (the
// first failure in the text). The texts are built from fragments that put
// every kind of cut at every place (see stream_test.cpp), long enough to
// make many small parts.

#include "engine/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "engine/base64.h"
#include "engine/pipeline.h"
#include "engine/utf8.h"
#include "tests/support/stream_check.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::InParallel;
using testing::Outcome;
using testing::Show;
using testing::ShowOutcome;
using testing::Whole;

// Fragments for every scheme at once: each direction of each scheme meets
// its own awkward places among them.
const std::vector<std::u16string_view> kFragments = {
    u"a",
    u"\r\n",
    u"\r",
    u"\n",
    u" ",
    u"  ",
    u"\u00E9",
    u"\U0001F600",
    u"\xD83D",
    u"\xDE00",
    // Base64
    u"QUJD",
    u"w6k=",
    u"8J+YgA==",
    u"=",
    u"QQ",
    // Binary, ASCII codes
    u"01000001 ",
    u"01000010",
    u"72 ",
    u"105",
    u"-",
    u"--",
    u"0x41",
    // HTML
    u"&#65;",
    u"&#",
    u"&amp;",
    u"&",
    u";",
    u"&#128512;",
    // URL, URL path
    u"%41",
    u"%",
    u"%%",
    u"%C3%A9",
    u"%E2%82",
    u"%AC",
    u"%u0041",
    u"%uD83D",
    u"+",
    // quoted-printable
    u"=41",
    u"=\r\n",
    u"=20",
    u"=00",
    u"=C3=A9",
    u"=F0=9F",
    u"=98=80",
    u"\t",
    // cipher pairs
    u"4A",
    u"7F",
    u"C3A9",
    u"zz",
    // Unicode escapes
    u"\\u0041",
    u"\\uD83D",
    u"\\uDE00",
    u"\\",
};

TEST(ParallelTest, PartsGiveTheWholeTextsResult) {
  std::mt19937 rng(17);
  for (const Scheme& scheme : Schemes()) {
    for (const Direction direction : {Direction::kEncode, Direction::kDecode}) {
      for (int round = 0; round < 40; ++round) {
        const SchemeOptions options{round % 2 == 0, static_cast<std::uint16_t>(rng())};
        std::u16string text = testing::DenseText(rng, kFragments, 120);
        // Every other DECODE reads the scheme's own encoding of a text, which
        // decodes whole (or fails late, on a fragment put at its end).
        if (direction == Direction::kDecode && round % 2 == 1) {
          const Outcome encoded = testing::Run([&] { return EncodeUtf8(scheme.encode.convert(text, options)); });
          if (encoded.result)
            text = DecodeUtf8Strict(*encoded.result) +
                   (round % 4 == 1 ? u"" : std::u16string(kFragments[rng() % kFragments.size()]));
        }
        for (const bool units : {false, true}) {
          const Outcome want = Whole(scheme, direction, options, text, units);
          for (const std::size_t part : {1, 7, 40}) {
            for (const unsigned threads : {1u, 2u, 3u}) {
              const Outcome got = InParallel(scheme, direction, options, text, part, threads, units);
              ASSERT_EQ(got, want) << EncodeUtf8(scheme.name)
                                   << (direction == Direction::kEncode ? " ENCODE" : " DECODE") << " of " << Show(text)
                                   << " in parts of " << part << " on " << threads << " threads: got "
                                   << ShowOutcome(got) << ", want " << ShowOutcome(want);
            }
          }
        }
      }
    }
  }
}

// A failure in a late part and one in an early part: the early one is
// reported, as the whole conversion reports it.
TEST(ParallelTest, TheFirstFailureInTheTextIsReported) {
  std::u16string codes;
  for (int i = 0; i < 2000; ++i) codes += u"72 105 ";
  const std::u16string early = u"72 x " + codes + u"72  105";
  const Scheme& ascii = *FindScheme(u"ASCII Code");
  EXPECT_EQ(InParallel(ascii, Direction::kDecode, {}, early, 64, 2), Whole(ascii, Direction::kDecode, {}, early));
  EXPECT_EQ(Whole(ascii, Direction::kDecode, {}, early).error,
            "EConvertError: 'x' is not a valid integer value at 3+1");
  // An escape error after bytes that are not UTF-8: the escape error.
  std::u16string url = u"%FF";
  for (int i = 0; i < 2000; ++i) url += u"%41%42 ";
  url += u"%zz";
  const Scheme& url_scheme = *FindScheme(u"URL Encoding");
  EXPECT_EQ(InParallel(url_scheme, Direction::kDecode, {}, url, 64, 2), Whole(url_scheme, Direction::kDecode, {}, url));
}

// Base64 cuts a text as though ENCODE's were all ASCII and DECODE's all
// alphabet, and goes back to counting when a part shows otherwise: ENCODE of
// ASCII throughout, with one character of two bytes or a pair of surrogates
// (across a cut) in an early part, and with non-ASCII only in the last part;
// DECODE of one line, of lines of 76 characters, and of a line with an "="
// inside.
TEST(ParallelTest, Base64GuessesTheCommonFormAndCountsWhenWrong) {
  const Scheme& base64 = *FindScheme(u"Base64");
  const std::u16string ascii = testing::Repeat(u"the quick brown fox ", 500);
  const std::u16string line = TNetEncoding::Base64().Encode(ascii);
  const std::u16string one_line = ConvertText(base64, Direction::kEncode, ascii, {});
  const std::vector<std::pair<Direction, std::u16string>> cases = {
      {Direction::kEncode, ascii},
      {Direction::kEncode, ascii.substr(0, 50) + u"\u00E9" + ascii},
      {Direction::kEncode, ascii.substr(0, 62) + u"\U0001F600" + ascii},
      {Direction::kEncode, ascii + u"\u00E9\U0001F600"},
      {Direction::kDecode, one_line},
      {Direction::kDecode, line},
      {Direction::kDecode, one_line.substr(0, 100) + u"=" + one_line.substr(100)},
  };
  for (const auto& [direction, text] : cases) {
    for (const unsigned threads : {2u, 3u}) {
      std::atomic<std::size_t> done{0};
      ParallelControl control;
      control.part_units = 63;
      control.threads = threads;
      control.done = &done;
      EXPECT_EQ(InParallel(base64, direction, {}, text, 63, threads), Whole(base64, direction, {}, text))
          << Show(text.substr(0, 80));
      ConvertParts(base64, direction, text, {}, control);
      EXPECT_EQ(done.load(), text.size());
    }
  }
}

// "Simple Encryption" DECODE of a line too long for one part cuts the line
// too, each region starting from the state the ones before it leave: the
// cipher of a text whose characters of several bytes fall across the cuts,
// with and without a line break after it, with a last single unit, in
// either case, under another key (bytes that are not UTF-8), with a bad
// pair or a unit above 0xFF early or late, and with a second line. The
// texts that turn out not to be one line of pairs are converted line by
// line; every one gives ConvertText's result and counts its input once.
TEST(ParallelTest, ALongCipherLineIsCutToo) {
  const Scheme& cipher = *FindScheme(u"Simple Encryption");
  const SchemeOptions options{true, 4321};
  const std::u16string plain = testing::Repeat(u"the quick \u00E9 fox \U0001F600\r\n", 300);
  const std::u16string line = ConvertText(cipher, Direction::kEncode, plain, options);
  std::u16string lower = line;
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  const auto with = [&](std::size_t at, std::u16string_view unit) {
    return line.substr(0, at) + std::u16string(unit) + line.substr(at + unit.size());
  };
  const std::vector<std::u16string> texts = {
      line,
      line + u"\r\n",
      line + u"\n",
      line + u"\r",
      line + u"\r\n\r\n",
      line + u"4",
      line + u"4\r\n",
      line + u"\r4",
      lower,
      with(10, u"zz"),
      with(line.size() - 11, u"g"),
      with(5000, u"\u0141"),
      line + u"\r\n" + line,
  };
  for (const std::u16string& text : texts) {
    for (const SchemeOptions& key : {options, SchemeOptions{true, 99}}) {
      for (const unsigned threads : {2u, 3u}) {
        for (const std::size_t part : {std::size_t{64}, std::size_t{1001}}) {
          EXPECT_EQ(InParallel(cipher, Direction::kDecode, key, text, part, threads, true),
                    Whole(cipher, Direction::kDecode, key, text, true))
              << Show(text.substr(text.size() - 20)) << " key " << key.key << " in parts of " << part << " on "
              << threads << " threads";
          std::atomic<std::size_t> done{0};
          ParallelControl control;
          control.part_units = part;
          control.threads = threads;
          control.done = &done;
          ConvertParts(cipher, Direction::kDecode, text, key, control);
          EXPECT_EQ(done.load(), text.size());
        }
      }
    }
  }
}

// "ASCII Code" DECODE reads its separator from the whole text, which is
// looked through in shares side by side: a dash in the last share only, or
// in every share.
TEST(ParallelTest, ASeparatorAnywhereInALongTextIsSeen) {
  const Scheme& ascii = *FindScheme(u"ASCII Code");
  for (const std::u16string& text :
       {testing::Repeat(u"72 105 ", 400'000) + u"-", testing::Repeat(u"72-105-", 400'000)}) {
    EXPECT_EQ(InParallel(ascii, Direction::kDecode, {}, text, 0, 2), Whole(ascii, Direction::kDecode, {}, text))
        << Show(text.substr(text.size() - 20));
  }
}

// The schemes whose result length is known: the length and the result
// written in place, part by part and block by block (or whole, for a
// chain), are ConvertText's, for short texts in parts of every size and for
// long ones across blocks; every other scheme has no such place.
TEST(ParallelTest, ResultsOfKnownLengthAreWrittenInPlace) {
  std::mt19937 rng(23);
  const std::vector<std::u16string_view> fragments = {u"a",      u"\r\n",       u"\u00FF", u"\u0100", u"\u0141",
                                                      u"\uFFFF", u"\U0001F600", u"\xD83D", u"\xDE00", u"7"};
  for (const Scheme& scheme : Schemes()) {
    for (const Direction direction : {Direction::kEncode, Direction::kDecode}) {
      if (scheme[direction].stream->known_length.of == nullptr) {
        EXPECT_FALSE(PlaceResult(scheme, direction, u"abc").has_value()) << EncodeUtf8(scheme.name);
        continue;
      }
      for (int round = 0; round < 60; ++round) {
        const std::u16string text = testing::DenseText(rng, fragments, round < 50 ? 40 : 20000);
        const std::u16string want = ConvertText(scheme, direction, text, {});
        const bool long_text = round >= 50;
        for (const std::size_t part : {long_text ? std::size_t{5000} : 1, long_text ? std::size_t{0} : 7}) {
          for (const unsigned threads : {1u, 2u, 3u}) {
            ParallelControl control;
            control.part_units = part;
            control.threads = threads;
            const std::optional<PlacedResult> placed = PlaceResult(scheme, direction, text, control);
            ASSERT_TRUE(placed.has_value());
            ASSERT_EQ(placed->length, want.size()) << EncodeUtf8(scheme.name) << " of " << Show(text);
            std::u16string got(placed->length, u'?');
            ConvertInPlace(scheme, direction, text, {}, *placed, got.data(), control);
            ASSERT_EQ(got, want) << EncodeUtf8(scheme.name) << " of " << Show(text) << " in parts of " << part << " on "
                                 << threads << " threads";
          }
        }
      }
    }
  }
  // The chain of "Simple Encryption" ENCODE, whole, across the steps it is
  // fed in.
  const Scheme& cipher = *FindScheme(u"Simple Encryption");
  const std::u16string long_text = testing::Repeat(u"the quick \u00E9 fox ", 40'000);
  const std::optional<PlacedResult> chain = PlaceResult(cipher, Direction::kEncode, long_text);
  std::u16string encrypted(chain->length, u'?');
  ConvertInPlace(cipher, Direction::kEncode, long_text, {true, 4321}, *chain, encrypted.data());
  EXPECT_EQ(encrypted, ConvertText(cipher, Direction::kEncode, long_text, {true, 4321}));

  const Scheme& binary = *FindScheme(u"Binary");
  const std::u16string text = testing::Repeat(u"the quick brown fox ", 10'000);
  const std::optional<PlacedResult> placed = PlaceResult(binary, Direction::kEncode, text);
  std::u16string got(placed->length, u'?');
  std::atomic<bool> cancel{true};
  ParallelControl control;
  control.cancel = &cancel;
  EXPECT_THROW(ConvertInPlace(binary, Direction::kEncode, text, {}, *placed, got.data(), control), ConversionCancelled);
}

TEST(ParallelTest, CancelledConversionRaisesAndProgressCountsTheInput) {
  const std::u16string text = testing::Repeat(u"the quick brown fox ", 200'000);
  const Scheme& binary = *FindScheme(u"Binary");
  std::atomic<bool> cancel{true};
  std::atomic<std::size_t> done{0};
  ParallelControl control;
  control.cancel = &cancel;
  control.done = &done;
  EXPECT_THROW(ConvertInParallel(binary, Direction::kEncode, text, {}, control), ConversionCancelled);
  cancel = false;
  EXPECT_EQ(ConvertInParallel(binary, Direction::kEncode, text, {}, control),
            ConvertText(binary, Direction::kEncode, text, {}));
  EXPECT_EQ(done.load(), text.size());
}

}  // namespace
}  // namespace runeweave
