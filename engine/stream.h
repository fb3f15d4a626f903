// Converting a text a piece at a time.
//
// A StreamConverter is made from a scheme row and a direction and fed the
// input in pieces of any size, cut anywhere; it hands the result on in
// pieces as soon as they are certain, and Finish hands on the rest. The
// pieces of the result, joined, are exactly what ConvertText gives for the
// whole text, for every scheme, direction and option and every way of
// cutting the input, failures included: the same error class and message
// (positions counted in the whole text), raised by the Feed or Finish that
// reaches the fault. What was handed on before a failure is then not part
// of any result; a caller that must not show a partial result keeps it back
// until Finish returns (CanFail says whether it has to).
//
// Each codec states in its own header where its input may be cut: the
// places where its decoder (or encoder) reads nothing across the cut. The
// converter holds back the input after the last such place until more
// arrives, converts what comes before it, and carries across the cut only
// what the scheme itself carries (the cipher's state, a Base64 group, a
// UTF-8 sequence split between two pieces of bytes).

#ifndef RUNEWEAVE_ENGINE_STREAM_H_
#define RUNEWEAVE_ENGINE_STREAM_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/schemes.h"

namespace runeweave {

// What a converter is fed.
enum class StreamInput {
  kText,   // UTF-16 code units, any (unpaired surrogates included)
  kUtf8,   // well-formed UTF-8; a sequence may be split between two pieces
  kAscii,  // bytes below 0x80 only
};

// Bytes of a result kept back until they are certain (a cipher line that a
// bad pair further on would empty), out of the program's memory.
class HeldBytes {
 public:
  virtual ~HeldBytes() = default;
  virtual void Add(std::string_view bytes) = 0;
  // What was added, in order, in pieces cut anywhere; then holds nothing.
  virtual void HandOn(const std::function<void(std::string_view bytes)>& piece) = 0;
  // Lets go of what was added.
  virtual void Clear() = 0;
};

// Receives a result in order.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  // Code units; a surrogate pair may be split between two calls.
  virtual void Append(std::u16string_view text) = 0;
  // The same for a text the converter made and needs no more: a sink that
  // keeps the pieces takes it as it is instead of copying it.
  virtual void AppendOwned(std::u16string&& text) { Append(std::u16string_view(text)); }
  // Well-formed UTF-8 of whole characters.
  virtual void AppendUtf8(std::string_view bytes) = 0;
  // Bytes that a decoder made, to be read as UTF-8 only once the parts of a
  // text converted side by side are joined (PieceConverter::Place). Only
  // sinks that join parts take them.
  virtual void AppendRaw(std::string_view bytes);
  // Whether this sink keeps text, which a converter that can make either
  // then gives as units rather than as UTF-8.
  virtual bool KeepsText() const noexcept { return false; }
  // Room for the next `units` units of text, written straight where the
  // sink keeps it (and appended by that), or nullptr where the sink has no
  // such room: the converter appends them then.
  virtual char16_t* UnitsRoom(std::size_t units) {
    (void)units;
    return nullptr;
  }
  // Room to keep a long stretch of the result in, out of memory, until the
  // converter knows whether it stands; nullptr where the sink has none (the
  // converter then holds it itself).
  virtual std::unique_ptr<HeldBytes> HoldRoom() { return nullptr; }
};

// Collects the result as text.
class TextSink final : public StreamSink {
 public:
  void Append(std::u16string_view text) override { text_ += text; }
  void AppendUtf8(std::string_view bytes) override;
  bool KeepsText() const noexcept override { return true; }
  std::u16string& text() { return text_; }

 private:
  std::u16string text_;
};

// Hands the result on as the UTF-8 that saving it writes (EncodeForSave:
// an unpaired surrogate as EF BF BD). A high surrogate at the end of a piece
// waits for the next piece, which may begin with its other half; call
// Finish once the converter has finished.
class Utf8Sink final : public StreamSink {
 public:
  using Write = std::function<void(std::string_view bytes)>;
  using Hold = std::function<std::unique_ptr<HeldBytes>()>;
  // `hold`, when given, makes the room HoldRoom offers.
  explicit Utf8Sink(Write write, Hold hold = {}) : write_(std::move(write)), hold_(std::move(hold)) {}
  void Append(std::u16string_view text) override;
  void AppendUtf8(std::string_view bytes) override;
  std::unique_ptr<HeldBytes> HoldRoom() override { return hold_ ? hold_() : nullptr; }
  void Finish();

 private:
  Write write_;
  Hold hold_;
  char16_t held_ = 0;  // a high surrogate waiting for its pair, or 0
  std::string buffer_;
};

// One scheme and direction fed a piece at a time (see the top of the file).
class PieceConverter {
 public:
  virtual ~PieceConverter() = default;
  // A piece of the input: code units with StreamInput::kText, bytes with
  // kUtf8 and kAscii. Raises the conversion's errors.
  virtual void Feed(std::u16string_view text, StreamSink& out) = 0;
  virtual void Feed(std::string_view bytes, StreamSink& out) = 0;
  // The end of the input: converts what was held back.
  virtual void Finish(StreamSink& out) = 0;

  // Makes this converter convert one part of a longer text (before the
  // first Feed): the part begins at unit `offset` of the whole text (after
  // the scheme's own trimming) and ends it when `last`; it was cut from the
  // text at a place the scheme's split allows (StreamTraits::split). With
  // `raw`, a decoder whose result is bytes read as UTF-8
  // (StreamTraits::utf8) hands on those bytes (AppendRaw) instead, for
  // the join to read.
  virtual void Place(std::size_t offset, bool last, bool raw) {
    (void)offset;
    (void)last;
    (void)raw;
  }
};

class StreamConverter {
 public:
  // `survey` describes the whole input (SurveyText), for a conversion that
  // reads the whole text first (FirstStep::kSurvey); without it
  // that conversion holds the whole input back until Finish.
  StreamConverter(const Scheme& scheme, Direction direction, const SchemeOptions& options,
                  StreamInput input = StreamInput::kText, const TextSurvey* survey = nullptr);

  // See PieceConverter::Place.
  void Place(std::size_t offset, bool last, bool raw) { converter_->Place(offset, last, raw); }

  void Feed(std::u16string_view text, StreamSink& out) { converter_->Feed(text, out); }
  void Feed(std::string_view bytes, StreamSink& out) { converter_->Feed(bytes, out); }
  void Finish(StreamSink& out) { converter_->Finish(out); }

  // Whether this conversion can fail on input of its kind.
  bool CanFail() const noexcept { return can_fail_; }

 private:
  std::unique_ptr<PieceConverter> converter_;
  bool can_fail_;
};

// The rules of the window's text boxes in pieces: CR LF line breaks (every
// other CR and every LF becomes CR LF), nothing from the first U+0000 on.
// Put in front of a converter (input) or behind it (result); what it passes
// on, joined, is NormalizeLineBreaks(CutBeforeNull(text)).
class BoxTextFilter final : public StreamSink {
 public:
  explicit BoxTextFilter(StreamSink& next) : next_(next) {}
  void Append(std::u16string_view text) override;
  void AppendUtf8(std::string_view bytes) override;
  std::unique_ptr<HeldBytes> HoldRoom() override { return next_.HoldRoom(); }
  // A CR at the very end becomes CR LF.
  void Finish();

 private:
  template <typename CharT>
  void Filter(std::basic_string_view<CharT> text);

  StreamSink& next_;
  bool cut_ = false;       // a U+0000 was met: nothing more passes
  bool after_cr_ = false;  // the last unit passed was a CR
};

}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_STREAM_H_
