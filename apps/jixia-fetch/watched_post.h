// A new post a watch found, as everything it is handed to reads it (UTF-8).
#pragma once

#include <cstdint>
#include <string>

#include "listing/fetched_board.h"

namespace jixia::fetch_tool {

struct WatchedPost {
  std::string site;
  std::string board;
  std::string title;
  std::string url;     // empty when the row opens nothing
  std::string author;  // empty when the board names none
  std::string time;    // when it was posted, ISO 8601 UTC; empty when unknown
  std::string seen;    // when the watch found it, ISO 8601 UTC
  std::string json;    // its jsonl object with "seen" (output_formats.h PostJson)
  std::string tsv;     // site, board, the shown cells, url, seen: TAB-separated, escaped
};

// Row `row` of `board`, found at `seenAt` (seconds since 1970 UTC).
WatchedPost MakeWatchedPost(const FetchedBoard& board, int row, std::int64_t seenAt);

}  // namespace jixia::fetch_tool
