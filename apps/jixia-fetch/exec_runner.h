// --exec PROGRAM: a program run once a new post, without a shell, the post in
// its environment (JIXIA_SITE, JIXIA_BOARD, JIXIA_TITLE, JIXIA_URL,
// JIXIA_AUTHOR, JIXIA_TIME) and its JSON object on its standard input. At
// most four run at once; each is ended after 30 s; a failure is one line on
// stderr and the watch goes on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/jixia-fetch/watched_post.h"

namespace jixia::fetch_tool {

class ExecRunner {
 public:
  explicit ExecRunner(std::vector<std::string> programs,
                      std::chrono::milliseconds limit = std::chrono::seconds(30));
  // Stop(), then waits for the workers.
  ~ExecRunner();
  ExecRunner(const ExecRunner&) = delete;
  ExecRunner& operator=(const ExecRunner&) = delete;

  // Queues a run of every program for `post`.
  void Run(const WatchedPost& post);
  // Ends the running programs now and drops what is queued.
  void Stop();

 private:
  struct Job {
    std::string program;
    WatchedPost post;
  };
  void Work();
  void RunOne(const Job& job);

  std::vector<std::string> programs_;
  std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace jixia::fetch_tool
