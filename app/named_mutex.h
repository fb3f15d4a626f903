// A per-user marker of a running instance, in the place of a named mutex.
//
// POSIX has no named mutexes, and its nearest facility, a named semaphore,
// outlives the process that made it (it stays in /dev/shm until removed).
// The marker here goes with the process instead: each instance holds a
// shared lock (flock) on the file "<name>.lock" in the user's runtime
// folder ($XDG_RUNTIME_DIR), which the kernel drops when the process ends,
// however it ends. The instance that ends last, normally, removes the file,
// so nothing is left behind; after a crash the empty file stays until the
// next instance ends (or the session's runtime folder goes).
//
// Nothing waits on the marker and nothing examines whether it existed
// before: a second instance starts and runs like the first.

#ifndef RUNEWEAVE_APP_NAMED_MUTEX_H_
#define RUNEWEAVE_APP_NAMED_MUTEX_H_

namespace runeweave {

// Takes the marker `name` (a file name without "/") for the life of the
// process. Without a runtime folder that is the user's own (an absolute
// $XDG_RUNTIME_DIR, a folder this user owns that no one else may write
// into), there is no marker. Every failure is ignored.
void CreateNamedMutex(const char* name) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_NAMED_MUTEX_H_
