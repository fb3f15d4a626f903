#include "cli/run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "cli/input_bytes.h"
#include "cli/side_by_side.h"
#include "engine/errors.h"
#include "engine/parallel.h"
#include "engine/simd.h"
#include "engine/stream.h"
#include "engine/utf8.h"
#include "textfiles/code_page.h"
#include "textfiles/text_file.h"

namespace runeweave::cli {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Whatever runs out of memory says so, and exits as for an input that cannot
// be used.
constexpr std::string_view kNoMemory = "Not enough memory for the conversion";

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
// EngineError, so that it is never taken for a failed conversion.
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
    } catch (const EngineError& e) {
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
    } catch (const EngineError& e) {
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
    } catch (const EngineError& e) {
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

// Passes over a mapped input read this much at a time, its pages given
// back after each.
constexpr std::size_t kPassBytes = std::size_t{16} << 20;

// Whether `body` (at `base` in the input) is UTF-8, and whether ASCII.
struct Utf8Form {
  bool utf8;
  bool ascii;
};
Utf8Form CheckUtf8(std::string_view body, InputBytes& input, std::size_t base) {
  Utf8Check check;
  for (std::size_t at = 0; at < body.size(); at += kPassBytes) {
    const bool good = check.Add(body.substr(at, kPassBytes));
    input.Drop(base + at, base + at + kPassBytes);
    if (!good) return {false, false};
  }
  return {check.Finish(), check.Ascii()};
}

TextSurvey SurveyBytes(std::string_view body, InputBytes& input, std::size_t base) {
  TextSurvey survey;
  for (std::size_t at = 0; at < body.size() && !SurveyComplete(survey); at += kPassBytes) {
    survey = JoinSurveys(survey, SurveyText(body.substr(at, kPassBytes)));
    input.Drop(base + at, base + at + kPassBytes);
  }
  return survey;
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

int Repair(const Options& options, InputBytes& input) {
  std::u16string text;
  try {
    text = DecodeFileBytes(input.bytes(), options.codepage);
  } catch (const EngineError& e) {
    return Fail(kUnusable, e.what());
  }
  input.Release();
  if (options.box) text = AsBoxText(text);
  std::u16string result;
  try {
    result = RepairText(text, options.codepage);
  } catch (const EngineError& e) {
    return Fail(kConversionFailed, e.what());
  }
  std::u16string().swap(text);
  if (options.box) result = AsBoxText(result);
  Output output(options.output);
  output.Write(EncodeForSave(result));
  output.Commit();
  return kSuccess;
}

// Runs a step that reads the input: what stops it becomes InputFailed.
template <typename Step>
auto Reading(Step&& step) {
  try {
    return step();
  } catch (const std::system_error& e) {
    throw InputFailed("Cannot read standard input. " + e.code().message());
  } catch (const EngineError& e) {
    throw InputFailed(e.what());
  } catch (const std::bad_alloc&) {
    throw InputFailed("Not enough memory to read the input");
  }
}

int Convert(const Options& options, InputBytes& input) {
  const Direction direction = options.command == Command::kEncode ? Direction::kEncode : Direction::kDecode;
  const SchemeDirection& row = (*options.scheme)[direction];
  const unsigned threads = UsableCores();
  // An input still coming (a pipe, standard input) is converted as it
  // comes when its first bytes are UTF-8, a piece at a time (not side by
  // side: making it whole first costs more than the cores save). It is
  // first made whole (in a temporary file) when the conversion reads the
  // whole text first, or the first bytes are not UTF-8, which the second
  // load attempt reads whole.
  std::optional<Utf8Check> streamed;
  if (!input.Whole()) {
    const std::string_view first = input.bytes();
    const std::size_t mark = first.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    streamed.emplace();
    if (!streamed->Add(first.substr(mark)) || row.needs_survey) {
      Reading([&] { input.MakeWhole(); });
      streamed.reset();
    }
  }
  const std::string_view bytes = input.bytes();
  // The first load attempt: UTF-8 after any byte-order mark, fed as it is.
  // Anything else loads whole by the second attempt and is fed as text.
  const std::size_t mark = bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  const std::string_view body = bytes.substr(mark);
  const Utf8Form checked = streamed ? Utf8Form{true, false} : CheckUtf8(body, input, mark);
  const bool utf8 = checked.utf8;
  std::u16string text;
  if (!utf8) {
    try {
      text = DecodeFileBytes(bytes, options.codepage);
    } catch (const EngineError& e) {
      return Fail(kUnusable, e.what());
    }
    input.Release();
  }
  const StreamInput form = !utf8 ? StreamInput::kText : checked.ascii ? StreamInput::kAscii : StreamInput::kUtf8;
  std::optional<TextSurvey> survey;
  if (row.needs_survey) survey = utf8 ? SurveyBytes(body, input, mark) : SurveyText(text);

  StreamConverter converter(*options.scheme, direction, SchemeOptions{options.remove_nulls, options.key}, form,
                            survey ? &*survey : nullptr);
  // The result goes out as it is made. A conversion that fails has then
  // written part of its result to standard output (never to an output file,
  // which only a whole result replaces), and says so by its exit status.
  Output output(options.output);
  Utf8Sink result_bytes([&](std::string_view piece) { output.Write(piece); });
  std::optional<BoxTextFilter> result_box;
  StreamSink* result = &result_bytes;
  if (options.box) result = &result_box.emplace(result_bytes);
  FeedSink feed(converter, *result);
  std::optional<BoxTextFilter> input_box;
  if (options.box) input_box.emplace(feed);
  StreamSink& in = options.box ? static_cast<StreamSink&>(*input_box) : feed;
  const auto feed_bytes = [&](std::string_view piece) {
    for (std::size_t at = 0; at < piece.size(); at += kPieceBytes) in.AppendUtf8(piece.substr(at, kPieceBytes));
  };

  const bool side_by_side =
      !streamed && utf8 && !options.box && WorthSideBySide(direction, row, body.size(), threads);
  try {
    if (streamed) {
      feed_bytes(body);
      std::string piece;
      while (Reading([&] { return input.ReadMore(piece); })) {
        if (!streamed->Add(piece)) return Fail(kUnusable, kNotUtf8Throughout);
        feed_bytes(piece);
      }
      if (!streamed->Finish()) return Fail(kUnusable, kNotUtf8Throughout);
    } else if (side_by_side) {
      // A large input in segments side by side, on every core; the pages
      // of the segments written leave memory.
      // (A conversion that reads no survey is given an empty one, rather
      // than one taken of the whole input in a pass of its own.)
      const TextSurvey no_survey{};
      ConvertSideBySide(*options.scheme, direction, SchemeOptions{options.remove_nulls, options.key}, body, form,
                        survey ? &*survey : &no_survey, *result, threads, 0,
                        [&](const char* end) {
                          const std::size_t at = static_cast<std::size_t>(end - bytes.data());
                          // Finding the places to cut brought pages from all
                          // over the input; they come back as they are read.
                          if (end == body.data()) input.Drop(at, bytes.size());
                          input.Consumed(at);
                        });
    } else if (utf8) {
      for (std::size_t at = 0; at < body.size(); at += kPieceBytes) {
        in.AppendUtf8(body.substr(at, kPieceBytes));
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
    if (!side_by_side) converter.Finish(*result);
    if (result_box) result_box->Finish();
    result_bytes.Finish();
  } catch (const EngineError& e) {
    return Fail(kConversionFailed, e.what());
  } catch (const std::bad_alloc&) {
    return Fail(kUnusable, kNoMemory);
  }
  input.Release();
  std::u16string().swap(text);
  output.Commit();
  return kSuccess;
}

int Print(std::string_view text) {
  Output output(std::nullopt);
  output.Write(text);
  output.Commit();
  return kSuccess;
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
      break;
  }
  std::optional<InputBytes> input;
  try {
    input.emplace(options.input);
  } catch (const std::system_error& e) {
    return Fail(kUnusable, "Cannot read standard input. " + e.code().message());
  } catch (const EngineError& e) {
    return Fail(kUnusable, e.what());
  } catch (const std::bad_alloc&) {
    return Fail(kUnusable, "Not enough memory to read the input");
  }
  // Repairing reads the whole text first.
  if (options.command == Command::kRepair) Reading([&] { input->MakeWhole(); });
  return options.command == Command::kRepair ? Repair(options, *input) : Convert(options, *input);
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
