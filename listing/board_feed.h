// The hand-over between the threads that fetch a window's boards and the
// window's own thread: what each fetch added, page by page, with its rows
// already prepared for showing (shown text and sort keys, made on the
// fetching thread), and how it ended. The window takes whatever arrived when
// it is woken; the fetching threads touch nothing of the window.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "listing/board_fetch.h"
#include "listing/board_scheduler.h"
#include "listing/cell_sort_key.h"

namespace jixia {

// A cell as a list holds it: the engine's text, the shown text and its key.
struct FeedCell {
  Text gbk;           // as the engine wrote it
  std::string shown;  // as a list shows it (ListedCellUtf8), UTF-8
  CellSortKey key;    // listing/cell_sort_key.h
};
using FeedRow = std::vector<FeedCell>;

// `cells` (GBK, one a column of `source`) prepared for showing; the relative
// times are read against `nowSeconds` (seconds since 1970, UTC).
FeedRow PrepareRow(const ListingSource& source, const std::vector<Text>& cells,
                   std::int64_t nowSeconds);

// One step of one fetch.
struct FeedItem {
  long long ticket = 0;  // the fetch it belongs to (the window's number for it)
  FetchStep step{};      // what the step said; its rows moved to `rows`
  std::vector<FeedRow> rows{};
  // The whole fetch, on its last item (after its last step); null before.
  std::shared_ptr<const FetchedBoard> ended{};
};

// Folds `next`, the step that came after `into` in the same fetch, into
// `into`, so that a reader behind by several pages shows them in one go:
// `into` then holds the rows and addresses of both in order, and the page,
// the bar and the caption as applying both in turn would leave them (a step
// without rows leaves the bar; one without a caption leaves the caption).
// False, and nothing changes, when `next` belongs to another fetch or
// either item ends its fetch.
bool FoldStep(FeedItem& into, FeedItem& next);

// Removes the first of `items` (not empty) and returns it with the later
// steps of its fetch folded in (FoldStep), up to that fetch's end; the other
// fetches' items stay, in their order.
FeedItem TakeFolded(std::deque<FeedItem>& items);

class BoardFeed {
 public:
  // `wake` runs on the posting thread, under the feed's lock, whenever an
  // item arrives while the feed holds none (with false), and for every item
  // that ends a fetch (with true: the reader may want to take it at once
  // rather than at its own pace). It must only signal the reader (post an
  // event, notify). Once SetWake has returned, the previous wake function is
  // not running and never runs again. Empty: nobody is woken.
  void SetWake(std::function<void(bool fetchEnded)> wake);

  void Post(FeedItem item);

  // Everything posted since the last call, in posting order (the items of
  // one fetch in the order it made them).
  std::vector<FeedItem> Take();

 private:
  std::mutex mutex_;
  std::vector<FeedItem> items_;
  std::function<void(bool)> wake_;
};

// Queues a fetch of `source` on `scheduler` whose steps and end go into
// `feed` under `ticket`, replacing `settings.onStep`. `owner` is held until
// the fetch has ended: whatever keeps `source` alive, so that the window may
// go while its fetch still runs.
void FetchIntoFeed(BoardScheduler& scheduler, const ListingSource& source,
                   BoardFetchSettings settings, const std::shared_ptr<BoardFeed>& feed,
                   long long ticket, std::shared_ptr<const void> owner);

}  // namespace jixia
