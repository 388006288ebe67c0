#include "listing/listing_ui.h"
#include "net/web_request.h"

namespace jixia {

PageFetcher WebRequestFetcher(FetchSettings settings) {
  return [settings](const Text& url) {
    FetchedPage page;
    page.text = WebRequest(url, {.proxy = settings.proxy,
                                 .status = &page.status,
                                 .outcome = &page.outcome,
                                 .proxyFromEnvironment = settings.proxyFromEnvironment,
                                 .connectTimeoutMs = settings.connectTimeoutMs,
                                 .idleTimeoutMs = settings.idleTimeoutMs});
    return page;
  };
}

}  // namespace jixia
