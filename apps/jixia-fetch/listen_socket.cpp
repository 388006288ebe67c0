/*
 * Opens the feed server's listening socket. getaddrinfo turns the host and numeric port into
 * candidate addresses, which are tried in order until one binds and listens. The port actually
 * bound is then read back with getsockname, so a request for port 0 reports the port the kernel
 * chose.
 */
#include "apps/jixia-fetch/listen_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/exclusive_listen.h"

namespace jixia::fetch_tool {
namespace {

constexpr int kBacklog = 511;

int PortOf(int socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
  // sockaddr_storage holds either family; the port is read through the layout that ss_family
  // names.
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
  }
  return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

// A socket bound to `address` and listening; -1 with errno set.
int ListenAt(const addrinfo& address) {
  const int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                        address.ai_protocol);
  if (fd < 0) return -1;
  SetExclusiveListenOptions(fd);
  if (bind(fd, address.ai_addr, address.ai_addrlen) != 0 || listen(fd, kBacklog) != 0) {
    // close may overwrite errno, so the bind or listen error is saved and restored for ListenOn's
    // message.
    const int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

}  // namespace

int ListenOn(const std::string& host, int port, int* boundPort, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // AI_NUMERICSERV keeps the port string from being looked up as a service name.
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); status != 0) {
    *error = "cannot listen on " + host + ":" + service + ": " + gai_strerror(status);
    return -1;
  }
  int fd = -1;
  int lastError = 0;
  // The loop stops at the first address that listens; lastError keeps the errno of the latest
  // failure for the message.
  for (const addrinfo* address = found; address != nullptr && fd < 0; address = address->ai_next) {
    fd = ListenAt(*address);
    if (fd < 0) lastError = errno;
  }
  freeaddrinfo(found);
  if (fd < 0) {
    *error = "cannot listen on " + host + ":" + service + ": " + std::strerror(lastError);
    return -1;
  }
  *boundPort = PortOf(fd);
  return fd;
}

}  // namespace jixia::fetch_tool
