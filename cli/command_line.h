// The command line of runeweave-cli:
//
//   runeweave-cli encode SCHEME [FILE...] [options]
//   runeweave-cli decode SCHEME [FILE...] [options]
//   runeweave-cli repair [FILE...] [options]
//   runeweave-cli detect [FILE] [options]
//   runeweave-cli list [--aliases]
//   runeweave-cli --help | --version
//
// Options may stand anywhere after the program name; "--" ends them, so a
// file whose name starts with "-" can still be named. FILE "-" (or none) is
// standard input, and "-o -" standard output. More than one FILE needs
// --output-dir or --suffix, which say where each result goes.

#ifndef RUNEWEAVE_CLI_COMMAND_LINE_H_
#define RUNEWEAVE_CLI_COMMAND_LINE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schemes.h"
#include "textfiles/code_page.h"
#include "textfiles/encodings.h"

namespace runeweave::cli {

enum class Command { kEncode, kDecode, kRepair, kDetect, kList, kHelp, kVersion };

struct Options {
  Command command = Command::kHelp;
  const Scheme* scheme = nullptr;     // encode and decode
  std::optional<std::string> input;   // standard input when empty
  std::optional<std::string> output;  // standard output when empty
  // Several files converted at once (--output-dir, --suffix): the files,
  // and where each result goes (its file name in the folder, the suffix
  // added); `input` and `output` are then each file's own.
  std::vector<std::string> inputs;
  std::optional<std::string> output_dir;
  std::string suffix;
  bool batch = false;
  // Threads a conversion may use, 0: every usable core.
  unsigned threads = 0;
  // Put before every message about this conversion ("a.txt: ").
  std::string message_prefix;
  std::uint16_t key = 0;     // Simple Encryption
  bool remove_nulls = true;  // "Remove Null Characters" of QP decoding
  bool box = false;          // the text-box rules on input and result
  bool aliases = false;      // list: the aliases instead of the names
  std::string codepage = kDefaultCodePage;
  // repair: the code page found from the text itself (--detect), and how
  // many times the repair is applied (--times).
  bool detect = false;
  int times = 1;
  // --input-encoding: read the input in this encoding ("detect": the
  // detector's guess) instead of by the load rules.
  std::string input_encoding;
  // --output-encoding, --bom, --line-breaks: write the result so.
  std::string output_encoding;  // "" for UTF-8 as saving writes it
  bool bom = false;
  LineBreaks line_breaks = LineBreaks::kAsTheyAre;
};

// A command line that cannot be run; the message is one line for the user.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `args` without the program name. Raises UsageError.
Options ParseCommandLine(std::span<const std::string_view> args);

// The text of --help.
std::string HelpText();

// A confidence of the detector as "detect" prints it: two decimals.
std::string ConfidenceText(double confidence);

// `text` made safe to show on one line: control characters as \r, \n, \t or
// \xHH, so that nothing read from outside can break a message or steer the
// terminal.
std::string OneLine(std::string_view text);

}  // namespace runeweave::cli

#endif  // RUNEWEAVE_CLI_COMMAND_LINE_H_
