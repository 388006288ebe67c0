// --cookie-file FILE: cookies exported from a browser in the Netscape
// cookies.txt format, sent with the listing requests of the hosts they are
// for (members-only boards). The file is only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/text.h"

namespace jixia::fetch_tool {

struct FileCookie {
  std::string domain;  // without a leading "."
  bool subdomains;     // also for the hosts under the domain
  std::string path;
  bool secure;           // https only
  std::int64_t expires;  // seconds since 1970 UTC; 0: a session cookie
  std::string name;
  std::string value;
};

// The cookies of a cookies.txt text: one a line, seven TAB-separated fields
// (domain, subdomains flag, path, secure flag, expiry, name, value); blank
// lines and "#" comments skipped, "#HttpOnly_" domains read. Lines of
// another shape are skipped and counted in *skipped.
std::vector<FileCookie> ParseCookieFile(const std::string& text, int* skipped);

// The Cookie header value ("a=1; b=2") of `cookies` for a request to `url`
// at `now`: matching host, path prefix, https for secure ones, not expired;
// nullopt when none matches.
std::optional<Text> CookiesFor(const std::vector<FileCookie>& cookies, const Text& url,
                               std::int64_t now);

}  // namespace jixia::fetch_tool
