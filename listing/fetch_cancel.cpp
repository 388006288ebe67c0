/*
 * Pause sleeps in slices of at most 10 ms and checks the switch between them. A 25 ms pause runs
 * as 10, 10 and 5 ms, and a switch already set returns false at once.
 */
#include "listing/fetch_cancel.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace jixia {

bool FetchCancel::Pause(long long milliseconds) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!Cancelled()) {
    const auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return true;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10)));
  }
  return false;
}

}  // namespace jixia
