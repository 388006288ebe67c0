// libcurl set-up shared by WebRequest and SimpleFetch (internal to net).
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace jixia::net_internal {

struct CurlEasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlSlistCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistCleanup>;

// Initialises libcurl once per process; false when it cannot be initialised.
bool CurlInitialised();

// A new easy handle, after initialising libcurl once per process. Null when
// libcurl cannot be initialised or the handle cannot be made.
CurlEasy NewCurlEasy();

// Appends `lines` to a header list. Null when the list cannot be built.
CurlSlist MakeHeaderList(const std::vector<std::string>& lines);

// The first node of `list` whose line has the header name `name` (letter
// case ignored), or null.
curl_slist* FindHeaderLine(curl_slist* list, const std::string& name);

// Options every request sets: HTTP/1.1 only (over TLS libcurl would otherwise
// negotiate HTTP/2, whose status line differs), http and https only (also
// for redirects), certificates verified against the process's shared store
// of the system's CAs plus the extra CA file `caFile` (empty for none; must
// outlive the transfer; see UseSharedTrust), no signals, and `proxy` as
// given. An empty `proxy` is a direct connection, or with
// proxyFromEnvironment whatever http_proxy, https_proxy, all_proxy and
// no_proxy say (libcurl reads them; with none set also a direct
// connection). False when an option is refused.
bool SetCommonOptions(CURL* easy, const std::string& proxy, bool proxyFromEnvironment,
                      const std::string& caFile);

// `url` (an absolute http or https address) as the request sends it and a
// browser shows it: the scheme in lower case, the port left out when it is
// the scheme's default (80 for http, 443 for https), no fragment (it never
// goes out); every other byte as it was. `url` itself when libcurl cannot
// take it apart.
std::string RequestedAddress(const std::string& url);

// The address libcurl last requested (or tried) on `easy`, after followed
// redirects (CURLINFO_EFFECTIVE_URL), through RequestedAddress. Empty when libcurl has none.
std::string EffectiveUrl(CURL* easy);

// Puts each item of `cookies` (a cookie text, "name=value; ...") into the
// handle's cookie engine as a session cookie of `host` only, so a followed
// redirect to the same host sends them in libcurl's one Cookie line. Items
// without a name or a value are skipped. False when libcurl refuses one.
bool LoadCookieEngine(CURL* easy, const std::string& host, const std::string& cookies);

}  // namespace jixia::net_internal
