// How jixia-fetch requests a board's pages: proxy and time-out options, an
// answer to "slow down" (429/503 with Retry-After).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/jixia-fetch/cookie_file.h"
#include "listing/listing_ui.h"

namespace jixia::fetch_tool {

struct RequestSettings {
  std::optional<std::string> proxy;  // none: the request's default; "": direct; else a proxy URL
  int timeoutSeconds = 0;            // connecting and each silence; 0: the default 30 s
  int retries = 0;  // times a 429/503 answer with Retry-After is asked again, per page
  // Cookies of --cookie-file, sent to the hosts they are for; null: none
  // (the requests then carry no Cookie line).
  std::shared_ptr<const std::vector<FileCookie>> cookies;
};

// Seconds a Retry-After header of `headerBlock` (raw header block) asks to
// wait: delta-seconds, or an HTTP-date counted from `nowSeconds`; nullopt when
// the header is missing or unreadable. A date already past gives 0.
std::optional<std::int64_t> RetryAfterSeconds(const std::string& headerBlock,
                                              std::int64_t nowSeconds);

// The longest wait a Retry-After may ask for to be retried: 60 s, and never
// more than twice the time-out.
std::int64_t LongestRetryWait(int timeoutSeconds);

// A page fetcher with these settings; its requests share one kept connection
// a site (one fetcher is shared by the boards of a run: the scheduler makes
// a site's requests one at a time). A 429 or 503 answer
// with a Retry-After of at most LongestRetryWait is asked again after that
// time, up to `retries` times; a stop signal during the wait ends it with the
// last answer.
PageFetcher ToolPageFetcher(const RequestSettings& settings);

}  // namespace jixia::fetch_tool
