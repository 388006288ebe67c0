#include "net/web_request.h"

#include <string>
#include <vector>

#include "net/connection_scope.h"
#include "net/cookies.h"
#include "net/event_hook.h"
#include "net/internal/curl_easy.h"
#include "net/internal/curl_transfer.h"
#include "net/internal/default_headers.h"
#include "net/internal/header_block.h"
#include "net/internal/request_plan.h"
#include "net/internal/response_charset.h"
#include "net/tls_trust.h"
#include "text/codepage.h"
#include "text/search.h"

namespace jixia {

const char* NumberedMessage(int number) {
  namespace status = web_request_status;
  constexpr const char* kMessages[] = {
      status::k700NoPlatform,
      status::k701BadUrl,
      status::k702Session,
      status::k703Connect,
      status::k704Request,
      status::k705Timeouts,
      nullptr,
      status::k707Credentials,
      status::k708Cookies,
      status::k709Redirects,
      status::k710Headers,
      status::k711Send,
      status::k712NoResponse,
      status::k713Read,
  };
  if (number < 700 || number > 713) return nullptr;
  return kMessages[number - 700];
}

Text FailureText(const RequestOutcome& outcome, const Text& status) {
  const char* numbered = NumberedMessage(outcome.failure);
  Text text = numbered != nullptr ? Text(numbered) : status;
  if (!outcome.reason.empty()) text += Utf8ToGbk("（") + outcome.reason + Utf8ToGbk("）");
  return text;
}

namespace {

namespace status = web_request_status;
using net_internal::TransferStage;

// Writes the message of stage `number` to the caller's status and outcome and
// returns the empty text. The give-ups after the credential, cookie and
// redirect switches return at once; every other one lets pending events run
// on its way out.
Text GiveUp(const WebRequestOptions& options, int number, bool processEvents = true,
            Text reason = {}) {
  if (options.status != nullptr) *options.status = NumberedMessage(number);
  if (options.outcome != nullptr) *options.outcome = RequestOutcome::Failure(number, reason);
  if (processEvents) ProcessPendingEvents();
  return Text();
}

bool Ok(CURLcode code) {
  return code == CURLE_OK;
}

// The status text: the first line of the header block from byte 10 on.
Text StatusText(const Text& headerBlock) {
  if (headerBlock.size() < 10) return Text();
  const size_t end = headerBlock.find("\r\n", 9);
  if (end == std::string::npos) return Text();
  return headerBlock.substr(9, end - 9);
}

}  // namespace

Text WebRequest(const Text& url, const WebRequestOptions& options) {
  if (options.outcome != nullptr) *options.outcome = RequestOutcome();
  net_internal::WebRequestPlan plan;
  if (!net_internal::PlanWebRequest(url, options, &plan)) return GiveUp(options, 701);

  net_internal::CurlEasy easy = net_internal::NewCurlEasy();
  if (!easy) return GiveUp(options, 702);
  CURL* e = easy.get();
  const std::string caFile = ExtraCaFile();
  if (!net_internal::SetCommonOptions(e, options.proxy, options.proxyFromEnvironment, caFile)) {
    return GiveUp(options, 702);
  }
  if (options.connection != nullptr && options.connection->NativeHandle() != nullptr &&
      !Ok(curl_easy_setopt(e, CURLOPT_SHARE, options.connection->NativeHandle()))) {
    return GiveUp(options, 702);
  }
  if (!Ok(curl_easy_setopt(e, CURLOPT_URL, plan.curlUrl.c_str()))) return GiveUp(options, 703);

  // The verb, and the body as its bytes with every verb but HEAD.
  bool verbOk = true;
  if (plan.verb == "HEAD") {
    verbOk = Ok(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
  } else if (plan.verb == "GET" && options.body.empty()) {
    verbOk = Ok(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
  } else {
    verbOk = Ok(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(options.body.size()))) &&
             Ok(curl_easy_setopt(e, CURLOPT_POSTFIELDS, options.body.data()));
    if (plan.verb != "POST") {
      verbOk = verbOk && Ok(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, plan.verb.c_str()));
    }
  }
  if (!verbOk) return GiveUp(options, 704);

  net_internal::TransferLimits limits;
  limits.connectTimeoutMs = plan.connectTimeoutMs;
  limits.idleTimeoutMs = plan.idleTimeoutMs;
  limits.maxBodyBytes = kMaxResponseBodyBytes;
  limits.followRedirects = plan.followRedirects;
  limits.runEventHook = true;

  if (plan.serverCredentials &&
      !(Ok(curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC)) &&
        Ok(curl_easy_setopt(e, CURLOPT_USERNAME, options.userName.c_str())) &&
        Ok(curl_easy_setopt(e, CURLOPT_PASSWORD, options.password.c_str())))) {
    return GiveUp(options, 707, false);
  }
  if (plan.proxyCredentials &&
      !(Ok(curl_easy_setopt(e, CURLOPT_PROXYAUTH, CURLAUTH_BASIC)) &&
        Ok(curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, options.proxyUser.c_str())) &&
        Ok(curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, options.proxyPassword.c_str())))) {
    return GiveUp(options, 707, false);
  }

  // A cookie text holding CR LF would add header lines of its own.
  std::vector<std::string> lines;
  if ((options.cookies != nullptr && net_internal::HasControlByte(*options.cookies)) ||
      !net_internal::HeaderLinesForCurl(plan.headerText, true, &lines)) {
    return GiveUp(options, 710);
  }
  // Given cookies: libcurl's in-memory cookie engine for this one request, so
  // cookies a redirect response sets travel on the redirected request (in
  // one Cookie line with the ones sent first, see TransferLimits).
  if (plan.cookieEngine && !Ok(curl_easy_setopt(e, CURLOPT_COOKIEFILE, ""))) {
    return GiveUp(options, 708, false);
  }
  net_internal::CurlSlist headerList = net_internal::MakeHeaderList(lines);
  net_internal::CurlSlist proxyHeaderList = net_internal::MakeHeaderList({"Proxy-Connection:"});
  if (!headerList || !proxyHeaderList ||
      !Ok(curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get())) ||
      !Ok(curl_easy_setopt(e, CURLOPT_PROXYHEADER, proxyHeaderList.get()))) {
    return GiveUp(options, 710);
  }
  if (plan.cookieEngine) {
    limits.cookieLine = net_internal::FindHeaderLine(headerList.get(), "Cookie");
    limits.cookieHost = plan.host;
  }

  net_internal::TransferResult response = net_internal::RunTransfer(e, limits);
  RequestOutcome outcome;
  outcome.httpStatus = response.httpStatus;
  outcome.reason = response.reason;
  switch (response.stage) {
    case TransferStage::kBadUrl:
      return GiveUp(options, 701, true, response.reason);
    case TransferStage::kNotSent:
      return GiveUp(options, 711, true, response.reason);
    case TransferStage::kNoResponse:
      return GiveUp(options, 712, true, response.reason);
    case TransferStage::kBody:
      // Keeps the bytes read so far; the status text below replaces the
      // message, the outcome keeps the cut.
      if (options.status != nullptr) *options.status = status::k713Read;
      outcome.failure = 713;
      break;
    case TransferStage::kDone:
      outcome.bodyComplete = true;
      break;
  }
  if (options.outcome != nullptr) *options.outcome = outcome;
  if (!response.haveHeaderBlock) {
    ProcessPendingEvents();
    return Text();
  }

  if (options.status != nullptr) *options.status = StatusText(response.headerBlock);
  const Text headers = ReplaceAllText(response.headerBlock, "Set-Cookie", "Set-Cookie", true);
  if (options.responseHeaders != nullptr) *options.responseHeaders = headers;

  const Text received = CollectCookies(headers);
  if (options.responseCookies != nullptr) *options.responseCookies = received;
  for (const Text& line : SplitText(headers, "\r\n")) {
    if (options.location != nullptr && line.size() >= 10 &&
        AsciiLower(line.substr(0, 10)) == "location: ") {
      *options.location = line.substr(10);
    }
    ProcessPendingEvents();
  }

  // The merge reads the caller's cookie text as it stands now: a handler run
  // at an event point above may have rewritten it.
  if (options.mergeCookies && options.cookies != nullptr) {
    Text incoming = received;
    const Text merged = CookieMerge(*options.cookies, incoming);
    if (options.responseCookies != nullptr) *options.responseCookies = merged;
  }

  // The body moves on rather than being copied: into the result text when it
  // is all of it and the caller wants no bytes, else into the caller's bytes.
  // The decoders read the body whole before they write the result.
  const size_t nul = response.body.find('\0');
  const bool bodyIsResult = nul == std::string::npos && options.responseBytes == nullptr;
  Text result = bodyIsResult ? std::move(response.body) : response.body.substr(0, nul);
  const Bytes& body = bodyIsResult ? result : response.body;
  if (net_internal::DecodeDeclaredCharset(body, &result)) {
    ProcessPendingEvents();
  } else {
    net_internal::DecodeHeaderCharset(body, net_internal::HeaderCharset(headers), &result);
  }
  if (options.responseBytes != nullptr) *options.responseBytes = std::move(response.body);
  ProcessPendingEvents();
  ProcessPendingEvents();
  return result;
}

}  // namespace jixia
