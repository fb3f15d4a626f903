#include "cli/run.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "cli/held_file.h"
#include "cli/input_bytes.h"
#include "cli/side_by_side.h"
#include "engine/detect.h"
#include "engine/errors.h"
#include "engine/jobs.h"
#include "engine/simd.h"
#include "engine/stream.h"
#include "engine/utf8.h"
#include "textfiles/code_page.h"
#include "textfiles/encodings.h"
#include "textfiles/text_file.h"

namespace runeweave::cli {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Whatever runs out of memory says so, and exits as for an input that cannot
// be used.
constexpr std::string_view kNoMemory = "Not enough memory for the conversion";

// A result held back in a temporary file that cannot be read again.
constexpr std::string_view kHeldFileUnreadable = "Cannot read back the temporary file. ";

// One line on standard error.
int Fail(int status, std::string_view message) {
  const std::string line = "runeweave-cli: " + OneLine(message) + "\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
  return status;
}

// Writes all of `bytes` to the descriptor `fd` (standard output unless
// said); the errno of a failure, or 0.
int WriteStandardOutput(std::string_view bytes, int fd = STDOUT_FILENO) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), 1u << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The output could not be written; the message says why. Not an
// NamedError, so that it is never taken for a failed conversion.
class OutputFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The open descriptor that an output path names: /dev/stdout, /dev/stderr,
// /dev/fd/N and /proc/self/fd/N. Such a path leads, through its links, to
// whatever the descriptor was opened on, often the shell's redirect file;
// replacing that file would leave the shell's descriptor on the old one (and
// drop what ">>" appended to), so the result is written to the descriptor
// itself, as "-o -" writes to standard output.
std::optional<int> DescriptorNamedBy(std::string_view path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string_view folder : {"/dev/fd/"sv, "/proc/self/fd/"sv}) {
    if (!path.starts_with(folder)) continue;
    const std::string_view digits = path.substr(folder.size());
    int fd = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) return fd;
  }
  return std::nullopt;
}

// Where the result goes: standard output, or the output file through an
// AtomicFile, made when the first bytes come (so that an input that cannot
// be read is reported before an output that cannot be made). Small writes
// are gathered into writes of a megabyte; large ones go as they are.
class Output {
 public:
  explicit Output(const std::optional<std::string>& path) : path_(path) {
    if (path_) {
      if (const std::optional<int> fd = DescriptorNamedBy(*path_)) {
        fd_ = *fd;
        path_.reset();
      }
    }
  }

  // Whether what is written reaches its destination at once (standard
  // output, a pipe or a terminal named by -o) rather than a new file that
  // replaces the target only at Commit.
  bool Streams() {
    if (!path_) return true;
    Open();
    return file_->InPlace();
  }

  void Write(std::string_view bytes) {
    if (bytes.size() >= kDirectBytes) {
      Flush();
      Put(bytes);
      return;
    }
    buffer_ += bytes;
    if (buffer_.size() >= kBufferBytes) Flush();
  }

  void Commit() {
    Flush();
    if (!path_) return;
    Open();
    try {
      file_->Commit();
    } catch (const NamedError& e) {
      throw OutputFailed(e.what());
    }
  }

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
  // Pieces this large are written as they are, without a copy.
  static constexpr std::size_t kDirectBytes = std::size_t{64} << 10;

  void Open() {
    if (file_) return;
    try {
      file_.emplace(*path_);
    } catch (const NamedError& e) {
      throw OutputFailed(e.what());
    }
  }

  void Flush() {
    if (buffer_.empty()) return;
    Put(buffer_);
    buffer_.clear();
  }

  void Put(std::string_view bytes) {
    if (!path_) {
      if (const int error = WriteStandardOutput(bytes, fd_)) {
        throw OutputFailed((fd_ == STDOUT_FILENO ? "Cannot write to standard output. "s
                                                 : "Cannot write to descriptor " + std::to_string(fd_) + ". ") +
                           std::generic_category().message(error));
      }
      return;
    }
    Open();
    try {
      file_->Write(bytes);
    } catch (const NamedError& e) {
      throw OutputFailed(e.what());
    }
  }

  std::optional<std::string> path_;
  int fd_ = STDOUT_FILENO;  // where the result goes without a path
  std::optional<AtomicFile> file_;
  std::string buffer_;
};

// The input could not be read; the message says why.
class InputFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Checks UTF-8 given a piece at a time, cut anywhere: a sequence split
// between two pieces is held until its last bytes come.
class Utf8Check {
 public:
  // Whether the bytes so far begin well-formed UTF-8.
  bool Add(std::string_view bytes) noexcept {
    if (!held_.empty()) {
      const std::size_t need = SequenceLength(static_cast<unsigned char>(held_[0]));
      while (held_.size() < need && !bytes.empty()) {
        held_ += bytes.front();
        bytes.remove_prefix(1);
      }
      if (held_.size() < need) return true;
      ascii_ = false;
      if (!IsWellFormedUtf8(held_)) return false;
      held_.clear();
    }
    const std::size_t end = WholeSequencesEnd(bytes);
    const std::size_t plain = simd::AsciiPrefix(reinterpret_cast<const unsigned char*>(bytes.data()), end);
    if (plain < end) {
      ascii_ = false;
      if (!IsWellFormedUtf8(bytes.substr(plain, end - plain))) return false;
    }
    held_.assign(bytes.substr(end));
    return true;
  }
  // Whether the bytes were well-formed UTF-8 to their end.
  bool Finish() const noexcept { return held_.empty(); }
  // Whether every byte so far was below 0x80.
  bool Ascii() const noexcept { return ascii_ && held_.empty(); }

 private:
  // The bytes of a sequence by its first byte: 1 where it is no first byte
  // of a longer one.
  static std::size_t SequenceLength(unsigned char lead) noexcept {
    return lead >= 0xF0 && lead <= 0xF7 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC0 && lead < 0xE0 ? 2 : 1;
  }
  // Where the last sequence of `bytes` that may yet be whole begins, or
  // their end.
  static std::size_t WholeSequencesEnd(std::string_view bytes) noexcept {
    std::size_t k = bytes.size();
    while (k > 0 && bytes.size() - k < 3 && (static_cast<unsigned char>(bytes[k - 1]) & 0xC0) == 0x80) --k;
    if (k == 0) return bytes.size();
    const std::size_t need = SequenceLength(static_cast<unsigned char>(bytes[k - 1]));
    return need > 1 && bytes.size() - (k - 1) < need ? k - 1 : bytes.size();
  }

  std::string held_;
  bool ascii_ = true;
};

// A pass over a mapped input reads this much at a time on each of up to
// kPassThreads threads, its pages given back after each.
constexpr std::size_t kPassBytes = std::size_t{2} << 20;
constexpr unsigned kPassThreads = 8;

// What the first pass over a whole input finds: whether it is UTF-8, and
// whether ASCII; with `survey`, the survey of its bytes too (which counts
// only where they are UTF-8).
struct FirstLook {
  bool utf8 = true;
  bool ascii = true;
  TextSurvey survey;
};

// The first pass over `body` (at `base` in the input), side by side in
// parts cut before a byte that begins a character. The pages it reads
// leave memory again as it goes, so that a conversion a piece at a time
// reads the file once more (InputBytes::Piece); this pass, at least, runs
// on the cores.
FirstLook LookAt(std::string_view body, InputBytes& input, std::size_t base, bool survey, unsigned threads) {
  threads = std::min(threads, kPassThreads);
  const std::size_t parts = std::clamp<std::size_t>(body.size() / kPassBytes, 1, threads);
  std::vector<std::size_t> cuts{0};
  for (std::size_t i = 1; i < parts; ++i) {
    std::size_t cut = body.size() / parts * i;
    // Back to the first byte of the character; a longer run of continuation
    // bytes is not UTF-8 whichever part holds it.
    for (int k = 0; k < 3 && cut > cuts.back() && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80; ++k) --cut;
    cuts.push_back(std::max(cut, cuts.back()));
  }
  cuts.push_back(body.size());
  std::vector<FirstLook> looks(parts);
  std::atomic<bool> not_utf8{false};
  RunSideBySide(parts, threads, [&](std::size_t i) {
    Utf8Check check;
    FirstLook& look = looks[i];
    for (std::size_t at = cuts[i]; at < cuts[i + 1] && !not_utf8.load(std::memory_order_relaxed); at += kPassBytes) {
      const std::string_view piece = body.substr(at, std::min(kPassBytes, cuts[i + 1] - at));
      const bool good = check.Add(piece);
      if (good && survey && !SurveyComplete(look.survey)) look.survey = JoinSurveys(look.survey, SurveyText(piece));
      input.Drop(base + at, base + at + piece.size());
      if (!good) not_utf8 = true;
    }
    if (!check.Finish()) not_utf8 = true;
    look.ascii = check.Ascii();
  });
  FirstLook whole;
  whole.utf8 = !not_utf8;
  for (const FirstLook& look : looks) {
    whole.ascii = whole.ascii && look.ascii;
    whole.survey = JoinSurveys(whole.survey, look.survey);
  }
  if (!whole.utf8) whole.ascii = false;
  return whole;
}

// Feeds what reaches it to a converter: the input side of a chain with the
// text-box rules in front.
class FeedSink final : public StreamSink {
 public:
  FeedSink(StreamConverter& converter, StreamSink& result) : converter_(converter), result_(result) {}
  void Append(std::u16string_view text) override { converter_.Feed(text, result_); }
  void AppendUtf8(std::string_view bytes) override { converter_.Feed(bytes, result_); }

 private:
  StreamConverter& converter_;
  StreamSink& result_;
};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A streamed input whose first bytes were UTF-8 and whose later ones are
// not: the second load attempt would have read all of it in the code page,
// and the result of the first bytes has gone out already.
constexpr std::string_view kNotUtf8Throughout =
    "The input is not UTF-8 throughout: its first megabytes were, so it was converted as UTF-8 as it came. "
    "Give text in another encoding as a file";

// What of an input that streams in is kept to say where a failure lies:
// all of it up to kKeptBytes, else the last part of it (at least half of
// that), with the line, column and unit at which that part begins.
class SeenText {
 public:
  void Add(std::string_view bytes) {
    if (in_lead_) {
      std::size_t k = 0;
      while (k < bytes.size() && static_cast<unsigned char>(bytes[k]) <= 0x20) ++k;
      lead_ += k;
      in_lead_ = k == bytes.size();
    }
    // Room for twice the bound at once, so that the text never moves.
    if (kept_.capacity() < 2 * kKeptBytes) kept_.reserve(2 * kKeptBytes);
    if (kept_.size() + bytes.size() > 2 * kKeptBytes) DropFront();
    kept_ += bytes;
    if (kept_.size() > kKeptBytes) DropFront();
  }

  // Whether all of the input is kept.
  bool Whole() const noexcept { return base_units_ == 0; }
  std::string_view Kept() const noexcept { return kept_; }
  // The white space (up to U+0020) the input begins with, in units.
  std::size_t Lead() const noexcept { return lead_; }

  // Where unit `position` of the whole input stands, if it is kept.
  std::optional<LineColumn> Place(std::size_t position) const {
    if (position < base_units_) return std::nullopt;
    const LineColumn in_kept = LineColumnOf(DecodeUtf8Lenient(kept_), position - base_units_);
    if (in_kept.line == 1) return LineColumn{base_.line, base_.column + in_kept.column - 1};
    return LineColumn{base_.line + in_kept.line - 1, in_kept.column};
  }

 private:
  static constexpr std::size_t kKeptBytes = std::size_t{8} << 20;

  static bool Continues(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

  // Of well-formed UTF-8: the characters (bytes that begin one) and those
  // beyond the BMP (F0 to F4, two units each), eight bytes at a time.
  struct Counts {
    std::size_t characters = 0;
    std::size_t pairs = 0;
  };
  static Counts Count(std::string_view bytes) noexcept {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    // The sum of the eight byte lanes (each up to 255): in four 16-bit
    // lanes first, which then add up without overflowing.
    const auto lanes = [](std::uint64_t sums) {
      constexpr std::uint64_t kEven = 0x00FF00FF00FF00FFull;
      const std::uint64_t pairs = (sums & kEven) + ((sums >> 8) & kEven);
      return static_cast<std::size_t>((pairs * 0x0001000100010001ull) >> 48);
    };
    Counts counts;
    std::size_t k = 0;
    while (k + 8 <= bytes.size()) {
      // Per byte lane, up to 255 at a time.
      std::uint64_t continuations = 0;
      std::uint64_t fours = 0;
      std::size_t words = 0;
      for (; words < 255 && k + 8 <= bytes.size(); ++words, k += 8) {
        std::uint64_t v;
        std::memcpy(&v, bytes.data() + k, 8);
        // Bit 7 of each byte, with bit 6 (5, 4) of the same byte moved there.
        continuations += (v & ~(v << 1) & kHigh) >> 7;
        fours += (v & (v << 1) & (v << 2) & (v << 3) & kHigh) >> 7;
      }
      counts.characters += 8 * words - lanes(continuations);
      counts.pairs += lanes(fours);
    }
    for (; k < bytes.size(); ++k) {
      counts.characters += Continues(bytes[k]) ? 0 : 1;
      counts.pairs += static_cast<unsigned char>(bytes[k]) >= 0xF0 ? 1 : 0;
    }
    return counts;
  }

  // Lets go of the first half, cut before a character and never between
  // a CR and what follows it, counting its lines and characters.
  void DropFront() {
    if (kept_.size() < 2) return;
    std::size_t cut = kept_.size() / 2;
    while (cut < kept_.size() && (Continues(kept_[cut]) || kept_[cut - 1] == '\r')) ++cut;
    const std::string_view dropped = std::string_view(kept_).substr(0, cut);
    const Counts all = Count(dropped);
    base_units_ += all.characters + all.pairs;
    // Line breaks: each LF, and each CR that no LF follows.
    const char* const begin = dropped.data();
    const char* const end = begin + dropped.size();
    const char* line_start = nullptr;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr; ++p) {
      ++base_.line;
      line_start = p + 1;
    }
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', end - p))) != nullptr; ++p) {
      if (p + 1 != end && p[1] == '\n') continue;
      ++base_.line;
      if (line_start == nullptr || p + 1 > line_start) line_start = p + 1;
    }
    // The characters after the last break.
    base_.column = line_start == nullptr
                       ? base_.column + all.characters
                       : 1 + Count(std::string_view(line_start, static_cast<std::size_t>(end - line_start))).characters;
    kept_.erase(0, cut);
  }

  std::string kept_;
  std::size_t base_units_ = 0;  // units let go of
  LineColumn base_;             // where the kept part begins
  std::size_t lead_ = 0;
  bool in_lead_ = true;
};

// Input read per piece: small enough that each piece's buffers (up to 17
// units of result per character) are reused from the heap.
constexpr std::size_t kPieceBytes = std::size_t{256} << 10;

// The text-box rules on a whole text.
std::u16string AsBoxText(std::u16string_view text) {
  TextSink sink;
  BoxTextFilter filter(sink);
  filter.Append(text);
  filter.Finish();
  return std::move(sink.text());
}

// A failure's message with where it failed: "... (line L, column C)", both
// from 1, in characters.
std::string WithPlace(const std::string& message, const std::optional<LineColumn>& place) {
  if (!place) return message;
  return message + " (line " + std::to_string(place->line) + ", column " + std::to_string(place->column) + ")";
}

// The message of a failed conversion of `text` (the text as it was fed),
// with where it failed.
std::string FailureMessage(const NamedError& error, const Scheme& scheme, Direction direction,
                           const SchemeOptions& options, std::u16string_view text) {
  const FailureSpot spot = FailureInText(scheme, direction, text, options, error);
  if (!spot.Known()) return error.what();
  return WithPlace(error.what(), LineColumnOf(text, spot.position));
}

// Whether the result is written otherwise than as UTF-8 as it comes.
bool EncodesResult(const Options& options) {
  return !options.output_encoding.empty() || options.bom || options.line_breaks != LineBreaks::kAsTheyAre;
}

// The bytes of a whole result as the options say to write it. Raises
// EUnmappableCharacter.
std::string ResultBytes(const Options& options, std::u16string_view text) {
  return EncodeText(text, SaveEncoding{options.output_encoding.empty() ? "UTF-8" : options.output_encoding, options.bom,
                                       options.line_breaks});
}

// The input's text by the load rules, or in the encoding the options name.
std::u16string InputText(const Options& options, std::string_view bytes) {
  if (!options.input_encoding.empty()) return DecodeBytesIn(bytes, options.input_encoding, options.codepage);
  return DecodeFileBytes(bytes, options.codepage);
}

// The whole input as text by the load rules or the encoding the options
// name (and the box rules with --box); nullopt once the reason it cannot be
// read is reported.
std::optional<std::u16string> WholeText(const Options& options, InputBytes& input) {
  std::u16string text;
  try {
    text = InputText(options, input.bytes());
  } catch (const NamedError& e) {
    Fail(kUnusable, options.message_prefix + e.what());
    return std::nullopt;
  }
  input.Release();
  if (options.box) text = AsBoxText(text);
  return text;
}

int Repair(const Options& options, InputBytes& input) {
  std::optional<std::u16string> whole = WholeText(options, input);
  if (!whole) return kUnusable;
  std::u16string& text = *whole;
  std::u16string result;
  try {
    result = std::move(text);
    for (int pass = 0; pass < options.times; ++pass) {
      const std::string codepage = options.detect ? DetectRepairCodePage(result) : options.codepage;
      result = RepairText(result, codepage);
    }
  } catch (const NamedError& e) {
    return Fail(kConversionFailed, options.message_prefix + e.what());
  }
  std::u16string().swap(text);
  if (options.box) result = AsBoxText(result);
  Output output(options.output);
  if (EncodesResult(options)) {
    try {
      output.Write(ResultBytes(options, result));
    } catch (const NamedError& e) {
      return Fail(kConversionFailed, options.message_prefix + e.what());
    }
  } else {
    output.Write(EncodeForSave(result));
  }
  output.Commit();
  return kSuccess;
}

// Runs a step that reads the input: what stops it becomes InputFailed.
template <typename Step>
auto Reading(Step&& step) {
  try {
    return step();
  } catch (const SpoolUnwritable& e) {
    throw InputFailed("Cannot write the temporary file. " + e.code().message());
  } catch (const std::system_error& e) {
    throw InputFailed("Cannot read standard input. " + e.code().message());
  } catch (const NamedError& e) {
    throw InputFailed(e.what());
  } catch (const std::bad_alloc&) {
    throw InputFailed("Not enough memory to read the input");
  }
}

// The threads that convert an input side by side as it comes: one core is
// left to what writes into the pipe, so that the thread whose turn it is to
// read is seldom kept waiting for a core; and no more than read a pipe as
// fast as it fills (a dozen), since each holds a segment's input and result.
unsigned PipeThreads(unsigned threads) { return std::min(threads > 2 ? threads - 1 : threads, 12u); }

// A conversion that reads the whole text first (ASCII Code DECODE: the
// separator is "-" when the text holds one) of a long input still coming,
// side by side as it comes: the input is kept in a temporary file as it is
// read (InputBytes::Spool), converted on what its first bytes say of the
// whole text, and the result kept back in another until the input ends. A
// conversion that fails, a later byte that changes what the first ones
// said, or one that is not UTF-8, gives up: nullopt, and the input, kept
// whole, is then converted as a file is, so that the outcome is the file's
// in every case. Nullopt too (before reading anything) where this is not
// worth it. `check` has checked the first bytes.
std::optional<int> ConvertSurveyingAsItComes(const Options& options, InputBytes& input, Utf8Check& check,
                                             std::size_t mark, unsigned threads) {
  const Direction direction = options.command == Command::kEncode ? Direction::kEncode : Direction::kDecode;
  const StreamTraits& row = *(*options.scheme)[direction].stream;
  if (options.box || EncodesResult(options) || input.bytes().size() < InputBytes::kFirstBytes ||
      !WorthSideBySideAsItComes(row, direction, threads)) {
    return std::nullopt;
  }
  const std::unique_ptr<HeldBytes> held = HeldInTemporaryFile();
  if (held == nullptr || !input.Spool()) return std::nullopt;
  const std::string_view body = input.bytes().substr(mark);
  const TextSurvey assumed = SurveyText(body);
  // Set where the input gives up: it then seems to end there.
  bool give_up = false;
  Utf8Sink result([&](std::string_view piece) { held->Add(piece); });
  std::size_t read_so_far = 0;  // after the first bytes
  const auto read = [&](char* into, std::size_t size) -> std::size_t {
    if (give_up) return 0;
    const std::size_t got = Reading([&] { return input.Read(into, size); });
    const std::string_view piece(into, got);
    if (!check.Add(piece) || (got == 0 && !check.Finish()) ||
        JoinSurveys(assumed, SurveyText(piece)).has_dash != assumed.has_dash) {
      // Kept here, as they are not handed on.
      input.Keep(piece, read_so_far);
      give_up = true;
      return 0;
    }
    read_so_far += got;
    return got;
  };
  // What comes is kept on the threads that convert it.
  const auto keep = [&](std::string_view piece, std::size_t at) { input.Keep(piece, at - body.size()); };
  try {
    ConvertSideBySide(*options.scheme, direction, SchemeOptions{options.remove_nulls, options.key}, body, read,
                      StreamInput::kUtf8, assumed, result, PipeThreads(threads), 0, {}, keep);
    if (give_up) return std::nullopt;
    result.Finish();
  } catch (const NamedError&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    // Not all that was read need have been kept.
    return Fail(kUnusable, options.message_prefix + std::string(kNoMemory));
  }
  input.Release();
  Output output(options.output);
  try {
    held->HandOn([&](std::string_view piece) { output.Write(piece); });
  } catch (const HeldFileUnreadable& e) {
    return Fail(kUnusable, options.message_prefix + std::string(kHeldFileUnreadable) + e.code().message());
  }
  output.Commit();
  return kSuccess;
}

int Convert(const Options& options, InputBytes& input) {
  const Direction direction = options.command == Command::kEncode ? Direction::kEncode : Direction::kDecode;
  const SchemeDirection& row = (*options.scheme)[direction];
  const unsigned threads = UsableCores();
  // An input still coming (a pipe, standard input) is converted as it
  // comes when its first bytes are UTF-8: a piece at a time, or side by
  // side as it comes where that is worth it. A conversion that reads the
  // whole text first is converted side by side as it comes too, where that
  // is worth it, on what the first bytes say of the whole text
  // (ConvertSurveyingAsItComes). It is first made whole (in a temporary
  // file) when the conversion reads the whole text first otherwise, or the
  // first bytes are not UTF-8, which the second load attempt reads whole,
  // or it is to be read in a chosen encoding.
  std::optional<Utf8Check> streamed;
  if (!input.Whole()) {
    const std::string_view first = input.bytes();
    const std::size_t mark = first.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    streamed.emplace();
    const bool utf8_first = streamed->Add(first.substr(mark));
    if (!utf8_first || row.stream->first == FirstStep::kSurvey || !options.input_encoding.empty()) {
      if (utf8_first && options.input_encoding.empty()) {
        if (const std::optional<int> status = ConvertSurveyingAsItComes(options, input, *streamed, mark, threads)) {
          return *status;
        }
      }
      Reading([&] { input.MakeWhole(); });
      streamed.reset();
    }
  }
  const std::string_view bytes = input.bytes();
  // The first load attempt: UTF-8 after any byte-order mark, fed as it is.
  // Anything else loads whole by the second attempt and is fed as text.
  const std::size_t mark = bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  const std::string_view body = bytes.substr(mark);
  const bool surveys = row.stream->first == FirstStep::kSurvey;
  // (Of an input that streamed in, its ASCII is not known.)
  const FirstLook checked = !streamed && options.input_encoding.empty()
                                ? LookAt(body, input, mark, surveys, threads)
                                : FirstLook{.utf8 = true, .ascii = false, .survey = {}};
  const bool utf8 = options.input_encoding.empty() && checked.utf8;
  std::u16string text;
  if (!utf8) {
    try {
      text = InputText(options, bytes);
    } catch (const NamedError& e) {
      return Fail(kUnusable, options.message_prefix + e.what());
    }
    input.Release();
  }
  const StreamInput form = !utf8 ? StreamInput::kText : checked.ascii ? StreamInput::kAscii : StreamInput::kUtf8;
  std::optional<TextSurvey> survey;
  if (surveys) survey = utf8 ? checked.survey : SurveyText(text);

  StreamConverter converter(*options.scheme, direction, SchemeOptions{options.remove_nulls, options.key}, form,
                            survey ? &*survey : nullptr);
  // The result goes out as it is made. A conversion that fails has then
  // written part of its result to standard output (never to an output file,
  // which only a whole result replaces), and says so by its exit status.
  Output output(options.output);
  // A result written in another form than UTF-8 as it comes is encoded
  // whole at the end.
  const bool encoded = EncodesResult(options);
  TextSink result_text;
  // A long stretch of the result that the converter holds back until it is
  // certain waits in a temporary file.
  Utf8Sink result_bytes([&](std::string_view piece) { output.Write(piece); }, HeldInTemporaryFile);
  std::optional<BoxTextFilter> result_box;
  StreamSink& result_base = encoded ? static_cast<StreamSink&>(result_text) : result_bytes;
  StreamSink* result = &result_base;
  if (options.box) result = &result_box.emplace(result_base);
  FeedSink feed(converter, *result);
  std::optional<BoxTextFilter> input_box;
  if (options.box) input_box.emplace(feed);
  StreamSink& in = options.box ? static_cast<StreamSink&>(*input_box) : feed;
  const auto feed_bytes = [&](std::string_view piece) {
    for (std::size_t at = 0; at < piece.size(); at += kPieceBytes) in.AppendUtf8(piece.substr(at, kPieceBytes));
  };

  const bool side_by_side = !streamed && utf8 && !options.box && WorthSideBySide(*row.stream, body.size(), threads);
  // A long input still coming is converted side by side too, as it comes,
  // when the conversion is worth it; its first bytes already tell.
  const bool streamed_side_by_side = streamed && !options.box && row.stream->first != FirstStep::kSurvey &&
                                     bytes.size() >= InputBytes::kFirstBytes &&
                                     WorthSideBySideAsItComes(*row.stream, direction, threads);
  // An ASCII input that the scheme converts whole in its own way.
  const bool whole_ascii = !streamed && utf8 && checked.ascii && !options.box && row.stream->whole_ascii != nullptr;
  // What streamed in, kept to say where a failure lies.
  SeenText seen;
  const bool keeping = streamed && converter.CanFail();
  const auto keep_seen = [&](std::string_view piece) {
    if (keeping) seen.Add(piece);
  };
  try {
    if (streamed_side_by_side) {
      const auto read = [&](char* into, std::size_t size) {
        const std::size_t got = Reading([&] { return input.Read(into, size); });
        if (!streamed->Add(std::string_view(into, got)) || (got == 0 && !streamed->Finish())) {
          throw InputFailed(std::string(kNotUtf8Throughout));
        }
        return got;
      };
      ConvertSideBySide(*options.scheme, direction, SchemeOptions{options.remove_nulls, options.key}, body, read, form,
                        TextSurvey{}, *result, PipeThreads(threads), 0, keep_seen);
      input.Release();
    } else if (streamed) {
      keep_seen(body);
      feed_bytes(body);
      std::string piece;
      while (Reading([&] { return input.ReadMore(piece); })) {
        if (!streamed->Add(piece)) return Fail(kUnusable, options.message_prefix + std::string(kNotUtf8Throughout));
        keep_seen(piece);
        feed_bytes(piece);
      }
      if (!streamed->Finish()) return Fail(kUnusable, options.message_prefix + std::string(kNotUtf8Throughout));
    } else if (side_by_side) {
      // A large input in segments side by side, on every core; the pages
      // of the segments written leave memory.
      // (A conversion that reads no survey is given an empty one, rather
      // than one taken of the whole input in a pass of its own.)
      const TextSurvey no_survey{};
      ConvertSideBySide(*options.scheme, direction, SchemeOptions{options.remove_nulls, options.key}, body, form,
                        survey ? &*survey : &no_survey, *result, threads, 0, [&](const char* end) {
                          const std::size_t at = static_cast<std::size_t>(end - bytes.data());
                          // Finding the places to cut brought pages from all
                          // over the input; they come back as they are read.
                          if (end == body.data()) input.Drop(at, bytes.size());
                          input.Consumed(at);
                        });
    } else if (whole_ascii) {
      row.stream->whole_ascii(body, SchemeOptions{options.remove_nulls, options.key}, threads, 0, *result,
                              [&](std::size_t begin, std::size_t end) { input.Drop(mark + begin, mark + end); });
    } else if (utf8) {
      // A mapped file's pieces are read from the file: its pages, read
      // once already by the first pass, then need not come back.
      std::string piece;
      for (std::size_t at = 0; at < body.size(); at += kPieceBytes) {
        in.AppendUtf8(input.Piece(mark + at, std::min(kPieceBytes, body.size() - at), piece));
        // What has been read leaves memory now and then.
        if ((at / kPieceBytes) % 64 == 63) input.Consumed(mark + at);
      }
    } else {
      constexpr std::size_t kPieceUnits = kPieceBytes / 2;
      for (std::size_t at = 0; at < text.size(); at += kPieceUnits) {
        in.Append(std::u16string_view(text).substr(at, kPieceUnits));
      }
    }
    if (input_box) input_box->Finish();
    if (!side_by_side && !streamed_side_by_side && !whole_ascii) converter.Finish(*result);
    if (result_box) result_box->Finish();
    result_bytes.Finish();
  } catch (const NamedError& e) {
    // The text the converter was fed, to say where it failed; of an input
    // that streamed in, what was kept of it.
    const SchemeOptions scheme_options{options.remove_nulls, options.key};
    if (!streamed || seen.Whole()) {
      std::u16string fed = streamed ? DecodeUtf8Lenient(seen.Kept()) : utf8 ? DecodeUtf8Lenient(body) : std::move(text);
      if (options.box) fed = AsBoxText(fed);
      return Fail(kConversionFailed,
                  options.message_prefix + FailureMessage(e, *options.scheme, direction, scheme_options, fed));
    }
    // Only the last part is kept: the place of a failure that says where
    // it is (in the text without its leading white space, for a scheme
    // that trims), when it lies there; the box rules would move it.
    std::optional<LineColumn> place;
    if (e.spot().Known() && !options.box)
      place = seen.Place(e.spot().position + (row.stream->first == FirstStep::kTrim ? seen.Lead() : 0));
    return Fail(kConversionFailed, options.message_prefix + WithPlace(e.what(), place));
  } catch (const std::bad_alloc&) {
    return Fail(kUnusable, options.message_prefix + std::string(kNoMemory));
  } catch (const HeldFileUnreadable& e) {
    return Fail(kUnusable, options.message_prefix + std::string(kHeldFileUnreadable) + e.code().message());
  }
  input.Release();
  std::u16string().swap(text);
  if (encoded) {
    try {
      output.Write(ResultBytes(options, result_text.text()));
    } catch (const NamedError& e) {
      return Fail(kConversionFailed, options.message_prefix + e.what());
    }
  }
  output.Commit();
  return kSuccess;
}

// The candidates of DetectSchemes, one line each; a failure when none is
// worth offering.
int Detect(const Options& options, InputBytes& input) {
  const std::optional<std::u16string> text = WholeText(options, input);
  if (!text) return kUnusable;
  const std::vector<DetectCandidate> found = DetectSchemes(*text, {.remove_nulls = options.remove_nulls});
  std::string lines;
  for (const DetectCandidate& candidate : found) {
    lines += EncodeUtf8(candidate.scheme->name) + "\t" + ConfidenceText(candidate.confidence) + "\t" +
             OneLine(EncodeUtf8(candidate.preview)) + "\n";
  }
  Output output(options.output);
  output.Write(lines);
  output.Commit();
  return !found.empty() && found.front().confidence >= kDetectThreshold ? kSuccess : kConversionFailed;
}

int Print(std::string_view text) {
  Output output(std::nullopt);
  output.Write(text);
  output.Commit();
  return kSuccess;
}

// One input (a file or standard input) to its result.
int ConvertOne(const Options& options) {
  std::optional<InputBytes> input;
  try {
    input.emplace(options.input);
  } catch (const std::system_error& e) {
    return Fail(kUnusable, options.message_prefix + "Cannot read standard input. " + e.code().message());
  } catch (const NamedError& e) {
    return Fail(kUnusable, options.message_prefix + e.what());
  } catch (const std::bad_alloc&) {
    return Fail(kUnusable, options.message_prefix + "Not enough memory to read the input");
  }
  try {
    // Repairing and detecting read the whole text first.
    if (options.command == Command::kRepair || options.command == Command::kDetect) {
      Reading([&] { input->MakeWhole(); });
    }
    if (options.command == Command::kDetect) return Detect(options, *input);
    return options.command == Command::kRepair ? Repair(options, *input) : Convert(options, *input);
  } catch (const OutputFailed& e) {
    return Fail(kUnusable, options.message_prefix + e.what());
  } catch (const InputFailed& e) {
    return Fail(kUnusable, options.message_prefix + e.what());
  }
}

// Where the result of `input` goes: under its own file name in the output
// folder (or beside it), the suffix added.
std::filesystem::path ResultPath(const Options& options, const std::string& input) {
  const std::filesystem::path from(input);
  std::filesystem::path name = from.filename();
  name += options.suffix;
  return options.output_dir ? std::filesystem::path(*options.output_dir) / name : from.parent_path() / name;
}

// The same path however it is spelt, for comparing two.
std::string SamePath(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
  return (error ? path : whole).string();
}

// Several files, side by side on the cores: each converted as it would be
// alone, into its own result; the exit status is the worst of theirs.
int ConvertFiles(const Options& options) {
  const std::size_t n = options.inputs.size();
  std::vector<std::filesystem::path> targets;
  std::vector<std::string> seen;
  for (const std::string& input : options.inputs) {
    targets.push_back(ResultPath(options, input));
    const std::string target = SamePath(targets.back());
    if (target == SamePath(input)) {
      return Fail(kUnusable, OneLine(input) + ": the result would replace the file itself; use --suffix");
    }
    if (std::find(seen.begin(), seen.end(), target) != seen.end()) {
      return Fail(kUnusable, "two results would be written to \"" + OneLine(targets.back().string()) + "\"");
    }
    seen.push_back(target);
  }
  if (options.output_dir) {
    std::error_code error;
    std::filesystem::create_directories(*options.output_dir, error);
    if (error) {
      return Fail(kUnusable, "Cannot create folder \"" + OneLine(*options.output_dir) + "\". " + error.message());
    }
  }
  const unsigned cores = UsableCores();
  const unsigned side_by_side = static_cast<unsigned>(std::min<std::size_t>(cores, n));
  std::vector<int> statuses(n, kSuccess);
  RunSideBySide(n, side_by_side, [&](std::size_t i) {
    Options one = options;
    one.batch = false;
    one.inputs.clear();
    one.input = options.inputs[i];
    one.output = targets[i].string();
    one.message_prefix = OneLine(options.inputs[i]) + ": ";
    // The cores are shared out between the files converted at once.
    one.threads = std::max(1u, cores / side_by_side);
    try {
      statuses[i] = ConvertOne(one);
    } catch (const std::bad_alloc&) {
      statuses[i] = Fail(kUnusable, one.message_prefix + std::string(kNoMemory));
    } catch (const std::exception& e) {
      statuses[i] = Fail(kUnusable, one.message_prefix + e.what());
    }
  });
  return *std::max_element(statuses.begin(), statuses.end());
}

int RunCommand(const Options& options) {
  switch (options.command) {
    case Command::kHelp:
      return Print(HelpText());
    case Command::kVersion:
      return Print("runeweave-cli " RUNEWEAVE_VERSION "\n");
    case Command::kList: {
      std::string names;
      for (const Scheme& scheme : Schemes()) {
        if (!options.aliases) {
          names += EncodeUtf8(scheme.name) + "\n";
          continue;
        }
        for (const std::string_view alias : scheme.aliases) {
          if (!alias.empty()) names += std::string(alias) + "\n";
        }
      }
      return Print(names);
    }
    case Command::kEncode:
    case Command::kDecode:
    case Command::kRepair:
    case Command::kDetect:
      break;
  }
  return options.batch ? ConvertFiles(options) : ConvertOne(options);
}

}  // namespace

int Run(std::span<const std::string_view> args) {
  Options options;
  try {
    options = ParseCommandLine(args);
  } catch (const UsageError& e) {
    return Fail(kUnusable, e.what());
  }
  try {
    return RunCommand(options);
  } catch (const OutputFailed& e) {
    return Fail(kUnusable, e.what());
  } catch (const InputFailed& e) {
    return Fail(kUnusable, e.what());
  } catch (const std::bad_alloc&) {
    // Decoding a text that is not UTF-8, the repair, or holding a result.
    return Fail(kUnusable, kNoMemory);
  }
}

}  // namespace runeweave::cli
