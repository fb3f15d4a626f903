// The texts large conversion results are written in, kept for the next
// result of about the same size.
//
// A result of a size never made before is written in fresh pages, which
// the kernel clears as each is first written: for a result of hundreds of
// megabytes that costs more than the conversion itself. The output box
// shows one result while the next is made, so two texts take turns: the
// one the box lets go of becomes the spare the next result is written in.
// After the first result of a new size there is no such text yet, so a
// spare is made ready (its pages brought in) while the window waits for the
// next key.
//
// At most one spare is kept, and only while it fits the newest result: it
// is let go when the results become much smaller or larger, so that what
// is held beyond the texts shown is one text of about the newest result's
// size. Each call locks only to look at the spare: texts are made and let
// go outside the lock, so that no thread waits for another's memory.

#ifndef RUNEWEAVE_APP_RESULT_BUFFERS_H_
#define RUNEWEAVE_APP_RESULT_BUFFERS_H_

#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>

namespace runeweave {

class ResultBuffers {
 public:
  // Results of fewer units are made afresh each time: their pages cost
  // little, and nothing is kept for them.
  static constexpr std::size_t kKeepUnits = std::size_t{1} << 21;

  explicit ResultBuffers(std::size_t keep_units = kKeepUnits) : keep_units_(keep_units) {}

  // Tests: a smaller kKeepUnits.
  void setKeepUnits(std::size_t units) { keep_units_ = units; }

  // A text of `units` units to write a result in, its content undefined:
  // the spare when it fits, otherwise a new text (with room for a little
  // more, so that the next results of about this size fit it too). A spare
  // that does not fit is let go.
  QString Take(std::size_t units);

  // A text that is no longer shown nor written, such as the one the output
  // box let go of: kept as the spare when it is large, held by nothing
  // else, fits the newest result and no fitting spare is kept yet;
  // otherwise let go.
  void GiveBack(QString text);

  // The size of the spare to make ready for the next result (NewText, then
  // BringIn, then GiveBack); 0 when a fitting one is kept or the newest
  // result is small.
  std::size_t SpareWanted() const;

  // Lets the spare go, and keeps nothing given back until the next Take.
  void Clear();

  // The units of room in the spare; 0 when there is none.
  std::size_t spareRoom() const;

  // A text of `units` units with room for a few more.
  static QString NewText(std::size_t units);

  // Brings the pages of all of `text`'s room in, a few megabytes at a time
  // until `stop` says to stop. Its units become undefined.
  static void BringIn(QString& text, const std::function<bool()>& stop);

 private:
  bool Fits(const QString& text, std::size_t units) const;

  std::atomic<std::size_t> keep_units_;
  mutable std::mutex mutex_;
  std::size_t newest_ = 0;  // units of the newest result taken
  QString spare_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_RESULT_BUFFERS_H_
