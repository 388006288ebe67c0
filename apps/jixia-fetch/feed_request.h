// What a request to the feed server asks for, read from its target (path and
// query as the client sent them) before anything is fetched:
//   /                                    the index page
//   /atom/SITE/BOARD?pages=N&match=R&exclude=R    one board's feed, filtered
//   /json/SITE/BOARD?pages=N             one board as a JSON document
//   /atom/watch?boards=SITE/BOARD,...&pages=N&match=R&exclude=R
//                                        the posts of several boards (all
//                                        without `boards`), newest first
//   /opml                                every board's feed, an outline each
// Names and patterns are percent-encoded UTF-8 ("+" is a blank in the query,
// so the "+" of a name is written %2B); match and exclude may repeat.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/jixia-fetch/output_formats.h"
#include "listing/listing_source.h"
#include "listing/post_filter.h"

namespace jixia::fetch_tool {

struct FeedRequest {
  enum class Kind { Index, Board, Watch, Opml };
  Kind kind = Kind::Index;
  const OutputFormat* format = nullptr;      // Board and Watch: what is written
  std::vector<const ListingSource*> boards;  // Board: one; Watch: those named, in table order
  int pages = 1;
  std::vector<std::string> match;    // UTF-8 patterns, as given
  std::vector<std::string> exclude;  // UTF-8 patterns, as given
  PostFilter filter;                 // of match and exclude, on the title

  // The patterns as one line ("match: A, B; exclude: C"); empty without any.
  std::string FilterName() const;
  // A text that differs between requests whose answers differ (for caching).
  std::string Key() const;
};

// Why a request cannot be answered: 404 (no such path or board) or 400 (a
// bad parameter), with a line saying why (UTF-8).
struct FeedRequestError {
  int status;
  std::string message;
};

// Reads `target` against the board table; a page count must be a number from
// 1 to `maxPages` (1 when absent), each pattern must compile.
std::variant<FeedRequest, FeedRequestError> ReadFeedRequest(std::string_view target,
                                                            const std::vector<ListingSource>& table,
                                                            int maxPages);

// `text` with every byte but ASCII letters, digits and -._~ percent-encoded:
// a safe path segment or query value.
std::string PercentEncoded(std::string_view text);

// `text` with %XX sequences decoded (others left as they are), and "+" read
// as a blank when `plusIsBlank` (a query).
std::string PercentDecoded(std::string_view text, bool plusIsBlank);

// The path of a board's feed: "/atom/SITE/BOARD" with both names encoded.
std::string BoardFeedPath(const ListingSource& source, std::string_view kind = "atom");

}  // namespace jixia::fetch_tool
