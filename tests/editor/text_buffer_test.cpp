#include "editor/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "engine/jobs.h"
#include "engine/text_box.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::Show;

// JoinBoxText against joining the parts and scanning the whole: random
// texts of breaks, lone CRs and LFs and U+0000, cut into parts at random
// (empty parts, a CR and its LF in two parts), joined on one to four threads
// whose shares are a few dozen units, so that shares start and end
// everywhere.
TEST(TextBufferTest, JoinedPartsAreCheckedAsTheWholeText) {
  std::mt19937 rng(11);
  const char16_t* const kPieces[] = {u"ab", u"\r\n", u"\r", u"\n", u"\r\n\r\n", u"x\0", u"\xD83D\xDE00"};
  for (int round = 0; round < 2000; ++round) {
    std::u16string whole;
    const int pieces = static_cast<int>(rng() % 60);
    for (int i = 0; i < pieces; ++i) {
      // Mostly box form, so that the line starts are compared too.
      const std::size_t pick = rng() % 8 < 6 ? rng() % 2 : rng() % std::size(kPieces);
      whole += kPieces[pick];
    }
    std::vector<std::u16string> parts;
    for (std::size_t at = 0; at < whole.size();) {
      const std::size_t n = std::min<std::size_t>(whole.size() - at, rng() % 9);
      parts.emplace_back(whole.substr(at, n));
      at += n;
    }
    if (rng() % 4 == 0) parts.emplace_back();

    std::vector<std::uint32_t> expected{0};
    std::size_t i = 0;
    const bool box_form = ScanBoxText(whole.data(), whole.size(), i, whole.size(), &expected);
    const auto threads = static_cast<unsigned>(1 + rng() % 4);
    std::u16string joined(whole.size(), u'?');
    std::vector<std::uint32_t> starts;
    ASSERT_EQ(JoinBoxText(parts, joined.data(), starts, threads, 1 + rng() % 24), box_form)
        << testing::Show(whole) << " on " << threads << " threads";
    EXPECT_EQ(joined, whole);
    if (box_form) {
      EXPECT_EQ(starts, expected) << testing::Show(whole);
    }
    for (const std::u16string& part : parts) EXPECT_TRUE(part.empty()) << "a part was kept";
  }
}

// A line break across the pieces that a share copies and checks at a time
// (32 Ki units).
TEST(TextBufferTest, JoinedPartsKeepABreakAcrossTheirCopyPieces) {
  for (const std::size_t cr : {32766u, 32767u, 32768u, 65535u}) {
    std::u16string whole(70000, u'a');
    whole.replace(cr, 2, u"\r\n");
    std::vector<std::u16string> parts{whole.substr(0, 50000), whole.substr(50000)};
    std::u16string joined(whole.size(), u'?');
    std::vector<std::uint32_t> starts;
    ASSERT_TRUE(JoinBoxText(parts, joined.data(), starts, 1)) << cr;
    EXPECT_EQ(joined, whole);
    EXPECT_EQ(starts, (std::vector<std::uint32_t>{0, static_cast<std::uint32_t>(cr + 2)}));
  }
}

// A join cancelled from another thread stops and raises; one that nothing
// cancels finishes.
TEST(TextBufferTest, CancelledJoinRaises) {
  std::vector<std::u16string> parts(4, std::u16string(100000, u'a'));
  std::u16string joined(400000, u'?');
  std::vector<std::uint32_t> starts;
  std::atomic<bool> cancel{true};
  EXPECT_THROW(JoinBoxText(parts, joined.data(), starts, 2, 1000, &cancel), ConversionCancelled);
  cancel = false;
  parts.assign(4, std::u16string(100000, u'a'));
  EXPECT_TRUE(JoinBoxText(parts, joined.data(), starts, 2, 1000, &cancel));
  EXPECT_EQ(joined, std::u16string(400000, u'a'));
}

}  // namespace
}  // namespace runeweave
