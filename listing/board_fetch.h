// One board fetched into memory with the listing engine: what jixia-fetch's
// modes, the feed server and the watch run for each board.
#pragma once

#include <memory>

#include "listing/fetch_cancel.h"
#include "listing/fetched_board.h"
#include "listing/listing_source.h"

namespace jixia {

struct BoardFetchSettings {
  Text pages = "1";        // page-count text (GBK), read like the page-count box
  bool everyPage = false;  // read every requested page, also on a last-page-only board
  long long delayMs = 0;   // pause between the page requests of the board
  PageFetcher fetch;       // empty: the engine's default (one kept connection a fetch)
  // Ends the fetch before its next page (and during a pause); null: none.
  std::shared_ptr<const FetchCancel> cancel;
};

// Fetches the board's pages into a plain list and reads them as a fetched
// board. Never throws for a failed page: failures are in its report.
FetchedBoard FetchBoard(const ListingSource& source, const BoardFetchSettings& settings);

}  // namespace jixia
