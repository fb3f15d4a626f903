#include "cli/side_by_side.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/errors.h"
#include "engine/jobs.h"
#include "engine/parallel.h"
#include "engine/stream_parts.h"
#include "engine/utf16.h"
#include "engine/utf8.h"

namespace runeweave::cli {
namespace {

// Inputs from this size on are worth the threads.
constexpr std::size_t kWorthBytes = std::size_t{32} << 20;
// The bytes of a segment: small enough that the few segments under way at
// once take little memory, even for a scheme that writes eighteen bytes per
// byte it reads.
constexpr std::size_t kSegmentBytes = std::size_t{1} << 20;
// Bytes fed to a segment's converter at a time: each step's result is a few
// hundred kilobytes, which the heap hands each thread again and again.
constexpr std::size_t kStepBytes = std::size_t{1} << 16;

// Buffers for the segments' results, given back once written and taken
// again by the next segments: the memory of a result is touched only once
// in the whole run, however many segments pass through it.
// A buffer written straight into, without filling it first.
struct Buffer {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::size_t capacity = 0;
  std::string_view view() const { return {data.get(), size}; }
};

class BufferPool {
 public:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

  Buffer Take() {
    {
      const std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        Buffer buffer = std::move(free_.back());
        free_.pop_back();
        return buffer;
      }
    }
    return Buffer{std::unique_ptr<char[]>(new char[kBufferBytes]), 0, kBufferBytes};
  }
  void Give(Buffer&& buffer) {
    buffer.size = 0;
    const std::lock_guard lock(mutex_);
    free_.push_back(std::move(buffer));
  }

 private:
  std::mutex mutex_;
  std::vector<Buffer> free_;
};

// What a segment gives, in order: the UTF-8 of its text (a lone surrogate at
// either end kept apart, for the join to pair with its neighbour's), or the
// bytes a decoder made.
class SegmentSink final : public StreamSink {
 public:
  explicit SegmentSink(BufferPool& pool) : utf8_(bytes_, pool) {}

  void Append(std::u16string_view text) override {
    if (text.empty()) return;
    if (!started_ && IsLowSurrogate(text.front())) {
      lead_low_ = text.front();
      text.remove_prefix(1);
    }
    started_ = true;
    if (text.empty()) return;
    utf8_.Append(text);
  }
  void AppendUtf8(std::string_view bytes) override {
    started_ = true;
    utf8_.AppendUtf8(bytes);
  }
  void AppendRaw(std::string_view bytes) override { raw_ += bytes; }

  // Ends the segment: a high surrogate at its end waits for the join.
  void Close() { trail_high_ = utf8_.TakeHeld(); }

  char16_t lead_low_ = 0;
  char16_t trail_high_ = 0;
  // The UTF-8 as it came, a piece at a time: each piece from the heap at
  // its own size, which later segments reuse, rather than one growing
  // buffer copied over and over.
  std::vector<Buffer> bytes_;
  std::string raw_;

 private:
  // Utf8Sink into pooled buffers, with its held high surrogate taken at
  // the end.
  class Collect : public StreamSink {
   public:
    Collect(std::vector<Buffer>& out, BufferPool& pool) : out_(out), pool_(pool) {}
    void Append(std::u16string_view text) override {
      if (held_ != 0) {
        const char16_t pair[2] = {held_, text.front()};
        const bool paired = IsLowSurrogate(text.front());
        Write(std::u16string_view(pair, paired ? 2 : 1));
        if (paired) text.remove_prefix(1);
        held_ = 0;
      }
      if (!text.empty() && IsHighSurrogate(text.back())) {
        held_ = text.back();
        text.remove_suffix(1);
      }
      // A block at a time, each at most three bytes a unit.
      constexpr std::size_t kUnits = BufferPool::kBufferBytes / 3;
      while (!text.empty()) {
        std::size_t n = std::min(text.size(), kUnits);
        if (n < text.size() && IsHighSurrogate(text[n - 1])) --n;
        Write(text.substr(0, n));
        text.remove_prefix(n);
      }
    }
    void AppendUtf8(std::string_view bytes) override {
      if (held_ != 0) Write(std::u16string_view(&held_, 1));
      held_ = 0;
      while (!bytes.empty()) {
        Buffer& buffer = Room(1);
        const std::size_t n = std::min(bytes.size(), buffer.capacity - buffer.size);
        std::memcpy(buffer.data.get() + buffer.size, bytes.data(), n);
        buffer.size += n;
        bytes.remove_prefix(n);
      }
    }
    char16_t TakeHeld() {
      const char16_t held = held_;
      held_ = 0;
      return held;
    }

   private:
    // The buffer being filled, with room for `bytes` more.
    Buffer& Room(std::size_t bytes) {
      if (out_.empty() || out_.back().capacity - out_.back().size < bytes) out_.push_back(pool_.Take());
      return out_.back();
    }
    void Write(std::u16string_view text) {
      Buffer& buffer = Room(3 * text.size());
      char* const at = buffer.data.get() + buffer.size;
      buffer.size += static_cast<std::size_t>(WriteUtf8(text, at) - at);
    }

    std::vector<Buffer>& out_;
    BufferPool& pool_;
    char16_t held_ = 0;
  };

  bool started_ = false;
  Collect utf8_;
};

struct Segment {
  explicit Segment(BufferPool& pool) : sink(pool) {}
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t units_before = 0;  // of the text before it
  SegmentSink sink;
};

// The places to cut, found a window of the text at a time, so that what is
// read to find them can leave memory after each window (`window_done`).
// Each window begins at a place to cut (or the start), where the text may
// as well begin, and the rules read only the text before a place to tell
// whether it is one; the places near a window's end, where a rule would not
// have looked far enough ahead for one, are left to the next window, which
// begins at the last place kept.
std::vector<std::size_t> SplitPlaces(const StreamTraits& row, std::string_view body, const TextSurvey& survey,
                                     std::size_t target, const std::function<void()>& window_done) {
  // Sixteen segments a window; the last one's place is left to the next.
  const std::size_t window = 16 * target;
  std::vector<std::size_t> cuts;
  std::size_t from = 0;
  while (body.size() - from > window) {
    // The window ends between two characters.
    std::size_t end = from + window;
    while (end > from && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end;
    std::size_t next = from;
    for (const std::size_t cut : Utf8SplitPlaces(row, body.substr(from, end - from), survey, target)) {
      if (cut > window - target) break;
      next = from + cut;
      cuts.push_back(next);
    }
    window_done();
    if (next == from) break;  // no place in the window: the rest as one
    from = next;
  }
  for (const std::size_t cut : Utf8SplitPlaces(row, body.substr(from), survey, target)) cuts.push_back(from + cut);
  window_done();
  return cuts;
}

}  // namespace

bool WorthSideBySide(const StreamTraits& traits, std::size_t bytes, unsigned threads) {
  return threads > 1 && traits.bound == Bound::kCompute && traits.split == Split::kAtCuts && bytes >= kWorthBytes;
}

void ConvertSideBySide(const Scheme& scheme, Direction direction, const SchemeOptions& options, std::string_view body,
                       StreamInput input, const TextSurvey* survey, StreamSink& out, unsigned threads,
                       std::size_t segment_bytes, const std::function<void(const char* end)>& handed_on) {
  const StreamTraits& row = *scheme[direction].stream;
  if (row.first == FirstStep::kTrim) {
    // The whole text is trimmed first; its characters up to U+0020 are
    // single bytes.
    while (!body.empty() && static_cast<unsigned char>(body.front()) <= 0x20) body.remove_prefix(1);
    while (!body.empty() && static_cast<unsigned char>(body.back()) <= 0x20) body.remove_suffix(1);
  }
  const TextSurvey whole_survey = survey != nullptr ? *survey : SurveyText(body);
  const std::size_t target = segment_bytes != 0 ? segment_bytes : kSegmentBytes;
  const std::vector<std::size_t> cuts = SplitPlaces(row, body, whole_survey, target, [&] {
    if (handed_on) handed_on(body.data());
  });
  // Where a segment starts in the text's units matters only to the message
  // of an error (and whether it starts at all): a segment that fails is
  // converted again, placed where it really starts, for its message.
  BufferPool pool;
  std::vector<Segment> segments;
  segments.reserve(cuts.size() + 1);
  for (std::size_t i = 0; i <= cuts.size(); ++i) segments.emplace_back(pool);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    segments[i].begin = i == 0 ? 0 : cuts[i - 1];
    segments[i].end = i < cuts.size() ? cuts[i] : body.size();
    segments[i].units_before = i == 0 ? 0 : 1;
  }
  const auto units_before = [&](std::size_t begin) {
    return input == StreamInput::kAscii ? begin : Utf16Length(body.substr(0, begin));
  };

  const bool raw = row.utf8 != Utf8Result::kNone;
  // The results in order: a decoder's bytes read as UTF-8 (whose failure
  // counts only when no segment fails otherwise), or the text with the
  // surrogate pairs that a cut put between two segments made whole again.
  stream::Utf8Reader reader(row.utf8 == Utf8Result::kStrict ? stream::Utf8Reader::Mode::kStrict
                                                            : stream::Utf8Reader::Mode::kLenient);
  char16_t held_high = 0;
  const auto lone = [&](char16_t unit) { out.AppendUtf8(EncodeUtf8(std::u16string_view(&unit, 1))); };
  const auto make = [&](std::size_t i) {
    Segment& segment = segments[i];
    const auto convert = [&](std::size_t placed_at, StreamSink& sink) {
      std::unique_ptr<PieceConverter> converter = row.pieces(options, input, &whole_survey);
      converter->Place(placed_at, i + 1 == segments.size(), raw);
      const std::string_view part = body.substr(segment.begin, segment.end - segment.begin);
      for (std::size_t at = 0; at < part.size(); at += kStepBytes) {
        converter->Feed(part.substr(at, kStepBytes), sink);
      }
      converter->Finish(sink);
    };
    try {
      convert(segment.units_before, segment.sink);
      segment.sink.Close();
    } catch (...) {
      if (i == 0) throw;
      SegmentSink scratch(pool);
      convert(units_before(segment.begin), scratch);
      throw;
    }
  };
  const auto take = [&](std::size_t i) {
    SegmentSink& sink = segments[i].sink;
    if (raw) {
      reader.Read(sink.raw_, out);
    } else {
      if (held_high != 0 && sink.lead_low_ != 0) {
        const char16_t pair[2] = {held_high, sink.lead_low_};
        out.AppendUtf8(EncodeUtf8(std::u16string_view(pair, 2)));
      } else {
        if (held_high != 0) lone(held_high);
        if (sink.lead_low_ != 0) lone(sink.lead_low_);
      }
      for (Buffer& bytes : sink.bytes_) {
        out.AppendUtf8(bytes.view());
        pool.Give(std::move(bytes));
      }
      held_high = sink.trail_high_;
    }
    std::vector<Buffer>().swap(sink.bytes_);
    std::string().swap(sink.raw_);
    if (handed_on) handed_on(body.data() + segments[i].end);
  };
  // A few segments ahead of the one written, no more.
  RunInOrder(segments.size(), threads, static_cast<std::size_t>(threads) + 1, make, take);
  if (held_high != 0) lone(held_high);
  if (raw) {
    reader.Finish(out);
    if (reader.Failed()) throw EEncodingError(kNoMappingMessage);
  }
}

}  // namespace runeweave::cli
