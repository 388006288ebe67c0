// A board as an Atom 1.0 feed (RFC 4287), UTF-8.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "listing/fetched_board.h"

namespace jixia::fetch_tool {

// "2024-03-06T02:00:00Z" for seconds since 1970 UTC.
std::string Rfc3339(std::int64_t seconds);

// The feed of one board: title "SITE · BOARD", an id stable for the board,
// `updated` the fetch time, failed pages in the subtitle, and one entry per
// post (FetchedBoard::PostRows): its title, a link to its address, an id
// stable for the post (from its identity; from its cells when it has no
// address), its author, `updated` from the posted time (else the fetch time)
// and a summary of the columns other than the title as "caption：value"
// lines. Well-formed whatever the cells hold.
void WriteAtom(const FetchedBoard& board, std::ostream& out);

}  // namespace jixia::fetch_tool
