/*
 * Turns each fetch step into prepared rows on the fetching thread and posts them, under a ticket,
 * to a locked queue. The reader takes the whole queue and merges a fetch's successive steps with
 * TakeFolded, which stops at the item that carries the ended board. Post wakes the reader only for
 * the first item into an empty queue or for a fetch's end, so a busy reader is not signalled for
 * every page.
 */
#include "listing/board_feed.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <utility>

#include "listing/shown_cell.h"

namespace jixia {

FeedRow PrepareRow(const ListingSource& source, const std::vector<Text>& cells,
                   std::int64_t nowSeconds) {
  FeedRow row;
  row.reserve(cells.size());
  for (size_t c = 0; c < cells.size(); ++c) {
    FeedCell& cell = row.emplace_back();
    cell.gbk = cells[c];
    // Only the source's address column is shown the address way. The key reads both the raw GBK,
    // for times, and the shown text, for numbers.
    cell.shown = ListedCellUtf8(cell.gbk, static_cast<int>(c) == AddressColumn(source));
    cell.key = SortKeyOf(cell.gbk, cell.shown, nowSeconds);
  }
  return row;
}

bool FoldStep(FeedItem& into, FeedItem& next) {
  if (next.ticket != into.ticket || into.ended || next.ended) return false;
  FetchStep& step = into.step;
  // The bar follows only steps that brought rows. A step's page counts only when it names one,
  // since the final step reports page 0.
  if (!next.rows.empty()) step.progress = next.step.progress;
  if (!next.step.caption.empty()) step.caption = std::move(next.step.caption);
  if (next.step.page > 0) {
    step.page = next.step.page;
    step.pages = next.step.pages;
  }
  // A row without an address keeps its place: the next step's addresses
  // belong to its own rows.
  step.addresses.resize(std::max(step.addresses.size(), into.rows.size()));
  std::move(next.step.addresses.begin(), next.step.addresses.end(),
            std::back_inserter(step.addresses));
  std::move(next.rows.begin(), next.rows.end(), std::back_inserter(into.rows));
  next.rows.clear();
  next.step.addresses.clear();
  return true;
}

FeedItem TakeFolded(std::deque<FeedItem>& items) {
  FeedItem item = std::move(items.front());
  items.pop_front();
  for (auto later = items.begin(); later != items.end();) {
    if (later->ticket != item.ticket) {
      ++later;
    } else if (FoldStep(item, *later)) {
      later = items.erase(later);
    } else {
      // A later item of the same fetch that will not fold stops the scan, so no step is moved past
      // the fetch's end. This happens when that item is the end, or when the taken item is itself
      // the end.
      break;
    }
  }
  return item;
}

void BoardFeed::SetWake(std::function<void(bool fetchEnded)> wake) {
  std::lock_guard<std::mutex> lock(mutex_);
  wake_ = std::move(wake);
}

void BoardFeed::Post(FeedItem item) {
  std::lock_guard<std::mutex> lock(mutex_);
  const bool ended = item.ended != nullptr;
  items_.push_back(std::move(item));
  if (wake_ && (ended || items_.size() == 1)) wake_(ended);
}

std::vector<FeedItem> BoardFeed::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(items_, {});
}

void FetchIntoFeed(BoardScheduler& scheduler, const ListingSource& source,
                   BoardFetchSettings settings, const std::shared_ptr<BoardFeed>& feed,
                   long long ticket, std::shared_ptr<const void> owner) {
  const size_t columns = source.Columns().size();
  settings.onStep = [feed, ticket, &source, columns](FetchStep&& step) {
    FeedItem item{ticket, std::move(step)};
    const std::int64_t now = std::time(nullptr);
    item.rows.reserve(item.step.rows.size());
    for (std::vector<Text>& cells : item.step.rows) {
      // The engine leaves the columns after the last one it wrote out.
      if (cells.size() < columns) cells.resize(columns);
      item.rows.push_back(PrepareRow(source, cells, now));
    }
    item.step.rows.clear();
    feed->Post(std::move(item));
  };
  scheduler.Submit(source, std::move(settings),
                   [feed, ticket, owner = std::move(owner)](FetchedBoard& board) {
                     FeedItem last{ticket};
                     last.ended = std::make_shared<const FetchedBoard>(std::move(board));
                     feed->Post(std::move(last));
                   });
}

}  // namespace jixia
