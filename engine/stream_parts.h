// The parts the scheme table builds its piece converters from (see
// engine/stream.h). Internal to the engine.

#ifndef RUNEWEAVE_ENGINE_STREAM_PARTS_H_
#define RUNEWEAVE_ENGINE_STREAM_PARTS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/stream.h"

namespace runeweave::stream {

// The number of bytes at the end of `bytes` that begin a UTF-8 sequence
// without completing it, where more bytes could still make it well-formed.
std::size_t IncompleteUtf8Tail(std::string_view bytes) noexcept;

// Well-formed UTF-8 given in pieces, as code units: a sequence split
// between two pieces waits for its end.
class Utf8ToUnits {
 public:
  // Appends the units of the whole sequences so far to `units`.
  void Convert(std::string_view bytes, std::u16string& units);

 private:
  std::string held_;
};

// Code units given in pieces, as the UTF-8 that EncodeUtf8 gives for the
// whole text (an unpaired surrogate as U+FFFD): a high surrogate at the end
// of a piece waits for the next.
class UnitsToUtf8 {
 public:
  void Convert(std::u16string_view units, std::string& bytes);
  // The held high surrogate, if any, as U+FFFD.
  void Finish(std::string& bytes);

 private:
  char16_t held_ = 0;
};

// Bytes given in pieces, read as UTF-8 and handed on as text, leniently
// (DecodeUtf8Lenient of the whole: each ill-formed part as U+FFFD) or
// strictly (the whole must be well-formed; see Failed).
class Utf8Reader {
 public:
  // kRaw hands the bytes on as they are (StreamSink::AppendRaw).
  enum class Mode { kLenient, kStrict, kRaw };
  explicit Utf8Reader(Mode mode) : mode_(mode) {}

  void Read(std::string_view bytes, StreamSink& out);
  void Finish(StreamSink& out);
  void SetRaw() noexcept { mode_ = Mode::kRaw; }

  // Strict mode: ill-formed bytes were met. Nothing has been handed on
  // from them on; the caller raises EEncodingError when the rest of its
  // conversion cannot fail otherwise (whole conversions fail on their
  // other errors first).
  bool Failed() const noexcept { return failed_; }

 private:
  void Hand(std::string_view bytes, StreamSink& out);

  Mode mode_;
  bool failed_ = false;
  std::string held_;
};

// Where a converter that works on text may cut its input.
//
// LastCut returns the last place k in (from, known.size()] where the input
// may be cut, given the text `known` so far, which more text may follow
// (so a rule that must see the unit after the cut never cuts at the end);
// 0 when there is none. A place at or before `from` has been looked at
// already and found wanting. The converter never cuts a surrogate pair in
// two, whatever the rule says.
//
// Convert converts one piece: `offset` is where it starts in the whole
// (converted) text, `last` says it ends the text. Pieces come in order.
class CutConverter : public PieceConverter {
 public:
  explicit CutConverter(StreamInput input) : input_(input) {}

  void Feed(std::u16string_view text, StreamSink& out) override;
  void Feed(std::string_view bytes, StreamSink& out) override;
  void Finish(StreamSink& out) override;
  void Place(std::size_t offset, bool last, bool raw) override;

 protected:
  virtual std::size_t LastCut(std::u16string_view known, std::size_t from) const = 0;
  virtual void Convert(std::u16string_view piece, std::size_t offset, bool last, StreamSink& out) = 0;
  // Units taken in so far beyond the pending ones.
  std::size_t converted() const noexcept { return offset_; }

 private:
  void Step(StreamSink& out);

  StreamInput input_;
  Utf8ToUnits from_utf8_;
  std::u16string pending_;
  std::size_t offset_ = 0;    // units of the text converted so far
  std::size_t searched_ = 0;  // no place to cut in pending_ at or before this
  bool last_ = true;          // the input ends the text
};

}  // namespace runeweave::stream

#endif  // RUNEWEAVE_ENGINE_STREAM_PARTS_H_
