/*
 * Fetches many boards on a small pool of threads. Boards are grouped by site, each worker claims
 * whole sites from a shared counter under the mutex and fetches their boards in order, and the
 * calling thread waits on the condition variable for each result by index. It then hands the
 * results to the callback in board order, outside the lock.
 */
#include "apps/jixia-fetch/all_boards.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace jixia::fetch_tool {

void FetchAllBoards(const std::vector<const ListingSource*>& boards,
                    const BoardFetchSettings& settings, int jobs,
                    const std::function<void(size_t index, BoardResult& result)>& done) {
  // Board indices grouped by site, sites in order of first appearance.
  std::vector<std::vector<size_t>> sites;
  std::map<Text, size_t> siteIndex;
  for (size_t i = 0; i < boards.size(); ++i) {
    // emplace inserts only the first time a site is seen, so `added` says when a new group must be
    // appended; later boards of that site join the group already there.
    const auto [it, added] = siteIndex.emplace(boards[i]->site, sites.size());
    if (added) sites.emplace_back();
    sites[it->second].push_back(i);
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<BoardResult>> results(boards.size());
  size_t nextSite = 0;
  const auto work = [&] {
    for (;;) {
      size_t site;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (nextSite == sites.size()) return;
        site = nextSite++;
      }
      for (const size_t i : sites[site]) {
        BoardResult result = FetchBoard(*boards[i], settings);
        std::lock_guard<std::mutex> lock(mutex);
        results[i] = std::move(result);
        changed.notify_all();
      }
    }
  };
  std::vector<std::thread> threads;
  // A thread takes a whole site, so more threads than sites would idle; jobs of zero or less still
  // gives one thread, and no boards gives no threads and an empty wait loop.
  const size_t threadCount = std::min<size_t>(std::max(jobs, 1), sites.size());
  for (size_t t = 0; t < threadCount; ++t) threads.emplace_back(work);
  for (size_t i = 0; i < boards.size(); ++i) {
    std::unique_lock<std::mutex> lock(mutex);
    // Waiting by index in order holds back a finished later board until every earlier one has been
    // delivered.
    changed.wait(lock, [&] { return results[i].has_value(); });
    BoardResult result = std::move(*results[i]);
    lock.unlock();
    done(i, result);
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace jixia::fetch_tool
