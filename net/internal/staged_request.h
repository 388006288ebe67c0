// One request carried out in stages over one libcurl handle: the set-up
// stages in their order, then the transfer. WebRequest and SimpleFetch are
// two policies over it: each plans the request its own way
// (net/internal/request_plan.h), turns a refused set-up stage into its own
// numbered failure and hands on what the transfer gave back
// (net/internal/response_outputs.h). Internal to net.
#pragma once

#include <string>

#include "net/internal/curl_easy.h"
#include "net/internal/curl_transfer.h"
#include "net/internal/request_plan.h"

namespace jixia::net_internal {

// The set-up stages, in the order they run.
enum class SetUpStage {
  kHandle,       // a libcurl easy handle
  kConnection,   // protocols, trust, proxy and the caller's shared connection
  kAddress,      // the URL
  kMethod,       // the verb and the body
  kCredentials,  // server, then proxy Basic credentials, each when given
  kHeaderLines,  // the header text's lines, libcurl's User-Agent, no Proxy-Connection
  kCookieMode,   // libcurl's cookie engine, when the plan asks for it
  kReady,        // every stage passed: the request can run
};

class StagedRequest {
 public:
  // `plan` must outlive the request.
  explicit StagedRequest(const RequestPlan& plan) : plan_(plan) {}
  StagedRequest(const StagedRequest&) = delete;
  StagedRequest& operator=(const StagedRequest&) = delete;

  // Runs the set-up stages in order and returns the first one refused,
  // kReady when none was. Header lines are refused when a line has no ":" or
  // a control byte, or the plan's cookie text holds one (it would split the
  // Cookie line); every other refusal is libcurl's. Call once.
  SetUpStage SetUp();

  // Performs the transfer of a request set up to kReady (see RunTransfer):
  // the plan's time-outs, redirect switch and event hook, the body cap
  // kMaxResponseBodyBytes, with the cookie engine the header text's Cookie
  // line handed over to it once the first response starts.
  TransferResult Run();

 private:
  bool OpenHandle();
  bool Connect();
  bool SetAddress();
  bool SetMethod();
  bool SetCredentials();
  bool SetHeaderLines();
  bool SetCookieMode();

  const RequestPlan& plan_;
  std::string caFile_;  // the extra CA file; libcurl reads it during the transfer
  CurlEasy easy_;
  CurlSlist headerList_;
  CurlSlist proxyHeaderList_;
};

}  // namespace jixia::net_internal
