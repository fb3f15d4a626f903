// "Base64" a piece at a time, and its split after whole groups.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base64.h"
#include "engine/convert/piece_converters.h"
#include "engine/utf8.h"

namespace runeweave::convert {

// "Base64" ENCODE: the shared codec writes CR LF after every 76 characters,
// and the scheme removes every CR LF pair again. No Base64 character is a CR
// or an LF, so the pairs removed are exactly the separators, and
// RemoveCrLf(TNetEncoding::Base64().Encode(text)) is the encoding without
// separators, written in one pass by a codec without them.
const TBase64Encoding& OneLineBase64() {
  static const TBase64Encoding kOneLine(0);
  return kOneLine;
}

namespace {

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
  stream::Utf8Reader reader_{stream::Utf8Reader::Mode::kStrict};
};

// ENCODE's places in UTF-8: where the bytes so far are whole groups of
// three.
std::vector<std::size_t> Utf8CutsByByteGroups(std::string_view body, std::size_t target) {
  std::vector<std::size_t> cuts;
  const std::size_t step = (target + 2) / 3 * 3;
  for (std::size_t at = step; at < body.size(); at += step) cuts.push_back(at);
  return cuts;
}

// DECODE's places in UTF-8: where the Base64 characters so far are whole
// groups of four.
std::vector<std::size_t> Utf8CutsByBase64Groups(std::string_view body, std::size_t target) {
  std::vector<std::size_t> cuts;
  std::size_t count = 0;
  std::size_t at = 0;
  for (std::size_t next = target; next < body.size(); next += target) {
    count += CountBase64Alphabet(body.substr(at, next - at));
    at = next;
    while (count % 4 != 0 && at < body.size()) count += CountBase64Alphabet(body.substr(at++, 1));
    if (at < body.size() && (cuts.empty() || at > cuts.back())) cuts.push_back(at);
    next = std::max(next, at);
  }
  return cuts;
}

std::size_t CountUtf8Bytes(std::u16string_view text) { return Utf8Length(text); }
std::size_t CountAlphabet(std::u16string_view text) { return CountBase64Alphabet(text); }

// ENCODE: three bytes of UTF-8 give four characters; counting them takes
// about a fifth of the time of encoding them. An encoder holds back the
// bytes of a group begun.
constexpr GroupSplit kByteGroups{.group = 3,
                                 .per_group = 4,
                                 .count = CountUtf8Bytes,
                                 .count_share = 0.2,
                                 .holds_back = true,
                                 .utf8_places = Utf8CutsByByteGroups};
// DECODE: four characters of the alphabet give three bytes.
constexpr GroupSplit kAlphabetGroups{.group = 4,
                                     .per_group = 3,
                                     .count = CountAlphabet,
                                     .count_share = 0.15,
                                     .holds_back = false,
                                     .utf8_places = Utf8CutsByBase64Groups};

}  // namespace

const StreamTraits kBase64Encode{
    .pieces = [](const SchemeOptions&, StreamInput, const TextSurvey*) { return Make<Base64EncodeConverter>(); },
    .split = Split::kByGroups,
    .groups = &kByteGroups};

const StreamTraits kBase64Decode{
    .pieces = [](const SchemeOptions&, StreamInput, const TextSurvey*) { return Make<Base64DecodeConverter>(); },
    .fails = Fails::kOnSomeInput,
    .split = Split::kByGroups,
    .groups = &kAlphabetGroups,
    .utf8 = Utf8Result::kStrict};

}  // namespace runeweave::convert
