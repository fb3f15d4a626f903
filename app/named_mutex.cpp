#include "app/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace runeweave {
namespace {

// The marker this process holds; -1 while it holds none.
int marker_fd = -1;
std::string marker_path;

// Attempts at taking the marker, a millisecond apart, before giving up.
// Another instance takes the file for itself only for the moment it needs
// to remove it.
constexpr int kAttempts = 100;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The user's runtime folder, or an empty text when there is none fit for
// the marker: others must not be able to put a file of that name there.
std::string RuntimeFolder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (!folder || folder[0] != '/') return {};
  struct stat info {};
  if (::stat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return {};
  }
  return folder;
}

void ReleaseNamedMutex() {
  if (marker_fd < 0) return;
  // Only with no other instance left holding it can the file go: an
  // exclusive lock is granted only then. The file is removed only if it is
  // still the one locked, not one a newer instance has made since.
  if (::flock(marker_fd, LOCK_EX | LOCK_NB) == 0) {
    struct stat held {};
    struct stat named {};
    if (::fstat(marker_fd, &held) == 0 && ::lstat(marker_path.c_str(), &named) == 0 && SameFile(held, named)) {
      ::unlink(marker_path.c_str());
    }
  }
  ::close(marker_fd);
  marker_fd = -1;
}

}  // namespace

void CreateNamedMutex(const char* name) noexcept {
  try {
    if (marker_fd >= 0 || !name || !*name || std::strchr(name, '/')) return;
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return;
    const std::string path = folder + '/' + name + ".lock";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd < 0) return;
      if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        // An instance that is ending holds it for a moment to remove it.
        ::close(fd);
        if (errno != EWOULDBLOCK) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      // The file may have been removed between the open and the lock by an
      // instance that ended; then a new one is made.
      struct stat held {};
      struct stat named {};
      if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(held, named)) {
        marker_fd = fd;
        marker_path = path;
        std::atexit(ReleaseNamedMutex);
        return;
      }
      ::close(fd);
    }
  } catch (...) {
  }
}

}  // namespace runeweave
