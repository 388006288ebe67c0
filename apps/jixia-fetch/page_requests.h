// How jixia-fetch requests a board's pages: proxy and time-out options, an
// answer to "slow down" (429/503 with Retry-After), and one request at a time
// against one site.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "listing/listing_ui.h"

namespace jixia::fetch_tool {

struct RequestSettings {
  std::optional<std::string> proxy;  // none: the request's default; "": direct; else a proxy URL
  int timeoutSeconds = 0;            // connecting and each silence; 0: the default 30 s
  int retries = 0;  // times a 429/503 answer with Retry-After is asked again, per page
};

// One lock per site (host and port of the address): the requests that hold
// a site's lock are made one at a time. Shared between threads.
class SiteGate {
 public:
  std::mutex& LockOf(const std::string& url);

 private:
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<std::mutex>> locks_;
};

// Seconds a Retry-After header of `headerBlock` (raw header block) asks to
// wait: delta-seconds, or an HTTP-date counted from `nowSeconds`; nullopt when
// the header is missing or unreadable. A date already past gives 0.
std::optional<std::int64_t> RetryAfterSeconds(const std::string& headerBlock,
                                              std::int64_t nowSeconds);

// The longest wait a Retry-After may ask for to be retried: 60 s, and never
// more than twice the time-out.
std::int64_t LongestRetryWait(int timeoutSeconds);

// A page fetcher with these settings. Each request holds the lock of its site
// in `gate` (may be null: no lock), a retry wait included. A 429 or 503 answer
// with a Retry-After of at most LongestRetryWait is asked again after that
// time, up to `retries` times; a stop signal during the wait ends it with the
// last answer.
PageFetcher ToolPageFetcher(const RequestSettings& settings, std::shared_ptr<SiteGate> gate);

}  // namespace jixia::fetch_tool
