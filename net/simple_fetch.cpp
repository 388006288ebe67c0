#include "net/simple_fetch.h"

#include <string>
#include <vector>

#include "net/cookies.h"
#include "net/internal/curl_easy.h"
#include "net/internal/curl_transfer.h"
#include "net/internal/default_headers.h"
#include "net/internal/header_block.h"
#include "net/internal/request_plan.h"
#include "net/tls_trust.h"
#include "net/url_parts.h"
#include "net/web_request.h"
#include "text/markers.h"
#include "text/search.h"

namespace jixia {
namespace {

constexpr const char kDefaultAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The request has no time-out argument; these keep a dead server from
// blocking the window for ever.
constexpr long long kConnectTimeoutMs = 30000;
constexpr long long kIdleTimeoutMs = 30000;

Text AgentFor(const Text& extraHeaders) {
  if (!ContainsText(extraHeaders, "User-Agent:", true)) return kDefaultAgent;
  Text agent = TrimBlanks(TextBetween(extraHeaders + "\r\n", "User-Agent:", "\r\n"));
  // A key not written exactly "User-Agent:" or an empty value.
  if (agent.empty()) agent = HeaderValue(extraHeaders);
  return agent;
}

bool Ok(CURLcode code) {
  return code == CURLE_OK;
}

// The typed outcome of a transfer (`ran` false: it never started, 711).
RequestOutcome OutcomeOf(const net_internal::TransferResult& response, bool ran) {
  using net_internal::TransferStage;
  if (!ran) return RequestOutcome::Failure(711);
  switch (response.stage) {
    case TransferStage::kBadUrl:
      return RequestOutcome::Failure(701, response.reason);
    case TransferStage::kNotSent:
      return RequestOutcome::Failure(711, response.reason);
    case TransferStage::kNoResponse:
      return RequestOutcome::Failure(712, response.reason);
    case TransferStage::kBody:
      return {713, response.httpStatus, false, response.reason};
    case TransferStage::kDone:
      break;
  }
  return RequestOutcome::Answer(response.httpStatus);
}

}  // namespace

Bytes SimpleFetch(const Text& url, const SimpleFetchOptions& options) {
  if (options.outcome != nullptr) *options.outcome = RequestOutcome();
  const int method =
      options.method >= request_method::kGet && options.method <= request_method::kHead
          ? options.method
          : request_method::kGet;
  const bool secure = StartsWithIgnoringCase(url, "https://");
  const Text callerHeaders = options.extraHeaders != nullptr ? *options.extraHeaders : Text();
  const Text agent = AgentFor(callerHeaders);

  const Text host = UrlHost(url);
  net_internal::CurlEasy easy = net_internal::NewCurlEasy();
  if (!easy || host.empty()) {
    if (options.outcome != nullptr) *options.outcome = RequestOutcome::Failure(easy ? 701 : 702);
    return Bytes();
  }
  CURL* e = easy.get();
  const std::string caFile = ExtraCaFile();
  const std::string requestUrl = std::string(secure ? "https://" : "http://") + host + ":" +
                                 std::to_string(UrlPort(url)) +
                                 net_internal::WirePath(UrlPath(url));

  const Text sentCookies = options.cookies != nullptr ? *options.cookies : Text();
  const Text headerText = net_internal::ComposeSimpleFetchHeaders(callerHeaders, url, sentCookies);
  if (options.extraHeaders != nullptr) *options.extraHeaders = headerText;

  Bytes body;
  if (method != request_method::kGet) {
    body = options.bodyBytes != nullptr ? *options.bodyBytes : Bytes();
    if (body.empty()) {
      body = options.body;
      if (options.bodyBytes != nullptr) *options.bodyBytes = body;
    }
  }

  // Any set-up that libcurl refuses counts as a failed send: nothing is read.
  std::vector<std::string> lines;
  net_internal::CurlSlist headerList;
  net_internal::CurlSlist proxyHeaderList = net_internal::MakeHeaderList({"Proxy-Connection:"});
  bool ready =
      net_internal::SetCommonOptions(e, options.proxy, options.proxyFromEnvironment, caFile) &&
      Ok(curl_easy_setopt(e, CURLOPT_URL, requestUrl.c_str())) &&
      Ok(curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str())) &&
      !net_internal::HasControlByte(sentCookies) &&
      net_internal::HeaderLinesForCurl(headerText, false, &lines);
  if (ready) {
    headerList = net_internal::MakeHeaderList(lines);
    ready = headerList && proxyHeaderList &&
            Ok(curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get())) &&
            Ok(curl_easy_setopt(e, CURLOPT_PROXYHEADER, proxyHeaderList.get()));
  }
  // Not given cookies: libcurl's cookie engine for this one request; given:
  // only the caller's cookie text travels.
  if (ready && options.cookies == nullptr) ready = Ok(curl_easy_setopt(e, CURLOPT_COOKIEFILE, ""));
  if (ready) {
    if (method == request_method::kHead) {
      ready = Ok(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
    } else if (method == request_method::kPost) {
      ready = Ok(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                  static_cast<curl_off_t>(body.size()))) &&
              Ok(curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.data()));
    } else {
      ready = Ok(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    }
  }

  net_internal::TransferResult response;
  if (ready) {
    net_internal::TransferLimits limits;
    limits.connectTimeoutMs =
        options.connectTimeoutMs > 0 ? options.connectTimeoutMs : kConnectTimeoutMs;
    limits.idleTimeoutMs = options.idleTimeoutMs > 0 ? options.idleTimeoutMs : kIdleTimeoutMs;
    limits.maxBodyBytes = kMaxResponseBodyBytes;
    limits.followRedirects = !options.noRedirect;
    limits.runEventHook = options.processEventsWhileWaiting;
    // The cookie engine on and a caller's own Cookie line: one Cookie line
    // on a followed redirect too.
    if (options.cookies == nullptr) {
      limits.cookieLine = net_internal::FindHeaderLine(headerList.get(), "Cookie");
      limits.cookieHost = host;
    }
    response = net_internal::RunTransfer(e, limits);
  }
  if (options.outcome != nullptr) *options.outcome = OutcomeOf(response, ready);

  // The whole header block, whatever its size.
  const Text headers = ReplaceAllText(response.headerBlock, "Set-Cookie", "Set-Cookie", true);
  if (options.responseHeaders != nullptr) *options.responseHeaders = headers;
  Text received = CollectCookies(headers);
  if (options.mergeCookies && options.cookies != nullptr) {
    received = CookieMerge(*options.cookies, received);
  }
  if (options.responseCookies != nullptr) *options.responseCookies = received;
  return response.body;
}

}  // namespace jixia
