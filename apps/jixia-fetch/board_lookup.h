// Finding a board of the source table by its site and board names.
#pragma once

#include <string>
#include <vector>

#include "listing/listing_source.h"

namespace jixia::fetch_tool {

// The source of `board` (UTF-8) of `site` (UTF-8); a board given without the
// trailing blank of "巅峰动画教程 " matches too. Null when there is none, with
// *why naming the known sites or that site's boards.
const ListingSource* FindBoard(const std::vector<ListingSource>& table, const std::string& site,
                               const std::string& board, std::string* why);

// Items joined by ", ".
std::string JoinedList(const std::vector<std::string>& items);

}  // namespace jixia::fetch_tool
