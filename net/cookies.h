// Cookie texts: name=value items joined by "; " (GBK), with no expiry, domain
// or path. All comparisons are byte-exact.
#pragma once

#include "text/text.h"

namespace jixia {

// The cookie text one response sets: the values of all lines of `headerBlock`
// (raw header block, lines separated by CR LF) that contain "Set-Cookie" in
// any letter case, each cut at its first ";", trimmed, joined by "; ".
// An item holding a byte below 0x20 other than tab (CR, LF, NUL, ...) is
// dropped: it could split the next request's Cookie line. Empty when there
// is none.
Text CollectCookies(const Text& headerBlock);

// Merges `incoming` (cookies just received) into `cookies` (cookies sent):
// received items first, then sent items whose names were not received;
// items ending in "=deleted" and repeated items dropped. Both arguments are
// rewritten: `incoming` loses its blanks, `cookies` receives the result,
// which is also returned.
Text CookieMerge(Text& cookies, Text& incoming);

// The cookies a response set (`received`), merged into the caller's cookie
// text when `merge` is set and the caller gave one (`cookies` non-null):
// CookieMerge rewrites *cookies and the merged text comes back. Otherwise
// `received` as it is.
Text MergeReceivedCookies(Text received, Text* cookies, bool merge);

}  // namespace jixia
