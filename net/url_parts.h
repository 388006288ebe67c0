// Taking an absolute URL or a header line apart (GBK, 1-based byte positions).
// They never fail: odd input gives odd but defined output.
#pragma once

#include <optional>
#include <string_view>

#include "net/percent_encoding.h"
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

// The length of the scheme `text` begins with (an ASCII letter, then
// letters, digits, "+", "-" or "."), not counting the ":" that must follow
// it; 0 when it begins with none.
size_t SchemeLength(std::string_view text);

// `reference` resolved against the absolute address `base` as a browser
// resolves a link on that page: an address with its own scheme stays as it
// is, "//host/x" takes the base's scheme, "/x" the base's scheme and host,
// "?q" the base's path, "#f" the whole base, anything else the base's folder.
// Dot segments are left as written. An empty reference gives the empty text.
Text ResolveAddress(const Text& base, const Text& reference);

// The address a browser opens when a link with `href` is clicked on the page
// at `base`, by the WHATWG URL standard's reading of an href:
// - `href` is program text as the page holds it (references decoded): C0
//   controls and spaces at both ends are cut, tabs and line ends inside
//   removed, and "\" reads as "/" before the query;
// - relative references resolve against `base` by RFC 3986 (libcurl's URL
//   parser), dot segments ("./", "../", "%2e") removed; a reference that is
//   only "#..." keeps the base's path and query;
// - the path and the fragment are percent-encoded as UTF-8, the query in the
//   page's charset (EncodedQuery), "%" kept as written;
// - the host is lower-cased, an international name written in its ASCII
//   (punycode) form; the scheme is lower-cased and a default port dropped.
// Returns the absolute address, ASCII only, e.g. "https://h/forum-121-1.html?a=b"
// for "?a=b" on https://h/forum-121-1.html. Returns the empty text when
// either address is not http or https (an empty href, "javascript:...",
// "mailto:...") or cannot be read (a bad port, a bad host).
Text ResolveHref(const Text& base, const Text& href, PageCharset charset);

// The address the links of `page` (program text) resolve against: the href of
// its first <base> element that has one (FindBaseHref), resolved against
// `pageAddress`, the address the page came from after any redirect; else, or
// when that href gives no http(s) address, `pageAddress` itself.
Text PageBaseAddress(const Text& pageAddress, std::string_view page, PageCharset charset);

}  // namespace jixia
