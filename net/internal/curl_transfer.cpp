#include "net/internal/curl_transfer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "net/event_hook.h"
#include "net/internal/curl_easy.h"
#include "net/internal/header_block.h"
#include "text/codepage.h"

namespace jixia::net_internal {
namespace {

using Clock = std::chrono::steady_clock;

// What the callbacks observe during one transfer. "Hop" state belongs to the
// request/response exchange in progress: every request libcurl sends (a
// followed redirect included) starts a new hop.
struct Progress {
  CURL* easy = nullptr;
  const TransferLimits* limits = nullptr;
  bool cookieLineMoved = false;
  Clock::time_point lastActivity = Clock::now();
  std::string block;           // header block being received
  int blockStatus = 0;         // status code of that block
  bool blockComplete = false;  // its empty line arrived (interim 1xx blocks never complete)
  bool haveBlock = false;      // a block was started at all
  bool hopSent = false;        // request header of this hop went out
  bool hopHeaderStarted = false;
  bool bodyCapped = false;
  Bytes body;
};

void StartHop(Progress* p) {
  p->hopSent = true;
  p->hopHeaderStarted = false;
  p->blockComplete = false;
  p->bodyCapped = false;
  p->body.clear();
}

// The caller's Cookie line has served the first request: its cookies go to
// the cookie engine before the first response's Set-Cookie lines are read
// (so those replace them), and the line becomes a value-less "Cookie:",
// which libcurl skips.
void MoveCookieLine(Progress* p) {
  curl_slist* line = p->limits->cookieLine;
  if (p->cookieLineMoved || line == nullptr || std::strlen(line->data) < 7) return;
  p->cookieLineMoved = true;
  LoadCookieEngine(p->easy, p->limits->cookieHost, line->data + 7);
  line->data[7] = '\0';
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* p = static_cast<Progress*>(user);
  const size_t n = size * count;
  p->lastActivity = Clock::now();
  const std::string raw(data, n);
  if (raw.rfind("HTTP/", 0) == 0) {
    // Every response (redirect hop, 100 Continue, final) starts afresh.
    p->block.clear();
    p->haveBlock = true;
    p->blockComplete = false;
    p->hopHeaderStarted = true;
    MoveCookieLine(p);
    const size_t blank = raw.find(' ');
    p->blockStatus = blank == std::string::npos ? 0 : std::atoi(raw.c_str() + blank + 1);
  } else if (p->blockComplete || !p->hopHeaderStarted) {
    return n;  // chunked trailers: not part of the header block
  }
  const std::string line = WithCrLf(raw);
  p->block += line;
  if (line == "\r\n" && (p->blockStatus < 100 || p->blockStatus >= 200)) {
    p->blockComplete = true;
  }
  return n;
}

// The first buffer of a capped body: larger than most listing pages.
constexpr size_t kFirstBodyBuffer = 512 * 1024;
// libcurl's receive buffer: most listing pages arrive in one read. Below
// malloc's threshold for a mapping of its own.
constexpr long kReceiveBufferBytes = 100 * 1024;

// The buffer a capped body of `needed` bytes so far grows to: the length
// the response states, while the body fits it; then kFirstBodyBuffer; then
// the whole cap.
size_t BodyBuffer(CURL* easy, size_t needed, size_t cap) {
  curl_off_t stated = -1;
  curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &stated);
  size_t size = cap;
  if (stated > 0 && needed <= static_cast<size_t>(stated)) {
    size = static_cast<size_t>(stated);
  } else if (needed <= kFirstBodyBuffer) {
    size = kFirstBodyBuffer;
  }
  return std::min(size, cap);
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* p = static_cast<Progress*>(user);
  const size_t n = size * count;
  p->lastActivity = Clock::now();
  const long long cap = p->limits->maxBodyBytes;
  // A capped body starts in a buffer of its stated length, or one that holds
  // a usual page (taken from the heap again and again, no mapping to set up
  // and tear down per page); one that outgrows it gets its whole cap at
  // once: the untouched pages of a large allocation cost no memory, while
  // growing by copies would leave the old buffers resident in the heap, up
  // to twice the cap in all.
  if (cap > 0 && p->body.size() + n > p->body.capacity()) {
    p->body.reserve(BodyBuffer(p->easy, p->body.size() + n, static_cast<size_t>(cap)));
  }
  if (cap > 0 && static_cast<long long>(p->body.size() + n) > cap) {
    p->body.append(data, static_cast<size_t>(cap - static_cast<long long>(p->body.size())));
    p->bodyCapped = true;
    return 0;  // stops the transfer as a failed read
  }
  p->body.append(data, n);
  return n;
}

// Every byte going in or out (TLS included) and every connection event
// counts as activity; a request header other than a proxy CONNECT starts a
// hop.
int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto* p = static_cast<Progress*>(user);
  p->lastActivity = Clock::now();
  if (type == CURLINFO_HEADER_OUT && std::string(data, size).rfind("CONNECT ", 0) != 0) {
    const bool first = !p->hopSent;
    StartHop(p);
    if (first && p->limits->sent) p->limits->sent();
  }
  return 0;
}

TransferStage FailedStage(const Progress& p, CURLcode code) {
  if (code == CURLE_URL_MALFORMAT) return TransferStage::kBadUrl;
  // Redirects that cannot be followed (too many, or to a scheme other than
  // http and https): the final answer never came.
  if (code == CURLE_TOO_MANY_REDIRECTS || (code == CURLE_UNSUPPORTED_PROTOCOL && p.haveBlock)) {
    return TransferStage::kNoResponse;
  }
  if (p.bodyCapped || p.blockComplete) return TransferStage::kBody;
  if (p.hopHeaderStarted) return TransferStage::kNoResponse;
  if (p.hopSent && code != CURLE_SEND_ERROR) return TransferStage::kNoResponse;
  return TransferStage::kNotSent;
}

// The reason for a failed transfer, GBK: short Chinese texts for the common
// cases, libcurl's own text (with its detail) for the rest.
Text Reason(CURLcode code, long osErrno, const std::string& detail, const Progress& p,
            TransferStage stage) {
  const std::string curlText = detail.empty() ? curl_easy_strerror(code) : detail;
  if (p.bodyCapped) return Utf8ToGbk("正文超过大小上限");
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return Utf8ToGbk("找不到主机名：") + curlText;
    case CURLE_COULDNT_RESOLVE_PROXY:
      return Utf8ToGbk("找不到代理服务器：") + curlText;
    case CURLE_COULDNT_CONNECT:
      if (osErrno == ECONNREFUSED) return Utf8ToGbk("连接被拒绝");
      return Utf8ToGbk("无法连接：") + curlText;
    case CURLE_OPERATION_TIMEDOUT:
      return Utf8ToGbk(stage == TransferStage::kNotSent ? "连接超时" : "等待响应超时");
    case CURLE_PEER_FAILED_VERIFICATION:
      return Utf8ToGbk("证书无法验证：") + curlText;
    case CURLE_SSL_CONNECT_ERROR:
      return Utf8ToGbk("TLS握手失败：") + curlText;
    case CURLE_BAD_CONTENT_ENCODING:
      return Utf8ToGbk("正文无法解压：") + curlText;
    case CURLE_ABORTED_BY_CALLBACK:
      return Utf8ToGbk("已中止");
    default:
      return curlText;
  }
}

// Hands the transfer's options and callbacks to `easy`; `progress` and
// `errorText` must outlive the transfer (Detach undoes it).
void Attach(CURL* easy, const TransferLimits& limits, Progress* progress, char* errorText) {
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, progress);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, progress);
  curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, OnDebug);
  curl_easy_setopt(easy, CURLOPT_DEBUGDATA, progress);
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 0L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, limits.followRedirects ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  // A listing page in one read from the socket: libcurl's 16 KiB default
  // costs a poll, a read and a callback for every 16 KiB.
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  // Every encoding libcurl can undo; the Accept-Encoding line sent stays the
  // caller's (or none), as the header list decides.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
}

// The progress record and the error buffer die with the transfer: no
// callback may reach them later.
void Detach(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, nullptr);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
}

// Drives the transfer of `multi` to its end, or until it has been silent for
// longer than the idle time-out (*idle set, CURLE_OPERATION_TIMEDOUT) or its
// caller ends it (*aborted set, CURLE_ABORTED_BY_CALLBACK). Returns the
// transfer's result code.
CURLcode Drive(CURLM* multi, Progress& progress, bool* idle, bool* aborted) {
  const TransferLimits& limits = *progress.limits;
  progress.lastActivity = Clock::now();
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) return message->data.result;
    }
    const auto silent =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - progress.lastActivity);
    if (silent.count() > limits.idleTimeoutMs) {
      *idle = true;
      return CURLE_OPERATION_TIMEDOUT;
    }
    if (limits.aborted && limits.aborted()) {
      *aborted = true;
      return CURLE_ABORTED_BY_CALLBACK;
    }
    // Bytes waiting on a socket are activity even while libcurl holds back a
    // header line that is not complete yet.
    int ready = 0;
    curl_multi_poll(multi, nullptr, 0, 20, &ready);
    if (ready > 0) progress.lastActivity = Clock::now();
    if (limits.runEventHook) ProcessPendingEvents();
  }
}

}  // namespace

TransferResult RunTransfer(CURL* easy, const TransferLimits& limits) {
  Progress progress;
  progress.easy = easy;
  progress.limits = &limits;
  char errorText[CURL_ERROR_SIZE] = {};
  Attach(easy, limits, &progress, errorText);

  TransferResult result;
  const bool ownMulti = limits.multi == nullptr;
  CURLM* multi = ownMulti ? curl_multi_init() : static_cast<CURLM*>(limits.multi);
  if (multi == nullptr || curl_multi_add_handle(multi, easy) != CURLM_OK) {
    if (ownMulti && multi != nullptr) curl_multi_cleanup(multi);
    Detach(easy);
    result.stage = TransferStage::kNotSent;
    result.reason = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
    return result;
  }
  bool idle = false;
  const CURLcode code = Drive(multi, progress, &idle, &result.aborted);
  long osErrno = 0;
  curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
  result.finalUrl = EffectiveUrl(easy);
  Detach(easy);
  curl_multi_remove_handle(multi, easy);
  if (ownMulti) curl_multi_cleanup(multi);

  const bool ok = code == CURLE_OK && !idle && !progress.bodyCapped;
  result.stage = ok ? TransferStage::kDone : FailedStage(progress, code);
  if (!ok) result.reason = Reason(code, osErrno, errorText, progress, result.stage);
  result.haveHeaderBlock = progress.haveBlock;
  if (progress.blockComplete) result.httpStatus = progress.blockStatus;
  result.headerBlock = std::move(progress.block);
  // Gives back the unused part of the body's buffer (copying a body of less
  // than half its capacity).
  if (progress.body.capacity() / 2 > progress.body.size()) progress.body.shrink_to_fit();
  result.body = std::move(progress.body);
  return result;
}

}  // namespace jixia::net_internal
