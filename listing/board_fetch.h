// One board fetched into memory with the listing engine: what jixia-fetch's
// modes, the feed server, the watch and the window run for each board.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "listing/fetch_cancel.h"
#include "listing/fetched_board.h"
#include "listing/listing_source.h"

namespace jixia {

// What a running fetch has added since it last said, handed out page by page
// so that a window can show the rows while the next page is on its way.
struct FetchStep {
  int page = 0;      // the page about to be requested (1-based); 0 once the fetch has ended
  int pages = 0;     // the fetch's page count
  int firstRow = 0;  // the board's index of rows[0]
  std::vector<std::vector<Text>> rows{};  // the rows added since the last step, cells GBK
  std::vector<Text> addresses{};          // each of those rows' address (ReportList::RowAddress)
  int progress = 0;  // the board's progress bar (0 to 100; 0 on a board without one)
  Text caption{};    // what the rows' caption rule last wrote (GBK); empty when none did
};

struct BoardFetchSettings {
  Text pages = "1";        // page-count text (GBK), read like the page-count box
  bool everyPage = false;  // read every requested page, also on a last-page-only board
  long long delayMs = 0;   // pause between the page requests of the board
  PageFetcher fetch{};     // empty: the engine's default (one kept connection a fetch)
  // Ends the fetch before its next page (and during a pause); null: none.
  std::shared_ptr<const FetchCancel> cancel{};
  // Called on the fetching thread before each page is requested (unless the
  // fetch was cancelled) and once when the fetch has ended, each time with
  // the rows added since the call before. Empty: not called.
  std::function<void(FetchStep&&)> onStep{};
  // Called with each row once its page is read, in order, on the thread
  // that read the page (see ListingBindings::pageRead); done before the
  // fetch returns. Empty: not called.
  std::function<void(const FetchedRow& row)> onRow{};
};

// Fetches the board's pages into a plain list and reads them as a fetched
// board. Never throws for a failed page: failures are in its report.
FetchedBoard FetchBoard(const ListingSource& source, const BoardFetchSettings& settings);

}  // namespace jixia
