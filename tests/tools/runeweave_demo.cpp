// The window program with the hidden options of demo_hooks.h, which scripts
// and tests use to drive it and to take pictures of it.

#include <memory>

#include "app/window_program.h"
#include "net/curl_transport.h"
#include "tests/tools/demo_hooks.h"

int main(int argc, char* argv[]) {
  return runeweave::RunWindowProgram(argc, argv, std::make_shared<runeweave::CurlTransport>(),
                                     runeweave::InstallDemoHooks);
}
