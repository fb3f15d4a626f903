#include "app/named_mutex.h"

#include <fcntl.h>
#include <semaphore.h>

#include <string>

namespace runeweave {

void CreateNamedMutex(const char* name) noexcept {
  try {
    const std::string path = std::string("/") + name;
    // Not owned by anyone (its count starts at 1); the handle is deliberately
    // never closed, so the name stays held for the life of the process.
    [[maybe_unused]] sem_t* handle = sem_open(path.c_str(), O_CREAT, 0600, 1u);
  } catch (...) {
  }
}

}  // namespace runeweave
