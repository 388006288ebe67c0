// What the listing procedures need of a window: the window ports (ports/) and
// the page fetcher through which they download.
#pragma once

#include <functional>

#include "ports/address_opener.h"
#include "ports/caption.h"
#include "ports/message_sink.h"
#include "ports/progress_bar.h"
#include "ports/report_list.h"
#include "text/text.h"

namespace jixia {

// Downloads one page: returns the page text (GBK; empty on failure) and writes
// the status text or numbered failure message into *status.
using PageFetcher = std::function<Text(const Text& url, Text* status)>;

// The default fetcher: WebRequest with the address alone. The pages one
// fetcher requests share a kept connection to their host (closed with the
// last copy of the fetcher), so a fetcher serves one fetch.
PageFetcher WebRequestFetcher();

}  // namespace jixia
