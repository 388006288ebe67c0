// A board's health in one line: what --check prints and the feed server's
// index shows.
#pragma once

#include <string>

#include "listing/fetched_board.h"

namespace jixia::fetch_tool {

// The fields of the line (UTF-8).
struct BoardHealth {
  std::string status;  // the first failed page's status, else the first page's
  size_t bytes = 0;    // page texts received, all pages together
  size_t posts = 0;    // rows listed
  long long ms = 0;    // time the fetch took
  bool ok = false;     // no page failed and at least one row came
};

BoardHealth HealthOf(const FetchedBoard& board);

// "STATUS<TAB>N bytes<TAB>M posts<TAB>T ms".
std::string HealthLine(const BoardHealth& health);

}  // namespace jixia::fetch_tool
