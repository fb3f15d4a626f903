// runeweave-cli: converts a file or standard input by one scheme and
// direction, exactly as the window's pipeline does, and writes the result
// as the window's "Save to file..." writes it.
//
// The input is read (a file is mapped, not copied) and fed to the engine's
// StreamConverter a piece at a time; each piece of the result is written as
// it comes, to standard output or into the new file that replaces the
// output file once the whole result is there. A conversion that can fail
// keeps its result back from standard output until it has succeeded.
//
// Exit status: 0 on success; 1 when the conversion fails (the error's
// message on standard error, nothing written); 2 for a usage error or an
// input or output that cannot be used.

#ifndef RUNEWEAVE_CLI_RUN_H_
#define RUNEWEAVE_CLI_RUN_H_

#include <span>
#include <string_view>

namespace runeweave::cli {

inline constexpr int kSuccess = 0;
inline constexpr int kConversionFailed = 1;
inline constexpr int kUnusable = 2;

// Runs the command line `args` (without the program name); the exit status.
int Run(std::span<const std::string_view> args);

}  // namespace runeweave::cli

#endif  // RUNEWEAVE_CLI_RUN_H_
