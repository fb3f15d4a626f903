#include "cli/side_by_side.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/errors.h"
#include "engine/jobs.h"
#include "engine/parallel.h"
#include "engine/simd.h"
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
  // Ready for another segment, what it held handed on.
  void Reset() {
    std::vector<Buffer>().swap(bytes_);
    std::string().swap(raw_);
    lead_low_ = 0;
    trail_high_ = 0;
    started_ = false;
  }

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

// What converts the segments and hands their results on in order.
class SegmentWork {
 public:
  SegmentWork(const StreamTraits& row, const SchemeOptions& options, StreamInput input, const TextSurvey& survey,
              StreamSink& out)
      : row_(row),
        options_(options),
        input_(input),
        survey_(survey),
        out_(out),
        raw_(row.utf8 != Utf8Result::kNone),
        reader_(row.utf8 == Utf8Result::kStrict ? stream::Utf8Reader::Mode::kStrict
                                                : stream::Utf8Reader::Mode::kLenient) {}

  BufferPool& pool() noexcept { return pool_; }

  // Converts `part`, placed at unit `placed_at` of the text, into `sink`.
  void Convert(std::string_view part, std::size_t placed_at, bool last, SegmentSink& sink) const {
    std::unique_ptr<PieceConverter> converter = row_.pieces(options_, input_, &survey_);
    converter->Place(placed_at, last, raw_);
    for (std::size_t at = 0; at < part.size(); at += kStepBytes) converter->Feed(part.substr(at, kStepBytes), sink);
    converter->Finish(sink);
  }

  // The units of `part` of the text.
  std::size_t Units(std::string_view part) const noexcept {
    if (input_ == StreamInput::kAscii) return part.size();
    const std::size_t ascii = simd::AsciiPrefix(reinterpret_cast<const unsigned char*>(part.data()), part.size());
    return ascii + Utf16Length(part.substr(ascii));
  }

  // Hands on what `sink` holds, and lets go of it. The results in order: a
  // decoder's bytes read as UTF-8 (whose failure counts only when no
  // segment fails otherwise), or the text with the surrogate pairs that a
  // cut put between two segments made whole again.
  void Hand(SegmentSink& sink) {
    if (raw_) {
      reader_.Read(sink.raw_, out_);
    } else {
      if (held_high_ != 0 && sink.lead_low_ != 0) {
        const char16_t pair[2] = {held_high_, sink.lead_low_};
        out_.AppendUtf8(EncodeUtf8(std::u16string_view(pair, 2)));
      } else {
        if (held_high_ != 0) Lone(held_high_);
        if (sink.lead_low_ != 0) Lone(sink.lead_low_);
      }
      for (Buffer& bytes : sink.bytes_) {
        out_.AppendUtf8(bytes.view());
        pool_.Give(std::move(bytes));
      }
      held_high_ = sink.trail_high_;
    }
    sink.Reset();
  }

  // After the last segment is handed on.
  void Finish() {
    if (held_high_ != 0) Lone(held_high_);
    held_high_ = 0;
    if (raw_) {
      reader_.Finish(out_);
      if (reader_.Failed()) throw EEncodingError(kNoMappingMessage);
    }
  }

 private:
  void Lone(char16_t unit) { out_.AppendUtf8(EncodeUtf8(std::u16string_view(&unit, 1))); }

  const StreamTraits& row_;
  const SchemeOptions& options_;
  StreamInput input_;
  const TextSurvey& survey_;
  StreamSink& out_;
  bool raw_;
  BufferPool pool_;
  stream::Utf8Reader reader_;
  char16_t held_high_ = 0;
};

// Whether `c` is white space that a trimming scheme drops at either end.
bool Trimmed(char c) noexcept { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

bool WorthSideBySide(const StreamTraits& traits, std::size_t bytes, unsigned threads) {
  return threads > 1 && traits.bound == Bound::kCompute && traits.split == Split::kAtCuts && bytes >= kWorthBytes;
}

bool WorthSideBySideAsItComes(const StreamTraits& traits, Direction direction, unsigned threads) {
  return threads > 1 && traits.split != Split::kChain && traits.own_parts == nullptr &&
         (traits.bound == Bound::kCompute || direction == Direction::kDecode);
}

void ConvertSideBySide(const Scheme& scheme, Direction direction, const SchemeOptions& options, std::string_view body,
                       StreamInput input, const TextSurvey* survey, StreamSink& out, unsigned threads,
                       std::size_t segment_bytes, const std::function<void(const char* end)>& handed_on) {
  const StreamTraits& row = *scheme[direction].stream;
  if (row.first == FirstStep::kTrim) {
    // The whole text is trimmed first; its characters up to U+0020 are
    // single bytes.
    while (!body.empty() && Trimmed(body.front())) body.remove_prefix(1);
    while (!body.empty() && Trimmed(body.back())) body.remove_suffix(1);
  }
  const TextSurvey whole_survey = survey != nullptr ? *survey : SurveyText(body);
  const std::size_t target = segment_bytes != 0 ? segment_bytes : kSegmentBytes;
  const std::vector<std::size_t> cuts = SplitPlaces(row, body, whole_survey, target, [&] {
    if (handed_on) handed_on(body.data());
  });
  // Where a segment starts in the text's units matters only to the message
  // of an error (and whether it starts at all): a segment that fails is
  // converted again, placed where it really starts, for its message.
  SegmentWork work(row, options, input, whole_survey, out);
  std::vector<Segment> segments;
  segments.reserve(cuts.size() + 1);
  for (std::size_t i = 0; i <= cuts.size(); ++i) segments.emplace_back(work.pool());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    segments[i].begin = i == 0 ? 0 : cuts[i - 1];
    segments[i].end = i < cuts.size() ? cuts[i] : body.size();
    segments[i].units_before = i == 0 ? 0 : 1;
  }
  const auto make = [&](std::size_t i) {
    Segment& segment = segments[i];
    const std::string_view part = body.substr(segment.begin, segment.end - segment.begin);
    const bool last = i + 1 == segments.size();
    try {
      work.Convert(part, segment.units_before, last, segment.sink);
      segment.sink.Close();
    } catch (...) {
      if (i == 0) throw;
      SegmentSink scratch(work.pool());
      work.Convert(part, work.Units(body.substr(0, segment.begin)), last, scratch);
      throw;
    }
  };
  const auto take = [&](std::size_t i) {
    work.Hand(segments[i].sink);
    if (handed_on) handed_on(body.data() + segments[i].end);
  };
  // A few segments ahead of the one written, no more.
  RunInOrder(segments.size(), threads, static_cast<std::size_t>(threads) + 1, make, take);
  work.Finish();
}

void ConvertSideBySide(const Scheme& scheme, Direction direction, const SchemeOptions& options, std::string_view first,
                       const ReadBytes& read, StreamInput input, const TextSurvey& survey, StreamSink& out,
                       unsigned threads, std::size_t segment_bytes,
                       const std::function<void(std::string_view input)>& taken,
                       const std::function<void(std::string_view input, std::size_t at)>& kept) {
  const StreamTraits& row = *scheme[direction].stream;
  const bool trims = row.first == FirstStep::kTrim;
  const std::size_t target = segment_bytes != 0 ? segment_bytes : kSegmentBytes;
  // Read past the planned end of a segment, where a place to cut is looked
  // for (Utf8SplitPlaces); where none is found, more is read.
  const std::size_t fill = target + target / 8 + 1;
  SegmentWork work(row, options, input, survey, out);

  // A segment: its input as read, of which [begin, end) is converted (a
  // trimming scheme drops the white space at either end of the text).
  struct Part {
    explicit Part(BufferPool& pool) : sink(pool) {}
    std::string bytes;         // read in its turn after those of the segment before
    std::size_t size = 0;      // of them, those of this segment; the rest goes to the next
    std::size_t fresh = 0;     // where those read in its turn begin
    std::size_t fresh_at = 0;  // and where they are in the input
    std::size_t begin = 0;
    std::size_t end = 0;
    bool last = false;
    bool convert = true;  // false: white space before the text, nothing to convert
    std::size_t placed_at = 0;
    std::size_t units = 0;
    std::exception_ptr failed;
    SegmentSink sink;
  };
  const std::size_t ahead = static_cast<std::size_t>(threads) + 1;
  std::vector<std::unique_ptr<Part>> parts;
  for (std::size_t k = 0; k < ahead; ++k) parts.push_back(std::make_unique<Part>(work.pool()));

  // The input is read by one segment's job after another, in order.
  std::mutex reading;
  std::condition_variable turn_changed;
  std::size_t turn = 0;
  bool ended = false;      // the last segment has been read
  bool abandoned = false;  // a failure ends the conversion: nothing more to read
  std::string carry(first);
  std::size_t carry_at = 0;  // where it is in the input
  bool carry_ended = false;  // `read` has said the input ends
  bool started = !trims;     // the text's first character to convert has come
  bool placed = false;       // a segment before has text to convert
  const auto read_into = [&](std::string& bytes, std::size_t up_to) {
    while (!carry_ended && bytes.size() < up_to) {
      const std::size_t size = bytes.size();
      bytes.resize(up_to);
      const std::size_t n = read(bytes.data() + size, up_to - size);
      bytes.resize(size + n);
      if (n == 0) carry_ended = true;
    }
  };
  // Reads segment `part`, in its turn.
  const auto read_part = [&](Part& part) {
    part.bytes.swap(carry);
    carry.clear();
    part.fresh = part.bytes.size();
    part.fresh_at = carry_at + part.fresh;
    part.begin = 0;
    part.convert = true;
    part.last = false;
    part.failed = nullptr;
    for (std::size_t up_to = fill;; up_to += target) {
      read_into(part.bytes, up_to);
      if (!started) {
        while (part.begin < part.bytes.size() && Trimmed(part.bytes[part.begin])) ++part.begin;
        started = part.begin < part.bytes.size();
        if (!started && !carry_ended && part.bytes.size() >= target) {
          // Only white space so far: it goes as a segment of its own.
          part.convert = false;
          part.end = part.begin;
          part.size = part.bytes.size();
          carry_at += part.size;
          return;
        }
      }
      if (carry_ended) {
        part.end = part.bytes.size();
        if (trims) {
          while (part.end > part.begin && Trimmed(part.bytes[part.end - 1])) --part.end;
        }
        part.last = true;
        part.size = part.bytes.size();
        return;
      }
      if (!started) continue;
      // Whole characters only: the last one may not all have come.
      std::string_view text = std::string_view(part.bytes).substr(part.begin);
      text.remove_suffix(stream::IncompleteUtf8Tail(text));
      const std::vector<std::size_t> cuts = Utf8SplitPlaces(row, text, survey, target);
      if (!cuts.empty()) {
        part.end = part.begin + cuts.front();
        part.size = part.end;
        carry.assign(std::string_view(part.bytes).substr(part.size));
        carry_at += part.size;
        return;
      }
    }
  };
  const auto make = [&](std::size_t i) {
    Part& part = *parts[i % ahead];
    {
      std::unique_lock lock(reading);
      turn_changed.wait(lock, [&] { return turn == i || ended || abandoned; });
      // After the last segment there is none.
      if (turn != i || ended || abandoned) return false;
      try {
        read_part(part);
      } catch (...) {
        abandoned = true;
        turn_changed.notify_all();
        throw;
      }
      ended = part.last;
      part.placed_at = placed ? 1 : 0;
      placed = placed || part.convert;
      ++turn;
    }
    turn_changed.notify_all();
    if (kept) kept(std::string_view(part.bytes).substr(part.fresh), part.fresh_at);
    const std::string_view text = std::string_view(part.bytes).substr(part.begin, part.end - part.begin);
    part.units = work.Units(text);
    if (!part.convert) return true;
    try {
      work.Convert(text, part.placed_at, part.last, part.sink);
      part.sink.Close();
    } catch (...) {
      part.failed = std::current_exception();
      // Nothing after the first segment that fails counts.
      {
        const std::lock_guard lock(reading);
        abandoned = true;
      }
      turn_changed.notify_all();
    }
    return true;
  };
  std::size_t units_before = 0;
  const auto take = [&](std::size_t i) {
    Part& part = *parts[i % ahead];
    try {
      if (taken) taken(std::string_view(part.bytes).substr(0, part.size));
      if (part.failed) {
        // Converted again, placed where it really starts, for the message.
        if (part.placed_at != 0 && units_before != part.placed_at) {
          SegmentSink scratch(work.pool());
          work.Convert(std::string_view(part.bytes).substr(part.begin, part.end - part.begin), units_before, part.last,
                       scratch);
        }
        std::rethrow_exception(part.failed);
      }
      work.Hand(part.sink);
      units_before += part.units;
    } catch (...) {
      {
        const std::lock_guard lock(reading);
        abandoned = true;
      }
      turn_changed.notify_all();
      throw;
    }
    // Its room is kept for the segments to come.
    part.bytes.clear();
  };
  RunInOrderUntilEnd(threads, ahead, make, take);
  work.Finish();
}

}  // namespace runeweave::cli
