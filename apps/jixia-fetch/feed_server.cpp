#include "apps/jixia-fetch/feed_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "apps/jixia-fetch/feed_pages.h"
#include "apps/jixia-fetch/http_validators.h"
#include "apps/jixia-fetch/listen_socket.h"
#include "apps/jixia-fetch/mhd_library.h"
#include "apps/jixia-fetch/rendered_feeds.h"
#include "apps/jixia-fetch/request_log.h"
#include "apps/jixia-fetch/stop_signal.h"

namespace jixia::fetch_tool {
namespace {

// The HTTP server library, loaded by FeedServer::Start before anything here
// runs.
const MhdLibrary& Mhd() {
  std::string unused;
  return *LoadMhd(&unused);
}

constexpr int kFailureSeconds = 15;          // a fetch with a failed page is reused this long
constexpr size_t kRenderedCapacity = 256;    // renderings kept
constexpr unsigned kConnectionLimit = 1000;  // connections open at once
constexpr unsigned kIdleSeconds = 30;        // a silent or stuck connection is closed after this
constexpr size_t kConnectionMemory = 32 * 1024;       // a request's header block must fit in it
constexpr auto kStopGrace = std::chrono::seconds(2);  // for answers still going out at a stop
constexpr const char kTextType[] = "text/plain; charset=utf-8";

// One request (MHD's per-request pointer): made when its request line has
// arrived, freed when its answer has been sent or the connection closed.
struct Exchange {
  std::string target;  // as sent
  std::string method = "-";
  int status = 0;  // 0: never answered by the handler
  bool started = false;
  FeedRequest request;
  // The fetches it waits for, one a board of the request; filled from the
  // fetching threads under `mutex`.
  std::mutex mutex;
  std::vector<SharedBoard> boards;
  size_t pending = 0;
  bool suspended = false;
  SharedRendered answer;  // the bytes being sent
};

class FeedServer {
 public:
  FeedServer(const std::vector<ListingSource>& table, const FeedServerSettings& settings)
      : table_(table),
        settings_(settings),
        cache_(settings.fetch, settings.cacheSeconds, kFailureSeconds, settings.workers),
        rendered_(kRenderedCapacity) {}

  // Starts answering on `listening` (which it then owns); false when the
  // server library cannot be loaded (*why says why) or cannot start.
  bool Start(int listening, int port, std::string* why);
  // Ends the fetches (their waiting requests are answered) and the server.
  void Stop();

  RequestLog& Log() { return log_; }

 private:
  static void* OnRequestLine(void* self, const char* uri, MHD_Connection*);
  static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* url,
                              const char* method, const char* version, const char* upload,
                              size_t* uploadSize, void** context);
  static void OnCompleted(void* self, MHD_Connection*, void** context, MHD_RequestTerminationCode);
  static void OnConnection(void*, MHD_Connection* connection, void**,
                           MHD_ConnectionNotificationCode code);

  MHD_Result Begin(MHD_Connection* connection, Exchange& exchange);
  void Deliver(MHD_Connection* connection, Exchange& exchange, size_t index, SharedBoard board);
  MHD_Result AnswerFeed(MHD_Connection* connection, Exchange& exchange);
  MHD_Result AnswerText(MHD_Connection* connection, Exchange& exchange, int status,
                        const char* type, const std::string& body);
  std::string Base(MHD_Connection* connection) const;

  const std::vector<ListingSource>& table_;
  FeedServerSettings settings_;
  int port_ = 0;
  FeedCache cache_;
  RenderedFeeds rendered_;
  RequestLog log_;
  // Requests being answered: from their handler's start until the answer is
  // sent (or the connection lost).
  std::atomic<int> answering_{0};
  MHD_Daemon* daemon_ = nullptr;
};

void* FeedServer::OnRequestLine(void*, const char* uri, MHD_Connection*) {
  auto* exchange = new Exchange;
  exchange->target = uri;
  return exchange;
}

void FeedServer::OnConnection(void*, MHD_Connection* connection, void**,
                              MHD_ConnectionNotificationCode code) {
  if (code != MHD_CONNECTION_NOTIFY_STARTED) return;
  const MHD_ConnectionInfo* info =
      Mhd().getConnectionInfo(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  const int yes = 1;
  // An answer goes out at once, not after the client's delayed acknowledgement.
  if (info != nullptr) setsockopt(info->connect_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void FeedServer::OnCompleted(void* self, MHD_Connection*, void** context,
                             MHD_RequestTerminationCode) {
  auto* exchange = static_cast<Exchange*>(*context);
  if (exchange == nullptr) return;
  auto& server = *static_cast<FeedServer*>(self);
  if (exchange->started) --server.answering_;
  const std::string line = exchange->method + ' ' + exchange->target + ' ' +
                           (exchange->status ? std::to_string(exchange->status) : "-") + '\n';
  server.log_.Add(line);
  delete exchange;
  *context = nullptr;
}

MHD_Result FeedServer::OnRequest(void* self, MHD_Connection* connection, const char*,
                                 const char* method, const char*, const char*, size_t* uploadSize,
                                 void** context) {
  auto& server = *static_cast<FeedServer*>(self);
  auto& exchange = *static_cast<Exchange*>(*context);
  if (exchange.method == "-") {
    // The first call comes with the header block. An answer queued this
    // early would make MHD close the connection after it: answer from the
    // next call, once the request (and any body, read and dropped) is in.
    exchange.method = method;
    return MHD_YES;
  }
  if (*uploadSize != 0) {
    *uploadSize = 0;
    return MHD_YES;
  }
  if (!exchange.started) {
    exchange.started = true;
    ++server.answering_;
    return server.Begin(connection, exchange);
  }
  return server.AnswerFeed(connection, exchange);
}

MHD_Result FeedServer::Begin(MHD_Connection* connection, Exchange& exchange) {
  if (exchange.method != MHD_HTTP_METHOD_GET && exchange.method != MHD_HTTP_METHOD_HEAD) {
    return AnswerText(connection, exchange, MHD_HTTP_METHOD_NOT_ALLOWED, kTextType,
                      "only GET and HEAD\n");
  }
  auto read = ReadFeedRequest(exchange.target, table_, settings_.maxPages);
  if (auto* error = std::get_if<FeedRequestError>(&read)) {
    return AnswerText(connection, exchange, error->status, kTextType, error->message + "\n");
  }
  exchange.request = std::move(std::get<FeedRequest>(read));
  switch (exchange.request.kind) {
    case FeedRequest::Kind::Index:
      return AnswerText(connection, exchange, MHD_HTTP_OK, "text/html; charset=utf-8",
                        IndexPage(table_, cache_));
    case FeedRequest::Kind::Opml:
      return AnswerText(connection, exchange, MHD_HTTP_OK, "text/x-opml; charset=utf-8",
                        OpmlDocument(table_, Base(connection)));
    default:
      break;
  }
  const std::vector<const ListingSource*>& boards = exchange.request.boards;
  {
    std::lock_guard lock(exchange.mutex);
    exchange.boards.resize(boards.size());
    exchange.pending = boards.size();
  }
  for (size_t i = 0; i < boards.size(); ++i) {
    cache_.Want(*boards[i], exchange.request.pages,
                [this, connection, &exchange, i](SharedBoard b) {
                  Deliver(connection, exchange, i, std::move(b));
                });
  }
  std::unique_lock lock(exchange.mutex);
  if (exchange.pending == 0) {
    lock.unlock();
    return AnswerFeed(connection, exchange);
  }
  // Resumed by the last fetch to arrive; the handler then runs again.
  exchange.suspended = true;
  Mhd().suspendConnection(connection);
  return MHD_YES;
}

void FeedServer::Deliver(MHD_Connection* connection, Exchange& exchange, size_t index,
                         SharedBoard board) {
  bool resume = false;
  {
    std::lock_guard lock(exchange.mutex);
    exchange.boards[index] = std::move(board);
    resume = --exchange.pending == 0 && exchange.suspended;
  }
  // The exchange may be gone once resumed: nothing touches it after this.
  if (resume) Mhd().resumeConnection(connection);
}

MHD_Result FeedServer::AnswerFeed(MHD_Connection* connection, Exchange& exchange) {
  std::vector<SharedBoard> boards;
  {
    std::lock_guard lock(exchange.mutex);
    boards = exchange.boards;
  }
  for (const SharedBoard& board : boards) {
    if (!board || board->Report().stoppedBefore > 0) {
      return AnswerText(connection, exchange, MHD_HTTP_SERVICE_UNAVAILABLE, kTextType,
                        "the server is stopping\n");
    }
  }
  exchange.answer = rendered_.Get(exchange.request, boards);
  const RenderedFeed& answer = *exchange.answer;
  const char* accepted =
      Mhd().lookupConnectionValue(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_ACCEPT_ENCODING);
  const bool gzip = !answer.gzipBody.empty() && accepted != nullptr && AcceptsGzip(accepted);
  const std::string& etag = gzip ? answer.gzipEtag : answer.etag;
  const bool notModified =
      answer.status == MHD_HTTP_OK &&
      NotModified(
          Mhd().lookupConnectionValue(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH),
          Mhd().lookupConnectionValue(connection, MHD_HEADER_KIND,
                                      MHD_HTTP_HEADER_IF_MODIFIED_SINCE),
          {etag}, answer.lastModified);
  const std::string& body = gzip ? answer.gzipBody : answer.body;
  // The bytes stay alive with the exchange until the answer has been sent.
  MHD_Response* response = Mhd().createResponseFromBuffer(
      notModified ? 0 : body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_PERSISTENT);
  if (response == nullptr) return MHD_NO;
  Mhd().addResponseHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
  Mhd().addResponseHeader(response, MHD_HTTP_HEADER_ETAG, etag.c_str());
  Mhd().addResponseHeader(response, MHD_HTTP_HEADER_LAST_MODIFIED,
                          HttpDate(answer.lastModified).c_str());
  Mhd().addResponseHeader(response, MHD_HTTP_HEADER_VARY, MHD_HTTP_HEADER_ACCEPT_ENCODING);
  if (gzip && !notModified) Mhd().addResponseHeader(response, "Content-Encoding", "gzip");
  if (answer.failed) Mhd().addResponseHeader(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  exchange.status = notModified ? MHD_HTTP_NOT_MODIFIED : answer.status;
  const MHD_Result queued = Mhd().queueResponse(connection, exchange.status, response);
  Mhd().destroyResponse(response);
  return queued;
}

MHD_Result FeedServer::AnswerText(MHD_Connection* connection, Exchange& exchange, int status,
                                  const char* type, const std::string& body) {
  MHD_Response* response = Mhd().createResponseFromBuffer(
      body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  Mhd().addResponseHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  if (status == MHD_HTTP_METHOD_NOT_ALLOWED) {
    Mhd().addResponseHeader(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
  }
  exchange.status = status;
  const MHD_Result queued = Mhd().queueResponse(connection, status, response);
  Mhd().destroyResponse(response);
  return queued;
}

// "http://" and the address the client used (its Host line), or this
// server's own address when that line is missing or not a host.
std::string FeedServer::Base(MHD_Connection* connection) const {
  const char* host = Mhd().lookupConnectionValue(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST);
  if (host != nullptr) {
    if (std::optional<std::string> base = BaseFromHost(host)) return *base;
  }
  const bool v6 = settings_.host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + settings_.host + "]" : settings_.host) + ":" +
         std::to_string(port_);
}

bool FeedServer::Start(int listening, int port, std::string* why) {
  port_ = port;
  if (LoadMhd(why) == nullptr) {
    close(listening);
    return false;
  }
  const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
  MHD_OptionItem options[] = {
      {MHD_OPTION_LISTEN_SOCKET, static_cast<intptr_t>(listening), nullptr},
      {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(threads), nullptr},
      {MHD_OPTION_CONNECTION_LIMIT, kConnectionLimit, nullptr},
      {MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, nullptr},
      {MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, nullptr},
      {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&OnRequestLine), this},
      {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&OnCompleted), this},
      {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&OnConnection), this},
      {MHD_OPTION_END, 0, nullptr},
  };
  daemon_ = Mhd().startDaemon(MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr,
                              nullptr, &OnRequest, this, MHD_OPTION_ARRAY, options, MHD_OPTION_END);
  if (daemon_ == nullptr) close(listening);
  return daemon_ != nullptr;
}

void FeedServer::Stop() {
  // No new connection; every request waiting for a fetch is resumed with
  // what the given-up fetch left (503) and, like those already being
  // answered, gets its answer out before the server ends (for a while: a
  // client that does not read is not waited for).
  const int listening = Mhd().quiesceDaemon(daemon_);
  cache_.Close();
  const auto end = std::chrono::steady_clock::now() + kStopGrace;
  while (answering_ > 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Mhd().stopDaemon(daemon_);
  if (listening >= 0) close(listening);
  log_.Flush();
}

// Room for the connections: raises the soft limit of open files when it is
// lower than they need.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, kConnectionLimit + 256);
  if (limit.rlim_cur >= wanted) return;
  limit.rlim_cur = wanted;
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

bool ServeFeeds(const std::vector<ListingSource>& boards, const FeedServerSettings& settings,
                std::string* error) {
  RaiseOpenFileLimit();
  int port = 0;
  const int listening = ListenOn(settings.host, settings.port, &port, error);
  if (listening < 0) return false;
  FeedServer server(boards, settings);
  if (std::string why; !server.Start(listening, port, &why)) {
    *error = "cannot start the feed server on " + settings.host + ":" + std::to_string(port) +
             (why.empty() ? "" : ": " + why);
    return false;
  }
  std::cout << "http://" << settings.host << ":" << port << "/" << std::endl;
  while (StopSignal() == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.Log().Flush();
  }
  server.Stop();
  return true;
}

}  // namespace jixia::fetch_tool
