// A switch that ends fetches early: set once from any thread (a signal
// handler too: setting it only stores a lock-free flag), read by the fetches
// before each page and while they pause.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace jixia {

class FetchCancel {
 public:
  // A switch of its own, also cancelled once one of `parents` (null ones
  // ignored) is.
  explicit FetchCancel(std::vector<std::shared_ptr<const FetchCancel>> parents = {})
      : parents_(std::move(parents)) {}

  void Cancel() { cancelled_.store(true); }
  bool Cancelled() const {
    if (cancelled_.load()) return true;
    for (const auto& parent : parents_) {
      if (parent && parent->Cancelled()) return true;
    }
    return false;
  }

  // Waits `milliseconds` in short slices; false when cancelled before the
  // time was up.
  bool Pause(long long milliseconds) const;

 private:
  std::atomic<bool> cancelled_{false};
  std::vector<std::shared_ptr<const FetchCancel>> parents_;
};

}  // namespace jixia
