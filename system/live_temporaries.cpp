#include "system/live_temporaries.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace morv {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 16;

enum SlotState : int { kFree = 0, kFilling = 1, kLive = 2 };

// What the handler reads: each path is complete before its slot is marked live.
char paths[kSlots][PATH_MAX];
std::atomic<int> states[kSlots];
struct sigaction previous[3];

std::mutex installing;
int liveCount = 0;

int IndexOf(int number) {
  for (int index = 0; index < 3; ++index)
    if (kSignals[index] == number) return index;
  return -1;
}

void RemoveLiveTemporaries() {
  for (int slot = 0; slot < kSlots; ++slot)
    if (states[slot].load() == kLive) unlink(paths[slot]);
}

// Only async-signal-safe calls.
void OnEndSignal(int number, siginfo_t* info, void* context) {
  const int index = IndexOf(number);
  if (index < 0) return;
  const struct sigaction& before = previous[index];
  if ((before.sa_flags & SA_SIGINFO) != 0) {
    before.sa_sigaction(number, info, context);
    return;
  }
  if (before.sa_handler == SIG_IGN) return;
  if (before.sa_handler != SIG_DFL) {
    before.sa_handler(number);
    return;
  }
  RemoveLiveTemporaries();
  // The signal is held while its handler runs: raised again under its default action, it
  // ends the program as soon as the handler returns.
  struct sigaction fallback;
  std::memset(&fallback, 0, sizeof fallback);
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  raise(number);
}

void InstallHandlers() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = OnEndSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (int index = 0; index < 3; ++index) sigaction(kSignals[index], &action, &previous[index]);
}

void RestoreHandlers() {
  for (int index = 0; index < 3; ++index) sigaction(kSignals[index], &previous[index], nullptr);
}

}  // namespace

EndSignalsHeld::EndSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int number : kSignals) sigaddset(&held, number);
  pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

EndSignalsHeld::~EndSignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

int RegisterTemporary(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    int expected = kFree;
    if (!states[slot].compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(paths[slot], path, length + 1);
    {
      const std::lock_guard<std::mutex> lock(installing);
      if (liveCount++ == 0) InstallHandlers();
    }
    states[slot].store(kLive);
    return slot;
  }
  return -1;
}

void ForgetTemporary(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  states[slot].store(kFilling);
  {
    const std::lock_guard<std::mutex> lock(installing);
    if (--liveCount == 0) RestoreHandlers();
  }
  states[slot].store(kFree);
}

}  // namespace morv
