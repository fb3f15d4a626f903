/*
 * Tables of short texts fix how line breaks and U+0000 are treated when text enters a box and when
 * it is read back as lines. One test uses a line of 100000 units to rule out a length limit, and
 * the last compares generated texts across vector levels. The table tests name the current row in
 * a trace, so a failure shows which input caused it.
 */
#include "engine/text_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/support/simd_levels.h"
#include "tests/support/test_util.h"

namespace runeweave {
namespace {

using testing::Show;

// A CR LF pair counts as one break and stays as it is, while a CR or LF outside such a pair
// becomes a pair. In "\r\r\n" the first CR is alone and gains an LF, and the second already has
// one, so two breaks come out.
TEST(TextBoxTest, NormalizesEveryLoneBreakToCrLf) {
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

TEST(TextBoxTest, SetBoxText) {
  using namespace std::string_view_literals;
  // Rows with a U+0000 need the sv suffix: a view made from a plain literal would end at the null
  // and lose what follows.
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
    // Rows without a change carry an empty text only as a filler, so the returned text is not
    // compared for them.
    if (c.changed) {
      EXPECT_EQ(update.text, c.text);
    }
  }
}

TEST(TextBoxTest, LinesEndAtAnyBreakAndAnEmptyLastLineIsNotCounted) {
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

TEST(TextBoxTest, LongLinesAreDeliveredWhole) {
  // Lines are never cut at a fixed length (a cut would silently lose the end
  // of a long cipher line).
  const std::u16string line(100000, u'A');
  const std::u16string text = line + u"\r\nB";
  const auto lines = BoxLines(text);
  // This has to stop the test on failure, because the lines below index both elements.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), line.size());
  EXPECT_EQ(lines[1], u"B");
}

// The vector search for line breaks against the plain loop.
TEST(TextBoxTest, LinesAreTheSameAtEveryVectorLevel) {
  std::mt19937 rng(47);
  const auto texts = testing::EdgeTexts({u"\r\n", u"\r", u"\n", u"\n\r", u"\r\n\r\n"}, u"a", 24, rng, 20, 2000);
  EXPECT_TRUE(testing::SameOnEveryText(
      texts,
      [](const std::u16string& t) {
        std::vector<std::u16string> lines;
        // BoxLines gives views, so the lines are copied into strings that do not depend on the
        // text they came from.
        for (const std::u16string_view line : BoxLines(t)) lines.emplace_back(line);
        return lines;
      },
      "BoxLines"));
}

}  // namespace
}  // namespace runeweave
