/*
 * Turns the program's arguments into an Options value and builds the texts the command line shows:
 * help, quoted arguments in error messages, confidence figures. ParseCommandLine matches each
 * option against kOptions and passes it with its value to ApplyOption, which checks and stores it;
 * the remaining arguments are then read as command, scheme and files. Every mistake goes through
 * Usage as a UsageError: those met while reading options are held back until the whole line is
 * read, later ones leave at once. Options are stored without regard to the command, since they may
 * stand before it.
 */
#include "cli/command_line.h"

#include <array>
#include <cstdio>
#include <vector>

#include "engine/detect.h"
#include "engine/schemes.h"
#include "engine/simple_cipher.h"
#include "engine/text_helpers.h"
#include "engine/utf8.h"

namespace runeweave::cli {
namespace {

// Going through OneLine keeps an error message on one line even when the argument holds a line
// break: a, LF, b is shown as "a\nb".
std::string Quoted(std::string_view text) { return "\"" + OneLine(text) + "\""; }

// Never returns, so code after a failed check may rely on it, as ApplyOption does when it reads
// *key after testing it. Inside the option loop of ParseCommandLine the exception is caught and
// kept; elsewhere in that function it reaches the caller.
[[noreturn]] void Usage(const std::string& message) { throw UsageError(message); }

// One option of the table below.
struct OptionInfo {
  // Includes the two dashes, because the parser compares it with the argument's text up to any
  // "=". Only the full name matches, not a shortened one.
  std::string_view long_name;  // "--key"
  char short_name;             // 'k', or 0
  // Decides whether the parser may consume the next argument. When false, an attached value such
  // as "--bom=x" is refused as an unknown option.
  bool takes_value;
};

// A new option needs a row here, a larger array size and a branch in ApplyOption; without the
// branch it would be accepted and do nothing. --help and --version have no branch, as
// ParseCommandLine handles them itself.
constexpr std::array<OptionInfo, 16> kOptions = {{
    {"--detect", 0, false},
    {"--times", 0, true},
    {"--input-encoding", 0, true},
    {"--output-encoding", 0, true},
    {"--line-breaks", 0, true},
    {"--bom", 0, false},
    {"--key", 'k', true},
    {"--output", 'o', true},
    {"--output-dir", 0, true},
    {"--suffix", 0, true},
    {"--codepage", 0, true},
    {"--keep-nulls", 0, false},
    {"--box", 0, false},
    {"--aliases", 0, false},
    {"--help", 'h', false},
    {"--version", 0, false},
}};

// Here name is the long form from the table even if the user typed the short one, while shown is
// the argument as typed, for messages. Values are copied into options, so a repeated option
// overwrites the earlier one and the last wins.
void ApplyOption(Options& options, std::string_view name, std::string_view value, std::string_view shown) {
  if (name == "--key") {
    const std::optional<std::uint16_t> key = KeyFromText(DecodeUtf8Lenient(value));
    if (!key) Usage("invalid key " + Quoted(value) + ": expected an integer from 0 to 65535");
    options.key = *key;
  } else if (name == "--output") {
    if (value.empty()) Usage("option " + Quoted(shown) + " needs a file name");
    // "-" clears the output instead of naming a file, so "-o x -o -" ends as if -o had not been
    // given and also passes the later checks against combining -o with several files.
    options.output = value == "-" ? std::nullopt : std::optional<std::string>(value);
  } else if (name == "--output-dir") {
    if (value.empty()) Usage("option " + Quoted(shown) + " needs a folder name");
    options.output_dir = std::string(value);
    // Either --output-dir or --suffix alone switches to batch mode, where files are gathered in
    // inputs rather than input.
    options.batch = true;
  } else if (name == "--suffix") {
    // A slash would let the suffix lead into another folder instead of just lengthening the file's
    // name.
    if (value.empty() || value.find('/') != std::string_view::npos) {
      Usage("option " + Quoted(shown) + " needs a suffix without \"/\"");
    }
    options.suffix = std::string(value);
    options.batch = true;
  } else if (name == "--input-encoding") {
    // "detect" is accepted only here; --output-encoding and --codepage need a real encoding name.
    if (value != "detect" && !IsKnownCodePage(value)) Usage("unknown encoding " + Quoted(value));
    options.input_encoding = std::string(value);
  } else if (name == "--output-encoding") {
    if (!IsKnownCodePage(value)) Usage("unknown encoding " + Quoted(value));
    options.output_encoding = std::string(value);
  } else if (name == "--line-breaks") {
    if (value != "crlf" && value != "lf") Usage("invalid line breaks " + Quoted(value) + ": expected crlf or lf");
    options.line_breaks = value == "crlf" ? LineBreaks::kCrLf : LineBreaks::kLf;
  } else if (name == "--detect") {
    options.detect = true;
  } else if (name == "--times") {
    const std::optional<std::int32_t> times = TryStrToInt(DecodeUtf8Lenient(value));
    // The order matters: value[0] is read only once the value is known not to be empty. 1 and 100
    // pass, 0 and 101 fail, and a leading space is refused even if the number itself would parse.
    if (!times || *times < 1 || *times > 100 || value.empty() || value[0] == ' ') {
      Usage("invalid count " + Quoted(value) + ": expected an integer from 1 to 100");
    }
    options.times = *times;
  } else if (name == "--bom") {
    options.bom = true;
  } else if (name == "--codepage") {
    if (!IsKnownCodePage(value)) Usage("unknown code page " + Quoted(value));
    options.codepage = std::string(value);
  } else if (name == "--keep-nulls") {
    // The option is worded the opposite way to the field: giving it turns the removal off.
    options.remove_nulls = false;
  } else if (name == "--box") {
    options.box = true;
  } else if (name == "--aliases") {
    options.aliases = true;
  }
}

}  // namespace

std::string ConfidenceText(double confidence) {
  // Holds 15 characters and the terminator, ample for a confidence from 0 to 1: 0.5 gives "0.50".
  // HelpText formats the detection threshold with this too.
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", confidence);
  return text;
}

// Writes control bytes as visible escapes so that the result fits on one line. Bytes from 0x80 up
// pass unchanged, which keeps UTF-8 characters whole.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative, count as below 0x20 and be
    // escaped, and the shift below would give a bad index.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      // High half first, then low: 0x07 gives the digits for 0 and 7.
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

Options ParseCommandLine(std::span<const std::string_view> args) {
  Options options;
  bool help = false;
  bool version = false;
  // These views point into the caller's arguments; what outlives the call is copied into Options
  // as strings.
  std::vector<std::string_view> positional;
  bool options_ended = false;

  // --help and --version win over any mistake elsewhere on the line, so the
  // first usage error is kept until the whole line has been read.
  std::optional<UsageError> first_error;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" is positional, standing for standard input. It has to be caught here, since the
    // short-option branch reads arg[1]. After "--", even "--box" is taken as a positional
    // argument.
    if (options_ended || arg == "-" || !arg.starts_with('-')) {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    try {
      // "--name", "--name=value", "-x", "-xvalue".
      const OptionInfo* option = nullptr;
      std::optional<std::string_view> attached;
      if (arg.starts_with("--")) {
        const std::size_t eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        for (const OptionInfo& s : kOptions) {
          if (s.long_name == name) option = &s;
        }
        // An empty value still counts as attached: "--output=" gives an empty value, which
        // ApplyOption refuses, and does not take the next argument.
        if (option && eq != std::string_view::npos) attached = arg.substr(eq + 1);
      } else {
        for (const OptionInfo& s : kOptions) {
          if (s.short_name != 0 && s.short_name == arg[1]) option = &s;
        }
        // All that follows the letter is the value, so "-k42" gives "42" and "-k=42" gives "=42".
        // Flags cannot be joined: "-hx" is an unknown option.
        if (option && arg.size() > 2) attached = arg.substr(2);
      }
      if (!option || (attached && !option->takes_value)) Usage("unknown option " + Quoted(arg));

      std::string_view value;
      if (option->takes_value) {
        if (attached) {
          value = *attached;
        } else if (i + 1 < args.size()) {
          // The next argument is taken whatever it looks like, so "-o --help" names a file and
          // asks for no help. It is consumed before ApplyOption checks it, so a bad value is not
          // read again as a positional argument.
          value = args[++i];
        } else {
          Usage("option " + Quoted(arg) + " needs a value");
        }
      }
      if (option->long_name == "--help") help = true;
      if (option->long_name == "--version") version = true;
      ApplyOption(options, option->long_name, value, arg);
    } catch (const UsageError& e) {
      if (!first_error) first_error = e;
    }
  }

  // Tested before --version, so help wins when both are given.
  if (help) {
    options.command = Command::kHelp;
    return options;
  }
  if (version) {
    options.command = Command::kVersion;
    return options;
  }
  if (first_error) throw *first_error;
  if (positional.empty()) Usage("missing command; try 'runeweave-cli --help'");

  const std::string_view command = positional[0];
  std::size_t file_index = 1;  // where FILE stands among the positional arguments
  if (command == "encode" || command == "decode") {
    options.command = command == "encode" ? Command::kEncode : Command::kDecode;
    if (positional.size() < 2) Usage("missing scheme; try 'runeweave-cli list'");
    options.scheme = FindSchemeByAlias(positional[1]);
    if (options.scheme == nullptr) Usage("unknown scheme " + Quoted(positional[1]) + "; try 'runeweave-cli list'");
    file_index = 2;
  } else if (command == "repair") {
    options.command = Command::kRepair;
  } else if (command == "detect") {
    options.command = Command::kDetect;
  } else if (command == "list") {
    options.command = Command::kList;
    file_index = 0;
  } else {
    Usage("unknown command " + Quoted(command) + "; try 'runeweave-cli --help'");
  }

  if (file_index == 0) {
    if (positional.size() > 1) Usage("unexpected argument " + Quoted(positional[1]));
    return options;
  }
  // For "encode SCHEME a b" this is 4 - 2 = 2 files. The min keeps the unsigned subtraction from
  // wrapping below zero.
  const std::size_t files = positional.size() - std::min(positional.size(), file_index);
  if (options.batch) {
    // Each result goes where --output-dir and --suffix say.
    if (options.output) Usage("-o names one result; --output-dir and --suffix name each file's");
    if (files == 0) Usage("--output-dir and --suffix need the files to convert");
    for (std::size_t k = file_index; k < positional.size(); ++k) {
      if (positional[k] == "-") Usage("--output-dir and --suffix take files, not standard input");
      options.inputs.emplace_back(positional[k]);
    }
    return options;
  }
  if (files > 1) {
    if (options.output) Usage("-o takes one input; for more, use --output-dir or --suffix");
    Usage("unexpected argument " + Quoted(positional[file_index + 1]) +
          "; for more than one file, use "
          "--output-dir or --suffix");
  }
  // Without a file, or with "-", input stays unset, which stands for standard input.
  if (files == 1 && positional[file_index] != "-") options.input = std::string(positional[file_index]);
  return options;
}

std::string HelpText() {
  std::string schemes;
  for (const Scheme& scheme : Schemes()) {
    std::string line = "  " + EncodeUtf8(scheme.name);
    // Pads the name so that the aliases line up at column 30; a longer line would be cut there.
    line.resize(30, ' ');
    // Empty before the first alias and ", " afterwards, so skipped empty aliases leave no stray
    // commas.
    std::string_view separator;
    for (const std::string_view alias : scheme.aliases) {
      if (alias.empty()) continue;
      line += separator;
      line += alias;
      separator = ", ";
    }
    schemes += line + "\n";
  }
  // The continuation lines start with "or:", as GNU programs write them, so
  // that the manual page made from this text shows every form.
  return "Usage: runeweave-cli encode SCHEME [FILE...] [options]\n"
         "  or:  runeweave-cli decode SCHEME [FILE...] [options]\n"
         "  or:  runeweave-cli repair [FILE...] [options]\n"
         "  or:  runeweave-cli detect [FILE] [options]\n"
         "  or:  runeweave-cli list [--aliases]\n"
         "  or:  runeweave-cli --help | --version\n"
         "\n"
         "Converts text between its plain form and one of nine encodings, as the\n"
         "Runeweave window does.\n"
         "\n"
         "Commands:\n"
         "  encode SCHEME   plain text to the scheme's encoding\n"
         "  decode SCHEME   the scheme's encoding back to plain text\n"
         "  repair          repair UTF-8 text that was once read in the legacy code page\n"
         "  detect          guess which scheme FILE is in: one line per candidate,\n"
         "                  best first, scheme TAB confidence (0 to 1) TAB the\n"
         "                  first line of its decoded text (empty for Simple\n"
         "                  Encryption, whose key is unknown)\n"
         "  list            print the scheme names, one per line; with --aliases\n"
         "                  their lower-case command-line names instead\n"
         "\n"
         "Schemes (name or alias, in any case):\n" +
         schemes +
         "\n"
         "FILE is read as UTF-8 (a byte-order mark skipped) when it is valid UTF-8,\n"
         "else as UTF-16 when it starts with a byte-order mark, else in the legacy\n"
         "code page. Without FILE, or with \"-\", standard input is read. The result\n"
         "is written as UTF-8 without a byte-order mark, nothing added at its end.\n"
         "\n"
         "Options:\n"
         "  -k, --key N          Simple Encryption key, 0 to 65535 (default 0)\n"
         "      --keep-nulls     Quoted-Printable decoding keeps \"=00\"\n"
         "      --box            line breaks become CR LF and text after a U+0000 is\n"
         "                       dropped, in the input and in the result\n"
         "      --codepage NAME  legacy code page for reading and repair\n"
         "                       (default windows-1252)\n"
         "      --detect         repair: from the code page whose repair gives UTF-8\n"
         "                       with the fewest characters lost (tried in order:\n"
         "                       windows-1252, ISO-8859-1, ISO-8859-15, windows-1250,\n"
         "                       windows-1251, KOI8-R, IBM437, IBM850, Shift_JIS, GBK,\n"
         "                       Big5, EUC-KR)\n"
         "      --times N        repair: N times over, for text damaged N times\n"
         "                       (default 1)\n"
         "      --input-encoding NAME\n"
         "                       read FILE in this encoding (any ICU converter name,\n"
         "                       such as UTF-16LE, windows-1251 or Shift_JIS), or\n"
         "                       \"detect\" for the best guess at it\n"
         "      --output-encoding NAME\n"
         "                       write the result in this encoding; a character it\n"
         "                       cannot hold fails the conversion, nothing written\n"
         "      --bom            start the result with a byte-order mark (UTF-8, UTF-16)\n"
         "      --line-breaks crlf|lf\n"
         "                       write every line break of the result so\n"
         "  -o, --output FILE    write to FILE, replacing it only once the whole\n"
         "                       result is written (default: standard output)\n"
         "      --output-dir DIR each FILE's result under its own name in DIR\n"
         "                       (made if missing); for one or more files\n"
         "      --suffix S       each FILE's result beside it, S added to its name\n"
         "                       (with --output-dir: in DIR, S added)\n"
         "      --aliases        list: print the aliases instead of the names\n"
         "  -h, --help           print this help\n"
         "      --version        print the version\n"
         "\n"
         "Several files are converted side by side, each result written whole or\n"
         "not at all; a file that fails is named on standard error and the others\n"
         "still finish.\n"
         "\n"
         "Exit status: 0 on success, 1 when the conversion fails (detect: when no\n"
         "candidate reaches the confidence of " +
         ConfidenceText(kDetectThreshold) +
         "), 2 for a usage error or an input\n"
         "or output that cannot be used; for several files, the worst of theirs.\n";
}

}  // namespace runeweave::cli
