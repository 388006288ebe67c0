/*
 * Reads Netscape cookies.txt text into FileCookie records. For a request URL and the current time,
 * it joins the cookies whose host, path, scheme and expiry fit into one Cookie header value.
 * ParseCookieFile works on the file text alone. CookiesFor takes its result together with a URL
 * and a time, and keeps file order.
 */
#include "apps/jixia-fetch/cookie_file.h"

#include <sstream>

#include "net/url_parts.h"
#include "text/search.h"

namespace jixia::fetch_tool {
namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  // Every TAB starts a new field and empty fields are kept: "a\t\tb" gives three fields, so the
  // count of seven checks the line's shape.
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

bool HostMatches(const FileCookie& cookie, const std::string& host) {
  if (host == cookie.domain) return true;
  // A subdomain match needs a dot just before the suffix: domain example.com fits a.example.com
  // but not badexample.com.
  return cookie.subdomains && host.size() > cookie.domain.size() &&
         host.compare(host.size() - cookie.domain.size(), cookie.domain.size(), cookie.domain) ==
             0 &&
         host[host.size() - cookie.domain.size() - 1] == '.';
}

bool PathMatches(const std::string& cookiePath, const std::string& path) {
  if (path.rfind(cookiePath, 0) != 0) return false;
  // A prefix match on a boundary: "/forum" fits "/forum", "/forum/x" and "/forum?x" but not
  // "/forums"; a cookie path ending in "/" fits any continuation.
  return path.size() == cookiePath.size() || cookiePath.ends_with('/') ||
         path[cookiePath.size()] == '/' || path[cookiePath.size()] == '?';
}

}  // namespace

std::vector<FileCookie> ParseCookieFile(const std::string& text, int* skipped) {
  std::vector<FileCookie> cookies;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Strips the 10-character prefix before the comment test, so HttpOnly cookies are read instead
    // of being skipped as comments.
    if (line.rfind("#HttpOnly_", 0) == 0) line.erase(0, 10);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Fields(line);
    std::int64_t expires = 0;
    const bool number = !f[0].empty() && f.size() == 7 && !f[4].empty() &&
                        f[4].find_first_not_of("0123456789") == std::string::npos;
    // The 18-digit cap keeps std::stoll within the int64 range.
    if (!number || f[4].size() > 18) {
      // *skipped must point to a counter the caller initialised; it is only ever incremented here.
      ++*skipped;
      continue;
    }
    expires = std::stoll(f[4]);
    std::string domain = AsciiLower(f[0]);
    // A leading dot marks the cookie as valid for subdomains, whatever its second field says.
    const bool dotted = domain[0] == '.';
    if (dotted) domain.erase(0, 1);
    cookies.push_back({domain, f[1] == "TRUE" || dotted, f[2].empty() ? "/" : f[2], f[3] == "TRUE",
                       expires, f[5], f[6]});
  }
  return cookies;
}

std::optional<Text> CookiesFor(const std::vector<FileCookie>& cookies, const Text& url,
                               std::int64_t now) {
  const std::string host = UrlHost(url);
  std::string path = UrlPath(url);
  const bool https = StartsWithIgnoringCase(url, "https://");
  Text line;
  for (const FileCookie& cookie : cookies) {
    if (!HostMatches(cookie, host) || !PathMatches(cookie.path, path)) continue;
    // Expiry 0 marks a session cookie, which is always sent; any other expiry stops the cookie
    // from the second it is reached.
    if ((cookie.secure && !https) || (cookie.expires != 0 && cookie.expires <= now)) continue;
    line += (line.empty() ? "" : "; ") + cookie.name + "=" + cookie.value;
  }
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace jixia::fetch_tool
