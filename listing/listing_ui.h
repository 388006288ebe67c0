// What the listing procedures need of a window: the window ports (ports/) and
// the page fetcher through which they download.
#pragma once

#include <functional>

#include "net/request_outcome.h"
#include "ports/address_opener.h"
#include "ports/caption.h"
#include "ports/message_sink.h"
#include "ports/progress_bar.h"
#include "ports/report_list.h"
#include "text/text.h"

namespace jixia {

// One downloaded page.
struct FetchedPage {
  Text text;               // the page text (GBK); empty on failure
  Text status;             // the status text or numbered failure message (GBK)
  RequestOutcome outcome;  // what became of the request, as data; its finalUrl
                           // (the address the page came from after redirects;
                           // empty: the requested one) and charset (the one the
                           // page declared; empty: GBK) say how its links resolve
};

// One page to download. It reads as its address, so a fetcher that needs
// nothing else may take a `const Text&`.
struct PageRequest {
  Text url;
  // True once the fetch no longer wants the page: a fetcher that can ends
  // the request in flight (RequestOutcome::aborted). Empty: never.
  std::function<bool()> aborted;
  // To be called once the request has gone out, before its answer is read,
  // by a fetcher that can tell. It may take a while to return: the fetch
  // reads the page before meanwhile. Empty: nobody asks.
  std::function<void()> sent;

  operator const Text&() const { return url; }
};

// Downloads one page.
using PageFetcher = std::function<FetchedPage(const PageRequest& request)>;

// How the default fetcher connects. The defaults: the proxy the environment
// names (a direct connection when it names none) and the request's own
// time-outs.
struct FetchSettings {
  Text proxy{};                      // host:port; empty: see proxyFromEnvironment
  bool proxyFromEnvironment = true;  // false: direct unless `proxy` is set
  long long connectTimeoutMs = 0;    // 0: the request's default
  long long idleTimeoutMs = 0;       // 0: the request's default
};

// The default fetcher: WebRequest with the address and `settings`. The pages
// one fetcher requests share a kept connection to their host (closed with the
// last copy of the fetcher), so a fetcher serves one fetch.
PageFetcher WebRequestFetcher(FetchSettings settings = {});

}  // namespace jixia
