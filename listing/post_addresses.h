// Rows as posts: a fetch of several pages can list one post twice (boards
// answer pages past their end with the last page again, and posts move down a
// page between two requests). Whatever treats a row as a post keeps the first
// row of each address only.
#pragma once

#include <set>
#include <vector>

#include "listing/listing_source.h"
#include "ports/report_list.h"
#include "text/text.h"

namespace jixia {

// The address of every row of `list` (RowAddress, GBK; empty for a row
// without a web address), in row order.
std::vector<Text> RowAddresses(const ListingSource& source, const ReportList& list);

// Indices (0-based, ascending) of the rows to treat as posts: the first row
// of each address; rows without an address are all kept.
std::vector<int> FirstRowOfEachAddress(const std::vector<Text>& addresses);

// For each row: true when it is the first row of an address that is not in
// `seenBefore` (the addresses of the previous fetch). Rows without an address
// are never new.
std::vector<bool> NewAddressMarks(const std::set<Text>& seenBefore,
                                  const std::vector<Text>& addresses);

}  // namespace jixia
