/*
 * Shares board fetches among concurrent requests, keyed by source address and page count. Want
 * answers at once from a reusable entry; otherwise it adds the callback to the entry's waiting
 * list and starts one Fetch if none is running. The scheduler's worker then calls Finish, which
 * stores the result and the source's health line under the mutex and calls the waiting callbacks
 * outside it. Entries are never erased, so the Entry reference held by a running fetch stays valid
 * in the map.
 */
#include "apps/jixia-fetch/feed_cache.h"

#include <algorithm>

#include "apps/jixia-fetch/board_check.h"

namespace jixia::fetch_tool {

// The failure time is capped at the cache time: with 10 s and 15 s, a failed fetch is reused for
// 10 s.
FeedCache::FeedCache(const BoardFetchSettings& fetch, int cacheSeconds, int failureSeconds,
                     int workers)
    : fetch_(fetch),
      cacheTime_(std::chrono::seconds(cacheSeconds)),
      failureTime_(std::chrono::seconds(std::min(cacheSeconds, failureSeconds))),
      scheduler_(workers) {}

FeedCache::~FeedCache() {
  // Closing before the members are destroyed lets running fetches finish their callbacks into this
  // cache while it is still whole.
  Close();
}

bool FeedCache::Reusable(const Entry& entry, Clock::time_point now) const {
  if (!entry.result) return false;
  const bool failed = !entry.result->Report().failures.empty();
  // Age is measured from the fetch's start. With a cache time of 60 s and a failure time of 15 s,
  // a fetch with a failed page that began 20 s ago is fetched again, while a clean one is still
  // reused.
  return now - entry.started < (failed ? failureTime_ : cacheTime_);
}

void FeedCache::Want(const ListingSource& source, int pages, Done done) {
  std::unique_lock lock(mutex_);
  if (closed_) {
    lock.unlock();
    done(nullptr);
    return;
  }
  // The first want for a key creates an empty entry; map nodes keep their addresses, which Fetch
  // relies on.
  Entry& entry = entries_[{&source, pages}];
  // While a fetch runs, new wants wait for it even if an older result is still within its time.
  if (!entry.fetching && Reusable(entry, Clock::now())) {
    const SharedBoard result = entry.result;
    lock.unlock();
    // `done` runs after unlocking, so a callback that calls Want again does not deadlock on the
    // non-recursive mutex.
    done(result);
    return;
  }
  entry.waiting.push_back(std::move(done));
  // Only a want that finds no fetch running starts one; later ones just join `waiting`.
  if (!entry.fetching) Fetch(source, pages, entry);
}

// Called with the lock held.
void FeedCache::Fetch(const ListingSource& source, int pages, Entry& entry) {
  entry.fetching = true;
  BoardFetchSettings settings = fetch_;
  settings.pages = std::to_string(pages);
  // Taken at submission, so the cache time counts from when the fetch began, not from when it
  // ended.
  const Clock::time_point started = Clock::now();
  scheduler_.Submit(source, settings, [this, &source, &entry, started](FetchedBoard& board) {
    SharedBoard result;
    try {
      result = std::make_shared<const FetchedBoard>(std::move(board));
    } catch (...) {
      // The waiting requests get no result rather than waiting forever.
    }
    Finish(source, entry, started, std::move(result));
  });
}

void FeedCache::Finish(const ListingSource& source, Entry& entry, Clock::time_point started,
                       SharedBoard result) {
  std::vector<Done> waiting;
  {
    std::lock_guard lock(mutex_);
    // A null result keeps the previous result and its start time; its waiters still get null.
    entry.fetching = false;
    if (result) {
      entry.result = result;
      entry.started = started;
      last_[&source] = HealthLine(HealthOf(*result));
    }
    // Swapping under the lock empties the list, so a want arriving afterwards starts a new fetch
    // instead of being lost.
    waiting.swap(entry.waiting);
  }
  for (Done& done : waiting) done(result);
}

std::string FeedCache::LastResult(const ListingSource& source) {
  std::lock_guard lock(mutex_);
  const auto it = last_.find(&source);
  return it == last_.end() ? std::string() : it->second;
}

void FeedCache::Close() {
  {
    std::lock_guard lock(mutex_);
    // Close may be called again, for example by the destructor after an explicit call; only the
    // first call cancels and waits.
    if (closed_) return;
    closed_ = true;
  }
  // Setting closed_ first means no new fetch can be started while the running ones are cancelled
  // and waited for.
  scheduler_.CancelAll();
  scheduler_.WaitIdle();
}

}  // namespace jixia::fetch_tool
