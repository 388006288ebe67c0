// Boards as Atom 1.0 feeds (RFC 4287), UTF-8.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "listing/fetched_board.h"
#include "listing/post_filter.h"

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

// The same feed with the posts `filter` keeps only. `filterName` (the
// patterns as one line; empty when the filter keeps everything) is added to
// the title and makes the feed's id differ from the unfiltered feed's.
void WriteFilteredAtom(const FetchedBoard& board, const PostFilter& filter,
                       std::string_view filterName, std::ostream& out);

// One feed of the posts of `boards` that `filter` keeps, newest first (by
// posted time, else the board's fetch time; equal times keep the boards'
// order and each board's own order), a post listed by two boards once. Its
// entries are those of each board's own feed (the same ids) with an
// atom:source naming the board; its subtitle names the failed pages
// ("SITE BOARD page K: STATUS"), its id follows from the boards and the
// filter, `updated` is the latest fetch.
void WriteWatchAtom(const std::vector<const FetchedBoard*>& boards, const PostFilter& filter,
                    std::string_view filterName, std::ostream& out);

}  // namespace jixia::fetch_tool
