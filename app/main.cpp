// Runeweave: converts text between its plain form and nine encodings.

#include <memory>

#include "app/window_program.h"
#include "net/curl_transport.h"

int main(int argc, char* argv[]) {
  // The program's one transport: the update check and the feedback form
  // post through it.
  return runeweave::RunWindowProgram(argc, argv, std::make_shared<runeweave::CurlTransport>());
}
