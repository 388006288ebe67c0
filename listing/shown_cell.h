// How a cell of a board is shown and written out: the text the board's
// cleaning steps left, with its character references decoded; in the
// window's lists also without the tags left in it. The engine's cells keep
// their text as captured.
#pragma once

#include <string>
#include <string_view>

#include "listing/listing_source.h"
#include "text/text.h"

namespace jixia {

// The 0-based column of `source` that holds web addresses (the one a
// double-click opens), or -1 when the board opens nothing.
int AddressColumn(const ListingSource& source);

// `cell` (GBK) of column `column` as UTF-8 with its character references
// decoded: by the attribute-value rules in the address column, by the rules
// for element text elsewhere (text/html_references.h). Never fails.
std::string ShownCellUtf8(const ListingSource& source, int column, const Text& cell);

// The same for a cell known to be in the address column or not.
std::string ShownCellUtf8(const Text& cell, bool addressColumn);

// What a list of the window shows for the cell: ShownCellUtf8 without the
// tags left in the decoded text (WithoutTags), so that no list shows a tag
// ("网络源码</a>" shows 网络源码, "&lt;b&gt;" shows nothing).
std::string ListedCellUtf8(const Text& cell, bool addressColumn);

// `utf8` without its tags: each "<" followed by an ASCII letter, "/", "!" or
// "?" up to the next ">" ("网络源码</a>" -> "网络源码"). A "<" followed by
// anything else ("<新版>", "a < b") or without a ">" after it is text and stays.
std::string WithoutTags(std::string_view utf8);

}  // namespace jixia
