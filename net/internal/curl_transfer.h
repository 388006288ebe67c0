// Running one configured libcurl transfer with per-stage time-outs and
// telling which stage a failure reached (internal to net).
#pragma once

#include <curl/curl.h>

#include <functional>
#include <string>

#include "text/text.h"

namespace jixia::net_internal {

struct TransferLimits {
  long long connectTimeoutMs = 30000;  // name resolution plus connecting
  long long idleTimeoutMs = 30000;     // longest silence while sending or receiving
  long long maxBodyBytes = 0;          // 0: unlimited
  bool followRedirects = true;
  // Run the installed event hook (net/event_hook.h) between polling slices.
  bool runEventHook = false;
  // Asked between polling slices; true ends the transfer (TransferResult::aborted).
  std::function<bool()> aborted;
  // Called once, when the first request header has gone out.
  std::function<void()> sent;
  // The multi handle (CURLM*) to drive the transfer with, the caller's to
  // keep for its next ones; null: one is made for this transfer and cleaned
  // up after it.
  void* multi = nullptr;
  // The caller's Cookie line in the request's header list (null: none) and
  // the host it is for. When the first response starts, its cookies move
  // into the handle's cookie engine (which must be on) and the line is
  // blanked, so a followed redirect carries the engine's one Cookie line,
  // updated by what the responses set.
  curl_slist* cookieLine = nullptr;
  std::string cookieHost;
};

// How far a transfer got. kBody stays last (the failure table of
// response_outputs.cpp has one row per stage, in this order).
enum class TransferStage {
  kDone,        // the final response was read completely
  kBadUrl,      // libcurl could not use the URL
  kNotSent,     // name resolution, connecting, TLS or sending failed
  kNoResponse,  // sent, but no complete response header arrived
  kBody,        // the response header arrived, the body failed (cut, capped, undecodable)
};

struct TransferResult {
  TransferStage stage = TransferStage::kNotSent;
  bool haveHeaderBlock = false;
  std::string headerBlock;  // header block of the final response, lines ending in CR LF
  int httpStatus = 0;       // status code of that block; 0 when it did not complete
  Bytes body;               // body bytes of the final response read so far (decoded)
  Text reason;              // the transport's reason for a failure (GBK); empty on success
  // The address of the final request, after followed redirects (see
  // EffectiveUrl): where the final response came from, or where the
  // transfer failed. Empty when the transfer could not start.
  std::string finalUrl;
  bool aborted = false;  // ended by TransferLimits::aborted
};

// Runs `easy` (URL, verb, headers etc. already set) through a multi handle,
// polling in 20 ms slices, so that silence longer than the idle time-out ends
// it while a slow but steady transfer goes on. Installs its own header, write
// and debug callbacks; bodies sent compressed are decompressed. Never throws.
TransferResult RunTransfer(CURL* easy, const TransferLimits& limits);

}  // namespace jixia::net_internal
