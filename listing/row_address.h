// The address a row of a board stands for: what a double-click hands to the
// browser, what a copy or a feed entry carries. It is the page a browser
// opens when the row's link is clicked on the listing page it came from.
#pragma once

#include "listing/listing_source.h"
#include "net/request_outcome.h"
#include "net/url_parts.h"
#include "text/text.h"

namespace jixia {

// Where a listing page's links lead from: the address its links resolve
// against (the page's <base href>, else the address it came from after
// redirects) and the charset its queries are written in.
struct PageOrigin {
  Text base;
  PageCharset charset = PageCharset::kGbk;
};

// The origin of `page` (its whole text, GBK) requested as `requested` and
// answered as `fetched` (RequestOutcome::finalUrl and ::charset).
PageOrigin OriginOfPage(const Text& requested, const RequestOutcome& fetched, const Text& page);

// The address of a row whose open column holds `cell` (after its cleaning
// steps), read on a page of `origin`: the cell's character references
// decoded by the rules for link addresses (text/html_references.h), then
// resolved as a browser resolves that href (net/url_parts.h ResolveHref).
// Returns the empty text when that is no http:// or https:// address (an
// empty cell, "javascript:", a local path never reach a browser). GBK (ASCII).
Text ResolveRowAddress(const Text& cell, const PageOrigin& origin);

}  // namespace jixia
