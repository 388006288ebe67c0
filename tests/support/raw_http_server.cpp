/*
 * Implements a loopback HTTP test server on raw sockets, with OpenSSL for TLS. The constructor
 * binds a free port and starts AcceptLoop, which spawns one thread per connection running Serve.
 * Serve relays as a proxy, sends queued replies or runs the script, recording each request under
 * the shared mutex. That mutex guards the reply queue, recorded requests, open descriptors and
 * stopping_. The destructor sets stopping_ and shuts down every open descriptor so that blocked
 * reads return, and changed_ wakes Wait and WaitForRequests. RefusedPort holds a bound socket that
 * never listens.
 */
#include "tests/support/raw_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "test_support/test_tls_paths.h"

namespace jixia::test {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Content-Length of a request header block, 0 when absent.
std::size_t ContentLength(const std::string& head) {
  // The header name is matched case-insensitively. The leading CR LF required by the search means
  // the request line itself never matches.
  const std::string lower = Lower(head);
  const std::size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  // 17 is the length of "\r\ncontent-length:". strtoull skips the spaces after the colon and reads
  // digits from the original text.
  return std::strtoull(head.c_str() + at + 17, nullptr, 10);
}

int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

RawConnection::~RawConnection() {
  if (ssl_ != nullptr) SSL_free(ssl_);
}

std::string RawConnection::Target() const {
  const std::size_t a = request_.find(' ');
  if (a == std::string::npos) return {};
  const std::size_t b = request_.find_first_of(" \r", a + 1);
  // For "GET /a HTTP/1.1" the target is "/a": the text between the first space and the next space
  // or CR.
  return request_.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

long RawConnection::ReadSome(char* buffer, std::size_t size) {
  // Both paths return the byte count, or zero or less at the end of the stream or on error.
  if (ssl_ != nullptr) return SSL_read(ssl_, buffer, static_cast<int>(size));
  return recv(fd_, buffer, size, 0);
}

bool RawConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const long n = ssl_ != nullptr ? SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()))
                                   : send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Partial writes are continued from where they stopped. MSG_NOSIGNAL, together with the
    // ignored SIGPIPE, turns a vanished peer into a false return instead of a signal.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool RawConnection::Sleep(std::chrono::milliseconds duration) {
  // Returns false as soon as the destructor sets stopping_, so scripts stop early.
  return server_.Wait(duration);
}

void RawConnection::Reset() {
  const linger abort{1, 0};
  // A zero linger timeout makes the later close send a RST. reset_ tells Serve to skip
  // shutdown(SHUT_WR), which would send a FIN first.
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  reset_ = true;
}

bool RawConnection::ReadRequest() {
  char buffer[16384];
  std::size_t headEnd;
  // Reads until the header block ends; bytes already in pending_ from an earlier read count first.
  while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos) {
    const long n = ReadSome(buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  // The head passed on keeps the last header's CR LF so that a Content-Length on the final header
  // line is found.
  const std::size_t total = headEnd + 4 + ContentLength(pending_.substr(0, headEnd + 2));
  while (pending_.size() < total) {
    const long n = ReadSome(buffer, sizeof buffer);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  request_ = pending_.substr(0, total);
  // Anything past this request stays in pending_ for the next ReadRequest, or is forwarded
  // upstream by the proxy.
  pending_.erase(0, total);
  return true;
}

RawReply Response(const std::string& statusLine, const std::vector<std::string>& headerLines,
                  const std::string& body) {
  std::string bytes = "HTTP/1.1 " + statusLine + "\r\n";
  bool hasLength = false;
  for (const std::string& line : headerLines) {
    bytes += line + "\r\n";
    hasLength = hasLength || Lower(line).rfind("content-length:", 0) == 0;
  }
  // A caller-supplied Content-Length, matched case-insensitively by prefix, suppresses the
  // computed one, so tests can send a deliberately wrong length.
  if (!hasLength) bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  RawReply reply;
  reply.bytes = bytes + "\r\n" + body;
  return reply;
}

RawHttpServer::RawHttpServer(Mode mode) : RawHttpServer(nullptr, mode) {}

RawHttpServer::RawHttpServer(Script script, Mode mode) : mode_(mode), script_(std::move(script)) {
  if (script_ && mode_ == Mode::kProxy) throw std::invalid_argument("a proxy runs no script");
  // Ignored for the whole process, since writes to closed peers are expected in these tests.
  std::signal(SIGPIPE, SIG_IGN);
  if (mode_ == Mode::kTls) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr || SSL_CTX_use_certificate_chain_file(context, kTestCertFile) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, kTestKeyFile, SSL_FILETYPE_PEM) != 1) {
      throw std::runtime_error("test TLS certificate not usable");
    }
    tlsContext_ = context;
  }
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 in the zeroed address makes bind pick a free port, which getsockname then reads back.
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 64) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Started last, after port_ and the TLS context are set, because connection threads use them.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

RawHttpServer::~RawHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Shutting down every open descriptor makes reads blocked in connection threads and the proxy
    // relay return.
    for (int fd : openFds_) shutdown(fd, SHUT_RDWR);
  }
  changed_.notify_all();
  // The accept thread is joined first so that threads_ stops growing before it is iterated.
  acceptThread_.join();
  for (std::thread& thread : threads_) thread.join();
  close(listenFd_);
  if (tlsContext_ != nullptr) SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
}

std::string RawHttpServer::HostPort() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::string RawHttpServer::BaseUrl() const {
  return std::string(mode_ == Mode::kTls ? "https" : "http") + "://" + HostPort();
}

void RawHttpServer::AddReply(RawReply reply) {
  std::lock_guard lock(mutex_);
  replies_.push_back(std::move(reply));
}

std::vector<std::string> RawHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t RawHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

std::size_t RawHttpServer::ConnectionCount() const {
  std::lock_guard lock(mutex_);
  return accepted_;
}

std::string RawHttpServer::Request(std::size_t i) const {
  std::lock_guard lock(mutex_);
  return i < requests_.size() ? requests_[i] : std::string();
}

bool RawHttpServer::WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

bool RawHttpServer::Wait(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  return !changed_.wait_for(lock, duration, [&] { return stopping_; });
}

RawReply RawHttpServer::NextReply() {
  std::lock_guard lock(mutex_);
  if (replies_.empty()) return Response("404 Not Found", {}, "");
  RawReply reply = std::move(replies_.front());
  replies_.pop_front();
  return reply;
}

void RawHttpServer::Record(std::string request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  changed_.notify_all();
}

void RawHttpServer::AcceptLoop() {
  for (;;) {
    pollfd watch{listenFd_, POLLIN, 0};
    // The 20 ms timeout bounds how long a stop takes to be noticed even without incoming
    // connections.
    poll(&watch, 1, 20);
    // Holding the lock while accepting and registering the descriptor means the destructor's
    // shutdown loop either sees it or runs before it is accepted.
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if ((watch.revents & POLLIN) == 0) continue;
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    const int one = 1;
    // Disabling Nagle's algorithm lets small dripped pieces go out immediately instead of being
    // coalesced.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ++accepted_;
    openFds_.push_back(fd);
    threads_.emplace_back([this, fd] { Serve(fd); });
  }
}

void RawHttpServer::Serve(int fd) {
  {
    // The connection is scoped so its SSL object is freed before the descriptor is closed below.
    RawConnection connection(*this, fd);
    if (mode_ == Mode::kProxy) {
      ServeProxy(connection);
    } else if (StartTls(connection)) {
      if (!script_) {
        ServeReplies(connection);
      } else if (connection.ReadRequest()) {
        Record(connection.request_);
        script_(connection);
      }
    }
    if (!connection.reset_) shutdown(fd, SHUT_WR);
  }
  std::lock_guard lock(mutex_);
  // Removed from openFds_ under the lock before close, so the destructor never shuts down a
  // descriptor number reused elsewhere.
  openFds_.erase(std::find(openFds_.begin(), openFds_.end(), fd));
  close(fd);
}

bool RawHttpServer::StartTls(RawConnection& connection) {
  if (tlsContext_ == nullptr) return true;
  connection.ssl_ = SSL_new(static_cast<SSL_CTX*>(tlsContext_));
  SSL_set_fd(connection.ssl_, connection.fd_);
  return SSL_accept(connection.ssl_) == 1;
}

void RawHttpServer::ServeReplies(RawConnection& connection) {
  bool unread = false;
  {
    std::lock_guard lock(mutex_);
    // Only the front reply is examined; NextReply then takes that same reply.
    unread = !replies_.empty() && replies_.front().answerUnread;
  }
  if (unread) {
    connection.Send(NextReply().bytes);
    return;
  }
  // Loops so that one connection can carry several requests, each taking the next queued reply.
  while (connection.ReadRequest()) {
    Record(connection.request_);
    RawReply reply = NextReply();
    if (reply.closeWithoutAnswer) return;
    if (reply.reset) {
      connection.Reset();
      return;
    }
    if (reply.silent) {
      // Waits up to an hour, in practice until the server stops.
      Wait(std::chrono::hours(1));
      return;
    }
    if (reply.delay.count() > 0 && !Wait(reply.delay)) return;

    const std::string_view bytes = reply.bytes;
    // With 10 bytes, dripBytes 4 and no stall, the pieces are 4, 4 and 2, with dripEvery between
    // them. With stallAfter 5 only 5 bytes are sent, then the connection waits stallFor and
    // closes.
    const std::size_t limit = std::min(reply.stallAfter, bytes.size());
    const std::size_t piece = reply.dripBytes > 0 ? reply.dripBytes : limit;
    for (std::size_t sent = 0; sent < limit; sent += piece) {
      if (sent > 0 && reply.dripEvery.count() > 0 && !Wait(reply.dripEvery)) return;
      if (!connection.Send(bytes.substr(sent, std::min(piece, limit - sent)))) return;
    }
    if (limit < bytes.size()) {
      Wait(reply.stallFor);
      return;
    }
    // Filler goes out in 64 KiB chunks: 100000 bytes are sent as 65536 and then 34464.
    const std::string chunk(64 * 1024, reply.filler);
    for (long long left = reply.fillerBytes; left > 0;) {
      const std::size_t n = static_cast<std::size_t>(std::min<long long>(left, chunk.size()));
      if (!connection.Send(std::string_view(chunk).substr(0, n))) return;
      left -= static_cast<long long>(n);
    }
    // Without closeAfter the connection stays open for the next request.
    if (reply.closeAfter) return;
  }
}

// Forwards to 127.0.0.1 only: "GET http://127.0.0.1:port/path" is passed on
// in origin form, "CONNECT 127.0.0.1:port" opens a tunnel; then bytes are
// relayed both ways until either side closes.
void RawHttpServer::ServeProxy(RawConnection& client) {
  if (!client.ReadRequest()) return;
  const std::string& request = client.request_;
  Record(request);
  const std::size_t lineEnd = request.find("\r\n");
  const std::string line = request.substr(0, lineEnd);
  const std::size_t firstBlank = line.find(' ');
  const std::size_t lastBlank = line.rfind(' ');
  const std::string verb = line.substr(0, firstBlank);
  std::string target = line.substr(firstBlank + 1, lastBlank - firstBlank - 1);

  std::string forward;
  if (verb != "CONNECT") {
    // A non-CONNECT request that is not in http absolute form is dropped without an answer.
    if (target.rfind("http://", 0) != 0) return;
    target.erase(0, 7);
    const std::size_t slash = target.find('/');
    const std::string path = slash == std::string::npos ? "/" : target.substr(slash);
    target = target.substr(0, slash);
    // The example request becomes "GET /a HTTP/1.1" plus the original header lines; a target
    // without a path uses "/".
    forward = verb + " " + path + line.substr(lastBlank) + request.substr(lineEnd);
  }
  const std::size_t colon = target.rfind(':');
  const std::string host = target.substr(0, colon);
  // A target without a port defaults to 80.
  const int port = colon == std::string::npos ? 80 : std::atoi(target.c_str() + colon + 1);
  // Any other host counts as a failed connection and gets a 502.
  const int upstream = (host == "127.0.0.1" || host == "localhost") ? ConnectLoopback(port) : -1;
  if (upstream < 0) {
    const std::string refused = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
    client.Send(refused);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Registered so that the destructor's shutdown also ends the relay on the upstream side.
    openFds_.push_back(upstream);
  }
  if (verb == "CONNECT") {
    const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
    client.Send(established);
  }
  // Bytes the client sent after its request, such as a TLS hello right after CONNECT, are passed
  // on as well.
  forward += client.pending_;
  bool alive = send(upstream, forward.data(), forward.size(), MSG_NOSIGNAL) ==
               static_cast<long>(forward.size());
  char buffer[16384];
  while (alive) {
    pollfd watch[2] = {{client.fd_, POLLIN, 0}, {upstream, POLLIN, 0}};
    // The 20 ms timeout lets the loop check stopping_ regularly while both sides are idle.
    poll(watch, 2, 20);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
    }
    for (int i = 0; i < 2 && alive; ++i) {
      // A hang-up or error also triggers recv, which then returns zero or less and ends the relay.
      if ((watch[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const long n = recv(watch[i].fd, buffer, sizeof buffer, 0);
      alive =
          n > 0 && send(watch[1 - i].fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) == n;
    }
  }
  std::lock_guard lock(mutex_);
  openFds_.erase(std::find(openFds_.begin(), openFds_.end(), upstream));
  close(upstream);
}

RefusedPort::RefusedPort() {
  // The socket is bound but never listens, so connections to its port are refused. Keeping it
  // bound stops the port from being handed out again while the object lives.
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

RefusedPort::~RefusedPort() {
  close(fd_);
}

}  // namespace jixia::test
