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

// A result kept back until the conversion has succeeded: blocks filled in
// turn, so that nothing is copied as it grows. Each is large enough to be
// given huge pages (see large_buffers.cpp): faulting in a result page by
// page costs more than the conversion.
class HeldResult {
 public:
  void Append(std::string_view bytes) {
    while (!bytes.empty()) {
      if (blocks_.empty() || blocks_.back().size() == kBlockBytes) {
        blocks_.emplace_back();
        blocks_.back().reserve(kBlockBytes);
      }
      std::string& block = blocks_.back();
      const std::size_t take = std::min(bytes.size(), kBlockBytes - block.size());
      block.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
    }
  }
  void WriteTo(Output& output) {
    for (std::string& block : blocks_) {
      output.Write(block);
      std::string().swap(block);
    }
    blocks_.clear();
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{16} << 20;
  std::vector<std::string> blocks_;
};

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

int Convert(const Options& options, InputBytes& input) {
  const std::string_view bytes = input.bytes();
  // The first load attempt: UTF-8 after any byte-order mark, fed as it is.
  // Anything else loads whole by the second attempt and is fed as text.
  const std::size_t mark = bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  const std::string_view body = bytes.substr(mark);
  // An ASCII prefix is well-formed and ends between two sequences, so only
  // the rest needs the full check.
  const std::size_t plain = simd::AsciiPrefix(reinterpret_cast<const unsigned char*>(body.data()), body.size());
  const bool utf8 = plain == body.size() || IsWellFormedUtf8(body.substr(plain));
  std::u16string text;
  if (!utf8) {
    try {
      text = DecodeFileBytes(bytes, options.codepage);
    } catch (const EngineError& e) {
      return Fail(kUnusable, e.what());
    }
    input.Release();
  }
  const StreamInput form = !utf8 ? StreamInput::kText : plain == body.size() ? StreamInput::kAscii : StreamInput::kUtf8;
  const Direction direction = options.command == Command::kEncode ? Direction::kEncode : Direction::kDecode;
  const SchemeDirection& row = (*options.scheme)[direction];
  std::optional<TextSurvey> survey;
  if (row.needs_survey) survey = utf8 ? SurveyText(body) : SurveyText(text);

  StreamConverter converter(*options.scheme, direction, SchemeOptions{options.remove_nulls, options.key}, form,
                            survey ? &*survey : nullptr);
  Output output(options.output);
  // A result that may yet fail is not shown in part.
  const bool hold = converter.CanFail() && output.Streams();
  HeldResult held;
  Utf8Sink result_bytes([&](std::string_view piece) {
    if (hold) {
      held.Append(piece);
    } else {
      output.Write(piece);
    }
  });
  std::optional<BoxTextFilter> result_box;
  StreamSink* result = &result_bytes;
  if (options.box) result = &result_box.emplace(result_bytes);
  FeedSink feed(converter, *result);
  std::optional<BoxTextFilter> input_box;
  if (options.box) input_box.emplace(feed);
  StreamSink& in = options.box ? static_cast<StreamSink&>(*input_box) : feed;

  const unsigned threads = UsableCores();
  try {
    if (utf8 && !options.box && WorthSideBySide(direction, row, body.size(), threads)) {
      // A large input in segments side by side, on every core.
      ConvertSideBySide(*options.scheme, direction, SchemeOptions{options.remove_nulls, options.key}, body, form,
                        survey ? &*survey : nullptr, *result, threads);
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
    if (!(utf8 && !options.box && WorthSideBySide(direction, row, body.size(), threads))) converter.Finish(*result);
    if (result_box) result_box->Finish();
    result_bytes.Finish();
  } catch (const EngineError& e) {
    return Fail(kConversionFailed, e.what());
  } catch (const std::bad_alloc&) {
    return Fail(kConversionFailed, "Not enough memory for the conversion");
  }
  input.Release();
  std::u16string().swap(text);
  if (hold) held.WriteTo(output);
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
  }
}

}  // namespace runeweave::cli
