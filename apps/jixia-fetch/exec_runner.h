// --exec PROGRAM: a program run once a new post, without a shell, the post in
// its environment (JIXIA_SITE, JIXIA_BOARD, JIXIA_TITLE, JIXIA_URL,
// JIXIA_AUTHOR, JIXIA_TIME) and its JSON object on its standard input. At
// most four run at once; each is ended after 30 s; a failure is one line on
// stderr and the watch goes on.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "apps/jixia-fetch/watched_post.h"
#include "apps/jixia-fetch/work_queue.h"

namespace jixia::fetch_tool {

class ExecRunner {
 public:
  explicit ExecRunner(std::vector<std::string> programs,
                      std::chrono::milliseconds limit = std::chrono::seconds(30));

  // Queues a run of every program for `post`.
  void Run(const WatchedPost& post);
  // Ends the running programs now and drops what is queued.
  void Stop() { queue_.Stop(); }

 private:
  struct Job {
    std::string program;
    WatchedPost post;
  };
  void RunOne(const Job& job);

  std::vector<std::string> programs_;
  std::chrono::milliseconds limit_;
  WorkQueue<Job> queue_;  // last: its workers end first
};

}  // namespace jixia::fetch_tool
