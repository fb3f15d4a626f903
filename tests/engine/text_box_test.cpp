#include "engine/text_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

#include "engine/parallel.h"
#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::Show;

TEST(TextBox, NormalizesEveryLoneBreakToCrLf) {
  struct Case {
    std::u16string_view in, want;
  };
  const Case cases[] = {
      {u"", u""},
      {u"a\r\nb", u"a\r\nb"},
      {u"a\nb", u"a\r\nb"},
      {u"a\rb", u"a\r\nb"},
      {u"\n\r", u"\r\n\r\n"},  // LF CR is two breaks
      {u"\r\r\n", u"\r\n\r\n"},
      {u"a\n", u"a\r\n"},
      {u"\r", u"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.in));
    EXPECT_EQ(NormalizeLineBreaks(c.in), c.want);
  }
}

TEST(TextBox, SetBoxText) {
  using namespace std::string_view_literals;
  struct Case {
    const char* name;
    std::u16string_view current, incoming;
    bool changed;
    std::u16string_view text;
  };
  const Case cases[] = {
      {"equal text changes nothing", u"a\r\nb", u"a\r\nb", false, u""},
      {"equal after normalising changes nothing", u"a\r\nb", u"a\nb", false, u""},
      {"new text is normalised", u"", u"x\ny", true, u"x\r\ny"},
      {"cut before the first NUL", u"", u"ab\0cd"sv, true, u"ab"},
      {"a cut text equal to the old one still reports a change", u"ab", u"ab\0cd"sv, true, u"ab"},
      {"NUL first leaves nothing", u"old", u"\0x"sv, true, u""},
      {"empty into non-empty", u"old", u"", true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoxUpdate update = SetBoxText(c.current, c.incoming);
    EXPECT_EQ(update.changed, c.changed);
    if (c.changed) {
      EXPECT_EQ(update.text, c.text);
    }
  }
}

TEST(TextBox, LinesEndAtAnyBreakAndAnEmptyLastLineIsNotCounted) {
  struct Case {
    std::u16string_view text;
    std::vector<std::u16string_view> lines;
  };
  const Case cases[] = {
      {u"", {}},
      {u"A", {u"A"}},
      {u"A\r\n", {u"A"}},
      {u"A\r\n\r\n", {u"A", u""}},
      {u"A\r\nB", {u"A", u"B"}},
      {u"A\nB\rC", {u"A", u"B", u"C"}},
      {u"\r\n", {u""}},
      {u"\n\r", {u"", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.text));
    EXPECT_EQ(BoxLines(c.text), c.lines);
  }
}

TEST(TextBox, LongLinesAreDeliveredWhole) {
  // Lines are never cut at a fixed length (a cut would silently lose the end
  // of a long cipher line).
  const std::u16string line(100000, u'A');
  const std::u16string text = line + u"\r\nB";
  const auto lines = BoxLines(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), line.size());
  EXPECT_EQ(lines[1], u"B");
}

// The vector search for line breaks against the plain loop.
TEST(TextBox, LinesAreTheSameAtEveryVectorLevel) {
  std::mt19937 rng(47);
  const auto texts = testing::EdgeTexts({u"\r\n", u"\r", u"\n", u"\n\r", u"\r\n\r\n"}, u"a", 24, rng, 20, 2000);
  EXPECT_TRUE(testing::SameOnEveryText(
      texts,
      [](const std::u16string& t) {
        std::vector<std::u16string> lines;
        for (const std::u16string_view line : BoxLines(t)) lines.emplace_back(line);
        return lines;
      },
      "BoxLines"));
}

// JoinBoxText against joining the parts and scanning the whole: random
// texts of breaks, lone CRs and LFs and U+0000, cut into parts at random
// (empty parts, a CR and its LF in two parts), joined on one to four threads
// whose shares are a few dozen units, so that shares start and end
// everywhere.
TEST(TextBox, JoinedPartsAreCheckedAsTheWholeText) {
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
TEST(TextBox, JoinedPartsKeepABreakAcrossTheirCopyPieces) {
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
TEST(TextBox, CancelledJoinRaises) {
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
