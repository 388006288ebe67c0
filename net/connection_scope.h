// ConnectionScope: lets the requests of one fetch (the pages of a board, one
// after another) go over one kept-alive connection to their host, with its
// TLS session, instead of a new connection each. Nothing else is shared:
// every request still sends its own header lines, cookies stay with their
// request, and a connection the server closes is simply opened again. (A
// thread's requests also share its driver, and with it libcurl's cache of
// looked-up host names, for the life of the scope.)
#pragma once

#include <memory>

namespace jixia {

class ConnectionScope {
 public:
  // A scope with no connection yet. If libcurl cannot make the shared state,
  // the scope is inert and requests open their own connections.
  ConnectionScope();
  // Closes the scope's connections: nothing carries into a later scope.
  ~ConnectionScope();
  ConnectionScope(const ConnectionScope&) = delete;
  ConnectionScope& operator=(const ConnectionScope&) = delete;

  // The libcurl share handle (CURLSH*) for the net layer's request code;
  // null when the scope is inert. Usable from several threads.
  void* NativeHandle() const;

  // A libcurl multi handle (CURLM*) that the calling thread drives the
  // scope's transfers with, one at a time: made on the thread's first
  // request, kept for its next ones (a new one a request cost a socket pair
  // and its set-up every page) and cleaned up with the scope. Null when the
  // scope is inert or libcurl cannot make one.
  void* TransferDriver() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace jixia
