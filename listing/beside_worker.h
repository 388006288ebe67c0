// One job at a time on a thread of its own, so that the caller goes on with
// its next step (requesting the next page) while the last one is worked on.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace jixia {

class BesideWorker {
 public:
  BesideWorker() = default;
  // Waits for the job in hand (an exception it threw is dropped).
  ~BesideWorker();
  BesideWorker(const BesideWorker&) = delete;
  BesideWorker& operator=(const BesideWorker&) = delete;

  // Waits for the job in hand (Wait), then starts `job` and returns at once.
  // The thread is started with the first job.
  void Start(std::function<void()> job);

  // Returns once no job is in hand; rethrows what the last job threw.
  void Wait();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;  // the job in hand; empty when none
  std::exception_ptr failure_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace jixia
