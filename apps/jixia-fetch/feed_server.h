// jixia-fetch --serve: a small local HTTP server of board feeds (the paths
// it answers are those of apps/jixia-fetch/feed_request.h).
//
// A feed is rendered once per fetch and answered from those bytes, gzip-
// compressed when the client accepts it, with ETag and Last-Modified, and
// 304 to a request whose validators match. A fetch in which a page failed is
// said in the feed's subtitle (JSON: "failures") and sent with
// "Cache-Control: no-store"; when no row came at all the status is 502.
// Requests for a feed whose boards are being fetched wait without holding
// a thread. Connections are kept alive and sent without delay (TCP_NODELAY);
// a client that stays silent or stops reading is closed after a time-out,
// a request whose header block does not fit its connection's memory is
// answered 431, and the number of connections is bounded.
#pragma once

#include <string>
#include <vector>

#include "listing/board_fetch.h"

namespace jixia::fetch_tool {

struct FeedServerSettings {
  std::string host = "127.0.0.1";
  int port = 0;              // 0: any free port
  int maxPages = 10;         // largest page count a request may ask for
  int cacheSeconds = 300;    // a fetch is reused this long after it began
  BoardFetchSettings fetch;  // pages are set per request
  int workers = 4;           // boards of different sites fetched at the same time
};

// Serves `boards` until a stop signal arrives. Prints "http://HOST:PORT/" and
// a line end on stdout once it listens, and one line a request on stderr
// ("METHOD TARGET STATUS"; within 50 ms, apps/jixia-fetch/request_log.h). The listening socket is
// bound without SO_REUSEPORT, so a port in use fails. Returns false with *error when it cannot
// listen.
bool ServeFeeds(const std::vector<ListingSource>& boards, const FeedServerSettings& settings,
                std::string* error);

}  // namespace jixia::fetch_tool
