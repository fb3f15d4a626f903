// runeweave-cli: the conversions of the window from the command line (see
// cli/run.h).

#include <string_view>
#include <vector>

#include "cli/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return runeweave::cli::Run(args);
}
