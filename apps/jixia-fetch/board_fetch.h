// One board fetched with the listing engine, as jixia-fetch's outputs read it.
#pragma once

#include <string>

#include "apps/jixia-fetch/board_rows.h"
#include "listing/listing_fetch.h"

namespace jixia::fetch_tool {

struct BoardFetchSettings {
  std::string pages = "1";  // page-count text (UTF-8), read like the page-count box
  bool everyPage = false;   // list every requested page, also on a last-page board
  long long delayMs = 0;    // pause between the page requests of the board
  PageFetcher fetch;        // empty: the engine's default
};

struct BoardResult {
  BoardRows rows;
  FetchReport report;
  long long elapsedMs = 0;
};

// Fetches the board's pages (stopping before the next page once a stop signal
// arrived) and converts its list to UTF-8 rows with their addresses, posted
// times and post rows.
BoardResult FetchBoard(const ListingSource& source, const BoardFetchSettings& settings);

// "page K: STATUS" for each failed page and "page K: no post found in N bytes"
// for each page that arrived with a 2xx status and a body but gave no row.
std::vector<std::string> FailureLines(const FetchReport& report);
std::vector<std::string> EmptyPageLines(const FetchReport& report);

}  // namespace jixia::fetch_tool
