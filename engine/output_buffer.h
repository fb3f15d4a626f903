// The result of a conversion while it is being written.
//
// A codec reserves its result once from an upper estimate and writes it
// through a plain pointer. A std::basic_string cannot grow without filling
// the new part first, so the codec asks for room one block of its input at
// a time: the zeros are written just before the codec overwrites them, while
// that memory is in the cache, instead of filling the whole estimate up
// front (which for an estimate of several characters per input character
// costs more than the conversion). Reserved memory that is never asked for
// is never written at all.
//
//   OutputBuffer<char16_t> out(3 * n);        // reserve once
//   char16_t* o = out.Room(3 * block);        // space for the next block
//   ... write through o ...
//   out.Commit(o);                            // what is written so far
//   return std::move(out).Finish();           // cut to the length written

#ifndef RUNEWEAVE_ENGINE_OUTPUT_BUFFER_H_
#define RUNEWEAVE_ENGINE_OUTPUT_BUFFER_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace runeweave {

template <typename CharT>
class OutputBuffer {
 public:
  // Reserves `estimate` characters; writing more is allowed and grows the
  // buffer (by doubling, so still in linear time).
  explicit OutputBuffer(std::size_t estimate) { text_.reserve(estimate); }

  // Space for at least `count` characters at the end of what is written.
  // Pointers from an earlier Room call are invalid afterwards.
  __attribute__((always_inline)) CharT* Room(std::size_t count) {
    if (count > text_.size() - written_) Grow(count);
    return text_.data() + written_;
  }

  // Everything before `end`, a pointer into the latest Room, is written.
  void Commit(const CharT* end) noexcept { written_ = static_cast<std::size_t>(end - text_.data()); }

  // Appends `count` characters copied from `from`.
  void Append(const CharT* from, std::size_t count) {
    // A long copy goes straight in rather than over a filled room.
    text_.resize(written_);
    text_.append(from, count);
    written_ += count;
  }

  std::size_t size() const noexcept { return written_; }

  // The result: what was written.
  std::basic_string<CharT> Finish() && {
    text_.resize(written_);
    return std::move(text_);
  }

 private:
  static constexpr std::size_t kMinGrowth = 2048;

  __attribute__((noinline)) void Grow(std::size_t count) {
    const std::size_t need = written_ + count;
    if (need > text_.capacity()) text_.reserve(std::max(need, 2 * text_.capacity()));
    // A little more than asked, within the reservation, so that a codec
    // asking for a few characters at a time does not grow the string each
    // time.
    const std::size_t size = std::max(need, std::min(written_ + kMinGrowth, text_.capacity()));
    // The zeros are appended in one call: the fill is a loop of zero stores
    // that an optimising compiler turns into memset, which aligns its stores
    // whatever the length written so far. (Copying them from a block of
    // zeros was inlined as a word copy that runs at about half the speed
    // when the end of the text is not on a cache line, most of the time.)
    text_.append(size - text_.size(), CharT{});
  }

  std::basic_string<CharT> text_;
  std::size_t written_ = 0;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_OUTPUT_BUFFER_H_
