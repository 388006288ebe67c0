/*
 * Collects log lines under one mutex and writes them to stderr as blocks under another, so adding
 * a line waits only for an append.
 */
#include "apps/jixia-fetch/request_log.h"

#include <cstdio>

namespace jixia::fetch_tool {

void RequestLog::Add(const std::string& line) {
  bool full;
  {
    std::lock_guard lock(pendingMutex_);
    pending_ += line;
    full = pending_.size() > kFlushAt;
  }
  if (full) Flush();
}

void RequestLog::Flush() {
  // Taking writeMutex_ before the swap means blocks reach stderr in the order they were taken.
  std::lock_guard write(writeMutex_);
  std::string block;
  {
    std::lock_guard lock(pendingMutex_);
    block.swap(pending_);
  }
  if (block.empty()) return;
  std::fwrite(block.data(), 1, block.size(), stderr);
  std::fflush(stderr);
}

}  // namespace jixia::fetch_tool
