// The shared parts that the schemes' piece converters (engine/stream.h) are
// built from, and the traits of each scheme's conversion a piece at a time,
// each defined in the scheme's own file beside its converter. Internal to
// the engine.

#ifndef RUNEWEAVE_ENGINE_CONVERT_PIECE_CONVERTERS_H_
#define RUNEWEAVE_ENGINE_CONVERT_PIECE_CONVERTERS_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/errors.h"
#include "engine/schemes.h"
#include "engine/stream.h"
#include "engine/stream_parts.h"

namespace runeweave {

class TBase64Encoding;

namespace convert {

// The traits of each scheme and direction, in the order of the rows.
extern const StreamTraits kBase64Encode;
extern const StreamTraits kBase64Decode;
extern const StreamTraits kBinaryEncode;
extern const StreamTraits kBinaryDecode;
extern const StreamTraits kHtmlEncode;
extern const StreamTraits kHtmlDecode;
extern const StreamTraits kUrlEncode;
extern const StreamTraits kUrlDecode;
extern const StreamTraits kUrlPathEncode;
extern const StreamTraits kUrlPathDecode;
extern const StreamTraits kQuotedPrintableEncode;
extern const StreamTraits kQuotedPrintableDecode;
extern const StreamTraits kCipherEncode;
extern const StreamTraits kCipherDecode;
extern const StreamTraits kAsciiEncode;
extern const StreamTraits kAsciiDecode;
extern const StreamTraits kUnicodeEncode;
extern const StreamTraits kUnicodeDecode;

// The Base64 codec that writes one line, without CR LF separators.
const TBase64Encoding& OneLineBase64();

// The "ASCII Code" separator of a text: "-" when it holds one, else " ".
inline char16_t CodeSeparator(const TextSurvey& survey) { return survey.has_dash ? u'-' : u' '; }

template <typename T, typename... Args>
std::unique_ptr<PieceConverter> Make(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}

using WholeConvert = std::u16string (*)(std::u16string_view text, const SchemeOptions& options);

// Converters whose codec works unit by unit, cut anywhere (but never inside
// a surrogate pair, which CutConverter sees to).
class AnywhereConverter : public stream::CutConverter {
 public:
  AnywhereConverter(StreamInput input, WholeConvert convert, const SchemeOptions& options)
      : CutConverter(input), convert_(convert), options_(options) {}

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t) const override { return known.size(); }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    if (!piece.empty()) out.AppendOwned(convert_(piece, options_));
  }

 private:
  WholeConvert convert_;
  SchemeOptions options_;
};

// "Binary" and "ASCII Code" ENCODE: the codes of the pieces joined by the
// one space between two codes ("A" and "B" give "65" and "66", "AB" gives
// "65 66").
class SeparatedConverter final : public AnywhereConverter {
 public:
  using AnywhereConverter::AnywhereConverter;

 protected:
  void Convert(std::u16string_view piece, std::size_t offset, bool last, StreamSink& out) override {
    if (!piece.empty() && offset > 0) out.Append(u" ");
    AnywhereConverter::Convert(piece, offset, last, out);
  }
};

// Decoders that read their pieces on their own, cut by a rule of the
// codec's.
class RuleConverter final : public stream::CutConverter {
 public:
  using Cut = std::size_t (*)(std::u16string_view known, std::size_t from) noexcept;
  RuleConverter(StreamInput input, Cut cut, WholeConvert convert) : CutConverter(input), cut_(cut), convert_(convert) {}

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override { return cut_(known, from); }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    if (!piece.empty()) out.AppendOwned(convert_(piece, {}));
  }

 private:
  Cut cut_;
  WholeConvert convert_;
};

// Decoders cut by a rule whose result is bytes read as UTF-8, strictly (a
// failure raised at the end, since an error of the codec anywhere in the
// text is the one the whole conversion reports) or leniently; or, placed
// in a part with `raw`, handed on as they are for the join to read.
class Utf8ResultConverter : public stream::CutConverter {
 public:
  Utf8ResultConverter(StreamInput input, stream::Utf8Reader::Mode mode) : CutConverter(input), reader_(mode) {}

  void Finish(StreamSink& out) override {
    CutConverter::Finish(out);
    FinishBytes(out);
  }
  void Place(std::size_t offset, bool last, bool raw) override {
    CutConverter::Place(offset, last, raw);
    if (raw) reader_.SetRaw();
  }

 protected:
  void Read(std::string_view bytes, StreamSink& out) { reader_.Read(bytes, out); }
  // Reads the bytes held back; raises a strict reading's failure.
  void FinishBytes(StreamSink& out) {
    reader_.Finish(out);
    if (reader_.Failed()) throw EEncodingError(kNoMappingMessage);
  }

 private:
  stream::Utf8Reader reader_;
};

// Converters on the text's UTF-8: the units of text input are made UTF-8 as
// EncodeUtf8 makes them, a high surrogate at the end of a piece waiting for
// the next.
class Utf8Converter : public PieceConverter {
 public:
  void Feed(std::u16string_view text, StreamSink& out) override {
    std::string bytes;
    to_utf8_.Convert(text, bytes);
    Bytes(bytes, out);
  }
  void Feed(std::string_view bytes, StreamSink& out) override { Bytes(bytes, out); }
  void Finish(StreamSink& out) override {
    std::string bytes;
    to_utf8_.Finish(bytes);
    Bytes(bytes, out);
    FinishBytes(out);
  }

 protected:
  virtual void Bytes(std::string_view bytes, StreamSink& out) = 0;
  virtual void FinishBytes(StreamSink& out) = 0;

 private:
  stream::UnitsToUtf8 to_utf8_;
};

// Bytes cut by a rule of the codec's (see LastCut in
// engine/stream_parts.h): what comes before the last place to cut is
// converted straight from the piece given, and only what follows it is kept
// for the next piece.
class ByteCutter {
 public:
  template <typename Cut, typename Convert>
  void Feed(std::string_view bytes, Cut cut, Convert convert) {
    std::string_view known = bytes;
    if (!pending_.empty()) {
      pending_ += bytes;
      known = pending_;
    }
    const std::size_t k = cut(known, searched_);
    const std::size_t keep_from = k > searched_ ? k : 0;
    if (keep_from > 0) convert(known.substr(0, keep_from));
    if (pending_.empty()) {
      pending_.assign(known.substr(keep_from));
    } else {
      pending_.erase(0, keep_from);
    }
    searched_ = pending_.empty() ? 0 : pending_.size() - 1;
  }
  template <typename Convert>
  void Finish(Convert convert) {
    convert(std::string_view(pending_));
    pending_.clear();
    searched_ = 0;
  }

 private:
  std::string pending_;
  std::size_t searched_ = 0;
};

}  // namespace convert
}  // namespace runeweave

#endif  // RUNEWEAVE_ENGINE_CONVERT_PIECE_CONVERTERS_H_
