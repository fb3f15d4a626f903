#include "engine/schemes.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/base64.h"
#include "engine/binary_codec.h"
#include "engine/byte_encoding.h"
#include "engine/char_codes.h"
#include "engine/errors.h"
#include "engine/html_encoding.h"
#include "engine/net_encoding.h"
#include "engine/pipeline.h"
#include "engine/quoted_printable.h"
#include "engine/simd.h"
#include "engine/simple_cipher.h"
#include "engine/stream_parts.h"
#include "engine/text_box.h"
#include "engine/text_helpers.h"
#include "engine/url_encoding.h"
#include "engine/url_path.h"
#include "engine/utf16.h"
#include "engine/utf8.h"

namespace runeweave {

TextSurvey SurveyText(std::u16string_view text) noexcept {
  return {simd::FindAnyOf(text.data(), text.size(), u'-', u'-', u'-', u'-') < text.size()};
}

TextSurvey SurveyText(std::string_view utf8) noexcept {
  return {std::memchr(utf8.data(), '-', utf8.size()) != nullptr};
}

namespace {

using stream::CutConverter;
using stream::UnitsToUtf8;
using stream::Utf8Reader;
using stream::Utf8ToUnits;

// The "ASCII Code" separator of a text.
char16_t CodeSeparator(const TextSurvey& survey) { return survey.has_dash ? u'-' : u' '; }

// ---- Whole conversions --------------------------------------------------

// "Base64" ENCODE: the shared codec writes CR LF after every 76 characters,
// and the scheme removes every CR LF pair again. No Base64 character is a CR
// or an LF, so the pairs removed are exactly the separators, and
// RemoveCrLf(TNetEncoding::Base64().Encode(text)) is the encoding without
// separators, written here in one pass.
const TBase64Encoding& OneLineBase64() {
  static const TBase64Encoding kOneLine(0);
  return kOneLine;
}

std::u16string Base64Encode(std::u16string_view text, const SchemeOptions&) { return OneLineBase64().Encode(text); }
std::u16string Base64Decode(std::u16string_view text, const SchemeOptions&) {
  return TNetEncoding::Base64().Decode(text);
}
std::u16string BinaryEncode(std::u16string_view text, const SchemeOptions&) { return TextToBinary(text); }
std::u16string BinaryDecode(std::u16string_view text, const SchemeOptions&) { return BinaryToText(Trim(text)); }
std::u16string HtmlEncode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::HTML().Encode(text); }
std::u16string HtmlDecode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::HTML().Decode(text); }
std::u16string UrlEncode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::URL().Encode(text); }
std::u16string UrlDecode(std::u16string_view text, const SchemeOptions&) { return TNetEncoding::URL().Decode(text); }
std::u16string UrlPathEncode(std::u16string_view text, const SchemeOptions&) { return TIdURI::PathEncode(text); }
std::u16string UrlPathDecode(std::u16string_view text, const SchemeOptions&) { return TIdURI::URLDecode(text); }
std::u16string QuotedPrintableEncode(std::u16string_view text, const SchemeOptions&) {
  return TIdEncoderQuotedPrintable::EncodeString(text, &kUtf8ByteEncoding);
}
std::u16string QuotedPrintableDecode(std::u16string_view text, const SchemeOptions& options) {
  // A text without "=00" is decoded as it is, without a copy.
  if (!options.remove_nulls || simd::FindSequence(text.data(), text.size(), u"=00", 3) == text.size()) {
    return TIdDecoderQuotedPrintable::DecodeString(text, &kUtf8ByteEncoding);
  }
  return TIdDecoderQuotedPrintable::DecodeString(RemoveNullCodes(text), &kUtf8ByteEncoding);
}
std::u16string CipherEncode(std::u16string_view text, const SchemeOptions& options) {
  return EncryptText(text, options.key);
}
// Line by line, each line followed by CR LF (see BoxLines).
std::u16string CipherDecode(std::u16string_view text, const SchemeOptions& options) {
  std::u16string out;
  out.reserve(text.size() / 2 + 16);
  for (std::u16string_view line : BoxLines(text)) {
    out += DecryptText(line, options.key);
    out += u"\r\n";
  }
  return out;
}
std::u16string AsciiEncode(std::u16string_view text, const SchemeOptions&) { return TextToAsciiCodes(text, u' '); }
std::u16string AsciiDecode(std::u16string_view text, const SchemeOptions&) {
  return AsciiCodesToText(text);
}
std::u16string UnicodeEncode(std::u16string_view text, const SchemeOptions&) { return TextToUnicodeEscapes(text); }
std::size_t UnicodeEncodeLength(std::u16string_view text) noexcept { return 6 * text.size(); }
std::size_t CipherEncodeLength(std::u16string_view text) noexcept { return 2 * Utf8Length(text); }
std::u16string UnicodeDecode(std::u16string_view text, const SchemeOptions&) { return UnicodeEscapesToText(text); }

// ---- Piece converters ---------------------------------------------------

// Converters whose codec works unit by unit, cut anywhere (but never inside
// a surrogate pair, which CutConverter sees to).
class AnywhereConverter : public CutConverter {
 public:
  using Convert1 = std::u16string (*)(std::u16string_view text, const SchemeOptions& options);
  AnywhereConverter(StreamInput input, Convert1 convert, const SchemeOptions& options)
      : CutConverter(input), convert_(convert), options_(options) {}

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t) const override { return known.size(); }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    if (!piece.empty()) out.AppendOwned(convert_(piece, options_));
  }

 private:
  Convert1 convert_;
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

// "URL Path Encoding" ENCODE: as AnywhereConverter, with the index of an
// unpaired surrogate counted in the whole text.
class PathEncodeConverter final : public CutConverter {
 public:
  using CutConverter::CutConverter;

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t) const override { return known.size(); }
  void Convert(std::u16string_view piece, std::size_t offset, bool, StreamSink& out) override {
    if (!piece.empty()) out.AppendOwned(TIdURI::PathEncode(piece, nullptr, offset));
  }
};

// Decoders that read their pieces on their own, cut by a rule of the
// codec's.
class RuleConverter final : public CutConverter {
 public:
  using Cut = std::size_t (*)(std::u16string_view known, std::size_t from) noexcept;
  using Convert1 = std::u16string (*)(std::u16string_view text, const SchemeOptions& options);
  RuleConverter(StreamInput input, Cut cut, Convert1 convert)
      : CutConverter(input), cut_(cut), convert_(convert) {}

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override { return cut_(known, from); }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    if (!piece.empty()) out.AppendOwned(convert_(piece, {}));
  }

 private:
  Cut cut_;
  Convert1 convert_;
};

// "Binary" DECODE. The whole text is trimmed first: white space (up to
// U+0020) is skipped until the first other character, and a run of it at
// the end of what has come is held back until something else follows it.
// Positions in messages count in the trimmed text.
class BinaryDecodeConverter final : public CutConverter {
 public:
  using CutConverter::CutConverter;

  void Feed(std::u16string_view text, StreamSink& out) override {
    if (!started_) text = SkipLeadingSpace(text);
    if (!text.empty()) CutConverter::Feed(text, out);
  }
  void Feed(std::string_view bytes, StreamSink& out) override {
    // Every character up to U+0020 is one byte in UTF-8.
    if (!started_) bytes = SkipLeadingSpace(bytes);
    if (!bytes.empty()) CutConverter::Feed(bytes, out);
  }
  // A part of a text that was trimmed already.
  void Place(std::size_t offset, bool last, bool raw) override {
    CutConverter::Place(offset, last, raw);
    started_ = true;
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return BinaryDecodeCut(known, from);
  }
  void Convert(std::u16string_view piece, std::size_t offset, bool last, StreamSink& out) override {
    if (last) {
      while (!piece.empty() && piece.back() <= u' ') piece.remove_suffix(1);
      out.AppendOwned(BinaryToText(piece, offset));
      return;
    }
    // The piece ends in its space; more groups follow it.
    const std::u16string_view groups = piece.substr(0, piece.size() - 1);
    if (groups.empty()) ThrowEmptyBinaryGroup(offset);
    out.AppendOwned(BinaryToText(groups, offset));
  }

 private:
  template <typename CharT>
  std::basic_string_view<CharT> SkipLeadingSpace(std::basic_string_view<CharT> text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<std::make_unsigned_t<CharT>>(text[i]) <= 0x20) ++i;
    started_ = i < text.size();
    return text.substr(i);
  }

  bool started_ = false;
};

// "ASCII Code" DECODE: the separator is "-" if the whole text holds one,
// else a space. Known from a survey of the whole text, the text is cut
// after separators; without one, it is held back whole.
class AsciiDecodeConverter final : public CutConverter {
 public:
  AsciiDecodeConverter(StreamInput input, const TextSurvey* survey) : CutConverter(input) {
    if (survey != nullptr) separator_ = CodeSeparator(*survey);
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return separator_ ? AsciiCodesDecodeCut(known, from, *separator_) : 0;
  }
  void Convert(std::u16string_view piece, std::size_t offset, bool last, StreamSink& out) override {
    if (!separator_) {  // the whole text
      try {
        out.AppendOwned(AsciiCodesToText(piece));
      } catch (EngineError& e) {
        e.Shift(offset);
        throw;
      }
      return;
    }
    if (last) {
      out.AppendOwned(AsciiCodesToText(piece, *separator_, offset));
      return;
    }
    // The piece ends in its separator, and more codes follow: its own codes
    // must not end in an empty one. Its codes are read first, so that an
    // earlier bad code is the one reported.
    const std::u16string_view codes = piece.substr(0, piece.size() - 1);
    std::u16string text = AsciiCodesToText(codes, *separator_, offset);
    if (codes.empty() || codes.back() == *separator_) ThrowBadCode(u"", offset + codes.size());
    out.AppendOwned(std::move(text));
  }

 private:
  std::optional<char16_t> separator_;
};

// "URL Encoding" DECODE: escapes to bytes, cut where no escape reaches
// across; the bytes are read as strict UTF-8 as they come. Ill-formed bytes
// fail the conversion only at its end, since an escape error anywhere in the
// text is the one the whole conversion reports.
class UrlDecodeConverter final : public CutConverter {
 public:
  using CutConverter::CutConverter;

  void Finish(StreamSink& out) override {
    CutConverter::Finish(out);
    reader_.Finish(out);
    if (reader_.Failed()) throw EEncodingError(kNoMappingMessage);
  }
  void Place(std::size_t offset, bool last, bool raw) override {
    CutConverter::Place(offset, last, raw);
    if (raw) reader_.SetRaw();
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override { return UrlDecodeCut(known, from); }
  void Convert(std::u16string_view piece, std::size_t offset, bool, StreamSink& out) override {
    const auto& url = static_cast<const TURLEncoding&>(TNetEncoding::URL());
    reader_.Read(url.DecodeToBytes(piece, offset), out);
  }

 private:
  Utf8Reader reader_{Utf8Reader::Mode::kStrict};
};

// "URL Path Encoding" DECODE: escapes to bytes, read as lenient UTF-8.
class UrlPathDecodeConverter final : public CutConverter {
 public:
  using CutConverter::CutConverter;

  void Finish(StreamSink& out) override {
    CutConverter::Finish(out);
    reader_.Finish(out);
  }
  void Place(std::size_t offset, bool last, bool raw) override {
    CutConverter::Place(offset, last, raw);
    if (raw) reader_.SetRaw();
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return UrlPathDecodeCut(known, from);
  }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    reader_.Read(TIdURI::URLDecodeToBytes(piece), out);
  }

 private:
  Utf8Reader reader_{Utf8Reader::Mode::kLenient};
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

// Where "=00" first stands in `bytes`, or bytes.size().
std::size_t FindNullCode(std::string_view bytes) {
  return simd::FindSequence(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                            reinterpret_cast<const unsigned char*>("=00"), 3);
}

// `bytes` without its "=00" codes (left to right, as RemoveNullCodes).
std::string RemoveNullCodeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at; (at = FindNullCode(bytes)) < bytes.size();) {
    out.append(bytes.substr(0, at));
    bytes.remove_prefix(at + 3);
  }
  out.append(bytes);
  return out;
}


// "Quoted-Printable Encoding" DECODE: cut where no step of the decoder
// reaches across, the decoded bytes read as lenient UTF-8 as they come. An
// ASCII text is decoded straight from its bytes, one per character.
class QuotedPrintableDecodeConverter final : public CutConverter {
 public:
  QuotedPrintableDecodeConverter(StreamInput input, bool remove_nulls)
      : CutConverter(input), ascii_(input == StreamInput::kAscii), remove_nulls_(remove_nulls) {}

  void Feed(std::string_view bytes, StreamSink& out) override {
    if (!ascii_) return CutConverter::Feed(bytes, out);
    bytes_.Feed(
        bytes, [](std::string_view known, std::size_t from) { return QuotedPrintableDecodeCut(known, from); },
        [&](std::string_view piece) { Decode(piece, out); });
  }
  void Finish(StreamSink& out) override {
    if (ascii_) {
      bytes_.Finish([&](std::string_view piece) { Decode(piece, out); });
    } else {
      CutConverter::Finish(out);
    }
    reader_.Finish(out);
  }
  void Place(std::size_t offset, bool last, bool raw) override {
    CutConverter::Place(offset, last, raw);
    if (raw) reader_.SetRaw();
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return QuotedPrintableDecodeCut(known, from);
  }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    Decode(k8BitByteEncoding.ToBytes(piece), out);
  }

 private:
  // The bytes of a piece, one per character, without its "=00" codes when
  // they are removed (none is cut apart).
  void Decode(std::string_view bytes, StreamSink& out) {
    if (bytes.empty()) return;
    if (remove_nulls_ && FindNullCode(bytes) < bytes.size()) {
      reader_.Read(decoder_.DecodeBytes(RemoveNullCodeBytes(bytes)), out);
    } else {
      reader_.Read(decoder_.DecodeBytes(bytes), out);
    }
  }

  bool ascii_;
  bool remove_nulls_;
  const TIdDecoderQuotedPrintable decoder_;
  Utf8Reader reader_{Utf8Reader::Mode::kLenient};
  ByteCutter bytes_;  // ASCII input
};

// "Quoted-Printable Encoding" ENCODE: whole lines at a time, on the text's
// UTF-8 where the input is that, else on its units.
class QuotedPrintableEncodeConverter final : public CutConverter {
 public:
  explicit QuotedPrintableEncodeConverter(StreamInput input)
      : CutConverter(input), bytes_(input != StreamInput::kText) {}

  void Feed(std::string_view bytes, StreamSink& out) override {
    lines_.Feed(
        bytes, [](std::string_view known, std::size_t from) { return QuotedPrintableEncodeCut(known, from); },
        [&](std::string_view piece) { Encode(piece, out); });
  }
  void Finish(StreamSink& out) override {
    if (!bytes_) return CutConverter::Finish(out);
    lines_.Finish([&](std::string_view piece) { Encode(piece, out); });
  }

 protected:
  std::size_t LastCut(std::u16string_view known, std::size_t from) const override {
    return QuotedPrintableEncodeCut(known, from);
  }
  void Convert(std::u16string_view piece, std::size_t, bool, StreamSink& out) override {
    if (!piece.empty()) out.AppendOwned(TIdEncoderQuotedPrintable::EncodeString(piece, &kUtf8ByteEncoding));
  }

 private:
  void Encode(std::string_view bytes, StreamSink& out) {
    if (!bytes.empty()) out.AppendUtf8(encoder_.EncodeBytes(bytes));
  }

  bool bytes_;
  const TIdEncoderQuotedPrintable encoder_;
  ByteCutter lines_;  // UTF-8 input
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
  UnitsToUtf8 to_utf8_;
};

// "Base64" ENCODE: whole groups of three bytes as they come, the bytes of a
// group begun kept for the next piece.
class Base64EncodeConverter final : public Utf8Converter {
 protected:
  void Bytes(std::string_view bytes, StreamSink& out) override {
    if (!held_.empty()) {
      const std::size_t take = std::min(bytes.size(), 3 - held_.size());
      held_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      if (held_.size() < 3) return;
      Encode(held_, out);
      held_.clear();
    }
    const std::size_t whole = bytes.size() / 3 * 3;
    if (whole > 0) Encode(bytes.substr(0, whole), out);
    held_.assign(bytes.substr(whole));
  }
  void FinishBytes(StreamSink& out) override {
    if (!held_.empty()) Encode(held_, out);
    held_.clear();
  }

 private:
  // As units for a sink that keeps text, else as the ASCII bytes.
  static void Encode(std::string_view bytes, StreamSink& out) {
    if (out.KeepsText()) {
      out.AppendOwned(OneLineBase64().EncodeBytes(bytes));
    } else {
      out.AppendUtf8(OneLineBase64().EncodeBytesToAscii(bytes));
    }
  }

  std::string held_;
};

// "Simple Encryption" ENCODE: the cipher runs on over the bytes as they
// come.
class CipherEncodeConverter final : public Utf8Converter {
 public:
  explicit CipherEncodeConverter(std::uint16_t key) : state_(key) {}

 protected:
  void Bytes(std::string_view bytes, StreamSink& out) override {
    // A block at a time, so that the hex never takes much room.
    constexpr std::size_t kBlock = std::size_t{1} << 18;
    for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
      const std::string_view block = bytes.substr(at, kBlock);
      if (char16_t* room = out.UnitsRoom(2 * block.size())) {
        EncryptBytes(block, state_, room);
      } else if (out.KeepsText()) {
        // As units, for a sink that keeps text.
        std::u16string units(2 * block.size(), u'\0');
        EncryptBytes(block, state_, units.data());
        out.AppendOwned(std::move(units));
      } else {
        hex_.resize(2 * block.size());
        EncryptBytes(block, state_, hex_.data());
        out.AppendUtf8(hex_);
      }
    }
  }
  void FinishBytes(StreamSink&) override {}

 private:
  std::uint16_t state_;
  std::string hex_;
};

// "Base64" DECODE: the groups as they come, the bytes read as strict UTF-8.
class Base64DecodeConverter final : public PieceConverter {
 public:
  void Feed(std::u16string_view text, StreamSink& out) override { Read(decoder_.Decode(text), out); }
  void Feed(std::string_view bytes, StreamSink& out) override {
    // The bytes of a character at or above U+0080 are skipped as the
    // character is: none of them is in the alphabet.
    Read(decoder_.Decode(bytes), out);
  }
  void Finish(StreamSink& out) override {
    Read(decoder_.Finish(), out);
    reader_.Finish(out);
    if (reader_.Failed()) throw EEncodingError(kNoMappingMessage);
  }
  void Place(std::size_t, bool, bool raw) override {
    if (raw) reader_.SetRaw();
  }

 private:
  void Read(std::string_view bytes, StreamSink& out) {
    reader_.Read(bytes, out);
    if (reader_.Failed()) throw EEncodingError(kNoMappingMessage);
  }

  TBase64Decoder decoder_;
  Utf8Reader reader_{Utf8Reader::Mode::kStrict};
};

// "Simple Encryption" DECODE: line by line (lines end at CR LF, a lone CR
// or a lone LF; an empty last line is not counted), each line decrypted
// from the key as it comes and followed by CR LF. A line's bytes are kept
// until it ends, since a bad pair anywhere makes the whole line empty. An
// ASCII text is read straight from its bytes.
class CipherDecodeConverter final : public PieceConverter {
 public:
  CipherDecodeConverter(StreamInput input, std::uint16_t key)
      : input_(input), key_(key), state_(key) {}

  void Feed(std::u16string_view text, StreamSink& out) override {
    Lines(text, out);
    Flush(out);
  }
  void Feed(std::string_view bytes, StreamSink& out) override {
    if (input_ == StreamInput::kAscii) {
      Lines(bytes, out);
    } else {
      std::u16string units;
      from_utf8_.Convert(bytes, units);
      Lines(std::u16string_view(units), out);
    }
    Flush(out);
  }
  void Finish(StreamSink& out) override {
    if (in_line_) EndLine(out);
    Flush(out);
  }

 private:
  template <typename CharT>
  void Lines(std::basic_string_view<CharT> text, StreamSink& out) {
    std::size_t pos = 0;
    if (after_cr_ && !text.empty()) {
      after_cr_ = false;
      if (text[0] == CharT('\n')) pos = 1;  // the LF of a CR LF split between pieces
    }
    while (pos < text.size()) {
      const std::size_t rest = text.size() - pos;
      std::size_t brk;
      if constexpr (sizeof(CharT) == 1) {
        brk = pos + simd::FindAnyOf(reinterpret_cast<const unsigned char*>(text.data()) + pos, rest, '\r', '\n');
      } else {
        brk = pos + simd::FindAnyOf(text.data() + pos, rest, u'\r', u'\n', u'\r', u'\n');
      }
      Pairs(text.substr(pos, brk - pos));
      if (brk == text.size()) break;
      EndLine(out);
      if (text[brk] == CharT('\r')) {
        if (brk + 1 == text.size()) {
          after_cr_ = true;
        } else if (text[brk + 1] == CharT('\n')) {
          ++brk;
        }
      }
      pos = brk + 1;
      if (lines_.size() >= kFlushBytes) Flush(out);
    }
  }

  // Decrypts the hex of the current line, going on from its odd unit.
  template <typename CharT>
  void Pairs(std::basic_string_view<CharT> hex) {
    if (hex.empty()) return;
    in_line_ = true;
    if (bad_) return;
    if (odd_) {
      const CharT pair[2] = {static_cast<CharT>(odd_unit_), hex[0]};
      odd_ = false;
      hex.remove_prefix(1);
      Decrypt(std::basic_string_view<CharT>(pair, 2));
      if (bad_) return;
    }
    const std::size_t whole = hex.size() & ~std::size_t{1};
    Decrypt(hex.substr(0, whole));
    if (whole < hex.size()) {
      odd_ = true;
      odd_unit_ = static_cast<char16_t>(hex.back());
    }
  }

  template <typename CharT>
  void Decrypt(std::basic_string_view<CharT> hex) {
    if (hex.empty() || bad_) return;
    const std::size_t at = plain_.size();
    if (at + hex.size() / 2 > plain_.capacity() && at > 0) {
      // A line longer than a piece may be most of the text: its room grows
      // in large steps, which the allocator gives whole pages at once.
      plain_.reserve(std::max(4 * (at + hex.size() / 2), kLongLineBytes));
    }
    plain_.resize(at + hex.size() / 2);
    bad_ = !DecryptPairs(hex, state_, plain_.data() + at);
  }

  void EndLine(StreamSink& out) {
    // A last odd unit is ignored; a bad pair empties the line.
    if (!bad_) {
      const bool utf8 = IsWellFormedUtf8(plain_);
      if (utf8 && plain_.size() >= kFlushBytes) {
        // A long line goes as it is.
        Flush(out);
        out.AppendUtf8(plain_);
      } else if (utf8) {
        lines_ += plain_;
      } else {
        lines_ += EncodeUtf8(DecodeUtf8Lenient(plain_));
      }
    }
    lines_ += "\r\n";
    plain_.clear();
    state_ = key_;
    bad_ = odd_ = in_line_ = false;
  }

  void Flush(StreamSink& out) {
    if (lines_.empty()) return;
    out.AppendUtf8(lines_);
    lines_.clear();
  }

  static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
  static constexpr std::size_t kLongLineBytes = std::size_t{16} << 20;

  StreamInput input_;
  std::uint16_t key_;
  std::uint16_t state_;
  Utf8ToUnits from_utf8_;
  std::string plain_;       // the current line's bytes so far
  std::string lines_;       // decrypted lines not yet handed on
  bool in_line_ = false;    // some of the current line has come
  bool bad_ = false;        // a bad pair was met in the current line
  bool odd_ = false;        // the current line's hex so far has an odd unit
  char16_t odd_unit_ = 0;
  bool after_cr_ = false;   // the last piece ended in a CR
};

// ---- The rows ---------------------------------------------------------------
//
// What each row's whole conversion does:
//
//   scheme                       ENCODE                  DECODE
//   "Base64"                     encode, drop CR LF      decode
//   "Binary"                     TextToBinary            Trim, BinaryToText
//   "HTML Encoding"              encode                  decode
//   "URL Encoding"               encode                  decode
//   "URL Path Encoding"          TIdURI::PathEncode      TIdURI::URLDecode
//   "Quoted-Printable Encoding"  EncodeString            RemoveNullCodes (when
//                                                        on), DecodeString
//   "Simple Encryption"          EncryptText             DecryptText per line,
//                                                        each line + CR LF
//   "ASCII Code"                 codes, " " separator    "-" separator if the
//                                                        text has one, else " "
//   "Unicode Escaping"           \uXXXX escapes          escapes to text

template <typename T, typename... Args>
std::unique_ptr<PieceConverter> Make(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}

// The cut rules as the parallel split reads them.
std::size_t CutHtml(std::u16string_view k, std::size_t f, const TextSurvey&) noexcept { return HtmlDecodeCut(k, f); }
std::size_t CutUrl(std::u16string_view k, std::size_t f, const TextSurvey&) noexcept { return UrlDecodeCut(k, f); }
std::size_t CutUrlPath(std::u16string_view k, std::size_t f, const TextSurvey&) noexcept {
  return UrlPathDecodeCut(k, f);
}
std::size_t CutQpDecode(std::u16string_view k, std::size_t f, const TextSurvey&) noexcept {
  return QuotedPrintableDecodeCut(k, f);
}
std::size_t CutLines(std::u16string_view k, std::size_t f, const TextSurvey&) noexcept {
  return QuotedPrintableEncodeCut(k, f);  // after a line end: each line is encoded on its own
}
std::size_t CutCipherLines(std::u16string_view k, std::size_t f, const TextSurvey&) noexcept {
  return LineEndCut(k, f);
}
std::size_t CutBinary(std::u16string_view k, std::size_t f, const TextSurvey&) noexcept { return BinaryDecodeCut(k, f); }
std::size_t CutAscii(std::u16string_view k, std::size_t f, const TextSurvey& survey) noexcept {
  return AsciiCodesDecodeCut(k, f, CodeSeparator(survey));
}
std::size_t CutUnicode(std::u16string_view k, std::size_t f, const TextSurvey&) noexcept {
  return UnicodeEscapesDecodeCut(k, f);
}

constexpr Scheme kSchemes[] = {
    {.name = u"Base64",
     .aliases = {"base64", ""},
     .asks_for_key = false,
     .encode = {.convert = Base64Encode,
                .pieces = [](const SchemeOptions&, StreamInput, const TextSurvey*) {
                  return Make<Base64EncodeConverter>();
                },
                .split = Split::kUtf8Groups},
     .decode = {.convert = Base64Decode,
                .pieces = [](const SchemeOptions&, StreamInput, const TextSurvey*) {
                  return Make<Base64DecodeConverter>();
                },
                .fails_on_text = true,
                .fails_on_utf8 = true,
                .split = Split::kBase64Groups,
                .utf8 = Utf8Result::kStrict}},
    {.name = u"Binary",
     .aliases = {"binary", ""},
     .asks_for_key = false,
     .encode = {.convert = BinaryEncode,
                .pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
                  return Make<SeparatedConverter>(in, BinaryEncode, o);
                },
                .result_length = BinaryLength,
                .result_separator = u' '},
     .decode = {.convert = BinaryDecode,
                .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) {
                  return Make<BinaryDecodeConverter>(in);
                },
                .fails_on_text = true,
                .fails_on_utf8 = true,
                .trims = true,
                .cut = CutBinary,
                .compute_bound = true}},
    {.name = u"HTML Encoding",
     .aliases = {"html", ""},
     .asks_for_key = false,
     .encode = {.convert = HtmlEncode,
                .pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
                  return Make<AnywhereConverter>(in, HtmlEncode, o);
                }},
     .decode = {.convert = HtmlDecode,
                .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) {
                  return Make<RuleConverter>(in, HtmlDecodeCut, HtmlDecode);
                },
                .cut = CutHtml}},
    {.name = u"URL Encoding",
     .aliases = {"url", ""},
     .asks_for_key = false,
     .encode = {.convert = UrlEncode,
                .pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
                  return Make<AnywhereConverter>(in, UrlEncode, o);
                }},
     .decode = {.convert = UrlDecode,
                .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) {
                  return Make<UrlDecodeConverter>(in);
                },
                .fails_on_text = true,
                .fails_on_utf8 = true,
                .cut = CutUrl,
                .utf8 = Utf8Result::kStrict}},
    {.name = u"URL Path Encoding",
     .aliases = {"url-path", ""},
     .asks_for_key = false,
     // Only an unpaired surrogate fails it, and UTF-8 holds none.
     .encode = {.convert = UrlPathEncode,
                .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) {
                  return Make<PathEncodeConverter>(in);
                },
                .fails_on_text = true},
     .decode = {.convert = UrlPathDecode,
                .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) {
                  return Make<UrlPathDecodeConverter>(in);
                },
                .cut = CutUrlPath,
                .utf8 = Utf8Result::kLenient}},
    {.name = u"Quoted-Printable Encoding",
     .aliases = {"quoted-printable", "qp"},
     .asks_for_key = false,
     .encode = {.convert = QuotedPrintableEncode,
                .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) {
                  return Make<QuotedPrintableEncodeConverter>(in);
                },
                .cut = CutLines},
     .decode = {.convert = QuotedPrintableDecode,
                .pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
                  return Make<QuotedPrintableDecodeConverter>(in, o.remove_nulls);
                },
                .cut = CutQpDecode,
                .utf8 = Utf8Result::kLenient}},
    {.name = u"Simple Encryption",
     .aliases = {"simple-encryption", ""},
     .asks_for_key = true,
     // Each byte's key is made by the cipher bytes before it.
     .encode = {.convert = CipherEncode,
                .pieces = [](const SchemeOptions& o, StreamInput, const TextSurvey*) {
                  return Make<CipherEncodeConverter>(o.key);
                },
                .split = Split::kNone,
                .result_length = CipherEncodeLength},
     .decode = {.convert = CipherDecode,
                .pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
                  return Make<CipherDecodeConverter>(in, o.key);
                },
                .cut = CutCipherLines,
                .cipher_lines = true}},
    {.name = u"ASCII Code",
     .aliases = {"ascii", ""},
     .asks_for_key = false,
     .encode = {.convert = AsciiEncode,
                .pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
                  return Make<SeparatedConverter>(in, AsciiEncode, o);
                }},
     .decode = {.convert = AsciiDecode,
                .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey* survey) {
                  return Make<AsciiDecodeConverter>(in, survey);
                },
                .fails_on_text = true,
                .fails_on_utf8 = true,
                .needs_survey = true,
                .cut = CutAscii,
                .compute_bound = true}},
    {.name = u"Unicode Escaping",
     .aliases = {"unicode", ""},
     .asks_for_key = false,
     .encode = {.convert = UnicodeEncode,
                .pieces = [](const SchemeOptions& o, StreamInput in, const TextSurvey*) {
                  return Make<AnywhereConverter>(in, UnicodeEncode, o);
                },
                .result_length = UnicodeEncodeLength},
     .decode = {.convert = UnicodeDecode,
                .pieces = [](const SchemeOptions&, StreamInput in, const TextSurvey*) {
                  return Make<RuleConverter>(in, UnicodeEscapesDecodeCut, UnicodeDecode);
                },
                .cut = CutUnicode,
                .compute_bound = true}},
};

constexpr char16_t AsciiLower(char16_t c) noexcept { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Whether the ASCII name `a` and `b` are equal but for the case of A-Z.
template <typename CharT>
bool EqualsIgnoringCase(std::basic_string_view<CharT> a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(static_cast<char16_t>(a[i])) != AsciiLower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::span<const Scheme> Schemes() noexcept { return kSchemes; }

const Scheme* FindScheme(std::u16string_view name) noexcept {
  for (const Scheme& scheme : kSchemes) {
    if (scheme.name == name) return &scheme;
  }
  return nullptr;
}

const Scheme* FindSchemeByAlias(std::string_view name) noexcept {
  for (const Scheme& scheme : kSchemes) {
    if (EqualsIgnoringCase(scheme.name, name)) return &scheme;
    for (const std::string_view alias : scheme.aliases) {
      if (!alias.empty() && EqualsIgnoringCase(alias, name)) return &scheme;
    }
  }
  return nullptr;
}

StreamConverter::StreamConverter(const Scheme& scheme, Direction direction, const SchemeOptions& options,
                                 StreamInput input, const TextSurvey* survey)
    : converter_(scheme[direction].pieces(options, input, survey)),
      can_fail_(input == StreamInput::kText ? scheme[direction].fails_on_text : scheme[direction].fails_on_utf8) {}

FailureSpot FailureInText(const Scheme& scheme, Direction direction, std::u16string_view text,
                          const SchemeOptions& options, const EngineError& error) {
  const SchemeDirection& row = scheme[direction];
  FailureSpot spot = error.spot();
  if (!spot.Known()) {
    try {
      row.convert(text, options);
    } catch (const EngineError& again) {
      spot = again.spot();
    }
  }
  if (spot.Known() && row.trims) {
    std::size_t lead = 0;
    while (lead < text.size() && text[lead] <= u' ') ++lead;
    spot.position += lead;
  }
  if (spot.Known()) spot.position = std::min(spot.position, text.size());
  return spot;
}

LineColumn LineColumnOf(std::u16string_view text, std::size_t position) noexcept {
  LineColumn place;
  position = std::min(position, text.size());
  for (std::size_t i = 0; i < position; ++i) {
    const char16_t c = text[i];
    if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) {
      ++place.line;
      place.column = 1;
    } else if (c != u'\r' && !(IsLowSurrogate(c) && i > 0 && IsHighSurrogate(text[i - 1]))) {
      ++place.column;
    }
  }
  return place;
}

}  // namespace runeweave
