// The feed server's answers to board and watch feeds, rendered once per
// fetch: their bytes as they are and gzip-compressed, and their validators.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "apps/jixia-fetch/feed_cache.h"
#include "apps/jixia-fetch/feed_request.h"

namespace jixia::fetch_tool {

struct RenderedFeed {
  // 200; 502 when a page failed and not one row came (from any board).
  int status = 200;
  // A page failed: the answer says so and is not for a client to keep.
  bool failed = false;
  std::string contentType;
  std::string body;
  std::string gzipBody;           // `body` gzip-compressed; empty when compression failed
  std::string etag;               // of `body`, quoted
  std::string gzipEtag;           // of `gzipBody`, quoted
  std::int64_t lastModified = 0;  // the latest fetch of its boards, seconds since 1970 UTC
};
using SharedRendered = std::shared_ptr<const RenderedFeed>;

// The answer to `request` (a Board or Watch request) from `boards`, one
// fetch each of its boards (none null).
SharedRendered RenderFeed(const FeedRequest& request, const std::vector<SharedBoard>& boards);

// Renderings by request key, each kept with the fetches it was made from;
// beyond `capacity` the least recently used is dropped. Thread-safe.
class RenderedFeeds {
 public:
  explicit RenderedFeeds(size_t capacity) : capacity_(capacity) {}

  // The rendering of `request` from exactly these fetches: the one kept, or
  // one made now (and kept).
  SharedRendered Get(const FeedRequest& request, const std::vector<SharedBoard>& boards);

  size_t Size();

 private:
  struct Kept {
    std::vector<std::weak_ptr<const FetchedBoard>> from;
    SharedRendered rendered;
    std::list<std::string>::iterator use;  // its place in uses_
  };

  SharedRendered Find(const std::string& key, const std::vector<SharedBoard>& boards);
  void Keep(const std::string& key, const std::vector<SharedBoard>& boards,
            SharedRendered rendered);

  size_t capacity_;
  std::mutex mutex_;
  std::map<std::string, Kept> kept_;
  std::list<std::string> uses_;  // keys, most recently used first
};

}  // namespace jixia::fetch_tool
