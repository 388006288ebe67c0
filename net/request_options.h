// The arguments of the two request procedures, WebRequest
// (net/web_request.h) and SimpleFetch (net/simple_fetch.h), and the body cap
// both apply. A header of its own so that the request code inside net reads
// them without reaching up into the procedures' headers.
#pragma once

#include <functional>

#include "net/request_outcome.h"
#include "text/text.h"

namespace jixia {

class ConnectionScope;

// Body bytes cap: a longer body stops the read as a failed read (713),
// keeping what was read.
inline constexpr long long kMaxResponseBodyBytes = 64LL * 1024 * 1024;

// WebRequest's arguments after `url`, in their order, with their defaults.
// Pointers are the caller's variables passed by reference (null: not given /
// discarded), written only at the steps that produce them. Callers give only
// the leading fields they need, e.g. WebRequest(url, {.method =
// request_method::kPost, .body = form}).
struct WebRequestOptions {
  // "{}" on the Text fields keeps designated initialisers that leave them out
  // free of missing-initialiser warnings.
  int method = request_method::kGet;  // see request_method; other values GET
  Text body{};                        // sent as its bytes
  Text* cookies = nullptr;            // in/out; non-null = given (even empty)
  Text* responseCookies = nullptr;    // out: cookies set by the response (merged)
  Text extraHeaders{};                // caller's lines, CR LF separated, no final CR LF
  Text* responseHeaders = nullptr;    // out: header block of the final response, CR LF lines
  bool noRedirect = false;            // true: the redirect response itself comes back
  Text userName{};                    // server Basic credentials, both or none
  Text password{};
  Text proxy{};      // host:port, empty for a direct connection
  Text proxyUser{};  // proxy Basic credentials, both or none
  Text proxyPassword{};
  int timeoutSeconds = 0;          // per stage; 0 or less means 30 s
  Text* location = nullptr;        // out: last "Location: " value
  Text* status = nullptr;          // out: "200 OK" or a numbered message 700-713
  Bytes* responseBytes = nullptr;  // out: every byte of the body (decompressed)
  bool mergeCookies = true;        // merge sent and received cookies afterwards

  // Beyond the classic arguments.
  RequestOutcome* outcome = nullptr;  // out: always written (see net/request_outcome.h)
  // With `proxy` empty: use the proxy the environment names (http_proxy,
  // https_proxy, all_proxy, no_proxy, as libcurl reads them) instead of a
  // direct connection. With none of them set the connection is direct.
  bool proxyFromEnvironment = false;
  long long connectTimeoutMs = 0;  // name resolution plus connecting; 0: the per-stage time-out
  long long idleTimeoutMs = 0;     // longest silence while waiting; 0: the per-stage time-out
  // The fetch this request belongs to: its kept connection is used (and kept
  // for the next request) when the server allows it. Null: a connection of
  // its own, closed afterwards.
  const ConnectionScope* connection = nullptr;
  // Asked between the transfer's polling slices (every 20 ms at most): true
  // ends the request at once, as a failure with RequestOutcome::aborted set.
  // Empty: the request runs to its end.
  std::function<bool()> aborted{};
  // Called once, as soon as the request has gone out (before its answer is
  // read): the caller can get work of its own going while the server
  // answers. Not called for a request that is never sent. Empty: nothing.
  std::function<void()> sent{};
};

// SimpleFetch's arguments after `url`, in their order. Pointers are the
// caller's variables (null: not given / discarded).
struct SimpleFetchOptions {
  // "{}" on the Text fields keeps designated initialisers that leave them out
  // free of missing-initialiser warnings.
  int method = request_method::kGet;  // GET, POST or HEAD; others GET
  Text body{};                        // used when bodyBytes is empty and the verb is not GET
  Text* cookies = nullptr;            // in/out; non-null = given (even empty)
  Text* responseCookies = nullptr;    // out: cookies set by the response (merged)
  Text* extraHeaders = nullptr;       // in/out: caller's lines; receives the default lines
  Text* responseHeaders = nullptr;    // out: header block, CR LF lines
  bool noRedirect = false;
  Bytes* bodyBytes = nullptr;  // in/out: body for POST and HEAD, filled from body
  Text proxy{};                // host:port, empty for a direct connection
  bool mergeCookies = true;

  // Beyond the classic arguments.
  RequestOutcome* outcome = nullptr;  // out: always written (see net/request_outcome.h)
  // With `proxy` empty: the environment's proxy (http_proxy, https_proxy,
  // all_proxy, no_proxy) instead of a direct connection.
  bool proxyFromEnvironment = false;
  long long connectTimeoutMs = 0;  // 0: 30 s
  long long idleTimeoutMs = 0;     // 0: 30 s
  // As WebRequestOptions::aborted.
  std::function<bool()> aborted{};
  // Run the installed event hook (net/event_hook.h) while the transfer waits.
  bool processEventsWhileWaiting = false;
};

}  // namespace jixia
