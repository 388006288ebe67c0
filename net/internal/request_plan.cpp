/*
 * Turns WebRequest or SimpleFetch arguments into a RequestPlan before any network activity.
 * WebRequest gets its address from SplitRequestUrl, and SimpleFetch gets it from the
 * net/url_parts.h helpers. Both then pick a verb, compose header text, and set cookies, proxy and
 * time-outs. They differ in the verbs they allow, in whether same-name header lines replace each
 * other, in where the User-Agent comes from, and in when the cookie engine is used. A false return
 * may leave *plan partly written.
 */
#include "net/internal/request_plan.h"

#include "net/internal/default_headers.h"
#include "net/url_parts.h"
#include "text/markers.h"
#include "text/search.h"

namespace jixia::net_internal {
namespace {

// Indexed by the request_method values.
constexpr const char* kVerbs[] = {"GET", "POST", "HEAD", "PUT"};

// SimpleFetch's agent when the caller's lines name none.
constexpr const char kSimpleFetchAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// SimpleFetch has no time-out argument; this keeps a dead server from
// blocking the window for ever.
constexpr long long kSimpleFetchTimeoutMs = 30000;

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The verb of `method`, GET for a value outside kGet..`last`.
std::string VerbOf(int method, int last) {
  // The verb list is indexed by the value itself, and `last` narrows it per caller; with kHead as
  // `last`, a PUT value yields GET.
  return method >= request_method::kGet && method <= last ? kVerbs[method] : "GET";
}

// SimpleFetch's agent: the caller's User-Agent value, else the default.
Text SimpleFetchAgent(const Text& extraHeaders) {
  if (!ContainsText(extraHeaders, "User-Agent:", true)) return kSimpleFetchAgent;
  // CR LF is appended so that a User-Agent line ending the text, with no line end of its own,
  // still has a closing marker for TextBetween.
  Text agent = TrimBlanks(TextBetween(extraHeaders + "\r\n", "User-Agent:", "\r\n"));
  // A key not written exactly "User-Agent:" or an empty value.
  if (agent.empty()) agent = HeaderValue(extraHeaders);
  return agent;
}

}  // namespace

// The value is widened before multiplying, so a large second count cannot overflow int; for
// example 5 gives 5000, and 0 or -1 gives the 30 s default.
long long EffectiveTimeoutMs(int timeoutSeconds) {
  if (timeoutSeconds <= 0) return 30000;
  return static_cast<long long>(timeoutSeconds) * 1000;
}

// Only spaces change: "/a b?q=x y" becomes "/a%20b?q=x%20y". Other bytes, non-ASCII ones included,
// go out as written.
Text WirePath(const Text& path) {
  return ReplaceAllText(path, " ", "%20");
}

bool SplitRequestUrl(const Text& url, RequestPlan* plan) {
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return false;
  const Text scheme = AsciiLower(url.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") return false;
  const size_t authorityStart = schemeEnd + 3;
  const size_t authorityEnd = url.find_first_of("/?#", authorityStart);
  std::string authority =
      url.substr(authorityStart, authorityEnd == std::string::npos ? std::string::npos
                                                                   : authorityEnd - authorityStart);
  // Userinfo runs up to the last '@' and is dropped before the port search, so a ':' in a password
  // is never read as a port separator.
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);

  std::string host = authority;
  std::string portText;
  // A ':' separates the port only when it comes after any ']': "[::1]:8080" gives host "[::1]" and
  // port 8080, while "[::1]" keeps all its colons.
  const size_t bracketEnd = authority.rfind(']');
  const size_t colon = authority.rfind(':');
  if (colon != std::string::npos && (bracketEnd == std::string::npos || colon > bracketEnd)) {
    host = authority.substr(0, colon);
    portText = authority.substr(colon + 1);
  }
  if (host.empty()) return false;
  plan->secure = scheme == "https";
  plan->port = plan->secure ? 443 : 80;
  if (!portText.empty()) {
    // Allowing at most five digits keeps stoi within int, and the range check then rejects 0 and
    // 65536 to 99999. A bare trailing ':' keeps the scheme's default port.
    if (!AllDigits(portText) || portText.size() > 5) return false;
    plan->port = std::stoi(portText);
    if (plan->port < 1 || plan->port > 65535) return false;
  }
  plan->host = host;

  // The object name: path and query when there is a path, "/" alone when
  // the host is followed directly by a query. A fragment never goes out.
  plan->objectName = "/";
  if (authorityEnd != std::string::npos && url[authorityEnd] == '/') {
    // With no '#', find returns npos, and substr clamps that huge length to the rest of the URL. A
    // '?' right after the host leaves "/" and sends no query.
    plan->objectName = url.substr(authorityEnd, url.find('#', authorityEnd) - authorityEnd);
  }
  plan->objectName = WirePath(plan->objectName);
  plan->curlUrl = scheme + "://" + host + ":" + std::to_string(plan->port) + plan->objectName;
  return true;
}

bool PlanWebRequest(const Text& url, const WebRequestOptions& options, RequestPlan* plan) {
  if (!SplitRequestUrl(url, plan)) return false;
  plan->verb = VerbOf(options.method, request_method::kPut);
  plan->body = options.body;
  plan->cookieText = options.cookies != nullptr ? *options.cookies : Text();
  // userAgent is left as *plan held it (empty in a fresh plan), so the User-Agent comes from the
  // header text.
  plan->headerText = ComposeWebRequestHeaders(options.extraHeaders, plan->cookieText);
  plan->replaceSameName = true;
  // A non-null cookies pointer selects the engine even when it points to empty text; a null
  // pointer leaves only any Cookie line in the caller's own header text.
  plan->cookieMode = options.cookies != nullptr ? CookieMode::kEngine : CookieMode::kHeaderTextOnly;
  plan->server = {options.userName, options.password};
  plan->proxyLogin = {options.proxyUser, options.proxyPassword};
  plan->proxy = options.proxy;
  plan->proxyFromEnvironment = options.proxyFromEnvironment;
  const long long timeoutMs = EffectiveTimeoutMs(options.timeoutSeconds);
  // Each stage uses its own value when positive, else the overall one: timeoutSeconds 0 with
  // connectTimeoutMs 5000 gives 5000 to connect and 30000 idle.
  plan->connectTimeoutMs = options.connectTimeoutMs > 0 ? options.connectTimeoutMs : timeoutMs;
  plan->idleTimeoutMs = options.idleTimeoutMs > 0 ? options.idleTimeoutMs : timeoutMs;
  plan->followRedirects = !options.noRedirect;
  plan->runEventHook = true;
  plan->aborted = options.aborted;
  plan->sent = options.sent;
  return true;
}

bool PlanSimpleFetch(const Text& url, const SimpleFetchOptions& options, RequestPlan* plan) {
  plan->host = UrlHost(url);
  if (plan->host.empty()) return false;
  plan->secure = StartsWithIgnoringCase(url, "https://");
  plan->port = UrlPort(url);
  plan->objectName = WirePath(UrlPath(url));
  plan->curlUrl = std::string(plan->secure ? "https://" : "http://") + plan->host + ":" +
                  std::to_string(plan->port) + plan->objectName;

  plan->verb = VerbOf(options.method, request_method::kHead);
  plan->body.clear();
  if (plan->verb != "GET") {
    // The body bytes win when given and non-empty; empty bytes fall back to `body`.
    if (options.bodyBytes != nullptr) plan->body = *options.bodyBytes;
    if (plan->body.empty()) plan->body = options.body;
  }

  const Text callerHeaders = options.extraHeaders != nullptr ? *options.extraHeaders : Text();
  plan->cookieText = options.cookies != nullptr ? *options.cookies : Text();
  plan->headerText = ComposeSimpleFetchHeaders(callerHeaders, url, plan->cookieText);
  plan->replaceSameName = false;
  plan->userAgent = SimpleFetchAgent(callerHeaders);
  // This is the reverse of WebRequest: cookies that are given travel only in the header text, and
  // without them the engine carries redirect cookies.
  plan->cookieMode = options.cookies == nullptr ? CookieMode::kEngine : CookieMode::kHeaderTextOnly;

  plan->proxy = options.proxy;
  plan->proxyFromEnvironment = options.proxyFromEnvironment;
  plan->connectTimeoutMs =
      options.connectTimeoutMs > 0 ? options.connectTimeoutMs : kSimpleFetchTimeoutMs;
  plan->idleTimeoutMs = options.idleTimeoutMs > 0 ? options.idleTimeoutMs : kSimpleFetchTimeoutMs;
  plan->followRedirects = !options.noRedirect;
  plan->runEventHook = options.processEventsWhileWaiting;
  plan->aborted = options.aborted;
  return true;
}

}  // namespace jixia::net_internal
