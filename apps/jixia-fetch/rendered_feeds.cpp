/*
 * Renders the feed server's answer to a board or watch request, with its status, body, gzip body
 * and entity tags. RenderedFeeds keeps these renderings in an LRU map by request key. Each kept
 * rendering also holds weak pointers to the board fetches it was made from, and a rendering is
 * reused only while the same fetches are still the ones passed in. A hit moves the key to the
 * front of uses_, and Keep drops keys from the back once there are more than the capacity.
 */
#include "apps/jixia-fetch/rendered_feeds.h"

#include <cstdio>
#include <sstream>

#include "apps/jixia-fetch/atom_feed.h"
#include "apps/jixia-fetch/gzip_text.h"
#include "apps/jixia-fetch/stable_hash.h"

namespace jixia::fetch_tool {
namespace {

// A strong entity tag: the stable hash of the bytes and their length.
std::string EntityTag(std::string_view bytes) {
  // The length in hex; 24 characters hold any 64-bit value.
  char size[24];
  std::snprintf(size, sizeof size, "%zx", bytes.size());
  // A 255-byte body gives "\"HASH-ff\"".
  return "\"" + StableHash(bytes) + "-" + size + "\"";
}

std::string Body(const FeedRequest& request, const std::vector<SharedBoard>& boards) {
  std::ostringstream body;
  // A watch request renders all boards; the other kinds use boards.front() only, so `boards` must
  // not be empty.
  if (request.kind == FeedRequest::Kind::Watch) {
    std::vector<const FetchedBoard*> plain;
    for (const SharedBoard& board : boards) plain.push_back(board.get());
    WriteWatchAtom(plain, request.filter, request.FilterName(), body);
  } else if (request.format->name == "atom") {
    WriteFilteredAtom(*boards.front(), request.filter, request.FilterName(), body);
  } else {
    request.format->writeBoard(*boards.front(), body);
  }
  return std::move(body).str();
}

}  // namespace

SharedRendered RenderFeed(const FeedRequest& request, const std::vector<SharedBoard>& boards) {
  auto rendered = std::make_shared<RenderedFeed>();
  bool anyRow = false;
  for (const SharedBoard& board : boards) {
    rendered->failed = rendered->failed || !board->Report().failures.empty();
    anyRow = anyRow || !board->Rows().empty();
    rendered->lastModified = std::max(rendered->lastModified, board->FetchedAt());
  }
  // 502 only when some board failed and no board has a single row; a failure with rows still
  // answers 200.
  if (rendered->failed && !anyRow) rendered->status = 502;
  rendered->contentType = std::string(request.format->contentType);
  rendered->body = Body(request, boards);
  rendered->etag = EntityTag(rendered->body);
  if (std::optional<std::string> gzip = GzipCompressed(rendered->body)) {
    rendered->gzipBody = std::move(*gzip);
    // A strong tag names one representation: the compressed one has its own.
    rendered->gzipEtag = rendered->etag.substr(0, rendered->etag.size() - 1) + "-gzip\"";
  }
  return rendered;
}

SharedRendered RenderedFeeds::Get(const FeedRequest& request,
                                  const std::vector<SharedBoard>& boards) {
  const std::string key = request.Key();
  // The lock is released between Find and Keep, so two threads missing the same key may both
  // render; the later Keep replaces the earlier one.
  if (SharedRendered kept = Find(key, boards)) return kept;
  SharedRendered rendered = RenderFeed(request, boards);
  Keep(key, boards, rendered);
  return rendered;
}

size_t RenderedFeeds::Size() {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

SharedRendered RenderedFeeds::Find(const std::string& key, const std::vector<SharedBoard>& boards) {
  std::lock_guard lock(mutex_);
  const auto it = kept_.find(key);
  // A fetch that was replaced or freed no longer locks to the same pointer, so the entry misses
  // and is rendered again.
  if (it == kept_.end() || it->second.from.size() != boards.size()) return nullptr;
  for (size_t i = 0; i < boards.size(); ++i) {
    if (it->second.from[i].lock() != boards[i]) return nullptr;
  }
  // Moves the key to the front of uses_ without reallocating, so the stored iterators stay valid.
  uses_.splice(uses_.begin(), uses_, it->second.use);
  return it->second.rendered;
}

void RenderedFeeds::Keep(const std::string& key, const std::vector<SharedBoard>& boards,
                         SharedRendered rendered) {
  std::lock_guard lock(mutex_);
  auto [it, added] = kept_.try_emplace(key);
  if (added) {
    uses_.push_front(key);
    it->second.use = uses_.begin();
  } else {
    uses_.splice(uses_.begin(), uses_, it->second.use);
  }
  // A key kept again takes the new fetches and rendering in place of the old ones.
  it->second.from.assign(boards.begin(), boards.end());
  it->second.rendered = std::move(rendered);
  // Evicts from the back, the least recently used; a capacity of 0 drops even the rendering just
  // kept, though Get still returns it.
  while (kept_.size() > capacity_) {
    kept_.erase(uses_.back());
    uses_.pop_back();
  }
}

}  // namespace jixia::fetch_tool
