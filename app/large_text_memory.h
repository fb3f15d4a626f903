// Memory for texts of many megabytes.
//
// By default glibc gives every block of more than 32 MiB its own mapping,
// unmapped again when it is freed, and hands free memory at the top of the
// heap back to the system. On a big text each keystroke then allocates the
// conversion's result and the output box's copy of it in fresh pages, and
// the kernel clears every page before the first write: two thirds of a
// keystroke's time on a 10 MiB input went there. So while the user types,
// freed blocks stay with the process and are reused; once the typing stops
// for a moment, what is free goes back to the system.

#ifndef RUNEWEAVE_APP_LARGE_TEXT_MEMORY_H_
#define RUNEWEAVE_APP_LARGE_TEXT_MEMORY_H_

#include <QObject>

class QTimer;

namespace runeweave {

// Keeps freed memory for reuse: every block from the heap, none given back
// when freed. Call once, first thing in main.
void KeepFreedMemoryForReuse();

// Gives the free memory of the heap back to the system.
void ReleaseFreedMemory();

// Calls ReleaseFreedMemory once no conversion ran for `idle_ms`.
class FreedMemoryReleaser : public QObject {
  Q_OBJECT

 public:
  explicit FreedMemoryReleaser(int idle_ms, QObject* parent = nullptr);

  // A conversion ran: restarts the wait.
  void conversionRan();

 private:
  QTimer* timer_;
};

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_LARGE_TEXT_MEMORY_H_
