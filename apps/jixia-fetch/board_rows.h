// One fetched board as every output format of jixia-fetch reads it. Every
// text is UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jixia::fetch_tool {

struct BoardRows {
  std::string site;
  std::string board;
  std::string boardAddress;                    // address of the board's first page
  std::vector<std::string> columns;            // captions
  std::vector<std::vector<std::string>> rows;  // one cell per column, the sequence number first
  std::vector<std::string> urls;               // per row: the address opening it ("" for none)
  std::vector<std::optional<std::int64_t>> postTimes;  // per row: posted, seconds since 1970 UTC
  std::vector<int> postRows;        // rows that are posts: the first row of each address
  std::vector<std::string> failed;  // "page K: STATUS" for each failed page
  std::int64_t fetchedAt = 0;       // seconds since 1970 UTC when the fetch began
};

}  // namespace jixia::fetch_tool
