// Taking an absolute URL or a header line apart (GBK, 1-based byte positions).
// They never fail: odd input gives odd but defined output.
#pragma once

#include <optional>
#include <string_view>

#include "text/text.h"

namespace jixia {

// The part of `line` after its first ":", trimmed; empty without a ":".
Text HeaderValue(const Text& line);

// The host of `url` in lower case; a URL without a scheme is read as http.
// Without `levels`: the host between the scheme and the next "/", reduced to
// its last two labels when mainDomain. With `levels` n: the last n + 1
// (mainDomain) or n + 2 labels. The port is cut off unless keepPort.
Text UrlHost(const Text& url, bool mainDomain = false, bool keepPort = false,
             std::optional<int> levels = std::nullopt);

// The URL's port: the digits after the last ":" of the host (0 when none),
// else 443 for an https URL and 80 otherwise.
int UrlPort(const Text& url);

// Everything from the first "/" after the host, query included; "/" when none.
Text UrlPath(const Text& url);

// True for an address a browser may be handed: it begins with "http://" or
// "https://" in any letter case. A local path, "file:", "javascript:" or a
// relative address is not one.
bool IsWebAddress(std::string_view address);

// `reference` resolved against the absolute address `base` as a browser
// resolves a link on that page: an address with its own scheme stays as it
// is, "//host/x" takes the base's scheme, "/x" the base's scheme and host,
// "?q" the base's path, "#f" the whole base, anything else the base's folder.
// Dot segments are left as written. An empty reference gives the empty text.
Text ResolveAddress(const Text& base, const Text& reference);

}  // namespace jixia
