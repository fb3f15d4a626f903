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
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "cli/input_bytes.h"
#include "cli/piecewise.h"
#include "engine/base64.h"
#include "engine/errors.h"
#include "engine/pipeline.h"
#include "engine/text_box.h"
#include "engine/utf8.h"
#include "textfiles/code_page.h"
#include "textfiles/text_file.h"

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

// Code units saved per write when a result goes to standard output: its
// UTF-8 is made and written a piece at a time instead of all at once.
constexpr std::size_t kSaveBlock = std::size_t{1} << 20;

// Print(EncodeForSave(text)), a block at a time.
int PrintText(std::u16string_view text) {
  while (!text.empty()) {
    std::size_t block = std::min(text.size(), kSaveBlock);
    // A surrogate pair is never split between two blocks.
    if (block < text.size() && text[block - 1] >= 0xD800 && text[block - 1] <= 0xDBFF) --block;
    if (const int status = Print(EncodeForSave(text.substr(0, block)))) return status;
    text.remove_prefix(block);
  }
  return kSuccess;
}

// Writes a result: to standard output, or whole to the output file.
int Save(const Options& options, std::u16string_view text) {
  if (!options.output) return PrintText(text);
  try {
    WriteFileAtomically(*options.output, EncodeForSave(text));
  } catch (const EngineError& e) {
    return Fail(kUnusable, e.what());
  }
  return kSuccess;
}

int SaveBytes(const Options& options, std::string_view bytes) {
  if (!options.output) return Print(bytes);
  try {
    WriteFileAtomically(*options.output, bytes);
  } catch (const EngineError& e) {
    return Fail(kUnusable, e.what());
  }
  return kSuccess;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// EncodePiecewise, writing each piece to standard output as it comes, or
// collecting the whole result for the output file.
std::optional<int> EncodeInPieces(const Options& options, std::string_view bytes) {
  if (!options.output) return EncodePiecewise(options, bytes, [](std::string_view piece) { return Print(piece); });
  std::string result;
  std::optional<int> status = EncodePiecewise(options, bytes, [&](std::string_view piece) {
    result += piece;
    return kSuccess;
  });
  if (status && *status == kSuccess) return SaveBytes(options, result);
  return status;
}

// DecodePiecewise, to standard output or collected for the output file.
std::optional<int> DecodeInPieces(const Options& options, std::string_view bytes) {
  if (!options.output) return DecodePiecewise(options, bytes, [](std::string_view piece) { return Print(piece); });
  std::string result;
  std::optional<int> status = DecodePiecewise(options, bytes, [&](std::string_view piece) {
    result += piece;
    return kSuccess;
  });
  if (status && *status == kSuccess) return SaveBytes(options, result);
  return status;
}

// Bytes encoded per piece when the Base64 of a file goes to standard output:
// whole groups of three, about a megabyte of output each.
constexpr std::size_t kBase64Piece = 3 * (std::size_t{1} << 18);

// "Base64" straight on the file's bytes, without making the text. The
// scheme converts a text by its UTF-8 bytes, and a file that loads as UTF-8
// (the first load attempt succeeds) holds exactly those bytes after any
// byte-order mark. So encoding them gives the same Base64 (all ASCII, so
// saved as it is; and with no line breaks, the encoding of whole groups of
// three bytes is the encoding of each group in turn, so it is made and
// written a piece at a time), and decoding them gives the same bytes as
// decoding the text, whose characters from U+0080 on are skipped as their
// UTF-8 bytes are; those bytes, when they are UTF-8, are what saving the
// decoded text writes. Returns nothing for a file that does not load as
// UTF-8, and the exit status otherwise.
std::optional<int> Base64OnBytes(const Options& options, std::string_view bytes) {
  const std::string_view body = bytes.starts_with(kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes;
  if (!IsWellFormedUtf8(body)) return std::nullopt;
  const TBase64Encoding one_line(0);
  if (options.command == Command::kEncode) {
    if (options.output) return SaveBytes(options, one_line.EncodeBytesToAscii(body));
    for (std::size_t at = 0; at < body.size(); at += kBase64Piece) {
      if (const int status = Print(one_line.EncodeBytesToAscii(body.substr(at, kBase64Piece)))) return status;
    }
    return kSuccess;
  }
  const std::string decoded = TBase64Encoding::DecodeToBytes(body);
  if (!IsWellFormedUtf8(decoded)) return Fail(kConversionFailed, kNoMappingMessage);
  return SaveBytes(options, decoded);
}

// The text-box rules: CR LF line breaks, nothing from the first U+0000 on.
std::u16string AsBoxText(std::u16string_view text) { return NormalizeLineBreaks(CutBeforeNull(text)); }

int Convert(const Options& options) {
  // Load: one buffer of bytes, freed as soon as it is text.
  std::u16string text;
  try {
    InputBytes input(options.input);
    if (options.scheme == u"Base64" && !options.box && options.command != Command::kRepair) {
      if (const std::optional<int> status = Base64OnBytes(options, input.bytes())) return *status;
    }
    if (const std::optional<int> status = EncodeInPieces(options, input.bytes())) return *status;
    if (const std::optional<int> status = DecodeInPieces(options, input.bytes())) return *status;
    text = DecodeFileBytes(input.bytes(), options.codepage);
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
  return Save(options, result);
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
