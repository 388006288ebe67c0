/*
 * Sets up one request as a fixed sequence of member steps on one libcurl easy handle, each reading
 * the plan and returning false when refused; SetUp runs them in order and reports the first
 * refusal, and Run turns the plan's limits into TransferLimits and performs the transfer. The
 * handle, the extra CA file name and both header lists are members, so whatever libcurl was given
 * a pointer to stays alive as long as the request object.
 */
#include "net/internal/staged_request.h"

#include <utility>
#include <vector>

#include "net/internal/default_headers.h"
#include "net/internal/header_block.h"
#include "net/tls_trust.h"

namespace jixia::net_internal {
namespace {

bool Ok(CURLcode code) {
  return code == CURLE_OK;
}

}  // namespace

SetUpStage StagedRequest::SetUp() {
  using Step = bool (StagedRequest::*)();
  // The table follows the order of SetUpStage, and every later step works on easy_, so OpenHandle
  // has to stay first.
  constexpr std::pair<SetUpStage, Step> kSteps[] = {
      {SetUpStage::kHandle, &StagedRequest::OpenHandle},
      {SetUpStage::kConnection, &StagedRequest::Connect},
      {SetUpStage::kAddress, &StagedRequest::SetAddress},
      {SetUpStage::kMethod, &StagedRequest::SetMethod},
      {SetUpStage::kCredentials, &StagedRequest::SetCredentials},
      {SetUpStage::kHeaderLines, &StagedRequest::SetHeaderLines},
      {SetUpStage::kCookieMode, &StagedRequest::SetCookieMode},
  };
  for (const auto& [stage, step] : kSteps) {
    // The first false ends set-up, so a refused SetMethod returns kMethod and credentials, header
    // lines and cookie mode are never set.
    if (!(this->*step)()) return stage;
  }
  return SetUpStage::kReady;
}

bool StagedRequest::OpenHandle() {
  easy_ = NewCurlEasy();
  return easy_ != nullptr;
}

bool StagedRequest::Connect() {
  // Kept in a member rather than a local because libcurl reads the file during the transfer, long
  // after Connect returns.
  caFile_ = ExtraCaFile();
  // The share handle is set only when the plan carries one; otherwise the easy handle uses
  // connections of its own.
  return SetCommonOptions(easy_.get(), plan_.proxy, plan_.proxyFromEnvironment, caFile_) &&
         (plan_.share == nullptr ||
          Ok(curl_easy_setopt(easy_.get(), CURLOPT_SHARE, static_cast<CURLSH*>(plan_.share))));
}

bool StagedRequest::SetAddress() {
  return Ok(curl_easy_setopt(easy_.get(), CURLOPT_URL, plan_.curlUrl.c_str()));
}

// HEAD without a body; GET with none as a plain GET; every other verb, and a
// GET with a body, sends the body as its bytes.
bool StagedRequest::SetMethod() {
  CURL* e = easy_.get();
  // With CURLOPT_NOBODY libcurl sends HEAD and reads no body, so any body in the plan is not sent.
  if (plan_.verb == "HEAD") return Ok(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
  if (plan_.verb == "GET" && plan_.body.empty())
    return Ok(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
  // An explicit size lets a body holding NUL bytes go out whole instead of being measured as a C
  // string; libcurl keeps a pointer to the body, which lives in the plan.
  const bool ok = Ok(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                      static_cast<curl_off_t>(plan_.body.size()))) &&
                  Ok(curl_easy_setopt(e, CURLOPT_POSTFIELDS, plan_.body.data()));
  // POSTFIELDS already makes the request a POST; any other verb, e.g. PUT, or a GET with a body,
  // keeps the body and only swaps the request-line verb.
  if (!ok || plan_.verb == "POST") return ok;
  return Ok(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, plan_.verb.c_str()));
}

bool StagedRequest::SetCredentials() {
  CURL* e = easy_.get();
  const Credentials& server = plan_.server;
  const Credentials& proxy = plan_.proxyLogin;
  // Each pair is set only when given, server before proxy, and always as Basic authentication.
  return (!server.Given() ||
          (Ok(curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC)) &&
           Ok(curl_easy_setopt(e, CURLOPT_USERNAME, server.user.c_str())) &&
           Ok(curl_easy_setopt(e, CURLOPT_PASSWORD, server.password.c_str())))) &&
         (!proxy.Given() ||
          (Ok(curl_easy_setopt(e, CURLOPT_PROXYAUTH, CURLAUTH_BASIC)) &&
           Ok(curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, proxy.user.c_str())) &&
           Ok(curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, proxy.password.c_str()))));
}

bool StagedRequest::SetHeaderLines() {
  // A cookie text holding CR LF would add header lines of its own.
  std::vector<std::string> lines;
  // These refusals come before anything from this stage reaches the handle.
  if (HasControlByte(plan_.cookieText) ||
      !HeaderLinesForCurl(plan_.headerText, plan_.replaceSameName, &lines)) {
    return false;
  }
  CURL* e = easy_.get();
  if (!plan_.userAgent.empty() &&
      !Ok(curl_easy_setopt(e, CURLOPT_USERAGENT, plan_.userAgent.c_str()))) {
    return false;
  }
  headerList_ = MakeHeaderList(lines);
  // An empty "Proxy-Connection:" line makes libcurl drop that header; both lists are members
  // because libcurl keeps the lists it is given.
  proxyHeaderList_ = MakeHeaderList({"Proxy-Connection:"});
  return headerList_ && proxyHeaderList_ &&
         Ok(curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList_.get())) &&
         Ok(curl_easy_setopt(e, CURLOPT_PROXYHEADER, proxyHeaderList_.get()));
}

bool StagedRequest::SetCookieMode() {
  // Only kEngine turns the engine on, with an empty file name so that no cookie file is read;
  // other modes leave it off and succeed.
  return plan_.cookieMode != CookieMode::kEngine ||
         Ok(curl_easy_setopt(easy_.get(), CURLOPT_COOKIEFILE, ""));
}

TransferResult StagedRequest::Run() {
  TransferLimits limits;
  limits.connectTimeoutMs = plan_.connectTimeoutMs;
  limits.idleTimeoutMs = plan_.idleTimeoutMs;
  limits.maxBodyBytes = kMaxResponseBodyBytes;
  limits.followRedirects = plan_.followRedirects;
  limits.runEventHook = plan_.runEventHook;
  limits.aborted = plan_.aborted;
  limits.sent = plan_.sent;
  limits.multi = plan_.multi;
  // With the engine on, the header text's own Cookie line (the caller's
  // cookies) goes into one Cookie line on a followed redirect too.
  if (plan_.cookieMode == CookieMode::kEngine) {
    // Only with the engine on; otherwise cookieLine and cookieHost keep their defaults.
    limits.cookieLine = FindHeaderLine(headerList_.get(), "Cookie");
    limits.cookieHost = plan_.host;
  }
  return RunTransfer(easy_.get(), limits);
}

}  // namespace jixia::net_internal
