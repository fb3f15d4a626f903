#include "engine/parallel.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/base64.h"
#include "engine/errors.h"
#include "engine/simd.h"
#include "engine/simple_cipher.h"
#include "engine/stream.h"
#include "engine/text_helpers.h"
#include "engine/utf16.h"
#include "engine/utf8.h"

namespace runeweave {
namespace {

// Units fed to a converter at a time; the cancel flag is looked at between
// two steps.
constexpr std::size_t kStep = std::size_t{1} << 18;

// The smallest part worth a thread of its own.
constexpr std::size_t kMinPart = std::size_t{1} << 18;

// How far past a planned cut the place to cut is looked for before the two
// parts stay one.
constexpr std::size_t kSearchUnits = std::size_t{1} << 16;

void CheckCancel(const ParallelControl& control) {
  if (control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed)) throw ConversionCancelled();
}

unsigned ThreadsOf(const ParallelControl& control) {
  return control.threads != 0 ? control.threads : UsableCores();
}

// About how many units (or bytes) a part of `size` holds: a few parts a
// thread, so that one slow part does not keep the others waiting long.
std::size_t PartTarget(const ParallelControl& control, std::size_t size, unsigned threads) {
  return control.part_units != 0 ? control.part_units : std::max(kMinPart, size / (4 * threads) + 1);
}

// Part j of a text of `size` cut at `cuts`: its begin and end.
std::pair<std::size_t, std::size_t> PartBounds(const std::vector<std::size_t>& cuts, std::size_t j,
                                               std::size_t size) {
  return {j == 0 ? 0 : cuts[j - 1], j < cuts.size() ? cuts[j] : size};
}

// Feeds text[at, end) to `converter` a step at a time, `at` moving on: the
// cancel flag is looked at before each step, and each is added to the
// progress. After each step `go_on(step)` says whether to go on; false
// from it stops the feeding, and so does the result.
template <typename GoOn>
bool FeedSteps(PieceConverter& converter, std::u16string_view text, std::size_t& at, std::size_t end,
               StreamSink& sink, const ParallelControl& control, GoOn&& go_on) {
  while (at < end) {
    CheckCancel(control);
    const std::size_t step = std::min(kStep, end - at);
    converter.Feed(text.substr(at, step), sink);
    at += step;
    if (control.done != nullptr) control.done->fetch_add(step, std::memory_order_relaxed);
    if (!go_on(step)) return false;
  }
  return true;
}

bool Always(std::size_t) { return true; }

// Runs job(i) for every i in [0, n) on up to `threads` threads, the calling
// one among them; gives what each job raised. Jobs after one that failed
// are skipped: only the first failure counts.
// `failed`, when given, is where the index of the first job that failed is
// kept (n while none has), for jobs that wait on others to look at.
std::vector<std::exception_ptr> RunJobs(std::size_t n, unsigned threads, const std::function<void(std::size_t)>& job,
                                        std::atomic<std::size_t>* failed = nullptr) {
  std::vector<std::exception_ptr> errors(n);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> own_failed{n};
  std::atomic<std::size_t>& first_failed = failed != nullptr ? *failed : own_failed;
  first_failed = n;
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < n;) {
      if (i > first_failed.load()) continue;
      try {
        job(i);
      } catch (...) {
        errors[i] = std::current_exception();
        std::size_t seen = first_failed.load();
        while (i < seen && !first_failed.compare_exchange_weak(seen, i)) {
        }
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads && t < n; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  return errors;
}

// Raises the first error of `errors`; a cancellation wins over any.
void RethrowFirst(const std::vector<std::exception_ptr>& errors, const ParallelControl& control) {
  CheckCancel(control);
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

// What a part gives: text, or (with a raw decoder) bytes to be read as
// UTF-8. The pieces are kept as they come, not joined into one growing
// string: each comes from the heap at its own size, which a later
// conversion can reuse, instead of ever larger blocks copied over and over.
class PartSink final : public StreamSink {
 public:
  void Append(std::u16string_view text) override {
    if (!text.empty()) texts_.emplace_back(text);
    units_ += text.size();
  }
  void AppendOwned(std::u16string&& text) override {
    // Kept as it is unless it holds much more room than text.
    if (text.capacity() - text.size() > text.size() / 4) {
      Append(text);
    } else if (!text.empty()) {
      units_ += text.size();
      texts_.push_back(std::move(text));
    }
  }
  void AppendUtf8(std::string_view bytes) override {
    if (bytes.empty()) return;
    texts_.push_back(DecodeUtf8Strict(bytes));
    units_ += texts_.back().size();
  }
  void AppendRaw(std::string_view bytes) override { raw_ += bytes; }
  bool KeepsText() const noexcept override { return true; }

  std::vector<std::u16string>& texts() { return texts_; }
  std::string& raw() { return raw_; }
  // The units of text taken so far.
  std::size_t units() const { return units_; }

 private:
  std::vector<std::u16string> texts_;
  std::size_t units_ = 0;
  std::string raw_;
};

// Not between the halves of a surrogate pair: a place just before a low
// surrogate that follows a high one moves on past it.
std::size_t AfterPair(std::u16string_view text, std::size_t at) {
  if (at > 0 && at < text.size() && IsHighSurrogate(text[at - 1]) && IsLowSurrogate(text[at])) ++at;
  return at;
}

// The places to cut `text` into parts of about `target` units by a cut rule
// (SchemeDirection::cut; nullptr: anywhere but inside a pair).
std::vector<std::size_t> CutsByRule(const SchemeDirection& row, std::u16string_view text, const TextSurvey& survey,
                                    std::size_t target) {
  std::vector<std::size_t> cuts;
  const auto last_cut = [&](std::size_t end, std::size_t from) -> std::size_t {
    std::size_t k = row.cut != nullptr ? row.cut(text.substr(0, end), from, survey) : end;
    // Never inside a pair: look again before the high surrogate.
    while (k > from && IsHighSurrogate(text[k - 1])) {
      k = row.cut != nullptr ? (k - 1 > from ? row.cut(text.substr(0, k - 1), from, survey) : 0) : k - 1;
    }
    return k > from ? k : 0;
  };
  for (std::size_t at = target; at < text.size(); at += target) {
    const std::size_t from = std::max(at, cuts.empty() ? std::size_t{0} : cuts.back());
    for (std::size_t reach = 64;; reach *= 2) {
      const std::size_t end = std::min(text.size(), from + reach);
      if (const std::size_t k = last_cut(end, from); k > 0 && k < text.size()) {
        cuts.push_back(k);
        break;
      }
      if (end == text.size() || reach >= kSearchUnits) break;
    }
  }
  return cuts;
}

// Rough places every `target` units, none inside a pair.
std::vector<std::size_t> RoughCuts(std::u16string_view text, std::size_t target) {
  std::vector<std::size_t> rough;
  for (std::size_t at = target; at < text.size(); at += target) {
    const std::size_t k = AfterPair(text, at);
    if (k < text.size() && (rough.empty() || k > rough.back())) rough.push_back(k);
  }
  return rough;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character at or after `at`.
std::size_t NextCharacter(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && IsContinuation(bytes[at])) ++at;
  return at;
}

// The start of the character that holds `at`.
std::size_t ThisCharacter(std::string_view bytes, std::size_t at) {
  while (at > 0 && at < bytes.size() && IsContinuation(bytes[at])) --at;
  return at;
}

// The places to cut bytes of UTF-8 (well-formed or not) into parts of about
// `target` bytes: before a byte that begins a character, where no reading,
// strict or lenient, reaches across.
std::vector<std::size_t> ByteCuts(std::string_view bytes, std::size_t target) {
  std::vector<std::size_t> cuts;
  for (std::size_t at = target; at < bytes.size(); at += target) {
    std::size_t k = std::max(at, cuts.empty() ? std::size_t{0} : cuts.back() + 1);
    const std::size_t stop = std::min(bytes.size(), k + 64);
    while (k < stop && IsContinuation(bytes[k])) ++k;
    if (k < stop) cuts.push_back(k);
  }
  return cuts;
}

// The bytes read as UTF-8 in parts side by side.
std::vector<std::u16string> ReadUtf8(std::string&& bytes, Utf8Result mode, std::size_t target, unsigned threads,
                                     const ParallelControl& control) {
  const std::vector<std::size_t> cuts = ByteCuts(bytes, target);
  std::vector<std::u16string> texts(cuts.size() + 1);
  RethrowFirst(RunJobs(texts.size(), threads,
                       [&](std::size_t j) {
                         CheckCancel(control);
                         const auto [begin, end] = PartBounds(cuts, j, bytes.size());
                         const std::string_view part = std::string_view(bytes).substr(begin, end - begin);
                         texts[j] = mode == Utf8Result::kStrict ? DecodeUtf8Strict(part) : DecodeUtf8Lenient(part);
                       }),
               control);
  return texts;
}

// The bytes of the parts read as UTF-8 where they lie, side by side, with
// no copy of the whole: each part's bytes from its first character to the
// start of its last, cut between characters into pieces of about `target`
// bytes, and between two parts the few bytes of the character that goes
// over from one to the next. No reading reaches across a byte that begins a
// character, so the result is that of the bytes joined. Nothing (the bytes
// are joined then) where a part holds no such byte or starts with more
// continuation bytes than a character has.
std::optional<std::vector<std::u16string>> ReadUtf8InPlace(const std::vector<std::string_view>& all_parts,
                                                           Utf8Result mode, std::size_t target, unsigned threads,
                                                           const ParallelControl& control) {
  std::vector<std::string_view> parts;
  for (const std::string_view part : all_parts) {
    if (!part.empty()) parts.push_back(part);
  }
  const std::size_t n = parts.size();
  // The pieces in order: a part's pieces, then the bridge to the next part.
  std::vector<std::string> bridges(n);
  std::vector<std::string_view> pieces;
  std::size_t next_lead = 0;  // where the part's first character begins
  for (std::size_t j = 0; j < n; ++j) {
    const std::string_view bytes = parts[j];
    const std::size_t lead = next_lead;
    // The start of its last character, where the bridge begins.
    std::size_t last = bytes.size();
    if (j + 1 < n) {
      const std::string_view next = parts[j + 1];
      next_lead = NextCharacter(next, 0);
      if (next_lead >= next.size() || next_lead > 3) return std::nullopt;
      last = ThisCharacter(bytes, bytes.size() - 1);
      if (last < lead || IsContinuation(bytes[last])) last = lead;
      bridges[j].assign(bytes.substr(last));
      bridges[j].append(next.substr(0, next_lead));
    }
    const std::string_view body = bytes.substr(lead, last - lead);
    std::size_t begin = 0;
    for (const std::size_t cut : ByteCuts(body, target)) {
      pieces.push_back(body.substr(begin, cut - begin));
      begin = cut;
    }
    pieces.push_back(body.substr(begin));
    pieces.push_back(bridges[j]);
  }
  std::vector<std::u16string> texts(pieces.size());
  RethrowFirst(RunJobs(pieces.size(), threads,
                       [&](std::size_t k) {
                         CheckCancel(control);
                         texts[k] = mode == Utf8Result::kStrict ? DecodeUtf8Strict(pieces[k])
                                                                : DecodeUtf8Lenient(pieces[k]);
                       }),
               control);
  std::erase_if(texts, [](const std::u16string& text) { return text.empty(); });
  return texts;
}

// The bytes of the parts read as UTF-8: where they lie, else joined;
// `release(j)` frees part j once it has been read.
std::vector<std::u16string> ReadUtf8OfParts(const std::vector<std::string_view>& parts, Utf8Result mode,
                                            unsigned threads, const ParallelControl& control,
                                            const std::function<void(std::size_t)>& release) {
  std::size_t total = 0;
  for (const std::string_view part : parts) total += part.size();
  const std::size_t target = PartTarget(control, total, threads);
  if (std::optional<std::vector<std::u16string>> texts = ReadUtf8InPlace(parts, mode, target, threads, control)) {
    for (std::size_t j = 0; j < parts.size(); ++j) release(j);
    return std::move(*texts);
  }
  std::string bytes;
  bytes.reserve(total);
  for (std::size_t j = 0; j < parts.size(); ++j) {
    bytes += parts[j];
    release(j);
  }
  return ReadUtf8(std::move(bytes), mode, target, threads, control);
}

// Bytes before a planned cut that a cut rule may look at (at least sixteen
// characters; no rule looks back further than eight).
constexpr std::size_t kContextBytes = 64;
// How far past a planned cut a place to cut is looked for before the two
// parts stay one.
constexpr std::size_t kReachBytes = std::size_t{1} << 16;

// CutsByRule on bytes: the rule reads the characters around each planned
// place.
std::vector<std::size_t> Utf8CutsByRule(const SchemeDirection& row, std::string_view body, const TextSurvey& survey,
                                        std::size_t target) {
  std::vector<std::size_t> cuts;
  for (std::size_t at = target; at < body.size(); at += target) {
    const std::size_t from = NextCharacter(body, std::max(at, cuts.empty() ? 0 : cuts.back() + 1));
    if (from >= body.size()) break;
    const std::size_t begin = ThisCharacter(body, from > kContextBytes ? from - kContextBytes : 0);
    const std::size_t from_units = Utf16Length(body.substr(begin, from - begin));
    for (std::size_t reach = 256;; reach *= 4) {
      const std::size_t end = NextCharacter(body, std::min(body.size(), from + reach));
      const std::u16string known = DecodeUtf8Strict(body.substr(begin, end - begin));
      const std::u16string_view view(known);
      std::size_t k = row.cut != nullptr ? row.cut(view, from_units, survey) : view.size();
      while (k > from_units && IsHighSurrogate(view[k - 1])) {
        k = row.cut != nullptr ? (k - 1 > from_units ? row.cut(view.substr(0, k - 1), from_units, survey) : 0) : k - 1;
      }
      if (k > from_units) {
        const std::size_t cut = begin + Utf8Length(view.substr(0, k));
        if (cut < body.size()) cuts.push_back(cut);
        break;
      }
      if (end == body.size() || reach >= kReachBytes) break;
    }
  }
  return cuts;
}

// Places where the bytes so far are whole groups of three.
std::vector<std::size_t> Utf8CutsByByteGroups(std::string_view body, std::size_t target) {
  std::vector<std::size_t> cuts;
  const std::size_t step = (target + 2) / 3 * 3;
  for (std::size_t at = step; at < body.size(); at += step) cuts.push_back(at);
  return cuts;
}

// Places where the Base64 characters so far are whole groups of four.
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

// SurveyText side by side, in shares of the text; the shares after one
// that completes the survey are not looked through.
TextSurvey SurveyInParallel(std::u16string_view text, unsigned threads, const ParallelControl& control) {
  constexpr std::size_t kShare = std::size_t{1} << 20;
  const std::size_t shares = (text.size() + kShare - 1) / kShare;
  if (threads < 2 || shares < 2) return SurveyText(text);
  std::vector<TextSurvey> found(shares);
  std::atomic<bool> complete{false};
  RethrowFirst(RunJobs(shares, threads,
                       [&](std::size_t k) {
                         CheckCancel(control);
                         if (complete.load(std::memory_order_relaxed)) return;
                         found[k] = SurveyText(text.substr(k * kShare, kShare));
                         if (SurveyComplete(found[k])) complete = true;
                       }),
               control);
  TextSurvey survey;
  for (const TextSurvey& share : found) survey = JoinSurveys(survey, share);
  return survey;
}

// Raised in a job that waits for another when a job before it in the text
// failed: its own result no longer counts.
class Abandoned : public std::exception {};

// Waits in job `job` until `ready` is set: raises ConversionCancelled when
// cancelled, and Abandoned when a job before this one failed (`failed`,
// from RunJobs). False when `give_up`, if given, is set first.
bool WaitReady(const std::atomic<bool>& ready, const std::atomic<std::size_t>& failed, std::size_t job,
               const ParallelControl& control, const std::atomic<bool>* give_up = nullptr) {
  while (!ready.load(std::memory_order_acquire)) {
    CheckCancel(control);
    if (failed.load() < job) throw Abandoned();
    if (give_up != nullptr && give_up->load(std::memory_order_relaxed)) return false;
    std::this_thread::yield();
  }
  return true;
}

// How long counting a stretch of text takes against converting it, about:
// its UTF-8 bytes for Base64 ENCODE, its Base64 characters for DECODE.
constexpr double kUtf8CountShare = 0.2;
constexpr double kBase64CountShare = 0.15;

// The ends of the regions a text split by groups is converted in (all but
// the last): one region a thread, sized so that each thread is done at about
// the same time in ConvertByGroups (each after the first counts the region
// before its own, then converts its own), or regions of `part_units` when
// that is given.
std::vector<std::size_t> GroupRegionEnds(std::u16string_view text, unsigned threads, std::size_t part_units,
                                         double count_share) {
  if (part_units != 0) return RoughCuts(text, part_units);
  std::vector<double> sizes{1.0};
  for (unsigned t = 1; t < threads; ++t) sizes.push_back(1.0 - count_share * sizes.back());
  double sum = 0;
  for (const double size : sizes) sum += size;
  std::vector<std::size_t> ends;
  double at = 0;
  for (std::size_t t = 0; t + 1 < sizes.size(); ++t) {
    at += sizes[t] / sum * static_cast<double>(text.size());
    const std::size_t end = AfterPair(text, static_cast<std::size_t>(at));
    if (end < text.size() && (ends.empty() || end > ends.back())) ends.push_back(end);
  }
  return ends;
}

// A text split by groups, cut as though each of its units were one of the
// counted things (an ASCII character, one byte of UTF-8, for Base64
// ENCODE; a character of the alphabet for DECODE): every cut after a whole
// number of groups of units. The guess holds for a part when it gives what
// that many counted things give: `per_group` units of text (ENCODE) or
// bytes (DECODE) for each group. A part before the last whose result, at
// any step, shows otherwise (ENCODE gives more, for more bytes than units;
// DECODE fewer, for units it skipped) makes the conversion stop with
// nothing, and the text is converted after counting (ConvertByGroups).
// Texts of the common form need no count, and the others are found out
// within a step of each part.
std::optional<std::vector<PartSink>> ConvertByGuess(const SchemeDirection& row, std::u16string_view text,
                                                    const SchemeOptions& options, const TextSurvey& survey,
                                                    unsigned threads, std::size_t target,
                                                    const ParallelControl& control) {
  const bool encode = row.split == Split::kUtf8Groups;
  const std::size_t group = encode ? 3 : 4;
  const std::size_t per_group = encode ? 4 : 3;
  const bool raw = row.utf8 != Utf8Result::kNone;
  const std::size_t span = (target + group - 1) / group * group;
  std::vector<std::size_t> cuts;
  for (std::size_t at = span; at < text.size(); at += span) cuts.push_back(at);
  std::vector<PartSink> sinks(cuts.size() + 1);
  const auto made = [&](std::size_t j) { return raw ? sinks[j].raw().size() : sinks[j].units(); };
  // Whether part j, having read `units`, gives other than the guess does.
  const auto wrong_after = [&](std::size_t j, std::size_t units, bool whole) {
    const std::size_t guessed = units / group * per_group;
    return encode ? (whole ? made(j) != guessed : made(j) > guessed) : made(j) != guessed;
  };
  std::atomic<bool> wrong{false};
  std::atomic<std::size_t> counted{0};  // progress given, taken back if wrong
  const std::vector<std::exception_ptr> errors =
      RunJobs(sinks.size(), threads, [&](std::size_t j) {
        // Plain names, not a structured binding: the lambda below uses them.
        const std::pair<std::size_t, std::size_t> bounds = PartBounds(cuts, j, text.size());
        const std::size_t begin = bounds.first;
        const std::size_t end = bounds.second;
        const bool last = j == cuts.size();
        std::unique_ptr<PieceConverter> converter = row.pieces(options, StreamInput::kText, &survey);
        converter->Place(begin, last, raw);
        std::size_t at = begin;
        const bool fed = FeedSteps(*converter, text, at, end, sinks[j], control, [&](std::size_t step) {
          counted.fetch_add(step, std::memory_order_relaxed);
          if (!last && wrong_after(j, at - begin, false)) wrong = true;
          return !wrong.load(std::memory_order_relaxed);
        });
        if (!fed) return;
        converter->Finish(sinks[j]);
        if (!last && wrong_after(j, end - begin, true)) wrong = true;
      });
  if (!wrong.load()) {
    RethrowFirst(errors, control);
    return sinks;
  }
  CheckCancel(control);
  if (control.done != nullptr) control.done->fetch_sub(counted.load(), std::memory_order_relaxed);
  return std::nullopt;
}

// A text whose split is by groups (a whole number of groups of UTF-8 bytes,
// or of Base64 characters, before each cut), converted region by region
// without first counting all of it: the first region is converted at once,
// and the count of each region is taken while the one before it is
// converted, so that only the regions before the last are counted, and
// each only once. The place to cut after a region is where the count so
// far is next a whole number of groups; where there is none near, the
// region goes on into the next one, which then gives nothing.
//
// The jobs are the first region's conversion, then the counts, then the
// other regions' conversions: a job waits only for counts, every one of
// which either comes before it or (for the first region) is the next job,
// taken by another thread. Hence at least two threads.
std::vector<PartSink> ConvertByGroups(const SchemeDirection& row, std::u16string_view text,
                                      const SchemeOptions& options, const TextSurvey& survey, unsigned threads,
                                      std::size_t part_units, const ParallelControl& control) {
  const bool utf8 = row.split == Split::kUtf8Groups;
  const std::size_t group = utf8 ? 3 : 4;
  const auto count_of = [utf8](std::u16string_view part) {
    return utf8 ? Utf8Length(part) : CountBase64Alphabet(part);
  };
  const std::vector<std::size_t> ends =
      GroupRegionEnds(text, threads, part_units, utf8 ? kUtf8CountShare : kBase64CountShare);
  const std::size_t regions = ends.size() + 1;
  const auto begin_of = [&](std::size_t r) { return r == 0 ? std::size_t{0} : ends[r - 1]; };

  std::vector<std::size_t> counts(regions - 1);
  const auto ready = std::make_unique<std::atomic<bool>[]>(regions);
  std::atomic<std::size_t> failed{0};
  // The cuts after the regions, found in order as they are asked for.
  std::mutex cuts_mutex;
  std::vector<std::size_t> cuts;  // kNoCut where a region goes on
  std::size_t counted = 0;        // the count up to ends[cuts.size() - 1]
  std::size_t last_cut = 0;
  constexpr std::size_t kNoCut = std::numeric_limits<std::size_t>::max();

  // The cut after region r; `job` is the asking job's index.
  const auto cut_after = [&](std::size_t r, std::size_t job) {
    for (std::size_t k = 0; k <= r; ++k) WaitReady(ready[k], failed, job, control);
    const std::lock_guard lock(cuts_mutex);
    while (cuts.size() <= r) {
      const std::size_t k = cuts.size();
      counted += counts[k];
      std::size_t count = counted;
      std::size_t at = ends[k];
      const std::size_t stop = std::min(text.size(), at + kSearchUnits);
      while (count % group != 0 && at < stop) {
        const char16_t c = text[at];
        const bool pair = IsHighSurrogate(c) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
        const std::size_t units = pair ? 2 : 1;
        count += count_of(text.substr(at, units));
        at += units;
      }
      const bool cut = count % group == 0 && at < text.size() && at > last_cut;
      cuts.push_back(cut ? at : kNoCut);
      if (cut) last_cut = at;
    }
    return cuts[r];
  };

  const bool raw = row.utf8 != Utf8Result::kNone;
  std::vector<PartSink> sinks(regions);
  const auto convert = [&](std::size_t r, std::size_t job) {
    const std::size_t begin = r == 0 ? 0 : cut_after(r - 1, job);
    if (begin == kNoCut) return;  // converted with the region before
    std::unique_ptr<PieceConverter> converter = row.pieces(options, StreamInput::kText, &survey);
    // The converters of these splits take neither the offset nor `last`.
    converter->Place(begin, r + 1 == regions, raw);
    std::size_t at = begin;
    const auto feed_to = [&](std::size_t end) { FeedSteps(*converter, text, at, end, sinks[r], control, Always); };
    std::size_t end = text.size();
    for (std::size_t k = r; k + 1 < regions; ++k) {
      feed_to(std::max(at, ends[k]));
      if (const std::size_t cut = cut_after(k, job); cut != kNoCut) {
        end = cut;
        break;
      }
    }
    feed_to(end);
    converter->Finish(sinks[r]);
  };

  const std::size_t jobs = 2 * regions - 1;
  std::vector<std::exception_ptr> errors = RunJobs(
      jobs, threads,
      [&](std::size_t j) {
        if (j == 0) {
          convert(0, j);
        } else if (j < regions) {
          const std::size_t r = j - 1;
          CheckCancel(control);
          counts[r] = count_of(text.substr(begin_of(r), ends[r] - begin_of(r)));
          ready[r].store(true, std::memory_order_release);
        } else {
          convert(j - regions + 1, j);
        }
      },
      &failed);
  // Waiting jobs gave up only for a failure before them, which is raised.
  RethrowFirst(errors, control);
  return sinks;
}

// How long advancing the cipher's state over a stretch of a line takes
// against decrypting it and reading its bytes, about.
constexpr double kCipherAdvanceShare = 0.2;

// "Simple Encryption" DECODE of a text that is one line, with at most a line
// break after it, too long for one part: the line is cut into regions at
// even places, and their pairs are decrypted side by side, each region from
// the state the regions before it leave. That state needs no decryption:
// the map of each region but the last (PairsStateMap) is taken while the
// first region is decrypted, and the jobs are ordered as in ConvertByGroups
// (each waits only for maps, taken by jobs before it). The bytes are then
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
  for (const std::size_t end : GroupRegionEnds(line, threads, part_units, kCipherAdvanceShare)) {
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
      if (!WaitReady(ready[k], failed, job, control, &other)) return std::nullopt;
      state = maps[k](state);
    }
    return state;
  };
  const auto decrypt = [&](std::size_t r, std::size_t job) {
    const std::pair<std::size_t, std::size_t> region = PartBounds(ends, r, line.size());
    std::optional<std::uint16_t> state = start_of(r, job);
    if (!state) return;
    bytes[r] = std::make_unique_for_overwrite<char[]>((region.second - region.first) / 2);
    for (std::size_t at = region.first; at < region.second;) {
      CheckCancel(control);
      if (other.load(std::memory_order_relaxed)) return;
      // Steps of an even length, so each starts with a pair.
      const std::size_t step = std::min(kStep, region.second - at);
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
            CheckCancel(control);
            const std::pair<std::size_t, std::size_t> region = PartBounds(ends, r, line.size());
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
  RethrowFirst(errors, control);
  if (other.load()) {
    if (control.done != nullptr) control.done->fetch_sub(counted.load(), std::memory_order_relaxed);
    return std::nullopt;
  }

  std::vector<std::string_view> parts;
  for (std::size_t r = 0; r < regions; ++r) {
    const std::pair<std::size_t, std::size_t> region = PartBounds(ends, r, line.size());
    parts.emplace_back(bytes[r].get(), (region.second - region.first) / 2);
  }
  std::vector<std::u16string> texts = ReadUtf8OfParts(parts, Utf8Result::kLenient, threads, control,
                                                      [&](std::size_t r) { bytes[r].reset(); });
  texts.emplace_back(u"\r\n");
  if (control.done != nullptr) control.done->fetch_add(text.size() - line.size(), std::memory_order_relaxed);
  return texts;
}

}  // namespace

unsigned UsableCores() noexcept {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<std::size_t> Utf8SplitPlaces(const SchemeDirection& row, std::string_view body, const TextSurvey& survey,
                                         std::size_t target) {
  switch (row.split) {
    case Split::kAtCuts:
      return Utf8CutsByRule(row, body, survey, target);
    case Split::kUtf8Groups:
      return Utf8CutsByByteGroups(body, target);
    case Split::kBase64Groups:
      return Utf8CutsByBase64Groups(body, target);
    case Split::kNone:
      break;
  }
  return {};
}

std::vector<std::u16string> ConvertParts(const Scheme& scheme, Direction direction, std::u16string_view text,
                                         const SchemeOptions& options, const ParallelControl& control) {
  const SchemeDirection& row = scheme[direction];
  if (row.trims) text = Trim(text);
  const unsigned threads = ThreadsOf(control);
  const TextSurvey survey = row.needs_survey ? SurveyInParallel(text, threads, control) : TextSurvey{};
  const std::size_t target = PartTarget(control, text.size(), threads);

  const bool raw = row.utf8 != Utf8Result::kNone;
  std::vector<std::size_t> cuts;
  std::vector<PartSink> sinks;
  if (text.size() >= 2 * target && threads > 1) {
    if (row.cipher_lines) {
      if (std::optional<std::vector<std::u16string>> texts =
              DecryptLongLine(text, options.key, threads, control.part_units, control)) {
        return std::move(*texts);
      }
    }
    switch (row.split) {
      case Split::kAtCuts:
        cuts = CutsByRule(row, text, survey, target);
        break;
      case Split::kUtf8Groups:
      case Split::kBase64Groups:
        if (std::optional<std::vector<PartSink>> guessed =
                ConvertByGuess(row, text, options, survey, threads, target, control)) {
          sinks = std::move(*guessed);
        } else {
          sinks = ConvertByGroups(row, text, options, survey, threads, control.part_units, control);
        }
        break;
      case Split::kNone:
        break;
    }
  }

  if (sinks.empty()) {
    sinks.resize(cuts.size() + 1);
    const auto convert = [&](std::size_t j) {
      const auto [begin, end] = PartBounds(cuts, j, text.size());
      std::unique_ptr<PieceConverter> converter = row.pieces(options, StreamInput::kText, &survey);
      converter->Place(begin, end == text.size(), raw);
      std::size_t at = begin;
      FeedSteps(*converter, text, at, end, sinks[j], control, Always);
      converter->Finish(sinks[j]);
    };
    RethrowFirst(RunJobs(sinks.size(), threads, convert), control);
  }

  if (!raw) {
    std::vector<std::u16string> parts;
    for (PartSink& sink : sinks) {
      for (std::u16string& piece : sink.texts()) parts.push_back(std::move(piece));
    }
    return parts;
  }
  std::vector<std::string_view> raws;
  for (PartSink& sink : sinks) raws.emplace_back(sink.raw());
  return ReadUtf8OfParts(raws, row.utf8, threads, control,
                         [&](std::size_t j) { std::string().swap(sinks[j].raw()); });
}

namespace {

// Units converted at a time by ConvertInPlace: a block's result stays in
// the cache until it is copied.
constexpr std::size_t kPlacedBlock = std::size_t{1} << 14;

// Takes a result into out[0, size): a converter that can writes straight
// there (UnitsRoom), anything else is copied in.
class PlacedSink final : public StreamSink {
 public:
  PlacedSink(char16_t* out, std::size_t size) : out_(out), size_(size) {}

  void Append(std::u16string_view text) override {
    char16_t* room = Take(text.size());
    std::copy(text.begin(), text.end(), room);
  }
  void AppendUtf8(std::string_view bytes) override { Append(DecodeUtf8Strict(bytes)); }
  bool KeepsText() const noexcept override { return true; }
  char16_t* UnitsRoom(std::size_t units) override { return Take(units); }

  std::size_t written() const { return written_; }

 private:
  char16_t* Take(std::size_t units) {
    if (units > size_ - written_) throw std::length_error("a result longer than its known length");
    char16_t* room = out_ + written_;
    written_ += units;
    return room;
  }

  char16_t* out_;
  std::size_t size_;
  std::size_t written_ = 0;
};

}  // namespace

std::optional<PlacedResult> PlaceResult(const Scheme& scheme, Direction direction, std::u16string_view text,
                                        const ParallelControl& control) {
  const SchemeDirection& row = scheme[direction];
  if (row.result_length == nullptr) return std::nullopt;
  const unsigned threads = ThreadsOf(control);
  const std::size_t target = PartTarget(control, text.size(), threads);
  // The lengths are taken in shares side by side; the shares are the parts,
  // but for a chain, converted whole.
  std::vector<std::size_t> shares;
  if (threads > 1 && text.size() >= 2 * target) shares = RoughCuts(text, target);
  std::vector<std::size_t> lengths(shares.size() + 1);
  RethrowFirst(RunJobs(lengths.size(), threads,
                       [&](std::size_t j) {
                         CheckCancel(control);
                         const auto [begin, end] = PartBounds(shares, j, text.size());
                         lengths[j] = row.result_length(text.substr(begin, end - begin));
                       }),
               control);
  const std::size_t separator = row.result_separator != 0 && !text.empty() ? 1 : 0;
  const bool chain = row.split == Split::kNone;
  PlacedResult placed;
  if (!chain) placed.cuts = shares;
  for (std::size_t j = 0; j < lengths.size(); ++j) {
    const std::size_t start = placed.length + (j > 0 ? separator : 0);
    if (!chain || j == 0) placed.starts.push_back(start);
    placed.length = start + lengths[j];
  }
  return placed;
}

void ConvertInPlace(const Scheme& scheme, Direction direction, std::u16string_view text,
                    const SchemeOptions& options, const PlacedResult& placed, char16_t* out,
                    const ParallelControl& control) {
  const SchemeDirection& row = scheme[direction];
  if (row.split == Split::kNone) {
    // One chain through the text: its converter, writing in place.
    PlacedSink sink(out, placed.length);
    const TextSurvey survey{};
    std::unique_ptr<PieceConverter> converter = row.pieces(options, StreamInput::kText, &survey);
    std::size_t at = 0;
    FeedSteps(*converter, text, at, text.size(), sink, control, Always);
    converter->Finish(sink);
    if (sink.written() != placed.length) throw std::length_error("a result shorter than its known length");
    return;
  }
  const unsigned threads = ThreadsOf(control);
  const std::size_t parts = placed.cuts.size() + 1;
  RethrowFirst(RunJobs(parts, threads,
                       [&](std::size_t j) {
                         const auto [begin, end] = PartBounds(placed.cuts, j, text.size());
                         char16_t* o = out + placed.starts[j];
                         if (j > 0 && row.result_separator != 0) o[-1] = row.result_separator;
                         for (std::size_t at = begin; at < end;) {
                           CheckCancel(control);
                           const std::size_t next = AfterPair(text, std::min(end, at + kPlacedBlock));
                           if (at > begin && row.result_separator != 0) *o++ = row.result_separator;
                           const std::u16string result = row.convert(text.substr(at, next - at), options);
                           simd::CopyPastCache(result.data(), result.size(), o);
                           o += result.size();
                           if (control.done != nullptr) control.done->fetch_add(next - at, std::memory_order_relaxed);
                           at = next;
                         }
                       }),
               control);
}

void RunSideBySide(std::size_t n, unsigned threads, const std::function<void(std::size_t)>& job) {
  RethrowFirst(RunJobs(n, std::max(threads, 1u), job), ParallelControl{});
}

std::u16string JoinParts(std::vector<std::u16string>&& parts) {
  if (parts.size() == 1) return std::move(parts.front());
  std::size_t total = 0;
  for (const std::u16string& part : parts) total += part.size();
  std::u16string text;
  text.reserve(total);
  for (std::u16string& part : parts) {
    text += part;
    std::u16string().swap(part);
  }
  return text;
}

std::u16string ConvertInParallel(const Scheme& scheme, Direction direction, std::u16string_view text,
                                 const SchemeOptions& options, const ParallelControl& control) {
  return JoinParts(ConvertParts(scheme, direction, text, options, control));
}

}  // namespace runeweave
