/*
 * Simulates falling letters on a grid of character cells and reports each tick as strokes for a
 * caller to paint. Start sets the pixel size and seeds the drops; Tick then draws and advances
 * them. One random generator drives everything, so the order of its draws shapes a seeded run.
 */
#include "about/letter_rain.h"

#include <algorithm>

namespace runeweave {
namespace {

RainColor Shade(int b) { return RainColor{b * 150 / 255, b, b * 100 / 255}; }

int Scaled(int brightness) { return brightness * 255 / 100; }

}  // namespace

LetterRain::LetterRain(std::uint32_t seed) : random_(seed) {}

std::uint32_t LetterRain::RandomSeed() {
  std::random_device device;
  return device();
}

int LetterRain::RandomInt(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

void LetterRain::Start(int bitmapWidth, int bitmapHeight) {
  tickCount_ = 0;
  bitmapWidth_ = bitmapWidth > 0 ? bitmapWidth : 0;
  bitmapHeight_ = bitmapHeight > 0 ? bitmapHeight : 0;
  Initialise();
}

// Reseeds the drops but leaves the tick count and the random sequence running on.
void LetterRain::Initialise() {
  matrixWidth_ = bitmapWidth_ / charWidth;
  matrixHeight_ = bitmapHeight_ / charHeight;
  Seed();
}

void LetterRain::Seed() {
  drops_.clear();
  drops_.reserve(static_cast<std::size_t>(std::min(2 * matrixWidth_, kMaxDrops)));
  for (int i = 0; i < 2 * matrixWidth_; ++i) AddDrop();
}

void LetterRain::AddDrop() {
  if (dropCount() >= kMaxDrops || matrixWidth_ <= 0) return;
  TMatrixDrop drop;
  // Deals drops out column by column: with 40 columns, drops 0 and 40 share column 0.
  drop.column = dropCount() % matrixWidth_;
  drop.row = RandomInt(0, std::max(matrixHeight_ - 1, 0));
  drop.speed = RandomInt(1, 3);
  drop.brightness = RandomInt(0, 99);
  drops_.push_back(drop);
}

std::vector<RainStroke> LetterRain::Tick() {
  std::vector<RainStroke> strokes;
  strokes.reserve(drops_.size() * 3);
  const int letters = static_cast<int>(rainChars_.size());
  for (TMatrixDrop& drop : drops_) {
    if (letters > 0) {
      const char16_t letter = rainChars_[static_cast<std::size_t>(RandomInt(0, letters - 1))];
      DrawDrop(drop, letter, matrixHeight_, strokes);
    }
    // A larger speed falls slower: 3 moves on every third tick. Zero would divide by zero.
    if (tickCount_ % drop.speed == 0) {
      ++drop.row;
      if (drop.row > matrixHeight_ + 1) {
        drop.row = 0;
        drop.speed = RandomInt(1, 3);
        drop.brightness = RandomInt(0, 99);
      }
    }
  }
  ++tickCount_;
  return strokes;
}

// Order matters: the erase comes first, so a letter landing on the same cell survives.
void LetterRain::DrawDrop(const TMatrixDrop& drop, char16_t letter, int matrixHeight,
                          std::vector<RainStroke>& strokes) {
  strokes.push_back({drop.column, EraseRow(drop.row, matrixHeight), 0, RainColor{}});
  if (drop.row > 0) {
    strokes.push_back({drop.column, drop.row - 1, letter, TrailColor(drop.brightness)});
  }
  strokes.push_back({drop.column, drop.row, letter, HeadColor(drop.brightness)});
}

int LetterRain::EraseRow(int row, int matrixHeight) {
  const int period = matrixHeight + 1;
  // A negative row wraps by whole periods: height 10 gives period 11, so -15 gains 22 and becomes
  // 7.
  int erase = row - kEraseDistance;
  if (erase < 0) erase += (-erase + period - 1) / period * period;
  return erase;
}

RainColor LetterRain::HeadColor(int brightness) { return Shade(Scaled(brightness)); }

// Brightness 99 scales to 252, so the trail's green is 84 against the head's 252.
RainColor LetterRain::TrailColor(int brightness) { return Shade(Scaled(brightness) / 3); }

}  // namespace runeweave
