// jixia-fetch --serve: a small local HTTP server of board feeds.
//   GET /                              HTML index: every board, its feed links, its last result
//   GET /atom/SITE/BOARD?pages=N       the board as an Atom feed
//   GET /json/SITE/BOARD?pages=N       the board as a JSON document
// Names may be percent-encoded (UTF-8); an unknown board answers 404, a page
// count that is not a number from 1 to the limit answers 400.
#pragma once

#include <string>
#include <vector>

#include "listing/board_fetch.h"

namespace jixia::fetch_tool {

struct FeedServerSettings {
  std::string host = "127.0.0.1";
  int port = 0;              // 0: any free port
  int maxPages = 10;         // largest page count a request may ask for
  int cacheSeconds = 300;    // an answer is reused this long after its fetch began
  BoardFetchSettings fetch;  // pages are set per request
  int workers = 4;           // boards of different sites fetched at the same time
};

// Serves `boards` until a stop signal arrives. Prints "http://HOST:PORT/" and
// a line end on stdout once it listens, and one line a request on stderr.
// Requests for one board and page count made while its fetch runs or within
// the cache time share that fetch. The listening socket is bound without
// SO_REUSEPORT, so a port in use fails. Returns false with *error when it
// cannot listen.
bool ServeFeeds(const std::vector<ListingSource>& boards, const FeedServerSettings& settings,
                std::string* error);

}  // namespace jixia::fetch_tool
