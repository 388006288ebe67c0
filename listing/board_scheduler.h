// Fetches many boards at once, the way the sites want to be read: one request
// at a time against a site (its host and port), sites at the same time. The
// window, jixia-fetch's --all, --check and --serve and the watch all hand
// their boards to it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "listing/board_fetch.h"

namespace jixia {

class BoardScheduler {
 public:
  using Done = std::function<void(FetchedBoard&)>;

  // Up to `workers` boards (of different sites) fetch at the same time.
  explicit BoardScheduler(int workers);
  // Cancels what runs and waits for it (see CancelAll).
  ~BoardScheduler();
  BoardScheduler(const BoardScheduler&) = delete;
  BoardScheduler& operator=(const BoardScheduler&) = delete;

  // Queues a fetch of `source` (which must outlive it). It starts once no
  // other board of its site is fetching and a worker is free, in the order
  // queued within a site. `done` runs on the worker thread when it ended,
  // also when it was cancelled (its report says where it stopped).
  void Submit(const ListingSource& source, BoardFetchSettings settings, Done done);

  // Every fetch queued or running ends before its next page; queued ones end
  // before their first. Later Submit calls run as usual.
  void CancelAll();

  // Waits until nothing is queued or running.
  void WaitIdle();
  // The same for at most `timeout`; false when something still runs then.
  bool WaitIdleFor(std::chrono::milliseconds timeout);

 private:
  struct Job {
    const ListingSource* source;
    BoardFetchSettings settings;
    Done done;
  };

  void Work();
  // Takes the next job of a site that is not fetching; false when stopping.
  bool Take(Job* job, std::string* site);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> sites_;                 // host:port, in order of first Submit
  std::map<std::string, std::deque<Job>> queues_;  // by site
  std::map<std::string, bool> fetching_;
  size_t pending_ = 0;  // queued and running jobs
  bool stopping_ = false;
  std::shared_ptr<FetchCancel> cancel_;
  std::vector<std::thread> workers_;
};

// Fetches `boards` through a scheduler and calls `done` on the calling thread
// for each, in the order of `boards`, as soon as it and those before it are
// fetched.
void FetchBoardsInOrder(const std::vector<const ListingSource*>& boards,
                        const BoardFetchSettings& settings, int workers,
                        const std::function<void(size_t index, FetchedBoard& board)>& done);

}  // namespace jixia
