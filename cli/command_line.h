// The command line of runeweave-cli:
//
//   runeweave-cli encode SCHEME [FILE] [options]
//   runeweave-cli decode SCHEME [FILE] [options]
//   runeweave-cli repair [FILE] [options]
//   runeweave-cli detect [FILE] [options]
//   runeweave-cli list [--aliases]
//   runeweave-cli --help | --version
//
// Options may stand anywhere after the program name; "--" ends them, so a
// file whose name starts with "-" can still be named. FILE "-" (or none) is
// standard input, and "-o -" standard output.

#ifndef RUNEWEAVE_CLI_COMMAND_LINE_H_
#define RUNEWEAVE_CLI_COMMAND_LINE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/schemes.h"
#include "textfiles/code_page.h"

namespace runeweave::cli {

enum class Command { kEncode, kDecode, kRepair, kDetect, kList, kHelp, kVersion };

struct Options {
  Command command = Command::kHelp;
  const Scheme* scheme = nullptr;     // encode and decode
  std::optional<std::string> input;   // standard input when empty
  std::optional<std::string> output;  // standard output when empty
  std::uint16_t key = 0;              // Simple Encryption
  bool remove_nulls = true;           // "Remove Null Characters" of QP decoding
  bool box = false;                   // the text-box rules on input and result
  bool aliases = false;               // list: the aliases instead of the names
  std::string codepage = kDefaultCodePage;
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
