// runeweave-cli: converts a file or standard input by one scheme and
// direction, exactly as the window's pipeline does, and writes the result
// as the window's "Save to file..." writes it.
//
// Exit status: 0 on success; 1 when the conversion fails (the error's
// message on standard error, nothing written); 2 for a usage error or an
// input or output that cannot be used.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "code_page.h"
#include "command_line.h"
#include "errors.h"
#include "pipeline.h"
#include "text_box.h"
#include "text_file.h"
#include "utf8.h"

namespace runeweave::cli {
namespace {

constexpr int kSuccess = 0;
constexpr int kConversionFailed = 1;
constexpr int kUnusable = 2;

// One line on standard error.
int Fail(int status, std::string_view message) {
  const std::string line = "runeweave-cli: " + OneLine(message) + "\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
  return status;
}

// Writes all of `bytes` to standard output; the errno of a failure, or 0.
int WriteStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), std::min<std::size_t>(bytes.size(), 1u << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int Print(std::string_view text) {
  if (const int error = WriteStandardOutput(text)) {
    return Fail(kUnusable, "Cannot write to standard output. " + std::generic_category().message(error));
  }
  return kSuccess;
}

// The text-box rules: CR LF line breaks, nothing from the first U+0000 on.
std::u16string AsBoxText(std::u16string_view text) { return NormalizeLineBreaks(CutBeforeNull(text)); }

int Convert(const Options& options) {
  // Load: one buffer of bytes, freed as soon as it is text.
  std::u16string text;
  try {
    const std::string bytes = options.input ? ReadFileBytes(*options.input) : ReadAllBytes(STDIN_FILENO);
    text = DecodeFileBytes(bytes, options.codepage);
  } catch (const std::system_error& e) {
    return Fail(kUnusable, "Cannot read standard input. " + e.code().message());
  } catch (const EngineError& e) {
    return Fail(kUnusable, e.what());
  } catch (const std::bad_alloc&) {
    return Fail(kUnusable, "Not enough memory to read the input");
  }
  if (options.box) text = AsBoxText(text);

  std::u16string result;
  try {
    if (options.command == Command::kRepair) {
      result = RepairText(text, options.codepage);
    } else {
      const Direction direction =
          options.command == Command::kEncode ? Direction::kEncode : Direction::kDecode;
      result = ConvertText(options.scheme, direction, text, options.remove_nulls, options.key);
    }
  } catch (const EngineError& e) {
    return Fail(kConversionFailed, e.what());
  } catch (const std::bad_alloc&) {
    return Fail(kConversionFailed, "Not enough memory for the conversion");
  }
  std::u16string().swap(text);
  if (options.box) result = AsBoxText(result);

  std::string bytes = EncodeForSave(result);
  std::u16string().swap(result);
  if (!options.output) return Print(bytes);
  try {
    WriteFileAtomically(*options.output, bytes);
  } catch (const EngineError& e) {
    return Fail(kUnusable, e.what());
  }
  return kSuccess;
}

int Run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  Options options;
  try {
    options = ParseCommandLine(args);
  } catch (const UsageError& e) {
    return Fail(kUnusable, e.what());
  }
  switch (options.command) {
    case Command::kHelp:
      return Print(HelpText());
    case Command::kVersion:
      return Print("runeweave-cli " RUNEWEAVE_VERSION "\n");
    case Command::kList: {
      std::string names;
      for (std::u16string_view scheme : kSchemeNames) names += EncodeUtf8(scheme) + "\n";
      return Print(names);
    }
    case Command::kEncode:
    case Command::kDecode:
    case Command::kRepair:
      return Convert(options);
  }
  return kUnusable;
}

}  // namespace
}  // namespace runeweave::cli

int main(int argc, char** argv) { return runeweave::cli::Run(argc, argv); }
