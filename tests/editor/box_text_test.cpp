// PrepareBoxText against the box rules written plainly (SetBoxText on the
// whole text, then the capacity): random texts of letters, line breaks of
// every kind and U+0000, cut into random parts, for boxes of random
// capacities that show random texts; and a cancel.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/box_text.h"
#include "editor/editor_errors.h"
#include "engine/parallel.h"
#include "engine/text_box.h"
#include "qt_text/qt_text.h"

namespace runeweave {
namespace {

std::u16string RandomText(std::mt19937& rng, std::size_t size) {
  static constexpr char16_t kUnits[] = {u'a', u'b', u'\r', u'\n', u'\0', u'\u00E9'};
  std::u16string text;
  for (std::size_t i = 0; i < size; ++i) text += rng() % 4 == 0 ? kUnits[rng() % 6] : u'x';
  return text;
}

TEST(BoxTextTest, FollowsTheBoxRulesForAnyPartsAndCapacity) {
  std::mt19937 rng(23);
  for (int round = 0; round < 3000; ++round) {
    const std::u16string whole = RandomText(rng, rng() % 40);
    // The box shows either the text's own box form or another text.
    const std::u16string shown_text =
        rng() % 3 == 0 ? SetBoxText(u"", whole).text : NormalizeLineBreaks(CutBeforeNull(RandomText(rng, 8)));
    const QString shown = ToQString(shown_text);
    const auto capacity = static_cast<qsizetype>(shown_text.size() + rng() % 40);
    std::vector<std::u16string> parts;
    for (std::size_t at = 0; at < whole.size();) {
      const std::size_t size = std::min<std::size_t>(whole.size() - at, 1 + rng() % 12);
      parts.push_back(whole.substr(at, size));
      at += size;
    }

    const BoxUpdate want = SetBoxText(shown_text, whole);
    const bool too_large = want.changed && want.text.size() > static_cast<std::size_t>(capacity);
    std::optional<IndexedText> got;
    try {
      got = PrepareBoxText(std::move(parts), shown, capacity);
      ASSERT_FALSE(too_large) << round;
    } catch (const EInvalidOperation&) {
      ASSERT_TRUE(too_large) << round;
      continue;
    }
    ASSERT_EQ(got.has_value(), want.changed) << round;
    if (!got) continue;
    ASSERT_EQ(View(got->text), want.text) << round;
    const std::optional<IndexedText> index = IndexBoxText(std::u16string_view(want.text));
    ASSERT_TRUE(index.has_value());
    ASSERT_EQ(got->line_starts, index->line_starts) << round;
  }
}

TEST(BoxTextTest, ACancelStopsIt) {
  std::vector<std::u16string> parts(64, std::u16string(1 << 16, u'x'));
  const std::atomic<bool> cancel{true};
  EXPECT_THROW(PrepareBoxText(std::move(parts), QString(), qsizetype{1} << 30, &cancel), ConversionCancelled);
}

}  // namespace
}  // namespace runeweave
