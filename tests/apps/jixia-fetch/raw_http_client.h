// A plain HTTP/1.1 client on a socket of its own, for tests that need what
// a library client hides: a kept connection, exact header lines, a client
// that sends slowly, sends too much or stops reading.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace jixia::test {

struct ClientAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class RawClient {
 public:
  // Connects to 127.0.0.1:`port`; a `receiveBuffer` above 0 is set as
  // SO_RCVBUF first (a client that reads little).
  explicit RawClient(int port, int receiveBuffer = 0) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0) {
      setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return connected_; }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // One whole answer (its head, then as many body bytes as Content-Length
  // says; none with `head`), waiting at most `limit`; nullopt when the time
  // is up or the server closed first.
  std::optional<ClientAnswer> Read(std::chrono::milliseconds limit, bool head = false) {
    const auto end = std::chrono::steady_clock::now() + limit;
    size_t headEnd;
    while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!Fill(end)) return std::nullopt;
    }
    ClientAnswer answer = ReadHead(std::string_view(buffer_).substr(0, headEnd + 2));
    const auto length = answer.headers.find("content-length");
    const size_t size = head || length == answer.headers.end() ? 0 : std::stoul(length->second);
    while (buffer_.size() < headEnd + 4 + size) {
      if (!Fill(end)) return std::nullopt;
    }
    answer.body = buffer_.substr(headEnd + 4, size);
    buffer_.erase(0, headEnd + 4 + size);
    return answer;
  }

  // Whether the server closed the connection within `limit`.
  bool ClosedWithin(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Fill(end)) buffer_.clear();
    return closed_;
  }

 private:
  // Reads what arrives until `end`; false when nothing more will come.
  bool Fill(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd wait{fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[65536];
    const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) {
      closed_ = true;
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
  }

  static ClientAnswer ReadHead(std::string_view head) {
    ClientAnswer answer;
    const size_t space = head.find(' ');
    if (space != std::string_view::npos) answer.status = std::atoi(head.data() + space + 1);
    for (size_t at = head.find("\r\n"); at != std::string_view::npos && at + 2 < head.size();) {
      const size_t next = head.find("\r\n", at + 2);
      const std::string_view line = head.substr(at + 2, next - at - 2);
      const size_t colon = line.find(':');
      if (colon != std::string_view::npos) {
        std::string name(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        answer.headers[name] = std::string(value);
      }
      at = next;
    }
    return answer;
  }

  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::string buffer_;
};

// A GET (or another method) of `target` with a Host line and `more` header
// lines (each ending in CR LF).
inline std::string RawRequest(const std::string& target, const std::string& more = "",
                              const std::string& method = "GET") {
  return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + more + "\r\n";
}

}  // namespace jixia::test
