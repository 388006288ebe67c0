// The HTTP rules by which the feed server answers a cached feed: dates,
// conditional requests (RFC 9110, 13) and content codings a client accepts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jixia::fetch_tool {

// "Wed, 06 Mar 2024 02:00:00 GMT" for seconds since 1970 UTC.
std::string HttpDate(std::int64_t seconds);

// Seconds since 1970 UTC of an HTTP-date in its preferred form; nullopt for
// any other text.
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

// Whether an Accept-Encoding value takes gzip: a "gzip", "x-gzip" or "*"
// coding whose q-value is not 0 (codings and names in any letter case).
bool AcceptsGzip(std::string_view acceptEncoding);

// Whether a request may be answered 304 Not Modified for a representation
// whose entity tags are `etags` (quoted) and that changed last at
// `lastModified`: If-None-Match ("*" or a list, weak comparison) decides when
// present; else If-Modified-Since, when it is a date at or after
// `lastModified`. Null for a header the request does not have.
bool NotModified(const char* ifNoneMatch, const char* ifModifiedSince,
                 const std::vector<std::string_view>& etags, std::int64_t lastModified);

}  // namespace jixia::fetch_tool
