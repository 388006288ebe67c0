/*
 * Builds the page fetcher jixia-fetch uses. Each call sends one WebRequest with the run's proxy,
 * time-out and cookie settings, over a connection shared by every call of that fetcher. A 429 or
 * 503 answer is asked again after the Retry-After wait it carries. RetryAfterSeconds reads that
 * wait from the raw response headers, and LongestRetryWait bounds it.
 */
#include "apps/jixia-fetch/page_requests.h"

#include <ctime>
#include <sstream>

#include "apps/jixia-fetch/http_validators.h"
#include "apps/jixia-fetch/stop_signal.h"
#include "net/connection_scope.h"
#include "net/url_parts.h"
#include "net/web_request.h"
#include "text/search.h"

namespace jixia::fetch_tool {
namespace {

constexpr int kDefaultTimeoutSeconds = 30;
constexpr std::int64_t kLongestRetryWait = 60;

bool AsksToSlowDown(const RequestOutcome& outcome) {
  return outcome.httpStatus == 429 || outcome.httpStatus == 503;
}

}  // namespace

std::optional<std::int64_t> RetryAfterSeconds(const std::string& headerBlock,
                                              std::int64_t nowSeconds) {
  std::istringstream lines(headerBlock);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!StartsWithIgnoringCase(line, "retry-after:")) continue;
    const std::string value = HeaderValue(line);
    // At most nine digits, so std::stoll cannot overflow; a longer run of digits goes to the date
    // parse instead.
    if (!value.empty() && value.size() <= 9 &&
        value.find_first_not_of("0123456789") == std::string::npos) {
      return std::stoll(value);
    }
    const std::optional<std::int64_t> when = ParseHttpDate(value);
    if (!when) return std::nullopt;
    // The first Retry-After line decides, and any later one is ignored.
    return *when > nowSeconds ? *when - nowSeconds : 0;
  }
  return std::nullopt;
}

std::int64_t LongestRetryWait(int timeoutSeconds) {
  // A time-out of 20 s gives min(60, 40) = 40; 0 or less counts as 30 s, which gives 60.
  const std::int64_t timeout = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds;
  return std::min(kLongestRetryWait, 2 * timeout);
}

PageFetcher ToolPageFetcher(const RequestSettings& settings) {
  // The pages of one board go over one kept connection to their site.
  auto connection = std::make_shared<ConnectionScope>();
  return [settings, connection](const PageRequest& request) {
    // With retries = 2, a page is requested at most three times.
    for (int attempt = 0;; ++attempt) {
      Text headers;
      FetchedPage page;
      WebRequestOptions options;
      options.status = &page.status;
      options.outcome = &page.outcome;
      options.responseHeaders = &headers;
      options.timeoutSeconds = settings.timeoutSeconds;
      // No --proxy and no --no-proxy: the environment's proxy, as libcurl
      // reads it; --no-proxy gives "" (direct).
      if (settings.proxy) options.proxy = *settings.proxy;
      // The environment is read only when no proxy was set, so --no-proxy's "" stays direct.
      options.proxyFromEnvironment = !settings.proxy.has_value();
      options.connection = connection.get();
      options.aborted = request.aborted;
      options.sent = request.sent;
      Text cookies;
      if (settings.cookies) {
        if (auto line = CookiesFor(*settings.cookies, request.url, std::time(nullptr))) {
          cookies = std::move(*line);
          options.cookies = &cookies;
        }
      }
      page.text = WebRequest(request.url, options);
      if (attempt >= settings.retries || !AsksToSlowDown(page.outcome)) return page;
      const auto wait = RetryAfterSeconds(headers, std::time(nullptr));
      // A missing or too long wait, or a stop during the pause, returns the last answer instead of
      // asking again.
      if (!wait || *wait > LongestRetryWait(settings.timeoutSeconds) ||
          !PauseUnlessStopped(*wait * 1000)) {
        return page;
      }
    }
  };
}

}  // namespace jixia::fetch_tool
