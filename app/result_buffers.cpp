#include "app/result_buffers.h"

#include <algorithm>
#include <utility>

#include "editor/box_text.h"

namespace runeweave {
namespace {

// Units written between two looks at `stop` while pages are brought in.
constexpr std::size_t kBringInPiece = std::size_t{4} << 20;
// One unit written per page of 4 KiB brings the page in.
constexpr std::size_t kPageUnits = 2048;

}  // namespace

bool ResultBuffers::Fits(const QString& text, std::size_t units) const {
  const auto room = static_cast<std::size_t>(text.capacity());
  // A spare more than a quarter larger than the result would hold memory
  // for nothing.
  return units >= keep_units_ && text.isDetached() && room >= units && room - units <= units / 4;
}

QString ResultBuffers::Take(std::size_t units) {
  QString text;
  {
    const std::lock_guard lock(mutex_);
    newest_ = units;
    text = std::exchange(spare_, QString());
  }
  if (Fits(text, units)) {
    text.resize(static_cast<qsizetype>(units));
    return text;
  }
  text = QString();
  return units >= keep_units_ ? NewText(units) : NewBoxText(units);
}

void ResultBuffers::GiveBack(QString text) {
  {
    const std::lock_guard lock(mutex_);
    if (Fits(text, newest_) && !Fits(spare_, newest_)) spare_.swap(text);
  }
  text = QString();  // what is not kept, let go outside the lock
}

std::size_t ResultBuffers::SpareWanted() const {
  const std::lock_guard lock(mutex_);
  return newest_ >= keep_units_ && !Fits(spare_, newest_) ? newest_ : 0;
}

void ResultBuffers::Clear() {
  QString spare;
  const std::lock_guard lock(mutex_);
  newest_ = 0;         // nor is a text given back kept, until the next Take
  spare_.swap(spare);  // `spare` is let go after the lock
}

std::size_t ResultBuffers::spareRoom() const {
  const std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(spare_.capacity());
}

QString ResultBuffers::NewText(std::size_t units) { return NewBoxText(units, units + units / 32); }

void ResultBuffers::BringIn(QString& text, const std::function<bool()>& stop) {
  const qsizetype units = text.size();
  text.resize(text.capacity());
  char16_t* data = reinterpret_cast<char16_t*>(text.data());
  const auto room = static_cast<std::size_t>(text.size());
  for (std::size_t from = 0; from < room && !stop(); from += kBringInPiece) {
    const std::size_t to = std::min(room, from + kBringInPiece);
    for (std::size_t at = from; at < to; at += kPageUnits) static_cast<volatile char16_t*>(data)[at] = 0;
  }
  text.resize(units);
}

}  // namespace runeweave
