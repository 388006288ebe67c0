// The feed server's listening socket.
#pragma once

#include <string>

namespace jixia::fetch_tool {

// A non-blocking TCP socket listening on `host` (a name or an IPv4 or IPv6
// address) and `port` (0: any free port), bound without SO_REUSEPORT so that
// a port in use fails. Returns the socket and sets *boundPort; -1 with
// *error when no address of `host` can be bound.
int ListenOn(const std::string& host, int port, int* boundPort, std::string* error);

}  // namespace jixia::fetch_tool
