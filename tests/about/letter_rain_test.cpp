// The letter rain's rules: the grid and the seeding, the ticks and moves,
// the erased row, the trail, the colours.

#include "about/letter_rain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace runeweave {
namespace {

constexpr std::uint32_t kSeed = 20240611;

// Every stroke of `strokes` in `column`, in order.
std::vector<RainStroke> InColumn(const std::vector<RainStroke>& strokes, int column) {
  std::vector<RainStroke> found;
  for (const RainStroke& stroke : strokes) {
    if (stroke.column == column) found.push_back(stroke);
  }
  return found;
}

// A rain over `width` x `height` pixels whose first drops are `drops`.
LetterRain RainWith(int width, int height, const std::vector<TMatrixDrop>& drops) {
  LetterRain rain(kSeed);
  rain.setRainChars(u"kez");
  rain.Start(width, height);
  std::copy(drops.begin(), drops.end(), rain.drops().begin());
  return rain;
}

struct GridCase {
  const char* name;
  int width;
  int height;
  int matrixWidth;
  int matrixHeight;
  int drops;
};

TEST(LetterRainTest, SeedsTwoDropsPerColumnOfTheWindowsOuterSize) {
  const GridCase cases[] = {
      {"464 pixels wide", 464, 404, 58, 33, 116},
      {"a part-cell is not a column", 471, 479, 58, 39, 116},
      {"one cell", 8, 12, 1, 1, 2},
      {"narrower than a cell: no drops", 7, 400, 0, 33, 0},
      {"no height: drops in row 0", 80, 11, 10, 0, 20},
      {"capped at 5000 drops", 8 * 3000, 120, 3000, 10, LetterRain::kMaxDrops},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    LetterRain rain(kSeed);
    rain.Start(c.width, c.height);
    EXPECT_EQ(rain.matrixWidth(), c.matrixWidth);
    EXPECT_EQ(rain.matrixHeight(), c.matrixHeight);
    ASSERT_EQ(rain.dropCount(), c.drops);
    std::map<int, int> per_column;
    for (int i = 0; i < rain.dropCount(); ++i) {
      const TMatrixDrop& drop = rain.drops()[static_cast<std::size_t>(i)];
      EXPECT_EQ(drop.column, i % c.matrixWidth);
      EXPECT_GE(drop.row, 0);
      EXPECT_LE(drop.row, std::max(c.matrixHeight - 1, 0));
      EXPECT_GE(drop.speed, 1);
      EXPECT_LE(drop.speed, 3);
      EXPECT_GE(drop.brightness, 0);
      EXPECT_LE(drop.brightness, 99);
      ++per_column[drop.column];
    }
    if (c.drops < LetterRain::kMaxDrops) {
      for (const auto& [column, count] : per_column) EXPECT_EQ(count, 2) << "column " << column;
    }
  }
}

TEST(LetterRainTest, SeedsAnewOnEveryInitialiseWithTheSizeTakenAtStart) {
  LetterRain rain(kSeed);
  rain.setRainChars(u"kez");
  rain.Start(464, 404);
  rain.Tick();
  rain.Tick();
  rain.drops()[0].row = 20;
  rain.AddDrop();  // one drop more than the seed gives
  EXPECT_EQ(rain.dropCount(), 117);

  rain.Initialise();
  EXPECT_EQ(rain.dropCount(), 116);
  EXPECT_EQ(rain.matrixWidth(), 58);
  EXPECT_EQ(rain.tickCount(), 2);  // only Start sets it to 0

  rain.Start(464, 404);
  EXPECT_EQ(rain.tickCount(), 0);
}

TEST(LetterRainTest, DropsMoveOnTheTicksThatAreMultiplesOfTheirSpeed) {
  struct Case {
    int speed;
    std::vector<int> rows;  // the head's row drawn on ticks 0, 1, 2, ...
  };
  const Case cases[] = {
      {1, {5, 6, 7, 8, 9, 10, 11}}, {2, {5, 6, 6, 7, 7, 8, 8}}, {3, {5, 6, 6, 6, 7, 7, 7}},  // moves on ticks 0, 3, 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    LetterRain rain = RainWith(464, 404, {{0, 5, c.speed, 99}});
    std::set<char16_t> letters;
    for (std::size_t tick = 0; tick < c.rows.size(); ++tick) {
      SCOPED_TRACE("tick " + std::to_string(tick));
      const std::vector<RainStroke> strokes = InColumn(rain.Tick(), 0);
      // Two drops share column 0: the first is ours. Its head comes last of
      // its three strokes, in its own colour, with some letter of "kez".
      ASSERT_GE(strokes.size(), 3u);
      const RainStroke& head = strokes[2];
      EXPECT_EQ(head.row, c.rows[tick]);
      EXPECT_EQ(head.color, LetterRain::HeadColor(99));
      EXPECT_NE(std::u16string(u"kez").find(head.letter), std::u16string::npos);
      letters.insert(head.letter);
    }
    // A new letter is drawn on every tick, moving or not.
    EXPECT_GT(letters.size(), 1u);
  }
}

TEST(LetterRainTest, ADropPastTheLastRowStartsOverAtRowZero) {
  // matrixHeight 33: a head may stand in rows 0 to 34.
  LetterRain rain = RainWith(464, 404, {{0, 33, 1, 50}, {1, 34, 1, 50}});
  rain.Tick();
  EXPECT_EQ(rain.drops()[0].row, 34);
  const TMatrixDrop& restarted = rain.drops()[1];
  EXPECT_EQ(restarted.row, 0);
  EXPECT_GE(restarted.speed, 1);
  EXPECT_LE(restarted.speed, 3);
  EXPECT_GE(restarted.brightness, 0);
  EXPECT_LE(restarted.brightness, 99);
}

TEST(LetterRainTest, ErasesFortyRowsBehindTheHeadWrappingOverTheGrid) {
  struct Case {
    int matrixHeight;
    int row;
    int erased;
  };
  const Case cases[] = {
      // matrixHeight 33: 6 rows above the head from row 6 down, 28 below it
      // in rows 0 to 5.
      {33, 6, 0},
      {33, 20, 14},
      {33, 34, 28},
      {33, 0, 28},
      {33, 5, 33},
      // matrixHeight 39: the head's own row in rows 0 to 39, which the head
      // then overwrites.
      {39, 0, 0},
      {39, 17, 17},
      {39, 39, 39},
      {39, 40, 0},
      {39, 41, 1},
      // Smaller grids wrap more than once.
      {9, 0, 0},
      {9, 3, 3},
      {0, 0, 0},
      {0, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LetterRain::EraseRow(c.row, c.matrixHeight), c.erased)
        << "matrixHeight " << c.matrixHeight << ", row " << c.row;
  }
  // Always a row of the grid, 40 rows back modulo its height + 1.
  for (int height = 0; height <= 60; ++height) {
    for (int row = 0; row <= height + 1; ++row) {
      const int erased = LetterRain::EraseRow(row, height);
      ASSERT_GE(erased, 0);
      ASSERT_LE(erased, height + 1);
      ASSERT_EQ((row - LetterRain::kEraseDistance - erased) % (height + 1), 0);
    }
  }
}

TEST(LetterRainTest, DrawsTheErasedCellTheTrailAndTheHeadInThatOrder) {
  struct Case {
    const char* name;
    int row;
    std::vector<RainStroke> strokes;
  };
  const RainColor head = LetterRain::HeadColor(99);
  const RainColor trail = LetterRain::TrailColor(99);
  const Case cases[] = {
      {"row 0: no trail letter", 0, {{7, 28, 0, {}}, {7, 0, u'e', head}}},
      {"row 1", 1, {{7, 29, 0, {}}, {7, 0, u'e', trail}, {7, 1, u'e', head}}},
      {"row 20", 20, {{7, 14, 0, {}}, {7, 19, u'e', trail}, {7, 20, u'e', head}}},
      {"row 34, below the grid", 34, {{7, 28, 0, {}}, {7, 33, u'e', trail}, {7, 34, u'e', head}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RainStroke> strokes;
    LetterRain::DrawDrop({7, c.row, 2, 99}, u'e', 33, strokes);
    EXPECT_EQ(strokes, c.strokes);
  }
}

TEST(LetterRainTest, ColoursScaleTheBrightness) {
  struct Case {
    int brightness;
    RainColor head;
    RainColor trail;
  };
  const Case cases[] = {
      {99, {148, 252, 98}, {49, 84, 32}},
      {0, {0, 0, 0}, {0, 0, 0}},
      {50, {74, 127, 49}, {24, 42, 16}},
      {1, {1, 2, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("brightness " + std::to_string(c.brightness));
    EXPECT_EQ(LetterRain::HeadColor(c.brightness), c.head);
    EXPECT_EQ(LetterRain::TrailColor(c.brightness), c.trail);
  }
}

TEST(LetterRainTest, EachTickDrawsEveryDropAndCountsOnce) {
  LetterRain rain(kSeed);
  rain.setRainChars(u"kez");
  rain.Start(464, 404);
  std::map<char16_t, int> letters;
  int written = 0;
  for (int tick = 0; tick < 50; ++tick) {
    const std::vector<RainStroke> strokes = rain.Tick();
    int erased = 0;
    for (const RainStroke& stroke : strokes) {
      if (stroke.letter == 0) {
        ++erased;
      } else {
        ++letters[stroke.letter];
        ++written;
      }
    }
    ASSERT_EQ(erased, 116);  // one erased cell per drop
    ASSERT_LE(strokes.size(), 3u * 116u);
  }
  EXPECT_EQ(rain.tickCount(), 50);
  // Only the rain's letters, each about as often as the others.
  ASSERT_EQ(letters.size(), 3u);
  for (const auto& [letter, count] : letters) {
    EXPECT_TRUE(letter == u'k' || letter == u'e' || letter == u'z');
    EXPECT_GT(count, written / 4);
  }
}

TEST(LetterRainTest, TheSameSeedGivesTheSameRain) {
  LetterRain first(kSeed);
  LetterRain second(kSeed);
  LetterRain other(kSeed + 1);
  for (LetterRain* rain : {&first, &second, &other}) {
    rain->setRainChars(u"kez");
    rain->Start(464, 404);
  }
  bool differs = false;
  for (int tick = 0; tick < 20; ++tick) {
    const std::vector<RainStroke> strokes = first.Tick();
    ASSERT_EQ(strokes, second.Tick());
    differs = differs || strokes != other.Tick();
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace runeweave
