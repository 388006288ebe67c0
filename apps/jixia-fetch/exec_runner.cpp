/*
 * Runs every configured program once for each post it is given, without a shell. Run queues one
 * job per program, and the queue's workers call RunOne for each job. RunOne spawns the program
 * with the post's fields as JIXIA_ environment variables, writes the post's JSON to its standard
 * input, and then waits in WaitFor. WaitFor kills the program when the time limit passes or the
 * queue is stopping. Failures go to stderr as single lines through Say and never reach the caller.
 */
#include "apps/jixia-fetch/exec_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

// The process's inherited environment, read by Environment so that a program sees the watch's own
// variables too.
extern char** environ;

namespace jixia::fetch_tool {
namespace {

// Number of queue workers, and so the most programs running at once; the queue gets no workers
// when no program is configured.
constexpr int kAtOnce = 4;

// Copies every inherited variable except the JIXIA_ ones and then appends the post's six, so an
// inherited JIXIA_URL=x is dropped and cannot shadow or duplicate the post's value.
std::vector<std::string> Environment(const WatchedPost& post) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strncmp(*variable, "JIXIA_", 6) != 0) variables.emplace_back(*variable);
  }
  variables.push_back("JIXIA_SITE=" + post.site);
  variables.push_back("JIXIA_BOARD=" + post.board);
  variables.push_back("JIXIA_TITLE=" + post.title);
  variables.push_back("JIXIA_URL=" + post.url);
  variables.push_back("JIXIA_AUTHOR=" + post.author);
  variables.push_back("JIXIA_TIME=" + post.time);
  return variables;
}

// Builds the null-terminated pointer array posix_spawnp needs, pointing into `texts`; `texts` must
// stay alive and unchanged while the array is used.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Builds the whole line first and hands it to cerr in one insertion followed by a flush.
void Say(const std::string& line) {
  std::ostringstream text;
  text << line << '\n';
  std::cerr << text.str() << std::flush;
}

// Writes `bytes` to `fd` and closes it; a program that does not read its
// input simply loses it.
void Feed(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    // Interrupted writes are retried; any other failure, such as a program that closed its input,
    // ends the feeding early.
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) written += static_cast<size_t>(n);
  }
  // Closing the write end gives the program end of file on its standard input.
  close(fd);
}

// Waits for `pid` up to `limit` or until `queue` stops; then ends it. The exit status as waitpid
// gives it; -1 when it was ended for its time.
template <typename T>
int WaitFor(pid_t pid, std::chrono::milliseconds limit, const WorkQueue<T>& queue) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    // WNOHANG makes this a poll: it returns the pid only once the program has exited, and the
    // status is then real.
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    if (queue.Stopping() || std::chrono::steady_clock::now() > end) {
      // The blocking waitpid after SIGKILL reaps the killed program so it does not linger as a
      // zombie.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    // The 10 ms poll means an exit, a stop or the end of the limit is noticed up to about 10 ms
    // late.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

// The members are initialized in declaration order, so programs_ and limit_ are set before the
// queue's workers can call RunOne through the captured `this`.
ExecRunner::ExecRunner(std::vector<std::string> programs, std::chrono::milliseconds limit)
    : programs_(std::move(programs)),
      limit_(limit),
      queue_(programs_.empty() ? 0 : kAtOnce, [this](const Job& job) { RunOne(job); }) {}

void ExecRunner::Run(const WatchedPost& post) {
  // One job per program, each holding its own copy of the post.
  for (const std::string& program : programs_) queue_.Add({program, post});
}

void ExecRunner::RunOne(const Job& job) {
  int input[2];
  // O_CLOEXEC keeps both ends out of every spawned program; the dup2 action gives the child a
  // stdin without that flag. A write end inherited by a child would keep its reader from ever
  // seeing end of file.
  if (pipe2(input, O_CLOEXEC) != 0) return Say("exec " + job.program + ": " + strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  // The watch ignores SIGPIPE; the program gets the usual default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // The program gets only its own name as argv[0] and no arguments.
  std::vector<std::string> argv = {job.program};
  std::vector<std::string> env = Environment(job.post);
  pid_t pid = 0;
  // posix_spawnp searches PATH and reports failure through its return value, not errno, which is
  // why `spawned` is passed to strerror.
  const int spawned = posix_spawnp(&pid, job.program.c_str(), &actions, &attributes,
                                   Pointers(argv).data(), Pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent drops the read end on both paths, so once the program exits, writes fail instead of
  // waiting for a reader.
  close(input[0]);
  if (spawned != 0) {
    close(input[1]);
    return Say("exec " + job.program + ": cannot start: " + strerror(spawned));
  }
  Feed(input[1], job.post.json + "\n");
  const int status = WaitFor(pid, limit_, queue_);
  if (status == -1) {
    // The limit is shown in whole seconds, truncated: 30000 ms gives "30 s", 1500 ms gives "1 s".
    Say("exec " + job.program + ": ended after " + std::to_string(limit_.count() / 1000) +
        " s for " + job.post.url);
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // A program killed by a signal is reported as 128 plus the signal number, as shells do;
    // SIGSEGV (11) shows as 139.
    Say("exec " + job.program + ": exit status " +
        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)) + " for " +
        job.post.url);
  }
}

}  // namespace jixia::fetch_tool
