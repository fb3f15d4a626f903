// runeweave-cli's large inputs, converted in segments side by side, give
// the bytes that saving ConvertText's result of the whole text gives, or the
// same error. Segments of a few bytes put every kind of cut at every place
// of short texts built from awkward fragments.

#include "cli/side_by_side.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/pipeline.h"
#include "engine/utf8.h"
#include "tests/support/stream_check.h"
#include "tests/support/test_util.h"

namespace runeweave::cli {
namespace {

using testing::Outcome;

const std::vector<std::u16string_view> kFragments = {
    u"a",      u"\r\n",     u"\r",      u"\n",        u" ",       u"  ",     u"\u00E9", u"\U0001F600", u"QUJD",
    u"w6k=",   u"8J+YgA==", u"=",       u"01000001 ", u"72 ",     u"105",    u"-",      u"&#65;",      u"&#",
    u"&amp;",  u";",        u"%41",     u"%",         u"%%",      u"%C3%A9", u"%E2%82", u"%AC",        u"%u0041",
    u"%uD83D", u"%uDE00",   u"+",       u"=41",       u"=\r\n",   u"=20",    u"=00",    u"=C3=A9",     u"4A",
    u"C3A9",   u"zz",       u"\\u0041", u"\\uD83D",   u"\\uDE00", u"\\",     u"\t"};

// The whole body at once, or (`piece` not 0) as an input that comes
// `piece` bytes at a time, its first piece given before the rest.
Outcome SideBySide(const Scheme& scheme, Direction direction, const SchemeOptions& options, std::u16string_view text,
                   std::size_t segment, std::size_t piece = 0) {
  return testing::Run(scheme, direction, options, text, [&] {
    const std::string body = EncodeUtf8(text);
    bool ascii = true;
    for (const char c : body) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    const StreamInput input = ascii ? StreamInput::kAscii : StreamInput::kUtf8;
    std::string saved;
    Utf8Sink sink([&](std::string_view bytes) { saved += bytes; });
    if (piece == 0) {
      ConvertSideBySide(scheme, direction, options, body, input, nullptr, sink, 2, segment);
    } else {
      std::size_t at = std::min(piece, body.size());
      const std::string first = body.substr(0, at);
      const auto read = [&](char* into, std::size_t bytes) {
        const std::size_t n = std::min({bytes, piece, body.size() - at});
        body.copy(into, n, at);
        at += n;
        return n;
      };
      std::string taken;
      std::string kept = first;
      std::mutex keeping;
      const auto keep = [&](std::string_view part, std::size_t place) {
        const std::lock_guard lock(keeping);
        if (kept.size() < place + part.size()) kept.resize(place + part.size(), '?');
        kept.replace(place, part.size(), part);
      };
      ConvertSideBySide(
          scheme, direction, options, first, read, input, SurveyText(body), sink, 2, segment,
          [&](std::string_view part) {
            EXPECT_FALSE(part.empty() && !body.empty()) << "no segment after the last";
            taken += part;
          },
          keep);
      EXPECT_EQ(taken, body) << "the input taken in order";
      EXPECT_EQ(kept, body) << "the input kept where it belongs";
    }
    sink.Finish();
    return saved;
  });
}

TEST(SideBySideTest, SegmentsGiveTheWholeTextsBytes) {
  std::mt19937 rng(23);
  for (const Scheme& scheme : Schemes()) {
    for (const Direction direction : {Direction::kEncode, Direction::kDecode}) {
      if (scheme[direction].stream->split == Split::kChain) continue;
      for (int round = 0; round < 40; ++round) {
        const SchemeOptions options{round % 2 == 0, 7};
        std::u16string text;
        const int n = static_cast<int>(rng() % 100);
        for (int i = 0; i < n; ++i) text += kFragments[rng() % kFragments.size()];
        // Every other DECODE reads the scheme's own encoding of a text.
        if (direction == Direction::kDecode && round % 2 == 1) {
          const Outcome encoded = testing::Run([&] { return EncodeUtf8(scheme.encode.convert(text, options)); });
          if (encoded.result) text = DecodeUtf8Strict(*encoded.result);
        }
        const Outcome want = testing::Whole(scheme, direction, options, text);
        for (const std::size_t segment : {1, 5, 33}) {
          // Read whole, or (the conversions worth it) as it comes, two
          // bytes at a time.
          for (const std::size_t piece : {0, 2}) {
            if (piece != 0 && (!WorthSideBySideAsItComes(*scheme[direction].stream, direction, 2) || segment == 1))
              continue;
            const Outcome got = SideBySide(scheme, direction, options, text, segment, piece);
            ASSERT_EQ(got, want) << EncodeUtf8(scheme.name) << (direction == Direction::kEncode ? " ENCODE" : " DECODE")
                                 << " of " << testing::Show(text) << " in segments of " << segment << " bytes, read "
                                 << piece << " at a time: got " << testing::ShowOutcome(got) << ", want "
                                 << testing::ShowOutcome(want);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace runeweave::cli
