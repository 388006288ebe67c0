/*
 * Makes page fetchers that send each request through WebRequest with the given settings. Every
 * copy of one fetcher shares one ConnectionScope, so its pages can reuse a kept-alive connection,
 * and WebRequest fills the page's status and outcome through pointers.
 */
#include <memory>

#include "listing/listing_ui.h"
#include "net/connection_scope.h"
#include "net/web_request.h"

namespace jixia {

PageFetcher WebRequestFetcher(FetchSettings settings) {
  // The scope cannot be copied, so it is held by a shared pointer: copies of the closure share it,
  // and it lives until the last copy goes.
  auto connection = std::make_shared<ConnectionScope>();
  return [settings, connection](const PageRequest& request) {
    FetchedPage page;
    page.text = WebRequest(request.url, {.proxy = settings.proxy,
                                         .status = &page.status,
                                         .outcome = &page.outcome,
                                         .proxyFromEnvironment = settings.proxyFromEnvironment,
                                         .connectTimeoutMs = settings.connectTimeoutMs,
                                         .idleTimeoutMs = settings.idleTimeoutMs,
                                         .connection = connection.get(),
                                         .aborted = request.aborted,
                                         .sent = request.sent});
    return page;
  };
}

}  // namespace jixia
