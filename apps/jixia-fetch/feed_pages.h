// The feed server's own pages: the index of every feed and the OPML list to
// subscribe to them all. UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/jixia-fetch/feed_cache.h"

namespace jixia::fetch_tool {

// "http://" and `host` when it is a Host header a client may rightly send
// (a name of letters, digits, "-", ".", "_", "~", an IPv4 address or an IPv6
// literal in brackets, then at most ":PORT"); nullopt for anything else, so
// that a hostile Host line never reaches a page.
std::optional<std::string> BaseFromHost(std::string_view host);

// The HTML index: every board with its Atom and JSON links and its last
// result, and links to the feed of every board and to the OPML list.
std::string IndexPage(const std::vector<ListingSource>& boards, FeedCache& cache);

// An OPML 2.0 document with an outline per site holding an outline per
// board (type "rss", xmlUrl `base` + the board's Atom path, htmlUrl its
// first page), in table order.
std::string OpmlDocument(const std::vector<ListingSource>& boards, const std::string& base);

}  // namespace jixia::fetch_tool
