#include <memory>

#include "listing/listing_ui.h"
#include "net/connection_scope.h"
#include "net/web_request.h"

namespace jixia {

PageFetcher WebRequestFetcher() {
  auto connection = std::make_shared<ConnectionScope>();
  return [connection](const Text& url, Text* status) {
    return WebRequest(url, {.status = status, .connection = connection.get()});
  };
}

}  // namespace jixia
