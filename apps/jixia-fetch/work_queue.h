// Items handed to background workers in the order given: what a watch sends
// on (programs to run, pushes) must never hold the watch itself.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace jixia::fetch_tool {

template <typename Item>
class WorkQueue {
 public:
  // `workers` threads call `work` for each item (none when `workers` is 0:
  // items are then dropped).
  WorkQueue(int workers, std::function<void(const Item&)> work) : work_(std::move(work)) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  // Stop(), then waits for the items in hand.
  ~WorkQueue() {
    Stop();
    for (std::thread& thread : threads_) thread.join();
  }
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void Add(Item item) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || threads_.empty()) return;
    queue_.push_back(std::move(item));
    changed_.notify_one();
  }

  // Drops what is queued; later items are dropped too.
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
    changed_.notify_all();
  }

  // True once Stop was called (for work that can end early).
  bool Stopping() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_;
  }

 private:
  void Work() {
    for (;;) {
      Item item;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        item = std::move(queue_.front());
        queue_.pop_front();
      }
      work_(item);
    }
  }

  std::function<void(const Item&)> work_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // last: they end before the rest goes
};

}  // namespace jixia::fetch_tool
