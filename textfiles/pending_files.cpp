#include "textfiles/pending_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace runeweave {
namespace {

// A few saves at once at most (the window saves one file at a time, the
// command line one output).
constexpr int kSlots = 16;

enum SlotState : int { kFree, kFilling, kListed };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

Slot g_slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction g_previous[2];

void RemoveListed() noexcept {
  for (Slot& slot : g_slots) {
    if (slot.state.load(std::memory_order_acquire) == kListed) ::unlink(slot.path);
  }
}

// Only async-signal-safe calls: unlink, sigaction, raise.
void OnSignal(int signal, siginfo_t* info, void* context) {
  const int which = signal == SIGINT ? 0 : 1;
  const struct sigaction& previous = g_previous[which];
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL) {
    if (previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) previous.sa_handler(signal);
    return;
  }
  // The signal ends the program: the files go first. The signal is blocked
  // while this runs, so the raised one ends the program on return.
  RemoveListed();
  ::sigaction(signal, &previous, nullptr);
  ::raise(signal);
}

void InstallHandlers() noexcept {
  for (int i = 0; i < 2; ++i) {
    if (::sigaction(kSignals[i], nullptr, &g_previous[i]) != 0) continue;
    if (!(g_previous[i].sa_flags & SA_SIGINFO) && g_previous[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSignals[i], &action, nullptr);
  }
}

}  // namespace

int ListPendingFile(const char* path) noexcept {
  static std::once_flag installed;
  try {
    std::call_once(installed, InstallHandlers);
  } catch (...) {
    return -1;
  }
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) continue;
    std::memcpy(g_slots[i].path, path, length + 1);
    g_slots[i].state.store(kListed, std::memory_order_release);
    return i;
  }
  return -1;
}

void ForgetPendingFile(int slot) noexcept {
  if (slot < 0 || slot >= kSlots) return;
  g_slots[slot].state.store(kFree, std::memory_order_release);
}

}  // namespace runeweave
