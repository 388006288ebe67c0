// A raw-socket HTTP test server on 127.0.0.1: it records the exact bytes of
// every request and answers either with queued raw replies or by running the
// test's script on each connection, so tests can check the request text byte
// for byte and provoke every failure stage. Plain HTTP, TLS (the test CA's
// loopback certificate) or a forwarding proxy. No toolkit; one thread per
// connection.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct ssl_st;

namespace jixia::test {

class RawHttpServer;

// One accepted client connection, plain or under TLS. A script gets it after
// the request has been read and may answer however it likes, as slowly as it
// likes. Once the server stops, sends and sleeps fail.
class RawConnection {
 public:
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // The request as received: request line, header lines, the empty line and
  // the body read by Content-Length.
  const std::string& request() const { return request_; }
  // The request target of the request line ("/forum-1.html"); empty when the
  // line has none.
  std::string Target() const;

  // Writes all of `bytes`; false when the peer has gone or the server stops.
  bool Send(std::string_view bytes);
  // Waits `duration`; false when the server stops meanwhile.
  bool Sleep(std::chrono::milliseconds duration);
  // Ends the connection with a TCP reset instead of an orderly close.
  void Reset();

 private:
  friend class RawHttpServer;
  RawConnection(RawHttpServer& server, int fd) : server_(server), fd_(fd) {}
  long ReadSome(char* buffer, std::size_t size);
  // Reads the next request into request_; false at the end of the connection.
  bool ReadRequest();

  RawHttpServer& server_;
  int fd_;
  ssl_st* ssl_ = nullptr;
  std::string pending_;  // bytes read beyond the last request
  std::string request_;
  bool reset_ = false;
};

// One scripted answer to one request.
struct RawReply {
  std::string bytes;                   // sent exactly as given
  std::chrono::milliseconds delay{0};  // wait before the first byte
  // Send only the first stallAfter bytes, then hold the connection open
  // (sending nothing) for stallFor, then close it.
  std::size_t stallAfter = std::string::npos;
  std::chrono::milliseconds stallFor{0};
  // Drip: send dripBytes at a time with dripEvery between pieces.
  std::size_t dripBytes = 0;
  std::chrono::milliseconds dripEvery{0};
  // After `bytes`, stream this many filler bytes generated on the fly (for
  // huge bodies the test must not hold in memory).
  long long fillerBytes = 0;
  char filler = 'x';
  bool closeWithoutAnswer = false;  // read the request, then close
  bool silent = false;              // read the request, never answer until the server stops
  bool reset = false;               // read the request, then reset the connection (RST)
  bool closeAfter = false;          // close the connection after this reply
  // Send `bytes` as soon as the connection is accepted, before any request
  // arrives, then close (as a plain server answers a TLS hello). Not recorded.
  bool answerUnread = false;
};

// Shorthands for common replies.
// "HTTP/1.1 <statusLine>\r\n" + each header line + "\r\n" + "Content-Length"
// and the body; headerLines are "Name: value" without CR LF.
RawReply Response(const std::string& statusLine, const std::vector<std::string>& headerLines,
                  const std::string& body);
inline RawReply Ok(const std::string& body) {
  return Response("200 OK", {}, body);
}

class RawHttpServer {
 public:
  enum class Mode {
    kPlain,  // HTTP
    kTls,    // HTTPS with kTestCertFile / kTestKeyFile
    kProxy,  // forwarding proxy: absolute-form requests and CONNECT tunnels to 127.0.0.1 only
  };

  // Answers a connection's first request; the connection closes when it
  // returns (with a reset if it called Reset).
  using Script = std::function<void(RawConnection&)>;

  // Starts listening on a free port of 127.0.0.1; requests take the replies
  // queued with AddReply.
  explicit RawHttpServer(Mode mode = Mode::kPlain);
  // Starts listening on a free port of 127.0.0.1; every connection runs
  // `script` on its own thread. kPlain or kTls; throws std::invalid_argument
  // for kProxy.
  explicit RawHttpServer(Script script, Mode mode = Mode::kPlain);
  // Stops: ends stalls, silent replies and scripts, closes every connection,
  // joins.
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>".
  std::string HostPort() const;
  // "http://127.0.0.1:<port>" or "https://..." (kTls).
  std::string BaseUrl() const;

  // Queues a reply; requests take replies in order. Without a queued reply a
  // request gets "404 Not Found" with an empty body. Unused with a script.
  void AddReply(RawReply reply);

  // Exact bytes of each request received so far (request line, header lines,
  // empty line and the body read by Content-Length). In kProxy mode: the
  // first request of each client connection as the proxy received it
  // (absolute-form request line or CONNECT).
  std::vector<std::string> Requests() const;
  std::size_t RequestCount() const;
  // The i-th request (0-based), empty when there is none.
  std::string Request(std::size_t i) const;
  // How many client connections were accepted so far.
  std::size_t ConnectionCount() const;
  // Waits up to `timeout` until n requests have been recorded.
  bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout) const;

 private:
  friend class RawConnection;
  void AcceptLoop();
  // Runs one accepted connection to its end and closes it.
  void Serve(int fd);
  // Performs the TLS handshake in kTls mode; false when it fails.
  bool StartTls(RawConnection& connection);
  void ServeReplies(RawConnection& connection);
  void ServeProxy(RawConnection& client);
  bool Wait(std::chrono::milliseconds duration);  // false when stopping
  RawReply NextReply();
  void Record(std::string request);

  Mode mode_;
  Script script_;
  int listenFd_ = -1;
  int port_ = 0;
  void* tlsContext_ = nullptr;  // SSL_CTX*
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::deque<RawReply> replies_;
  std::vector<std::string> requests_;
  std::size_t accepted_ = 0;
  std::vector<int> openFds_;
  std::vector<std::thread> threads_;
  std::thread acceptThread_;
};

// A loopback port that refuses connections while the object lives: a socket
// bound to a free port of 127.0.0.1 that never listens.
class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace jixia::test
