// Jobs run one at a time, in the order given, on a thread of their own, so
// that the caller goes on with its next step (requesting the next page) while
// the last ones are worked on.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace jixia {

class BesideWorker {
 public:
  // At most `waiting` jobs wait besides the one in hand: Start holds the
  // caller beyond that (a fetch then keeps no more pages than that in memory).
  explicit BesideWorker(size_t waiting = 4) : waiting_(waiting) {}
  // Waits for the jobs given (an exception one threw is dropped).
  ~BesideWorker();
  BesideWorker(const BesideWorker&) = delete;
  BesideWorker& operator=(const BesideWorker&) = delete;

  // Queues `job` and returns, once fewer than `waiting` jobs wait. The thread
  // is started with the first job.
  void Start(std::function<void()> job);

  // Returns once every job given has run; rethrows the first exception one
  // threw since the last Wait.
  void Wait();

 private:
  void Work();

  const size_t waiting_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;  // the job in hand first
  std::exception_ptr failure_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace jixia
