// "Simple Encryption" a piece at a time, and a long line of its hex cut
// into regions decrypted side by side.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/convert/piece_converters.h"
#include "engine/jobs.h"
#include "engine/parallel_parts.h"
#include "engine/simd.h"
#include "engine/simple_cipher.h"
#include "engine/text_box.h"
#include "engine/utf8.h"

namespace runeweave::convert {
namespace {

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

// What a held stretch of a decrypted line becomes: its UTF-8 in the
// room the sink gave.
class HeldSink final : public StreamSink {
 public:
  explicit HeldSink(HeldBytes& held) : held_(held) {}
  void Append(std::u16string_view text) override { held_.Add(EncodeUtf8(text)); }
  void AppendUtf8(std::string_view bytes) override { held_.Add(bytes); }

 private:
  HeldBytes& held_;
};

// Hands on the bytes held, whole UTF-8 sequences at a time.
void HandOnHeld(HeldBytes& held, StreamSink& out) {
  std::string carried;  // a sequence cut between two pieces
  held.HandOn([&](std::string_view piece) {
    if (!carried.empty()) {
      std::size_t k = 0;
      while (k < piece.size() && k < 3 && (static_cast<unsigned char>(piece[k]) & 0xC0) == 0x80) ++k;
      carried.append(piece.substr(0, k));
      piece.remove_prefix(k);
      if (piece.empty() && stream::IncompleteUtf8Tail(carried) == carried.size()) return;
      out.AppendUtf8(carried);
      carried.clear();
    }
    const std::size_t tail = stream::IncompleteUtf8Tail(piece);
    if (piece.size() > tail) out.AppendUtf8(piece.substr(0, piece.size() - tail));
    carried.assign(piece.substr(piece.size() - tail));
  });
  if (!carried.empty()) out.AppendUtf8(carried);
}

// "Simple Encryption" DECODE: line by line (lines end at CR LF, a lone CR
// or a lone LF; an empty last line is not counted), each line decrypted
// from the key as it comes and followed by CR LF. A line's bytes are kept
// until it ends, since a bad pair anywhere makes the whole line empty: a
// long line's, beyond the first megabyte, in the room the sink offers for
// that (HoldRoom), where it has one. An ASCII text, or a piece of one that
// is ASCII, is read straight from its bytes.
class CipherDecodeConverter final : public PieceConverter {
 public:
  CipherDecodeConverter(StreamInput input, std::uint16_t key) : input_(input), key_(key), state_(key) {}

  void Feed(std::u16string_view text, StreamSink& out) override {
    Lines(text, out);
    Flush(out);
  }
  void Feed(std::string_view bytes, StreamSink& out) override {
    // A sequence split between two pieces makes the second begin with a
    // byte above 0x7F.
    if (input_ == StreamInput::kAscii ||
        simd::AsciiPrefix(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == bytes.size()) {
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

  // The units of the current line fed so far.
  std::size_t LineFed() const noexcept { return line_fed_; }
  // Lets go of the current line, which is converted otherwise.
  void ForgetLine() {
    plain_.clear();
    if (holding_) held_->Clear();
    holding_ = false;
    held_reader_ = stream::Utf8Reader(stream::Utf8Reader::Mode::kLenient);
    state_ = key_;
    bad_ = odd_ = in_line_ = after_cr_ = false;
    line_fed_ = 0;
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
      Pairs(text.substr(pos, brk - pos), out);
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

  template <typename CharT>
  static char16_t Unit(CharT c) noexcept {
    return static_cast<char16_t>(static_cast<std::make_unsigned_t<CharT>>(c));
  }

  // Decrypts the hex of the current line, going on from its odd unit.
  template <typename CharT>
  void Pairs(std::basic_string_view<CharT> hex, StreamSink& out) {
    if (hex.empty()) return;
    in_line_ = true;
    line_fed_ += hex.size();
    if (bad_) return;
    if (odd_) {
      // As units: the odd one may have come in a piece of units.
      const char16_t pair[2] = {odd_unit_, Unit(hex[0])};
      odd_ = false;
      hex.remove_prefix(1);
      Decrypt(std::u16string_view(pair, 2), out);
      if (bad_) return;
    }
    const std::size_t whole = hex.size() & ~std::size_t{1};
    Decrypt(hex.substr(0, whole), out);
    if (whole < hex.size()) {
      odd_ = true;
      odd_unit_ = Unit(hex.back());
    }
  }

  template <typename CharT>
  void Decrypt(std::basic_string_view<CharT> hex, StreamSink& out) {
    if (hex.empty() || bad_) return;
    const std::size_t at = plain_.size();
    if (at + hex.size() / 2 > plain_.capacity() && at > 0) {
      // A line longer than a piece may be most of the text: its room grows
      // in large steps, which the allocator gives whole pages at once.
      plain_.reserve(std::max(4 * (at + hex.size() / 2), kLongLineBytes));
    }
    plain_.resize(at + hex.size() / 2);
    bad_ = !DecryptPairs(hex, state_, plain_.data() + at);
    if (bad_) {
      if (holding_) held_->Clear();
      holding_ = false;
    } else if (plain_.size() >= kHoldBytes) {
      Hold(out);
    }
  }

  // Moves the bytes of the line so far, read as UTF-8, to the room the sink
  // offers for them, if it does.
  void Hold(StreamSink& out) {
    if (!holding_) {
      if (held_ == nullptr && !no_room_) {
        held_ = out.HoldRoom();
        no_room_ = held_ == nullptr;
      }
      if (held_ == nullptr) return;
      holding_ = true;
    }
    HeldSink sink(*held_);
    held_reader_.Read(plain_, sink);
    plain_.clear();
  }

  void EndLine(StreamSink& out) {
    // A last odd unit is ignored; a bad pair empties the line.
    if (!bad_ && holding_) {
      // What was held comes first, then the rest.
      Flush(out);
      HandOnHeld(*held_, out);
      held_reader_.Read(plain_, out);
      held_reader_.Finish(out);
    } else if (!bad_) {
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
    if (holding_) held_reader_ = stream::Utf8Reader(stream::Utf8Reader::Mode::kLenient);
    holding_ = false;
    plain_.clear();
    state_ = key_;
    bad_ = odd_ = in_line_ = false;
    line_fed_ = 0;
  }

  void Flush(StreamSink& out) {
    if (lines_.empty()) return;
    out.AppendUtf8(lines_);
    lines_.clear();
  }

  static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
  static constexpr std::size_t kHoldBytes = std::size_t{1} << 20;
  static constexpr std::size_t kLongLineBytes = std::size_t{16} << 20;

  StreamInput input_;
  std::uint16_t key_;
  std::uint16_t state_;
  stream::Utf8ToUnits from_utf8_;
  std::string plain_;     // the current line's bytes so far (since the last held)
  std::string lines_;     // decrypted lines not yet handed on
  bool in_line_ = false;  // some of the current line has come
  bool bad_ = false;      // a bad pair was met in the current line
  bool odd_ = false;      // the current line's hex so far has an odd unit
  char16_t odd_unit_ = 0;
  bool after_cr_ = false;     // the last piece ended in a CR
  std::size_t line_fed_ = 0;  // units of the current line
  // The room for the held bytes of a long line, once asked for.
  std::unique_ptr<HeldBytes> held_;
  bool no_room_ = false;  // the sink has none
  bool holding_ = false;  // the current line's first bytes are in it
  stream::Utf8Reader held_reader_{stream::Utf8Reader::Mode::kLenient};
};

// The windows a long line of an ASCII text is read in, of hex digits: each
// a step of the jobs that read it side by side.
constexpr std::size_t kWindowBytes = std::size_t{1} << 20;
// Bytes fed to the converter at a time.
constexpr std::size_t kFeedBytes = std::size_t{1} << 18;
// Threads at most: the windows under way at once stay within a few tens of
// megabytes however many cores there are.
constexpr unsigned kMostThreads = 16;
// How much of the text is read before its pages are let go of.
constexpr std::size_t kReadBytes = std::size_t{16} << 20;

using ReadTold = std::function<void(std::size_t begin, std::size_t end)>;

// One line of an ASCII text, from `start` (where a line begins) to its break
// or the end of `body`, decrypted in windows side by side, its result and
// CR LF handed on to `out`; returns where the next line begins. The line is
// read twice: first every window's map and whether its pairs are all hex
// digits, side by side, which gives where the line ends and whether it is
// to be decrypted at all (a bad pair empties it); then each window is
// decrypted from the state the maps before it give, the results taken in
// order.
std::size_t DecryptLongAsciiLine(std::string_view body, std::size_t start, std::uint16_t key, unsigned threads,
                                 std::size_t window, StreamSink& out, const ReadTold& read) {
  struct Scan {
    CipherStateMap map;
    bool good = false;
    std::size_t brk = 0;  // the first break in the window, if any
  };
  const std::size_t windows = (body.size() - start + window - 1) / window;
  std::vector<Scan> scans(windows);
  std::atomic<std::size_t> last{windows};  // the window the line ends in
  const auto bounds = [&](std::size_t k) {
    const std::size_t from = start + k * window;
    return std::pair{from, std::min(from + window, body.size())};
  };
  RunJobs(windows, threads, [&](std::size_t k) {
    if (k > last.load()) return;  // past the line
    const auto [from, to] = bounds(k);
    const std::size_t at =
        simd::FindAnyOf(reinterpret_cast<const unsigned char*>(body.data()) + from, to - from, '\r', '\n');
    scans[k].brk = from + at;
    if (at < to - from) {
      // The first window with a break holds the line's end.
      std::size_t seen = last.load();
      while (k < seen && !last.compare_exchange_weak(seen, k)) {
      }
    }
    if (const std::optional<CipherStateMap> map = PairsStateMap(body.substr(from, at))) {
      scans[k].map = *map;
      scans[k].good = true;
    }
    read(from, to);
  });
  const std::size_t line_end = last.load() < windows ? scans[last.load()].brk : body.size();
  std::size_t next = line_end;
  if (next < body.size()) next += body[next] == '\r' && next + 1 < body.size() && body[next + 1] == '\n' ? 2 : 1;
  // The windows the line's pairs lie in; a last single unit is not read.
  const std::size_t pairs_end = line_end - (line_end - start) % 2;
  const std::size_t count = (pairs_end - start + window - 1) / window;
  bool good = true;
  for (std::size_t k = 0; k < count; ++k) good = good && scans[k].good;
  if (!good) {
    out.AppendUtf8("\r\n");
    return next;
  }

  std::vector<std::uint16_t> states(count);
  std::uint16_t state = key;
  for (std::size_t k = 0; k < count; ++k) {
    states[k] = state;
    state = scans[k].map(state);
  }
  const std::size_t ahead = static_cast<std::size_t>(threads) + 1;
  std::vector<std::unique_ptr<char[]>> plain(std::min(ahead, count));
  for (std::unique_ptr<char[]>& room : plain) room = std::make_unique_for_overwrite<char[]>(window / 2);
  stream::Utf8Reader reader(stream::Utf8Reader::Mode::kLenient);
  const auto pairs_of = [&](std::size_t k) {
    const auto [from, to] = bounds(k);
    return body.substr(from, std::min(to, pairs_end) - from);
  };
  RunInOrder(
      count, threads, ahead,
      [&](std::size_t k) {
        std::uint16_t at = states[k];
        DecryptPairs(pairs_of(k), at, plain[k % plain.size()].get());
        const auto [from, to] = bounds(k);
        read(from, to);
      },
      [&](std::size_t k) {
        reader.Read(std::string_view(plain[k % plain.size()].get(), pairs_of(k).size() / 2), out);
      });
  reader.Finish(out);
  out.AppendUtf8("\r\n");
  return next;
}

// WholeAsciiConvert for "Simple Encryption" DECODE: the converter takes the
// text a piece at a time until a line grows past a window; that line is
// decrypted on its own (DecryptLongAsciiLine), and a new converter goes on
// after it.
void DecryptAsciiText(std::string_view body, const SchemeOptions& options, unsigned threads, std::size_t window,
                      StreamSink& out, const ReadTold& read) {
  window = window == 0 ? kWindowBytes : std::max<std::size_t>(2, window & ~std::size_t{1});
  threads = std::clamp(threads, 1u, kMostThreads);
  const std::size_t feed = std::min(kFeedBytes, window);
  std::optional<CipherDecodeConverter> converter(std::in_place, StreamInput::kAscii, options.key);
  std::size_t read_to = 0;
  for (std::size_t at = 0; at < body.size();) {
    const std::string_view piece = body.substr(at, feed);
    converter->Feed(piece, out);
    at += piece.size();
    if (converter->LineFed() >= window) {
      const std::size_t start = at - converter->LineFed();
      converter->ForgetLine();
      at = DecryptLongAsciiLine(body, start, options.key, threads, window, out, read);
      converter.emplace(StreamInput::kAscii, options.key);
    }
    if (at - read_to >= kReadBytes) {
      read(read_to, at);
      read_to = at;
    }
  }
  converter->Finish(out);
  read(read_to, body.size());
}

// How long advancing the cipher's state over a stretch of a line takes
// against decrypting it and reading its bytes, about.
constexpr double kCipherAdvanceShare = 0.2;

// "Simple Encryption" DECODE of a text that is one line, with at most a line
// break after it, too long for one part: the line is cut into regions at
// even places, and their pairs are decrypted side by side, each region from
// the state the regions before it leave. That state needs no decryption:
// the map of each region but the last (PairsStateMap) is taken while the
// first region is decrypted, and the jobs are ordered as in the split by
// groups (engine/parallel.cpp): each waits only for maps, taken by jobs
// before it. The bytes are then
// read as UTF-8 where they lie. Nothing, and the text is converted line by
// line, for a text of more lines or a line with anything but hex digits in
// its pairs (which empties it); each region finds either within a step.
std::optional<std::vector<std::u16string>> DecryptLongLine(std::u16string_view text, std::uint16_t key,
                                                           unsigned threads, std::size_t part_units,
                                                           const ParallelControl& control) {
  const auto is_break = [](char16_t c) { return c == u'\r' || c == u'\n'; };
  std::u16string_view line = text;
  if (line.ends_with(u"\r\n")) {
    line.remove_suffix(2);
  } else if (!line.empty() && is_break(line.back())) {
    line.remove_suffix(1);
  }
  if (line.size() % 2 != 0) {
    // A last single unit is not read, but it may end a line.
    if (is_break(line.back())) return std::nullopt;
    line.remove_suffix(1);
  }
  std::vector<std::size_t> ends;
  for (const std::size_t end : parallel::RegionEnds(line, threads, part_units, kCipherAdvanceShare)) {
    const std::size_t even = end & ~std::size_t{1};
    if (even > 0 && even < line.size() && (ends.empty() || even > ends.back())) ends.push_back(even);
  }
  if (ends.empty()) return std::nullopt;
  const std::size_t regions = ends.size() + 1;

  std::vector<CipherStateMap> maps(regions - 1);
  const auto ready = std::make_unique<std::atomic<bool>[]>(regions - 1);
  std::atomic<bool> other{false};  // not one line of pairs after all
  std::atomic<std::size_t> failed{0};
  std::atomic<std::size_t> counted{0};  // progress given, taken back for other texts
  std::vector<std::unique_ptr<char[]>> bytes(regions);

  // The state region r starts from, once the maps before it are there;
  // nullopt when the text turned out to be other.
  const auto start_of = [&](std::size_t r, std::size_t job) -> std::optional<std::uint16_t> {
    std::uint16_t state = key;
    for (std::size_t k = 0; k < r; ++k) {
      if (!WaitReady(ready[k], failed, job, control.cancel, &other)) return std::nullopt;
      state = maps[k](state);
    }
    return state;
  };
  const auto decrypt = [&](std::size_t r, std::size_t job) {
    const std::pair<std::size_t, std::size_t> region = parallel::PartBounds(ends, r, line.size());
    std::optional<std::uint16_t> state = start_of(r, job);
    if (!state) return;
    bytes[r] = std::make_unique_for_overwrite<char[]>((region.second - region.first) / 2);
    for (std::size_t at = region.first; at < region.second;) {
      parallel::CheckCancel(control);
      if (other.load(std::memory_order_relaxed)) return;
      // Steps of an even length, so each starts with a pair.
      const std::size_t step = std::min(parallel::kStep, region.second - at);
      if (!DecryptPairs(line.substr(at, step), *state, bytes[r].get() + (at - region.first) / 2)) {
        other = true;
        return;
      }
      at += step;
      counted.fetch_add(step, std::memory_order_relaxed);
      if (control.done != nullptr) control.done->fetch_add(step, std::memory_order_relaxed);
    }
  };
  const std::vector<std::exception_ptr> errors = RunJobs(
      2 * regions - 1, threads,
      [&](std::size_t j) {
        if (j == 0) {
          decrypt(0, j);
        } else if (j < regions) {
          const std::size_t r = j - 1;
          if (!other.load(std::memory_order_relaxed)) {
            parallel::CheckCancel(control);
            const std::pair<std::size_t, std::size_t> region = parallel::PartBounds(ends, r, line.size());
            if (const std::optional<CipherStateMap> map =
                    PairsStateMap(line.substr(region.first, region.second - region.first))) {
              maps[r] = *map;
            } else {
              other = true;
            }
          }
          ready[r].store(true, std::memory_order_release);
        } else {
          decrypt(j - regions + 1, j);
        }
      },
      &failed);
  parallel::RethrowFirst(errors, control);
  if (other.load()) {
    if (control.done != nullptr) control.done->fetch_sub(counted.load(), std::memory_order_relaxed);
    return std::nullopt;
  }

  std::vector<std::string_view> parts;
  for (std::size_t r = 0; r < regions; ++r) {
    const std::pair<std::size_t, std::size_t> region = parallel::PartBounds(ends, r, line.size());
    parts.emplace_back(bytes[r].get(), (region.second - region.first) / 2);
  }
  std::vector<std::u16string> texts = parallel::ReadUtf8OfParts(parts, Utf8Result::kLenient, threads, control,
                                                                [&](std::size_t r) { bytes[r].reset(); });
  texts.emplace_back(u"\r\n");
  if (control.done != nullptr) control.done->fetch_add(text.size() - line.size(), std::memory_order_relaxed);
  return texts;
}

std::optional<std::vector<std::u16string>> LongLineParts(std::u16string_view text, const SchemeOptions& options,
                                                         unsigned threads, const ParallelControl& control) {
  return DecryptLongLine(text, options.key, threads, control.part_units, control);
}

std::size_t CutLines(std::u16string_view known, std::size_t from, const TextSurvey&) noexcept {
  return LineEndCut(known, from);
}

std::size_t EncodeLength(std::u16string_view text) noexcept { return 2 * Utf8Length(text); }

}  // namespace

// Each byte's key is made by the cipher bytes before it.
const StreamTraits kCipherEncode{
    .pieces = [](const SchemeOptions& o, StreamInput, const TextSurvey*) { return Make<CipherEncodeConverter>(o.key); },
    .split = Split::kChain,
    .known_length = {.of = EncodeLength}};

// Besides its cuts at line ends, a line too long for one part is cut too:
// the state each region of it starts from is found from the regions before
// it without decrypting them (CipherStateMap), side by side.
const StreamTraits kCipherDecode{.pieces = [](const SchemeOptions& o, StreamInput in,
                                              const TextSurvey*) { return Make<CipherDecodeConverter>(in, o.key); },
                                 .cut = CutLines,
                                 .own_parts = LongLineParts,
                                 .whole_ascii = DecryptAsciiText};

}  // namespace runeweave::convert
