#include "apps/jixia-fetch/page_requests.h"

#include <ctime>
#include <sstream>

#include "apps/jixia-fetch/stop_signal.h"
#include "net/url_parts.h"
#include "net/web_request.h"

namespace jixia::fetch_tool {
namespace {

constexpr int kDefaultTimeoutSeconds = 30;
constexpr std::int64_t kLongestRetryWait = 60;

bool AsksToSlowDown(const Text& status) {
  return status.rfind("429", 0) == 0 || status.rfind("503", 0) == 0;
}

std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::mutex& SiteGate::LockOf(const std::string& url) {
  const std::string site = UrlHost(url, false, true) + ":" + std::to_string(UrlPort(url));
  std::lock_guard<std::mutex> lock(mutex_);
  std::unique_ptr<std::mutex>& siteLock = locks_[site];
  if (!siteLock) siteLock = std::make_unique<std::mutex>();
  return *siteLock;
}

std::optional<std::int64_t> RetryAfterSeconds(const std::string& headerBlock,
                                              std::int64_t nowSeconds) {
  std::istringstream lines(headerBlock);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Lowered(line).rfind("retry-after:", 0) != 0) continue;
    const std::string value = HeaderValue(line);
    if (!value.empty() && value.size() <= 9 &&
        value.find_first_not_of("0123456789") == std::string::npos) {
      return std::stoll(value);
    }
    std::tm parts{};
    const char* end = strptime(value.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    if (!end || *end != '\0') return std::nullopt;
    const std::int64_t when = timegm(&parts);
    return when > nowSeconds ? when - nowSeconds : 0;
  }
  return std::nullopt;
}

std::int64_t LongestRetryWait(int timeoutSeconds) {
  const std::int64_t timeout = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds;
  return std::min(kLongestRetryWait, 2 * timeout);
}

PageFetcher ToolPageFetcher(const RequestSettings& settings, std::shared_ptr<SiteGate> gate) {
  return [settings, gate](const Text& url, Text* status) {
    std::unique_lock<std::mutex> siteLock;
    if (gate) siteLock = std::unique_lock<std::mutex>(gate->LockOf(url));
    for (int attempt = 0;; ++attempt) {
      Text headers;
      WebRequestOptions options;
      options.status = status;
      options.responseHeaders = &headers;
      options.timeoutSeconds = settings.timeoutSeconds;
      if (settings.proxy) options.proxy = *settings.proxy;
      Text page = WebRequest(url, options);
      if (attempt >= settings.retries || !AsksToSlowDown(*status)) return page;
      const auto wait = RetryAfterSeconds(headers, std::time(nullptr));
      if (!wait || *wait > LongestRetryWait(settings.timeoutSeconds) ||
          !PauseUnlessStopped(*wait * 1000)) {
        return page;
      }
    }
  };
}

}  // namespace jixia::fetch_tool
