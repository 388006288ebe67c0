// The feed server's log of requests, one line each on stderr. Lines are
// gathered in memory and written by Flush (the server's main loop calls it
// every 50 ms), so that the threads answering requests never wait on a slow
// log file or pipe and a busy server writes a block at a time, not a line.
#pragma once

#include <mutex>
#include <string>

namespace jixia::fetch_tool {

class RequestLog {
 public:
  // Keeps `line` (with its line end) for the next Flush; when more than
  // kFlushAt bytes wait, writes them at once.
  void Add(const std::string& line);
  // Writes every line kept so far to stderr.
  void Flush();

 private:
  static constexpr size_t kFlushAt = 256 * 1024;
  std::mutex pendingMutex_;
  std::string pending_;
  std::mutex writeMutex_;  // keeps the blocks in order
};

}  // namespace jixia::fetch_tool
