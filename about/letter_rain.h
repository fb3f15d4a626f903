// The letter rain of the about box: columns of letters falling over a black
// grid of 8 x 12 pixel cells. LetterRain holds the drops and the rules by
// which they are seeded, drawn and moved, and needs no widgets; each tick
// returns the cell strokes a painter carries out, in order.

#ifndef RUNEWEAVE_ABOUT_LETTER_RAIN_H_
#define RUNEWEAVE_ABOUT_LETTER_RAIN_H_

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace runeweave {

// One falling column head.
struct TMatrixDrop {
  std::int32_t column = 0;      // 0 to matrixWidth - 1
  std::int32_t row = 0;         // 0 to matrixHeight + 1: the grid row of the head
  std::int32_t speed = 1;       // 1 to 3: moves on the ticks that are multiples of it
  std::int32_t brightness = 0;  // 0 to 99: percentage brightness of its letters
};

struct RainColor {
  int red = 0;
  int green = 0;
  int blue = 0;

  friend bool operator==(const RainColor&, const RainColor&) = default;
};

// What a tick does to one cell: fills it black (letter 0), or writes a
// letter in `color` on an opaque black background.
struct RainStroke {
  int column = 0;
  int row = 0;
  char16_t letter = 0;
  RainColor color;

  friend bool operator==(const RainStroke&, const RainStroke&) = default;
};

class LetterRain {
 public:
  static constexpr int charWidth = 8;    // pixels per cell, across
  static constexpr int charHeight = 12;  // and down
  static constexpr int kMaxDrops = 5000;
  // How far behind the head, in rows and wrapping over the grid's height,
  // a drop erases the cell of its column.
  static constexpr int kEraseDistance = 40;

  // `seed` chooses the random sequence: rows, speeds, brightnesses and
  // letters. RandomSeed() differs on every call.
  explicit LetterRain(std::uint32_t seed = RandomSeed());

  static std::uint32_t RandomSeed();

  // The letters the drops write, each picked with equal chance; none are
  // written while it is empty.
  void setRainChars(std::u16string chars) { rainChars_ = std::move(chars); }
  const std::u16string& rainChars() const { return rainChars_; }

  // Takes the size of the surface in pixels, sets tickCount to 0 and
  // initialises.
  void Start(int bitmapWidth, int bitmapHeight);
  // Sizes the grid from the size taken at Start (a later size is not taken)
  // and seeds it.
  void Initialise();
  // Drops every drop and adds 2 x matrixWidth new ones: two per column.
  void Seed();
  // Adds a drop at column dropCount mod matrixWidth, a random row of the
  // grid, a random speed and brightness. Does nothing once kMaxDrops exist
  // or when the grid has no columns.
  void AddDrop();

  // One tick: every drop, in order, draws its head with a new random letter
  // and, on the ticks that are a multiple of its speed, moves down a row;
  // past row matrixHeight + 1 it starts over at row 0 with a new speed and
  // brightness. Returns the strokes of the drawing, in order.
  std::vector<RainStroke> Tick();

  // The strokes that draw `drop` with `letter`: its erased cell, its trail
  // letter one row above the head (not in row 0) and its head.
  static void DrawDrop(const TMatrixDrop& drop, char16_t letter, int matrixHeight, std::vector<RainStroke>& strokes);
  // The row a drop with its head in `row` erases: row - kEraseDistance,
  // raised by matrixHeight + 1 until it is not negative.
  static int EraseRow(int row, int matrixHeight);
  // The colours of a drop's letters: brightness 0 to 99 scaled to 0 to 255
  // (b), the head red b*150/255, green b, blue b*100/255; the trail the same
  // from b/3. Integer divisions throughout.
  static RainColor HeadColor(int brightness);
  static RainColor TrailColor(int brightness);

  int bitmapWidth() const { return bitmapWidth_; }
  int bitmapHeight() const { return bitmapHeight_; }
  int matrixWidth() const { return matrixWidth_; }    // bitmapWidth div charWidth
  int matrixHeight() const { return matrixHeight_; }  // bitmapHeight div charHeight
  std::int64_t tickCount() const { return tickCount_; }
  int dropCount() const { return static_cast<int>(drops_.size()); }
  std::span<const TMatrixDrop> drops() const { return drops_; }
  // The drops in use, open to change (for tests).
  std::span<TMatrixDrop> drops() { return drops_; }

 private:
  int RandomInt(int low, int high);  // low to high, both included

  std::mt19937 random_;
  std::u16string rainChars_;
  std::vector<TMatrixDrop> drops_;
  std::int64_t tickCount_ = 0;
  int bitmapWidth_ = 0;
  int bitmapHeight_ = 0;
  int matrixWidth_ = 0;
  int matrixHeight_ = 0;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ABOUT_LETTER_RAIN_H_
