// Links resolved through libcurl's URL parser: every kind of href, at the
// cost of parsing and writing out a whole address for each.
#pragma once

#include <string>

#include "net/percent_encoding.h"
#include "text/text.h"

namespace jixia {

// ResolveHref (net/url_parts.h) for any href: same arguments, same result.
Text ResolveHrefByParser(const Text& base, const Text& href, PageCharset charset);

// `base` written out as ResolveHrefByParser writes an address (scheme and
// host lower-cased, default port dropped, path and query encoded), without
// its fragment. Empty when it is no http(s) address.
std::string SerializedBase(const Text& base, PageCharset charset);

}  // namespace jixia
