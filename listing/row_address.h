// The address a row of a board stands for: what a double-click hands to the
// browser, what a copy or a feed entry carries.
#pragma once

#include "listing/listing_source.h"
#include "ports/report_list.h"
#include "text/text.h"

namespace jixia {

// The source's open prefix joined to the text of its open column in row
// `row` (0-based) with its character references decoded by the rules for
// link addresses (text/html_references.h), resolved against the source's page address when it is
// not absolute (forums write last-post links as "forum.php?…"). A row that does not exist reads as
// an empty cell (the prefix alone). Returns the empty text when the result is not an http:// or
// https:// address (a local path, "file:", "javascript:" never reach a browser). GBK, as the cells.
Text RowAddress(const ListingSource& source, const ReportList& list, int row);

}  // namespace jixia
