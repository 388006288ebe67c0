// The feed server's fetches: one board and page count fetched once for all
// the requests that want it while it runs and within the cache time after
// it began. A fetch in which a page failed is reused for a short while only
// (so that a site that is down is not asked at every request), and never
// for the whole cache time.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "listing/board_scheduler.h"

namespace jixia::fetch_tool {

using SharedBoard = std::shared_ptr<const FetchedBoard>;

class FeedCache {
 public:
  using Done = std::function<void(SharedBoard)>;

  // Fetches go through a scheduler of `workers` (one request at a time
  // against a site). A fetch is reused for `cacheSeconds` after it began,
  // one with a failed page for at most `failureSeconds`.
  FeedCache(const BoardFetchSettings& fetch, int cacheSeconds, int failureSeconds, int workers);
  // Closes (see Close).
  ~FeedCache();
  FeedCache(const FeedCache&) = delete;
  FeedCache& operator=(const FeedCache&) = delete;

  // Calls `done` with the fetch of `pages` pages of `source`: at once, on
  // this thread, when one that may still be reused is at hand; else when
  // the fetch running or started now ends, on its worker thread. After
  // Close, at once with null.
  void Want(const ListingSource& source, int pages, Done done);

  // The last result line of `source` (apps/jixia-fetch/board_check.h);
  // empty before its first fetch ended.
  std::string LastResult(const ListingSource& source);

  // Refuses further wants, ends every fetch before its next page and waits
  // until each waiting `done` has been called.
  void Close();

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    SharedBoard result;
    Clock::time_point started;  // of `result`'s fetch
    bool fetching = false;
    std::vector<Done> waiting;
  };

  bool Reusable(const Entry& entry, Clock::time_point now) const;
  void Fetch(const ListingSource& source, int pages, Entry& entry);
  void Finish(const ListingSource& source, Entry& entry, Clock::time_point started,
              SharedBoard result);

  BoardFetchSettings fetch_;
  Clock::duration cacheTime_;
  Clock::duration failureTime_;
  std::mutex mutex_;
  bool closed_ = false;
  std::map<std::pair<const ListingSource*, int>, Entry> entries_;
  std::map<const ListingSource*, std::string> last_;
  // Last: its fetches end (and their callbacks into this cache run) first.
  BoardScheduler scheduler_;
};

}  // namespace jixia::fetch_tool
