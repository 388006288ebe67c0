/*
 * Keeps one queue of jobs per site and a pool of worker threads. Each worker takes a job from a
 * site not already fetching, runs it, then frees the site. A shared cancel switch, replaced by
 * CancelAll, is chained into every submitted job's own switch. pending_ counts queued and running
 * jobs for the idle waits, and the one condition variable wakes both idle workers and waiters.
 */
#include "listing/board_scheduler.h"

#include <algorithm>
#include <optional>

#include "net/url_parts.h"

namespace jixia {

BoardScheduler::BoardScheduler(int workers) : cancel_(std::make_shared<FetchCancel>()) {
  // A count below 1 still gets one worker.
  for (int i = 0; i < std::max(workers, 1); ++i) workers_.emplace_back([this] { Work(); });
}

BoardScheduler::~BoardScheduler() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_->Cancel();
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void BoardScheduler::Submit(const ListingSource& source, BoardFetchSettings settings, Done done) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The job answers to its caller's switch and to the scheduler's of the moment.
  settings.cancel = std::make_shared<FetchCancel>(
      std::vector<std::shared_ptr<const FetchCancel>>{settings.cancel, cancel_});
  const std::string site = UrlHost(source.urlPrefix, false, true);
  // Queues are never erased, so each site enters sites_ once.
  if (!queues_.contains(site)) sites_.push_back(site);
  queues_[site].push_back({&source, std::move(settings), std::move(done)});
  ++pending_;
  changed_.notify_all();
}

void BoardScheduler::CancelAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancel_->Cancel();
  // The old switch stays set for the jobs already chained to it; the fresh one leaves later
  // submissions running.
  cancel_ = std::make_shared<FetchCancel>();
}

void BoardScheduler::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return pending_ == 0; });
}

bool BoardScheduler::WaitIdleFor(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return pending_ == 0; });
}

bool BoardScheduler::Take(Job* job, std::string* site) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    for (const std::string& name : sites_) {
      std::deque<Job>& queue = queues_[name];
      // Sites are scanned from the first submitted each time, and fetching_ entries start out
      // false.
      if (queue.empty() || fetching_[name]) continue;
      *job = std::move(queue.front());
      queue.pop_front();
      fetching_[name] = true;
      *site = name;
      return true;
    }
    // Queued jobs still run after the destructor's cancel: they end at once.
    if (stopping_ && std::all_of(queues_.begin(), queues_.end(),
                                 [](const auto& entry) { return entry.second.empty(); })) {
      return false;
    }
    changed_.wait(lock);
  }
}

void BoardScheduler::Work() {
  Job job;
  std::string site;
  while (Take(&job, &site)) {
    FetchedBoard board = FetchBoard(*job.source, job.settings);
    if (job.done) job.done(board);
    std::lock_guard<std::mutex> lock(mutex_);
    // The site is freed only after done returns, so the next job of that site starts after its
    // predecessor's callback.
    fetching_[site] = false;
    --pending_;
    changed_.notify_all();
  }
}

void FetchBoardsInOrder(const std::vector<const ListingSource*>& boards,
                        const BoardFetchSettings& settings, int workers,
                        const std::function<void(size_t index, FetchedBoard& board)>& done) {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::optional<FetchedBoard>> results(boards.size());
  // Declared after the locals its callbacks capture by reference, so it is destroyed, joining its
  // workers, before them.
  BoardScheduler scheduler(workers);
  for (size_t i = 0; i < boards.size(); ++i) {
    scheduler.Submit(*boards[i], settings, [&, i](FetchedBoard& board) {
      std::lock_guard<std::mutex> lock(mutex);
      results[i].emplace(std::move(board));
      arrived.notify_all();
    });
  }
  for (size_t i = 0; i < boards.size(); ++i) {
    std::unique_lock<std::mutex> lock(mutex);
    arrived.wait(lock, [&] { return results[i].has_value(); });
    FetchedBoard board = std::move(*results[i]);
    results[i].reset();
    lock.unlock();
    done(i, board);
  }
}

}  // namespace jixia
