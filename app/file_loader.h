// Loading a text file for a text box off the user-interface thread: read a
// few megabytes at a time (so that it can be cancelled and show its
// progress), decoded by the rules of "Load from file...", and made ready for
// the box by the box rules, line index included.

#ifndef RUNEWEAVE_APP_FILE_LOADER_H_
#define RUNEWEAVE_APP_FILE_LOADER_H_

#include <QString>

#include <atomic>
#include <optional>
#include <string>

#include "editor/text_buffer.h"
#include "textfiles/encodings.h"

namespace runeweave {

struct LoadedText {
  bool changed = false;  // false: the box's text is this text already
  IndexedText text;      // the box's new text when `changed`
};

// The file at `path` (native encoding of the name) read and decoded as
// LoadTextFile does, with `codepage` for the second attempt, and made ready
// for a box that shows `shown` and takes at most `capacity` units. Raises the
// loading's errors, and EInvalidOperation(kMemoCapacityMessage) for a text
// the box cannot take; nothing when `cancel` was set meanwhile. `permille`
// follows the work, 0 to 1000.
// `read_as`, when given, is told what the file was read as.
std::optional<LoadedText> LoadForBox(const std::string& path, const std::string& codepage, const QString& shown,
                                     qsizetype capacity, const std::atomic<bool>& cancel, std::atomic<int>& permille,
                                     ReadAs* read_as = nullptr);

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_FILE_LOADER_H_
