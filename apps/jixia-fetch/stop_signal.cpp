#include "apps/jixia-fetch/stop_signal.h"

#include <atomic>
#include <csignal>

namespace jixia::fetch_tool {
namespace {

std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// Made before any handler is installed and never destroyed, so the handler
// only stores two lock-free flags.
FetchCancel* const stopCancel = new FetchCancel();

void Note(int signal) {
  noted.store(signal);
  stopCancel->Cancel();
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() {
  return noted.load();
}

std::shared_ptr<const FetchCancel> StopCancel() {
  // Shares the process-wide switch without ever deleting it.
  return std::shared_ptr<const FetchCancel>(stopCancel, [](const FetchCancel*) {});
}

bool PauseUnlessStopped(long long milliseconds) {
  return stopCancel->Pause(milliseconds);
}

}  // namespace jixia::fetch_tool
