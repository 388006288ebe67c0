// Listening sockets that own their port. Servers on this machine (the demo
// sites, jixia-fetch's feed server, the tests' loopback sites) set this as
// their socket options: the HTTP library's default adds SO_REUSEPORT, with
// which a second server binds the same port (port 0 included) and the two
// answer in turn.
#pragma once

#include <sys/socket.h>

namespace jixia {

// Sets SO_REUSEADDR only on `socket` (a restarted server may bind at once;
// a port another socket holds fails to bind).
inline void SetExclusiveListenOptions(int socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace jixia
