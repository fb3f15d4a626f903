// A system-wide named object that marks a running instance, in the place of
// a named mutex. POSIX has no named mutexes; the nearest facility is a named
// semaphore. Nothing waits on it and nothing examines whether it existed
// before: a second instance starts and runs like the first.

#ifndef RUNEWEAVE_APP_NAMED_MUTEX_H_
#define RUNEWEAVE_APP_NAMED_MUTEX_H_

namespace runeweave {

// Creates (or opens) the named semaphore "/<name>", readable and writable by
// this user only, and keeps it open until the process ends. A failure is
// ignored.
void CreateNamedMutex(const char* name) noexcept;

}  // namespace runeweave

#endif  // RUNEWEAVE_APP_NAMED_MUTEX_H_
