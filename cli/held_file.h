// The room a converter holds a long stretch of its result in until it is
// certain (engine/stream.h, HeldBytes): an unnamed temporary file, so that
// the stretch takes no memory however long it grows.

#ifndef RUNEWEAVE_CLI_HELD_FILE_H_
#define RUNEWEAVE_CLI_HELD_FILE_H_

#include <memory>
#include <system_error>

#include "engine/stream.h"

namespace runeweave::cli {

// Raised by HandOn when the file cannot be read back.
class HeldFileUnreadable : public std::system_error {
 public:
  using std::system_error::system_error;
};

// A temporary file to hold bytes in, or nullptr where none can be made.
// What it cannot take (no room left) is held in memory after what it took.
std::unique_ptr<HeldBytes> HeldInTemporaryFile();

}  // namespace runeweave::cli

#endif  // RUNEWEAVE_CLI_HELD_FILE_H_
