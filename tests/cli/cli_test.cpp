// runeweave-cli end to end: the program is started with arguments and
// standard input, and its output bytes, standard error and exit status are
// compared with what the command line promises.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/errors.h"
#include "engine/pipeline.h"
#include "engine/simple_cipher.h"
#include "engine/utf8.h"
#include "tests/support/test_util.h"

extern char** environ;

// Built with a sanitizer (GCC says so by macros, clang by __has_feature).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RUNEWEAVE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define RUNEWEAVE_SANITIZED 1
#endif
#endif
#ifndef RUNEWEAVE_SANITIZED
#define RUNEWEAVE_SANITIZED 0
#endif

namespace runeweave {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace std::string_view_literals;
using testing::ShowBytes;

struct Outcome {
  int status = -1;
  std::string out;    // standard output
  std::string err;    // standard error
  long peak_kib = 0;  // the program's peak resident memory
};

class CliTest : public testing::TempFolderTest {
 protected:
  // Runs the CLI in the test's folder with `input` on standard input.
  // Standard output goes to `stdout_path` when given (e.g. /dev/full),
  // appended to with `append` as ">>" does. With `address_space` the
  // program runs under that limit (prlimit --as).
  Outcome Run(const std::vector<std::string>& args, std::string_view input = "", const char* stdout_path = nullptr,
              std::size_t address_space = 0, bool append = false) const {
    return Spawn(args, input, nullptr, stdout_path, address_space, append);
  }

  // The same with standard input a pipe that `produce` writes to (and
  // that is closed when it returns).
  Outcome RunPiped(const std::vector<std::string>& args, const std::function<void(int fd)>& produce,
                   const char* stdout_path = nullptr) const {
    return Spawn(args, "", &produce, stdout_path);
  }
  Outcome RunPiped(const std::vector<std::string>& args, std::string_view input,
                   const char* stdout_path = nullptr) const {
    return RunPiped(
        args, [&](int fd) { WriteAll(fd, input); }, stdout_path);
  }

  // Writes all of `bytes` to `fd`, or as much as the reader takes.
  static void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // the reader is gone
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  Outcome Spawn(const std::vector<std::string>& args, std::string_view input,
                const std::function<void(int fd)>* produce, const char* stdout_path, std::size_t address_space = 0,
                bool append = false) const {
    const fs::path in = Write(".stdin", input);
    const fs::path out = dir_ / ".stdout";
    const fs::path err = dir_ / ".stderr";
    int pipe_fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (produce != nullptr) {
      ::signal(SIGPIPE, SIG_IGN);  // a reader that stops early is no failure here
      if (::pipe2(pipe_fds, O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
      posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, stdout_path ? stdout_path : out.c_str(),
                                     O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    std::vector<char*> argv;
    std::string program = RUNEWEAVE_CLI_PATH;
    std::vector<std::string> copies(args);
    if (address_space != 0) {
      copies.insert(copies.begin(), {"--as=" + std::to_string(address_space), "--", program});
      program = "/usr/bin/prlimit";
    }
    argv.push_back(program.data());
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    Outcome outcome;
    pid_t pid;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (pipe_fds[0] >= 0) ::close(pipe_fds[0]);
    if (spawned != 0) {
      if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);
      ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
      return outcome;
    }
    std::thread producer;
    if (produce != nullptr) {
      producer = std::thread([&] {
        (*produce)(pipe_fds[1]);
        ::close(pipe_fds[1]);
      });
    }
    // The peak as the program's own memory counts it, read while it runs:
    // the figure of its end (ru_maxrss) would include this process's own,
    // which it shared until it started the program.
    int wstatus = 0;
    const std::string status_path = "/proc/" + std::to_string(pid) + "/status";
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
      std::ifstream status(status_path);
      for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) outcome.peak_kib = std::max(outcome.peak_kib, std::stol(line.substr(6)));
      }
      ::usleep(1000);
    }
    if (producer.joinable()) producer.join();
    outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    if (!stdout_path) outcome.out = Read(out);
    outcome.err = Read(err);
    fs::remove(in);
    fs::remove(out);
    fs::remove(err);
    return outcome;
  }

 protected:
  // "{dir}" in a message stands for the test's folder.
  std::string Expand(std::string_view text) const {
    std::string s(text);
    for (std::size_t at; (at = s.find("{dir}")) != std::string::npos;) s.replace(at, 5, dir_.string());
    return s;
  }
};

std::string Utf8(std::u16string_view text) { return EncodeUtf8(text); }

constexpr std::string_view kNoMapping =
    "runeweave-cli: No mapping for the Unicode character exists in the target multi-byte code page\n";

TEST_F(CliTest, ConvertsAsTheWindowDoes) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;  // standard input, or the contents of "in.txt"
    std::string want_out;
    int want_status;
  };
  const std::string key_cipher = Utf8(EncryptText(u"Hi", 1234));
  const Case cases[] = {
      {"scheme by name", {"encode", "Base64"}, "Hi", "SGk=", 0},
      {"scheme by alias in any case", {"encode", "BASE64"}, "Hi", "SGk=", 0},
      {"name in any case", {"decode", "base64"}, "SGk=", "Hi", 0},
      {"FILE", {"encode", "base64", "in.txt"}, "Hi", "SGk=", 0},
      {"- is standard input", {"encode", "base64", "-"}, "Hi", "SGk=", 0},
      {"options before the command", {"--box", "encode", "base64"}, "Hi", "SGk=", 0},
      {"Base64 ENCODE is one line",
       {"encode", "base64"},
       std::string(60, 'x'),
       "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4",
       0},
      {"empty input", {"encode", "base64"}, "", "", 0},
      // Loading rules.
      {"UTF-8 mark skipped", {"encode", "base64"}, "\xEF\xBB\xBFHi", "SGk=", 0},
      {"Windows-1252 byte E9", {"encode", "base64", "in.txt"}, "caf\xE9", "Y2Fmw6k=", 0},
      {"--codepage for the legacy attempt", {"encode", "base64", "--codepage", "windows-1251"}, "\xCF", "0J8=", 0},
      {"UTF-16 LE with mark", {"encode", "base64"}, "\xFF\xFEH\0i\0"s, "SGk=", 0},
      {"UTF-16 without mark keeps its NULs", {"encode", "base64"}, "H\0i\0"s, "SABpAA==", 0},
      {"... which --box cuts", {"encode", "base64", "--box"}, "H\0i\0"s, "SA==", 0},
      // The scheme table's steps.
      {"Binary DECODE trims", {"decode", "binary"}, "  01000001 01000010  ", "AB", 0},
      {"ASCII Code picks - as separator", {"decode", "ascii"}, "72-105", "Hi", 0},
      {"QP DECODE removes =00", {"decode", "qp"}, "A=00B", "AB", 0},
      {"--keep-nulls", {"decode", "quoted-printable", "--keep-nulls"}, "A=00B", "A\0B"s, 0},
      {"--keep-nulls --box cuts at U+0000",
       {"decode", "Quoted-Printable Encoding", "--keep-nulls", "--box"},
       "A=00B",
       "A",
       0},
      {"Unicode Escaping", {"decode", "unicode"}, "x\\u0041y", "xAy", 0},
      {"Simple Encryption key", {"encode", "simple-encryption", "-k", "1234"}, "Hi", key_cipher, 0},
      {"--key=N", {"encode", "Simple Encryption", "--key=1234"}, "Hi", key_cipher, 0},
      {"-kN, read by the integer rule", {"encode", "simple-encryption", "-k$4D2"}, "Hi", key_cipher, 0},
      {"Simple Encryption DECODE line by line",
       {"decode", "simple-encryption", "-k", "1234"},
       key_cipher + "\n" + key_cipher,
       "Hi\r\nHi\r\n",
       0},
      // --box: line breaks of the input and of the result become CR LF.
      {"LF stays without --box", {"encode", "base64"}, "a\nb", "YQpi", 0},
      {"LF-only input under --box", {"encode", "base64", "--box"}, "a\nb", "YQ0KYg==", 0},
      {"CR-only input under --box", {"encode", "base64", "--box"}, "a\rb", "YQ0KYg==", 0},
      {"LF result under --box", {"decode", "base64", "--box"}, "YQpi", "a\r\nb", 0},
      {"CR result under --box", {"decode", "base64", "--box"}, "YQ1i", "a\r\nb", 0},
      {"LF result without --box", {"decode", "base64"}, "YQpi", "a\nb", 0},
      // Saving rules: a lone surrogate becomes EF BF BD.
      {"lone surrogate", {"decode", "unicode"}, "\\uD83D", "\xEF\xBF\xBD", 0},
      // repair
      {"repair", {"repair"}, "\xC3\x83\xC2\xA9", "\xC3\xA9", 0},
      {"repair substitutes", {"repair", "in.txt"}, "\xC5\x81\xC5\x91\xE4\xB8\xAD", "Lo?", 0},
      {"repair in another code page",
       {"repair", "--codepage", "windows-1251"},
       Utf8(u"РџСЂРёРІРµС‚"),
       Utf8(u"Привет"),
       0},
      {"repair under --box", {"repair", "--box"}, "\xC3\x83\xC2\xA9\n", "\xC3\xA9\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("in.txt", c.input);
    const Outcome got = Run(c.args, c.input);
    EXPECT_EQ(ShowBytes(got.out), ShowBytes(c.want_out));
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, c.want_status);
  }
}

TEST_F(CliTest, FailuresSayWhatWentWrong) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string_view input;
    std::string_view want_err;  // "{dir}" is the test's folder
    int want_status;
  };
  fs::create_directory(dir_ / "folder");
  const Case cases[] = {
      // The conversion fails: exit 1, the engine's message and where in the
      // input it failed.
      {"Base64 of bytes that are not UTF-8",
       {"decode", "base64"},
       "SGVsbG8h\n/w==",
       "runeweave-cli: No mapping for the Unicode character exists in the target multi-byte code page"
       " (line 2, column 1)\n",
       1},
      {"ASCII Code piece with a trailing space",
       {"decode", "ascii"},
       "72 -105",
       "runeweave-cli: '72 ' is not a valid integer value (line 1, column 1)\n",
       1},
      {"ASCII Code empty piece between two separators",
       {"decode", "ascii"},
       "72  105",
       "runeweave-cli: '' is not a valid integer value (line 1, column 4)\n",
       1},
      {"ASCII Code, the example",
       {"decode", "ascii"},
       "72 105 x",
       "runeweave-cli: 'x' is not a valid integer value (line 1, column 8)\n",
       1},
      {"a message stays on one line",
       {"decode", "ascii"},
       "7\n2-1",
       "runeweave-cli: '7\\n2' is not a valid integer value (line 1, column 1)\n",
       1},
      {"URL escape on the second line, in box form",
       {"decode", "url", "--box"},
       "a\rb%zz",
       "runeweave-cli: Invalid URL encoded character (%zz) at position 5 (line 2, column 2)\n",
       1},
      // Usage: exit 2.
      {"no command", {}, "", "runeweave-cli: missing command; try 'runeweave-cli --help'\n", 2},
      {"unknown command", {"frob"}, "", "runeweave-cli: unknown command \"frob\"; try 'runeweave-cli --help'\n", 2},
      {"missing scheme", {"encode"}, "", "runeweave-cli: missing scheme; try 'runeweave-cli list'\n", 2},
      {"unknown scheme",
       {"encode", "rot13"},
       "",
       "runeweave-cli: unknown scheme \"rot13\"; try 'runeweave-cli list'\n",
       2},
      {"unknown option", {"encode", "base64", "--wrap"}, "", "runeweave-cli: unknown option \"--wrap\"\n", 2},
      {"flag given a value", {"encode", "base64", "--box=1"}, "", "runeweave-cli: unknown option \"--box=1\"\n", 2},
      {"option without its value", {"encode", "base64", "-k"}, "", "runeweave-cli: option \"-k\" needs a value\n", 2},
      {"key too large",
       {"encode", "simple-encryption", "-k", "65536"},
       "",
       "runeweave-cli: invalid key \"65536\": expected an integer from 0 to 65535\n",
       2},
      {"negative key",
       {"encode", "simple-encryption", "--key", "-1"},
       "",
       "runeweave-cli: invalid key \"-1\": expected an integer from 0 to 65535\n",
       2},
      {"key with a trailing space",
       {"encode", "simple-encryption", "--key", "5 "},
       "",
       "runeweave-cli: invalid key \"5 \": expected an integer from 0 to 65535\n",
       2},
      {"unknown code page",
       {"repair", "--codepage", "klingon"},
       "",
       "runeweave-cli: unknown code page \"klingon\"\n",
       2},
      {"extra argument",
       {"encode", "base64", "a.txt", "b.txt"},
       "",
       "runeweave-cli: unexpected argument \"b.txt\"; for more than one file, use --output-dir or --suffix\n",
       2},
      {"-o with more than one input",
       {"encode", "base64", "a.txt", "b.txt", "-o", "x"},
       "",
       "runeweave-cli: -o takes one input; for more, use --output-dir or --suffix\n",
       2},
      {"-o with --output-dir",
       {"encode", "base64", "a.txt", "-o", "x", "--output-dir", "out"},
       "",
       "runeweave-cli: -o names one result; --output-dir and --suffix name each file's\n",
       2},
      {"--suffix without files",
       {"encode", "base64", "--suffix", ".b64"},
       "",
       "runeweave-cli: --output-dir and --suffix need the files to convert\n",
       2},
      {"--suffix with standard input",
       {"encode", "base64", "-", "--suffix", ".b64"},
       "",
       "runeweave-cli: --output-dir and --suffix take files, not standard input\n",
       2},
      {"list takes no file", {"list", "a.txt"}, "", "runeweave-cli: unexpected argument \"a.txt\"\n", 2},
      // Input that cannot be used: exit 2.
      {"missing file",
       {"encode", "base64", "missing.txt"},
       "",
       "runeweave-cli: Cannot open file \"{dir}/missing.txt\". No such file or directory\n",
       2},
      {"a folder",
       {"encode", "base64", "folder"},
       "",
       "runeweave-cli: Cannot open file \"{dir}/folder\". Is a directory\n",
       2},
      {"UTF-8 mark then invalid UTF-8",
       {"encode", "base64"},
       "\xEF\xBB\xBF"
       "caf\xE9",
       kNoMapping,
       2},
      // Output that cannot be written: exit 2.
      {"output in a missing folder",
       {"encode", "base64", "-o", "missing/out.txt"},
       "Hi",
       "runeweave-cli: Cannot create file \"{dir}/missing/out.txt\". No such file or directory\n",
       2},
      {"output over a folder",
       {"encode", "base64", "--output", "folder"},
       "Hi",
       "runeweave-cli: Cannot create file \"{dir}/folder\". Is a directory\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = Run(c.args, c.input);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, Expand(c.want_err));
    EXPECT_EQ(got.status, c.want_status);
  }
}

// Several files at once: each result as the file alone would give, a file
// that fails named on standard error (its result not written) while the
// others finish, and the exit status the worst of them.
TEST_F(CliTest, ManyFilesAtOnce) {
  Write("a.txt", "Hi");
  Write("b.txt", "caf\xE9");  // the legacy code page
  Write("bad.b64", "SGVsbG8h\n/w==");
  Write("good.b64", "SGk=");
  const struct {
    const char* name;
    std::vector<std::string> args;
    int want_status;
    std::vector<std::pair<std::string, std::string>> want_files;  // path, bytes
    std::vector<std::string> want_err;                            // lines, in any order
  } cases[] = {
      {"into a new folder",
       {"encode", "base64", "a.txt", "b.txt", "--output-dir", "out/new"},
       0,
       {{"out/new/a.txt", "SGk="}, {"out/new/b.txt", "Y2Fmw6k="}},
       {}},
      {"beside the inputs",
       {"decode", "base64", "good.b64", "bad.b64", "missing.b64", "--suffix", ".txt"},
       2,
       {{"good.b64.txt", "Hi"}},
       {"runeweave-cli: bad.b64: No mapping for the Unicode character exists in the target multi-byte code "
        "page (line 2, column 1)",
        "runeweave-cli: missing.b64: Cannot open file \"{dir}/missing.b64\". No such file or directory"}},
      {"a conversion failure only",
       {"decode", "base64", "good.b64", "bad.b64", "--output-dir", "dec", "--suffix", ".txt"},
       1,
       {{"dec/good.b64.txt", "Hi"}},
       {"runeweave-cli: bad.b64: No mapping for the Unicode character exists in the target multi-byte code "
        "page (line 2, column 1)"}},
      {"a result over its own input",
       {"encode", "base64", "a.txt", "--output-dir", "."},
       2,
       {},
       {"runeweave-cli: a.txt: the result would replace the file itself; use --suffix"}},
      {"two results of one name",
       {"encode", "base64", "a.txt", "./a.txt", "--suffix", ".b64"},
       2,
       {},
       {"runeweave-cli: two results would be written to \"./a.txt.b64\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = Run(c.args);
    EXPECT_EQ(got.status, c.want_status);
    EXPECT_EQ(got.out, "");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < got.err.size();) {
      const std::size_t end = got.err.find('\n', at);
      lines.push_back(got.err.substr(at, end - at));
      at = end == std::string::npos ? got.err.size() : end + 1;
    }
    std::vector<std::string> want;
    for (const std::string& line : c.want_err) want.push_back(Expand(line));
    std::sort(lines.begin(), lines.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(lines, want);
    for (const auto& [path, bytes] : c.want_files) EXPECT_EQ(Read(dir_ / path), bytes) << path;
  }
  EXPECT_FALSE(fs::exists(dir_ / "bad.b64.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "dec/bad.b64.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "a.txt.b64"));
  EXPECT_EQ(Read(dir_ / "a.txt"), "Hi");
}

// --input-encoding reads the input in the named encoding (or the guess);
// --output-encoding, --bom and --line-breaks write the result so.
TEST_F(CliTest, EncodingsInAndOut) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int want_status;
    std::string want_out;
    std::string want_err;
  } cases[] = {
      {"a code page in", {"encode", "base64", "--input-encoding", "ISO-8859-1"}, "caf\xE9", 0, "Y2Fmw6k=", ""},
      {"a code page in that is valid UTF-8 too",
       {"encode", "url", "--input-encoding", "windows-1252"},
       "\xC3\xA9",
       0,
       "%C3%83%C2%A9",
       ""},
      {"UTF-16 in, its mark skipped",
       {"encode", "url", "--input-encoding", "UTF-16BE"},
       std::string("\xFE\xFF\0a\0 ", 6),
       0,
       "a+",
       ""},
      {"a code page out",
       {"decode", "base64", "--output-encoding", "windows-1252"},
       "Q2Fmw6kK4oKs",
       0,
       "Caf\xE9\n\x80",
       ""},
      {"UTF-16 out with its mark and CR LF",
       {"decode", "base64", "--output-encoding", "UTF-16LE", "--bom", "--line-breaks", "crlf"},
       "YQpi",
       0,
       std::string("\xFF\xFE"
                   "a\0\r\0\n\0b\0",
                   10),
       ""},
      {"UTF-8 with its mark and LF",
       {"decode", "url", "--bom", "--line-breaks", "lf"},
       "a%0D%0Ab",
       0,
       "\xEF\xBB\xBF"
       "a\nb",
       ""},
      {"a character the encoding lacks",
       {"decode", "base64", "--output-encoding", "ISO-8859-1"},
       "Q2Fmw6kK4oKs",
       1,
       "",
       "runeweave-cli: The character U+20AC at line 2, column 1 cannot be written in ISO-8859-1\n"},
      {"repair written in a code page",
       {"repair", "--output-encoding", "ISO-8859-1"},
       "caf\xC3\x83\xC2\xA9",
       0,
       "caf\xE9",
       ""},
      {"repair from the code page detected",
       {"repair", "--detect"},
       "\xD0\xA0\xD1\x9F\xD0\xA1\xD0\x82\xD0\xA0\xD1\x91\xD0\xA0\xD0\x86\xD0\xA0\xC2\xB5\xD0\xA1\xE2\x80\x9A",
       0,
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
       ""},
      {"repair twice", {"repair", "--times", "2"}, "caf\xC3\x83\xC6\x92\xC3\x82\xC2\xA9", 0, "caf\xC3\xA9", ""},
      {"repair once of twice", {"repair"}, "caf\xC3\x83\xC6\x92\xC3\x82\xC2\xA9", 0, "caf\xC3\x83\xC2\xA9", ""},
      {"bad count",
       {"repair", "--times", "0"},
       "",
       2,
       "",
       "runeweave-cli: invalid count \"0\": expected an integer from 1 to 100\n"},
      {"unknown encoding in",
       {"encode", "base64", "--input-encoding", "klingon"},
       "",
       2,
       "",
       "runeweave-cli: unknown encoding \"klingon\"\n"},
      {"unknown encoding out",
       {"encode", "base64", "--output-encoding", "klingon"},
       "",
       2,
       "",
       "runeweave-cli: unknown encoding \"klingon\"\n"},
      {"bad line breaks",
       {"encode", "base64", "--line-breaks", "cr"},
       "",
       2,
       "",
       "runeweave-cli: invalid line breaks \"cr\": expected crlf or lf\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = Run(c.args, c.input);
    EXPECT_EQ(got.status, c.want_status);
    EXPECT_EQ(ShowBytes(got.out), ShowBytes(c.want_out));
    EXPECT_EQ(got.err, c.want_err);
  }
  // The guess reads the Cyrillic of windows-1251.
  const Outcome guessed = Run({"encode", "unicode", "--input-encoding", "detect"},
                              "\xC2\xF1\xE5 \xF1\xF7\xE0\xF1\xF2\xEB\xE8\xE2\xFB\xE5 \xF1\xE5\xEC\xFC\xE8 "
                              "\xEF\xEE\xF5\xEE\xE6\xE8 \xE4\xF0\xF3\xE3 \xED\xE0 \xE4\xF0\xF3\xE3\xE0.");
  EXPECT_TRUE(guessed.out.starts_with("\\u0412\\u0441\\u0435")) << guessed.out;
}

// Out of memory on every path: the message and exit 2, never an abort, and
// no output file. A text that is not UTF-8 is decoded whole, as is the
// repair's input; a limit of twice the input's size stops both.
TEST_F(CliTest, NotEnoughMemorySaysSo) {
#if RUNEWEAVE_SANITIZED
  GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit leaves";
#else
  constexpr std::size_t kInput = std::size_t{96} << 20;
  Write("latin.txt", std::string(kInput, '\xE9'));  // "é" in Windows-1252: not UTF-8
  Write("utf8.txt", std::string(kInput, 'a'));
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"repair", {"repair", "latin.txt", "-o", "out.txt"}},
      {"encode a text that is not UTF-8", {"encode", "url", "latin.txt", "-o", "out.txt"}},
      {"repair of UTF-8", {"repair", "utf8.txt", "-o", "out.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = Run(c.args, "", nullptr, 2 * kInput);
    EXPECT_EQ(got.err, "runeweave-cli: Not enough memory for the conversion\n");
    EXPECT_EQ(got.status, 2);
    EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
  }
  // The same with room to spare converts.
  EXPECT_EQ(Run({"repair", "latin.txt", "-o", "out.txt"}, "", nullptr, 8 * kInput).status, 0);
#endif
}

TEST_F(CliTest, UnwritableStandardOutput) {
  const Outcome got = Run({"encode", "base64"}, "Hi", "/dev/full");
  EXPECT_EQ(got.err, "runeweave-cli: Cannot write to standard output. No space left on device\n");
  EXPECT_EQ(got.status, 2);
}

TEST_F(CliTest, OutputNamingADescriptorIsWrittenInPlace) {
  // "-o /dev/stdout" with standard output appended to a file (">>"): the
  // result goes through the shell's descriptor, after what the file held;
  // the file is not replaced by a new one.
  for (const char* target : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(target);
    const fs::path log = Write("log.txt", "kept ");
    struct stat before;
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    Outcome got = Run({"encode", "base64", "-o", target}, "Hi", log.c_str(), /*address_space=*/0, /*append=*/true);
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(Read(log), "kept SGk=");
    struct stat after;
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    // A conversion that fails writes nothing there either.
    got = Run({"decode", "base64", "-o", target}, "/w==", log.c_str(), /*address_space=*/0, /*append=*/true);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(Read(log), "kept SGk=");
  }
  const Outcome got = Run({"encode", "base64", "-o", "/dev/stderr"}, "Hi");
  EXPECT_EQ(got.err, "SGk=");
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.status, 0);
}

TEST_F(CliTest, OutputFileIsReplacedOnlyByACompleteResult) {
  const fs::path out = Write("out.txt", "old contents");
  Outcome got = Run({"encode", "base64", "-o", "out.txt"}, "Hi");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(Read(out), "SGk=");

  // A failed conversion writes nothing.
  got = Run({"decode", "base64", "--output=out.txt"}, "/w==");
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(Read(out), "SGk=");

  // The input file may be the output file.
  got = Run({"decode", "base64", "out.txt", "-o", "out.txt"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(Read(out), "Hi");

  // A read-only file is not replaced.
  fs::permissions(out, fs::perms::owner_read);
  got = Run({"encode", "base64", "-o", "out.txt"}, "new");
  EXPECT_EQ(got.err, Expand("runeweave-cli: Cannot create file \"{dir}/out.txt\". Permission denied\n"));
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(Read(out), "Hi");

  // "-o -" is standard output; "--" lets a file name start with "-".
  Write("-in.txt", "Hi");
  got = Run({"encode", "base64", "-o", "-", "--", "-in.txt"});
  EXPECT_EQ(got.out, "SGk=");
  EXPECT_EQ(got.status, 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"-in.txt", "out.txt"}));  // no temporary left
}

// Large files take shortcuts: Base64 works on the file's bytes, most
// encoders take the text a piece of about 256 KiB at a time, and the result
// goes out a piece at a time. Each must give exactly what the engine gives
// for the whole text, with pieces cut next to surrogate pairs, inside CR LF
// pairs and inside lines longer than a piece; from a file (mapped), from
// standard input, and into an output file.
TEST_F(CliTest, LargeInputsConvertAsTheWholeText) {
  std::mt19937 rng(71);
  std::u16string text;
  while (text.size() < 700'000) {
    switch (rng() % 6) {
      case 0:
        text += u"\r\n";
        break;
      case 1:
        text += (rng() & 1) ? u"\r" : u"\n";
        break;
      case 2:
        text += u"caf\u00E9 \u6F22\u5B57 \U0001F600 ";
        break;
      case 3:
        text += std::u16string(rng() % 300'000, u'x');
        break;  // lines longer than a piece
      default:
        text += u"the quick <brown> fox & 100% a+b=c. ";
        break;
    }
  }
  const std::string utf8 = Utf8(text);
  const std::string with_mark = "\xEF\xBB\xBF" + utf8;
  Write("in.txt", utf8);
  Write("marked.txt", with_mark);
  for (const Scheme& row : Schemes()) {
    const std::u16string_view scheme = row.name;
    const std::string name = Utf8(scheme);
    SCOPED_TRACE(name);
    const std::string want = Utf8(ConvertText(scheme, Direction::kEncode, text, true, 7));
    Outcome got = Run({"encode", name, "in.txt", "-k", "7"});
    EXPECT_EQ(got.status, 0);
    EXPECT_TRUE(got.out == want) << "file";
    got = Run({"encode", name, "-k", "7"}, with_mark);
    EXPECT_TRUE(got.out == want) << "standard input";
    got = Run({"encode", name, "marked.txt", "-k", "7", "-o", "out.txt"});
    EXPECT_EQ(got.status, 0);
    EXPECT_TRUE(Read(dir_ / "out.txt") == want) << "output file";
  }
  // A file long enough to be first looked at in parts side by side, ASCII
  // but for its last part.
  const std::u16string late = std::u16string(std::size_t{6} << 20, u'a') + u"caf\u00E9 \U0001F600";
  Write("late.txt", Utf8(late));
  for (const Scheme& row : Schemes()) {
    SCOPED_TRACE(Utf8(row.name) + " (ASCII but for its end)");
    const Outcome got = Run({"encode", Utf8(row.name), "late.txt", "-k", "7"});
    EXPECT_EQ(got.status, 0);
    EXPECT_TRUE(got.out == Utf8(ConvertText(row.name, Direction::kEncode, late, true, 7)));
  }
  // DECODE of each scheme's encoding of the text, and of a text of emoji
  // only, whose escapes and codes come in pairs that a piece may split.
  std::u16string emoji;
  for (int i = 0; i < 60'000; ++i) emoji += u"\U0001F600";
  for (const Scheme& row : Schemes()) {
    const std::u16string_view scheme = row.name;
    const std::string name = Utf8(scheme);
    for (const std::u16string* source : {&text, &emoji}) {
      SCOPED_TRACE(name + (source == &emoji ? " (emoji)" : ""));
      const std::u16string encoded = ConvertText(scheme, Direction::kEncode, *source, true, 7);
      Write("encoded.txt", Utf8(encoded));
      const std::string want = Utf8(ConvertText(scheme, Direction::kDecode, encoded, true, 7));
      const Outcome got = Run({"decode", name, "encoded.txt", "-k", "7"});
      EXPECT_EQ(got.status, 0);
      EXPECT_TRUE(got.out == want);
    }
  }
  // Failures deep in a large input: the message of the whole text, and no
  // output file.
  const std::string plus_codes = Utf8(ConvertText(u"ASCII Code", Direction::kEncode, text, true, 0));
  const std::string bits = Utf8(ConvertText(u"Binary", Direction::kEncode, text, true, 0));
  const std::string url = Utf8(ConvertText(u"URL Encoding", Direction::kEncode, text, true, 0));
  struct Failure {
    const char* scheme;
    std::string input;
  };
  // (A file this long is first looked at in parts side by side; the "-"
  // is in the last.)
  std::string spaced;
  while (spaced.size() < (std::size_t{9} << 20)) spaced += "65 66 67 ";
  const Failure failures[] = {
      {"url", url.substr(0, 500'000) + "%zz" + url.substr(500'000)},
      {"url", url + "%E9"},
      {"ascii", plus_codes.substr(0, 600'001) + " " + plus_codes.substr(600'001)},
      {"binary", bits.substr(0, 900'000) + "  " + bits.substr(900'000)},
      {"ascii", spaced + "65-66"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.scheme);
    Write("failing.txt", f.input);
    std::string want_message;
    const std::u16string input = DecodeUtf8Strict(f.input);
    const Scheme& scheme = *FindSchemeByAlias(f.scheme);
    try {
      ConvertText(scheme, Direction::kDecode, input, {});
    } catch (const NamedError& e) {
      const LineColumn place = LineColumnOf(input, FailureInText(scheme, Direction::kDecode, input, {}, e).position);
      want_message = std::string("runeweave-cli: ") + e.what() + " (line " + std::to_string(place.line) + ", column " +
                     std::to_string(place.column) + ")\n";
    }
    // Standard output has what came before the fault; an output file is
    // not replaced.
    Outcome got = Run({"decode", f.scheme, "failing.txt"});
    EXPECT_EQ(got.status, 1);
    EXPECT_LT(got.out.size(), f.input.size());
    EXPECT_EQ(got.err, want_message);
    Write("out.txt", "old");
    got = Run({"decode", f.scheme, "failing.txt", "-o", "out.txt"});
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, want_message);
    EXPECT_EQ(Read(dir_ / "out.txt"), "old");
  }
  // Base64 DECODE on the file's bytes, characters outside the alphabet (and
  // at or above U+0080) skipped as the text's would be.
  std::u16string encoded = ConvertText(u"Base64", Direction::kEncode, text, true, 0);
  encoded.insert(1000, u"\u00E9 \U0001F600\r\n=");
  Write("encoded.txt", Utf8(encoded));
  Outcome got = Run({"decode", "base64", "encoded.txt"});
  EXPECT_EQ(got.status, 0);
  EXPECT_TRUE(got.out == Utf8(ConvertText(u"Base64", Direction::kDecode, encoded, true, 0)));
  // ... and its failure: bytes that are not UTF-8, and nothing written.
  std::string bad;
  for (int i = 0; i < 200'000; ++i) bad += "QUJD";
  Write("bad.txt", bad + "/w==");
  got = Run({"decode", "base64", "bad.txt", "-o", "out.txt"});
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err, std::string(kNoMapping.substr(0, kNoMapping.size() - 1)) + " (line 1, column 800001)\n");
  EXPECT_EQ(Read(dir_ / "out.txt"), "old");
}

// An input through a pipe, longer than what is read before converting,
// gives what the same input in a file gives, failures included: every
// scheme both ways, decoders failing before and after the first megabytes,
// and text that is not UTF-8 from its start (read in the code page). Into
// an output file only a whole result goes.
TEST_F(CliTest, PipesGiveWhatFilesGive) {
  std::mt19937 rng(5);
  std::u16string text;
  while (text.size() < 4'400'000) {
    switch (rng() % 4) {
      case 0:
        text += u"caf\u00E9 \u6F22\u5B57 \U0001F600 ";
        break;
      case 1:
        text += u"\r\n";
        break;
      default:
        text += u"the quick <brown> fox & 100% a+b=c. ";
        break;
    }
  }
  const auto same = [&](std::vector<std::string> args, const std::string& input) {
    Write("in.txt", input);
    args.push_back("in.txt");
    const Outcome file = Run(args);
    args.pop_back();
    const Outcome piped = RunPiped(args, input);
    EXPECT_EQ(piped.status, file.status);
    EXPECT_EQ(piped.err, file.err);
    if (file.status == 0) {
      EXPECT_TRUE(piped.out == file.out) << "standard output";
    }
    Write("out.txt", "old");
    args.insert(args.end(), {"-o", "out.txt"});
    const Outcome into_file = RunPiped(args, input);
    EXPECT_EQ(into_file.status, file.status);
    EXPECT_EQ(into_file.err, file.err);
    EXPECT_TRUE(Read(dir_ / "out.txt") == (file.status == 0 ? file.out : "old")) << "output file";
    return file;
  };
  for (const Scheme& row : Schemes()) {
    const std::string name = Utf8(row.name);
    SCOPED_TRACE(name);
    EXPECT_EQ(same({"encode", name, "-k", "7"}, Utf8(text)).status, 0);
    const std::string encoded = Utf8(ConvertText(row.name, Direction::kEncode, text, true, 7));
    EXPECT_EQ(same({"decode", name, "-k", "7"}, encoded).status, 0);
  }
  const std::string url = Utf8(ConvertText(u"URL Encoding", Direction::kEncode, text, true, 0));
  const std::string codes = Utf8(ConvertText(u"ASCII Code", Direction::kEncode, text, true, 0));
  const std::string bits = Utf8(ConvertText(u"Binary", Direction::kEncode, text, true, 0));
  std::string abc;
  std::string spaced;  // ASCII Code with spaces, longer than the first megabytes
  while (abc.size() < (std::size_t{5} << 20)) {
    abc += "QUJD";
    spaced += "65 66 67 ";
  }
  const struct {
    const char* scheme;
    std::string input;
  } failures[] = {
      {"url", url.substr(0, 1000) + "%zz" + url.substr(1000)},
      {"url", url.substr(0, url.size() - 1000) + "%zz" + url.substr(url.size() - 1000)},
      {"ascii", codes.substr(0, codes.size() - 1001) + " " + codes.substr(codes.size() - 1001)},
      {"binary", bits.substr(0, bits.size() - 900) + "  " + bits.substr(bits.size() - 900)},
      // Just after the first megabytes, converted side by side as they come.
      {"binary", bits.substr(0, 5'000'000) + "  " + bits.substr(5'000'000)},
      // A "-" after the first megabytes makes it the separator after all;
      // so does a byte that is not UTF-8 make the input a code page's.
      {"ascii", spaced + "-66"},
      {"ascii", spaced + "6\xE9"},
      {"base64", abc + "/w=="},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.scheme);
    EXPECT_EQ(same({"decode", f.scheme}, f.input).status, 1);
  }
  // White space before and after the codes, which the text loses first.
  EXPECT_EQ(same({"decode", "binary"}, " \r\n\t" + bits + "\r\n ").status, 0);
  // One long code (zeros before it), then a "-": the separator.
  EXPECT_EQ(same({"decode", "ascii"}, std::string(std::size_t{5} << 20, '0') + "65-66").status, 0);
  // Cipher lines longer than a window or the megabyte held in memory: a
  // bad pair late in one (which empties it), a last single unit, short
  // lines and breaks of each kind around them; as ConvertText decodes them.
  const std::string line = Utf8(ConvertText(u"Simple Encryption", Direction::kEncode, text, true, 7));
  for (const std::string& lines : {line.substr(0, line.size() - 9) + "G" + line.substr(line.size() - 8) + "\r\n" + line,
                                   "41\r" + line + "4\n\n" + line.substr(0, 5)}) {
    const Outcome got = same({"decode", "simple-encryption", "-k", "7"}, lines);
    EXPECT_EQ(got.status, 0);
    EXPECT_TRUE(got.out ==
                Utf8(ConvertText(u"Simple Encryption", Direction::kDecode, DecodeUtf8Lenient(lines), true, 7)));
  }
  SCOPED_TRACE("Windows-1252");
  EXPECT_EQ(same({"encode", "base64"}, "caf\xE9 " + Utf8(text)).status, 0);
}

// A failure far into a long piped input is placed as in a file, though only
// the last megabytes of the input are kept: lines of CR LF, LF and lone CR,
// and characters of two and four bytes, before it.
TEST_F(CliTest, AFailureFarIntoAPipeIsPlacedAsInAFile) {
  std::string input;
  for (int i = 0; input.size() < (std::size_t{20} << 20); ++i) {
    input += i % 3 == 0 ? "a+b \xC3\xA9\r\n" : i % 3 == 1 ? "x%41\xF0\x9F\x98\x80\n" : "c\r";
  }
  input += "tail \xC3\xA9%zz";
  Write("in.txt", input);
  const Outcome file = Run({"decode", "url", "in.txt"});
  const Outcome piped = RunPiped({"decode", "url"}, input);
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(piped.status, 1);
  EXPECT_TRUE(file.err.ends_with(", column 7)\n")) << file.err;
  EXPECT_EQ(piped.err, file.err);
}

// Text whose first megabytes are UTF-8 has been converted as it came by the
// time a later byte shows that it is not: the program stops there and says
// why, where a file would have been read in the code page.
TEST_F(CliTest, APipeThatStopsBeingUtf8IsRefused) {
  const std::string text = std::string(std::size_t{6} << 20, 'a') + "caf\xE9";
  Write("in.txt", text);
  Outcome got = Run({"encode", "base64", "in.txt"});
  EXPECT_EQ(got.status, 0);
  EXPECT_TRUE(got.out.ends_with("YWFhY2Fmw6k=")) << "a file is read in the code page";
  std::string codes;
  while (codes.size() < (std::size_t{6} << 20)) codes += "01100001 ";
  // Converted a piece at a time, or side by side.
  for (const auto& [args, input] : {std::pair<std::vector<std::string>, std::string>{{"encode", "base64"}, text},
                                    {{"decode", "binary"}, codes + "caf\xE9"}}) {
    SCOPED_TRACE(args[1]);
    got = RunPiped(args, input);
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.err,
              "runeweave-cli: The input is not UTF-8 throughout: its first megabytes were, so it was converted as "
              "UTF-8 as it came. Give text in another encoding as a file\n");
  }
}

// A long input through a pipe takes a few megabytes of memory whatever its
// length: encoders and decoders streaming, and a conversion that reads the
// whole text first (ASCII Code DECODE) from a temporary file. (Sanitizers
// keep memory of their own.)
TEST_F(CliTest, LongPipesTakeBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "sanitizer build";
#endif
  constexpr std::size_t kTotal = std::size_t{256} << 20;
  constexpr long kBoundKib = 64 * 1024;
  const auto repeat = [](std::string unit) {
    std::string block;
    while (block.size() < (std::size_t{1} << 20)) block += unit;
    return block;
  };
  const struct {
    std::vector<std::string> args;
    std::string block;
    bool from_file = false;  // else through a pipe
  } cases[] = {
      {{"encode", "base64"}, repeat("caf\xC3\xA9 the quick brown fox\n")},
      {{"decode", "base64"}, repeat("Y2Fmw6kgdGhlIHF1aWNrIGZveCEK")},
      {{"decode", "url"}, repeat("caf%C3%A9+the%20fox%0A")},
      {{"encode", "binary"}, repeat("caf\xC3\xA9 the quick brown fox\n")},
      {{"decode", "binary"}, repeat("01100001 ")},
      {{"decode", "unicode"}, repeat("\\u0063af\\u00E9 ")},
      {{"decode", "ascii"}, repeat("72 105 ")},
      {{"decode", "simple-encryption", "-k", "7"}, repeat(Utf8(EncryptText(u"Hello", 7)) + "\n")},
      // One line, as the cipher writes it, through a pipe and from a file.
      {{"decode", "simple-encryption", "-k", "7"}, repeat("0123456789ABCDEF")},
      {{"decode", "simple-encryption", "-k", "7"}, repeat("0123456789ABCDEF"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + (c.from_file ? " from a file" : ""));
    const auto produce = [&](int fd) {
      for (std::size_t sent = 0; sent < kTotal; sent += c.block.size()) WriteAll(fd, c.block);
    };
    Outcome got;
    if (c.from_file) {
      const fs::path input = dir_ / "long.txt";
      const int fd = ::open(input.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ASSERT_GE(fd, 0);
      produce(fd);
      ::close(fd);
      std::vector<std::string> args = c.args;
      args.push_back(input.string());
      got = Run(args, "", "/dev/null");
      fs::remove(input);
    } else {
      got = RunPiped(c.args, produce, "/dev/null");
    }
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_GT(got.peak_kib, 0);
    EXPECT_LT(got.peak_kib, kBoundKib);
  }
}

// The result goes into an unnamed file until it is whole, so a converter
// killed while it writes leaves neither a changed output file nor a
// temporary file beside it.
TEST_F(CliTest, KilledWhileWritingLeavesNothingBehind) {
  std::string input;
  while (input.size() < (std::size_t{8} << 20)) input += "Killed while writing leaves nothing behind. ";
  Write("big.txt", input);
  const fs::path out = Write("out.txt", "old contents");
  std::string program = RUNEWEAVE_CLI_PATH;
  std::vector<std::string> args = {program, "encode", "binary", "big.txt", "-o", "out.txt"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Killed once it has written some of its result.
  const std::string io = "/proc/" + std::to_string(pid) + "/io";
  for (int i = 0; i < 20'000; ++i) {
    std::ifstream stats(io);
    std::string line;
    bool writing = false;
    while (std::getline(stats, line)) {
      if (line.starts_with("wchar: ") && std::stoull(line.substr(7)) > (std::size_t{1} << 20)) writing = true;
    }
    if (writing || !stats.is_open()) break;
    ::usleep(500);
  }
  ::kill(pid, SIGKILL);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big.txt", "out.txt"}));
  EXPECT_EQ(Read(out), "old contents");
}

// One line per candidate, best first; the status says whether any is worth
// offering. A control character in a preview is shown as U+FFFD, so each
// candidate stays one line of three fields.
TEST_F(CliTest, DetectPrintsTheCandidates) {
  Outcome got = Run({"detect"}, "hello%20world");
  EXPECT_TRUE(got.out.starts_with("URL Path Encoding\t")) << got.out;
  EXPECT_TRUE(got.out.find("\thello world\n") != std::string::npos) << got.out;
  EXPECT_EQ(got.status, 0);

  Write("tabs.txt", Utf8(ConvertText(*FindScheme(u"Base64"), Direction::kEncode, u"a\tb c, and a few more words", {})));
  got = Run({"detect", "tabs.txt"});
  EXPECT_TRUE(got.out.starts_with("Base64\t")) << got.out;
  EXPECT_TRUE(got.out.find("\ta\xEF\xBF\xBD"
                           "b c, and a few more words\n") != std::string::npos)
      << got.out;
  EXPECT_EQ(got.status, 0);

  got = Run({"detect"}, "The quick brown fox jumps over the lazy dog.");
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.err, "");

  got = Run({"detect", "missing.txt"});
  EXPECT_EQ(got.status, 2);
}

TEST_F(CliTest, ListHelpAndVersion) {
  Outcome got = Run({"list"});
  EXPECT_EQ(got.out,
            "Base64\nBinary\nHTML Encoding\nURL Encoding\nURL Path Encoding\n"
            "Quoted-Printable Encoding\nSimple Encryption\nASCII Code\nUnicode Escaping\n");
  EXPECT_EQ(got.status, 0);

  // The names a shell completes: every alias, in the table's order.
  got = Run({"list", "--aliases"});
  EXPECT_EQ(got.out,
            "base64\nbinary\nhtml\nurl\nurl-path\nquoted-printable\nqp\n"
            "simple-encryption\nascii\nunicode\n");
  EXPECT_EQ(got.status, 0);

  got = Run({"--version"});
  EXPECT_EQ(got.out, "runeweave-cli " RUNEWEAVE_VERSION "\n");
  EXPECT_EQ(got.status, 0);

  // --help wins over a mistake elsewhere on the line.
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    got = Run({"encode", "rot13", "--codepage", "klingon", flag});
    EXPECT_TRUE(got.out.starts_with("Usage: runeweave-cli encode SCHEME [FILE...] [options]\n")) << got.out;
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 0);
  }
}

}  // namespace
}  // namespace runeweave
