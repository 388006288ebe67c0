// A board as an Atom 1.0 feed (RFC 4287), UTF-8.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "apps/jixia-fetch/board_rows.h"

namespace jixia::fetch_tool {

// "2024-03-06T02:00:00Z" for seconds since 1970 UTC.
std::string Rfc3339(std::int64_t seconds);

// The feed of one board: title "SITE · BOARD", an id stable for the board,
// `updated` the fetch time, failed pages in the subtitle, and one entry per
// post row (`postRows`): title from the title column (标题, else 内容, else
// 用户名 and 操作行为), link and a stable id from the row's address (from its
// cells when it has none), author from 作者, `updated` from the posted time
// (else the fetch time) and a summary of the other columns as
// "caption：value" lines. Well-formed whatever the cells hold.
void WriteAtom(const BoardRows& rows, std::ostream& out);

}  // namespace jixia::fetch_tool
