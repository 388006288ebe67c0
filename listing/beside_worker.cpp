/*
 * Runs queued jobs on one thread started with the first Start and holds Start's caller while the
 * queue is full. Work keeps the running job at the queue's front until it finishes. Wait and the
 * destructor block on the same condition until the queue drains.
 */
#include "listing/beside_worker.h"

#include <utility>

namespace jixia {

BesideWorker::~BesideWorker() {
  {
    std::unique_lock lock(mutex_);
    // Drains every queued job before stopping, so the worker never returns with work left.
    changed_.wait(lock, [this] { return jobs_.empty(); });
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BesideWorker::Start(std::function<void()> job) {
  if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
  {
    std::unique_lock lock(mutex_);
    // The job in hand and `waiting_` more.
    changed_.wait(lock, [this] { return jobs_.size() <= waiting_; });
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void BesideWorker::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty(); });
  // Clears the stored failure, so each exception is rethrown by one Wait only.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void BesideWorker::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    // Only this thread removes jobs: the front stays valid while it runs.
    std::function<void()>& job = jobs_.front();
    lock.unlock();
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    jobs_.pop_front();
    changed_.notify_all();
  }
}

}  // namespace jixia
