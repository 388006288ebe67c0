// SimpleFetch: the short request procedure for raw bodies such as pictures.
// Smaller default headers, no failure messages; processes events only when
// asked to. Bodies sent compressed (gzip, deflate, br) are decompressed.
#pragma once

#include "net/request_outcome.h"
#include "text/text.h"

namespace jixia {

// The arguments after `url`, in their order. Pointers are the caller's
// variables (null: not given / discarded).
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
  // Run the installed event hook (net/event_hook.h) while the transfer waits.
  bool processEventsWhileWaiting = false;
};

// Performs the request and returns the body bytes (what arrived of them
// when the body was cut); empty when the request could not be made, with no
// argument but `outcome` written then.
Bytes SimpleFetch(const Text& url, const SimpleFetchOptions& options = {});

}  // namespace jixia
