// What jixia-fetch says about a board's fetch besides its rows (UTF-8).
#pragma once

#include <string>
#include <vector>

#include "listing/listing_fetch.h"

namespace jixia::fetch_tool {

// "page K: STATUS" for each failed page.
std::vector<std::string> FailureLines(const FetchReport& report);

// "page K: no post found in N bytes" for each page that arrived with a 2xx
// status and a body but gave no row.
std::vector<std::string> EmptyPageLines(const FetchReport& report);

}  // namespace jixia::fetch_tool
