// What one request will do, worked out from the caller's arguments before
// any network activity: the address, the verb and body, the header lines,
// the credentials, who keeps the cookies, the connection and its limits.
// WebRequest and SimpleFetch each plan in their own way; the staged request
// (net/internal/staged_request.h) carries out either plan. Internal to net;
// exposed for tests.
#pragma once

#include <string>

#include "net/request_options.h"
#include "text/text.h"

namespace jixia::net_internal {

// Who keeps the request's cookies while it runs.
enum class CookieMode {
  // Only the header text's own Cookie line travels and libcurl keeps none: a
  // redirect response's cookies do not reach the redirected request.
  kHeaderTextOnly,
  // libcurl's in-memory cookie engine for this one request: cookies a
  // redirect response sets travel on the redirected request, in one Cookie
  // line with those of the header text.
  kEngine,
};

// A Basic credential pair, used only when both parts are non-empty.
struct Credentials {
  Text user;
  Text password;
  bool Given() const { return !user.empty() && !password.empty(); }
};

struct RequestPlan {
  // The address.
  bool secure = false;  // https
  Text host;            // as written in the URL, without port
  int port = 0;         // the URL's port or the scheme's default
  Text objectName;      // path and query as they go on the wire; "/" without a path
  std::string curlUrl;  // scheme://host:port + objectName

  // The method: the verb, and the body sent with every verb but HEAD (a GET
  // with an empty body sends none).
  std::string verb = "GET";  // GET, POST, HEAD or PUT
  Bytes body;

  // The header lines.
  Text headerText;              // composed header text, lines separated by CR LF
  bool replaceSameName = true;  // a later line replaces an earlier one of its name
  Text userAgent;               // libcurl's own User-Agent line; empty: the header text's
  Text cookieText;              // cookies the header text carries: refused with a control byte
  CookieMode cookieMode = CookieMode::kHeaderTextOnly;
  Credentials server;
  Credentials proxyLogin;

  // The connection and its limits.
  Text proxy;  // host:port; empty: direct, or the environment's with proxyFromEnvironment
  bool proxyFromEnvironment = false;
  void* share = nullptr;  // CURLSH* of the caller's ConnectionScope (set by WebRequest); null: a
                          // connection of its own
  void* multi = nullptr;  // CURLM* the scope keeps for this thread's transfers (set by
                          // WebRequest); null: one made for the transfer alone
  long long connectTimeoutMs = 30000;  // name resolution plus connecting
  long long idleTimeoutMs = 30000;     // longest silence while waiting
  bool followRedirects = true;
  bool runEventHook = false;      // run the installed event hook while the transfer waits
  std::function<bool()> aborted;  // asked while the transfer waits: true ends it
  std::function<void()> sent;     // called once the first request has gone out
};

// The effective time-out of `timeoutSeconds` in milliseconds: 30000 for 0 or
// less.
long long EffectiveTimeoutMs(int timeoutSeconds);

// A URL path as it goes on the wire: each blank becomes %20, the rest is
// kept as written.
Text WirePath(const Text& path);

// Splits `url` (http or https, any letter case, optional port; userinfo and
// fragment ignored) into the address fields of *plan. False when the scheme
// is another one or the URL cannot be split (no host, bad port).
bool SplitRequestUrl(const Text& url, RequestPlan* plan);

// WebRequest's plan: its verbs (GET, POST, HEAD, PUT; others GET), its
// header text (net/internal/default_headers.h), later header lines replacing
// earlier ones, the cookie engine when cookies are given, one time-out per
// stage, the event hook run while waiting. False (the 701 case) when the URL
// cannot be split.
bool PlanWebRequest(const Text& url, const WebRequestOptions& options, RequestPlan* plan);

// SimpleFetch's plan: GET, POST or HEAD (others GET), the address taken
// apart by net/url_parts.h, its own header text (written back to the caller
// by SimpleFetch), a User-Agent of libcurl's, every header line kept, the
// cookie engine when no cookies are given, 30 s time-outs unless given. The
// body is the caller's body bytes, else `body`, for every verb but GET. False
// (the 701 case) when the URL has no host.
bool PlanSimpleFetch(const Text& url, const SimpleFetchOptions& options, RequestPlan* plan);

}  // namespace jixia::net_internal
