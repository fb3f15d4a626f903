#include "engine/stream.h"

#include <algorithm>
#include <stdexcept>

#include "engine/simd.h"
#include "engine/stream_parts.h"
#include "engine/utf16.h"
#include "engine/utf8.h"

namespace runeweave {

// ---- Sinks -----------------------------------------------------------------

void StreamSink::AppendRaw(std::string_view) { throw std::logic_error("this sink takes no raw bytes"); }

void TextSink::AppendUtf8(std::string_view bytes) { text_ += DecodeUtf8Strict(bytes); }

void Utf8Sink::Append(std::u16string_view text) {
  if (text.empty()) return;
  buffer_.clear();
  if (held_ != 0) {
    const char16_t pair[2] = {held_, text.front()};
    const bool paired = IsLowSurrogate(text.front());
    buffer_ = EncodeUtf8(std::u16string_view(pair, paired ? 2 : 1));
    if (paired) text.remove_prefix(1);
    held_ = 0;
  }
  if (!text.empty() && IsHighSurrogate(text.back())) {
    held_ = text.back();
    text.remove_suffix(1);
  }
  if (buffer_.empty()) {
    const std::string bytes = EncodeUtf8(text);
    if (!bytes.empty()) write_(bytes);
    return;
  }
  buffer_ += EncodeUtf8(text);
  write_(buffer_);
}

void Utf8Sink::AppendUtf8(std::string_view bytes) {
  if (held_ != 0) {
    write_(EncodeUtf8(std::u16string_view(&held_, 1)));
    held_ = 0;
  }
  if (!bytes.empty()) write_(bytes);
}

void Utf8Sink::Finish() {
  if (held_ == 0) return;
  write_(EncodeUtf8(std::u16string_view(&held_, 1)));
  held_ = 0;
}

// ---- The text-box rules in pieces -----------------------------------------

namespace {

template <typename CharT>
constexpr CharT kLineEnds[] = {CharT('\r'), CharT('\n'), CharT(0)};

}  // namespace

template <typename CharT>
void BoxTextFilter::Filter(std::basic_string_view<CharT> text) {
  if (cut_) return;
  // Everything from the first U+0000 on is dropped.
  const std::size_t null = text.find(CharT(0));
  if (null != text.npos) {
    text = text.substr(0, null);
    cut_ = true;
  }
  std::basic_string<CharT> out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size();) {
    if (after_cr_) {
      // A CR and what follows it: CR LF stays, a CR alone gets its LF.
      out.push_back(CharT('\n'));
      after_cr_ = false;
      if (text[i] == CharT('\n')) {
        ++i;
        continue;
      }
    }
    // A run without line ends passes as it is.
    const std::size_t end =
        std::min(text.find_first_of(std::basic_string_view<CharT>(kLineEnds<CharT>), i), text.size());
    out.append(text.substr(i, end - i));
    if (end == text.size()) break;
    out.push_back(CharT('\r'));
    if (text[end] == CharT('\r')) {
      after_cr_ = true;  // the LF is decided by what comes next
    } else {
      out.push_back(CharT('\n'));
    }
    i = end + 1;
  }
  if (cut_ && after_cr_) {
    // The text ends here.
    out.push_back(CharT('\n'));
    after_cr_ = false;
  }
  if (out.empty()) return;
  if constexpr (sizeof(CharT) == 1) {
    next_.AppendUtf8(out);
  } else {
    next_.Append(out);
  }
}

void BoxTextFilter::Append(std::u16string_view text) { Filter(text); }

void BoxTextFilter::AppendUtf8(std::string_view bytes) { Filter(bytes); }

void BoxTextFilter::Finish() {
  if (!after_cr_) return;
  after_cr_ = false;
  next_.AppendUtf8("\n");
}

// ---- Parts ------------------------------------------------------------------

namespace stream {

std::size_t IncompleteUtf8Tail(std::string_view bytes) noexcept {
  for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
    const auto lead = static_cast<unsigned char>(bytes[bytes.size() - k]);
    if (lead >= 0x80 && lead <= 0xBF) continue;  // a continuation byte
    const std::size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length <= k) return 0;  // no lead byte, or its sequence is all there
    if (k >= 2) {
      // The second byte's range depends on the lead (no overlong forms, no
      // surrogates, nothing above U+10FFFF).
      const auto second = static_cast<unsigned char>(bytes[bytes.size() - k + 1]);
      const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
      if (second < low || second > high) return 0;
    }
    return k;
  }
  return 0;
}

namespace {

// The length of the sequence that `lead` begins (0 for a byte that begins
// none).
std::size_t SequenceLength(unsigned char lead) noexcept {
  return lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : lead < 0x80 ? 1 : 0;
}

// How many bytes at the start of `next` carry on the sequence begun by
// `held` (an IncompleteUtf8Tail): its continuation bytes up to its length,
// as far as each is one.
std::size_t Continuation(std::string_view held, std::string_view next) noexcept {
  const auto lead = static_cast<unsigned char>(held[0]);
  const std::size_t need = SequenceLength(lead) - held.size();
  std::size_t j = 0;
  for (; j < need && j < next.size(); ++j) {
    const auto c = static_cast<unsigned char>(next[j]);
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (held.size() + j == 1) {  // the second byte of the sequence
      low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (c < low || c > high) break;
  }
  return j;
}

}  // namespace

void Utf8ToUnits::Convert(std::string_view bytes, std::u16string& units) {
  if (!held_.empty()) {
    const std::size_t j = Continuation(held_, bytes);
    held_.append(bytes.substr(0, j));
    bytes.remove_prefix(j);
    if (bytes.empty() && IncompleteUtf8Tail(held_) == held_.size()) return;  // still short
    units += DecodeUtf8Strict(held_);
    held_.clear();
  }
  const std::size_t tail = IncompleteUtf8Tail(bytes);
  if (units.empty()) {
    units = DecodeUtf8Strict(bytes.substr(0, bytes.size() - tail));
  } else {
    units += DecodeUtf8Strict(bytes.substr(0, bytes.size() - tail));
  }
  held_.assign(bytes.substr(bytes.size() - tail));
}

void UnitsToUtf8::Convert(std::u16string_view units, std::string& bytes) {
  if (units.empty()) return;
  if (held_ != 0) {
    const char16_t pair[2] = {held_, units.front()};
    const bool paired = IsLowSurrogate(units.front());
    bytes += EncodeUtf8(std::u16string_view(pair, paired ? 2 : 1));
    if (paired) units.remove_prefix(1);
    held_ = 0;
  }
  if (!units.empty() && IsHighSurrogate(units.back())) {
    held_ = units.back();
    units.remove_suffix(1);
  }
  bytes += EncodeUtf8(units);
}

void UnitsToUtf8::Finish(std::string& bytes) {
  if (held_ == 0) return;
  bytes += EncodeUtf8(std::u16string_view(&held_, 1));
  held_ = 0;
}

void Utf8Reader::Hand(std::string_view bytes, StreamSink& out) {
  if (bytes.empty()) return;
  if (IsWellFormedUtf8(bytes)) {
    out.AppendUtf8(bytes);
  } else if (mode_ == Mode::kLenient) {
    out.AppendOwned(DecodeUtf8Lenient(bytes));
  } else {
    failed_ = true;
  }
}

void Utf8Reader::Read(std::string_view bytes, StreamSink& out) {
  if (mode_ == Mode::kRaw) {
    if (!bytes.empty()) out.AppendRaw(bytes);
    return;
  }
  if (failed_) return;
  if (!held_.empty()) {
    // The sequence begun before ends within the next few bytes: where its
    // continuation bytes stop, or when it is complete.
    const std::size_t j = Continuation(held_, bytes);
    held_.append(bytes.substr(0, j));
    bytes.remove_prefix(j);
    if (bytes.empty() && IncompleteUtf8Tail(held_) == held_.size()) return;  // still short
    Hand(held_, out);
    held_.clear();
    if (failed_) return;
  }
  const std::size_t tail = IncompleteUtf8Tail(bytes);
  Hand(bytes.substr(0, bytes.size() - tail), out);
  held_.assign(bytes.substr(bytes.size() - tail));
}

void Utf8Reader::Finish(StreamSink& out) {
  if (failed_ || held_.empty()) return;
  // A sequence cut short by the end of the text.
  if (mode_ == Mode::kStrict) {
    failed_ = true;
  } else {
    out.AppendOwned(DecodeUtf8Lenient(held_));
  }
  held_.clear();
}

void CutConverter::Feed(std::u16string_view text, StreamSink& out) {
  pending_ += text;
  Step(out);
}

void CutConverter::Feed(std::string_view bytes, StreamSink& out) {
  if (input_ == StreamInput::kAscii) {
    const std::size_t at = pending_.size();
    pending_.resize(at + bytes.size());
    simd::WidenBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pending_.data() + at);
  } else {
    from_utf8_.Convert(bytes, pending_);
  }
  Step(out);
}

void CutConverter::Step(StreamSink& out) {
  const std::u16string_view known(pending_);
  std::size_t cut = LastCut(known, searched_);
  // Never between the halves of a pair: a rule that would cut there looks
  // again before the high surrogate.
  while (cut > searched_ && IsHighSurrogate(known[cut - 1])) {
    cut = cut - 1 > searched_ ? LastCut(known.substr(0, cut - 1), searched_) : 0;
  }
  if (cut > searched_) {
    Convert(known.substr(0, cut), offset_, /*last=*/false, out);
    offset_ += cut;
    pending_.erase(0, cut);
  }
  searched_ = pending_.empty() ? 0 : pending_.size() - 1;
}

void CutConverter::Place(std::size_t offset, bool last, bool) {
  offset_ = offset;
  last_ = last;
}

void CutConverter::Finish(StreamSink& out) {
  // A part that ends before more of its text has nothing left when its
  // last piece ended at a place to cut.
  if (pending_.empty() && !last_) return;
  Convert(pending_, offset_, last_, out);
  offset_ += pending_.size();
  pending_.clear();
  searched_ = 0;
}

}  // namespace stream

StreamConverter::StreamConverter(const Scheme& scheme, Direction direction, const SchemeOptions& options,
                                 StreamInput input, const TextSurvey* survey)
    : converter_(scheme[direction].stream->pieces(options, input, survey)),
      can_fail_(scheme[direction].stream->fails == Fails::kOnSomeInput ||
                (input == StreamInput::kText && scheme[direction].stream->fails == Fails::kOnLoneSurrogate)) {}

}  // namespace runeweave
