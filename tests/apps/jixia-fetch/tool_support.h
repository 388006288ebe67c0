// jixia-fetch as a process in tests: runs to the end or under the test's
// control (signals), a scripted loopback site, and feeds read back by an
// independent feed parser.
#pragma once

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fetch_tool_paths.h"
#include "listing_fixture_paths.h"
#include "net/exclusive_listen.h"
#include "test_support/test_tls_paths.h"
#include "tests/listing/listing_test_support.h"

namespace jixia::test {

struct ToolRun {
  int status;  // exit status; 128 + N when ended by signal N without handling it
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// jixia-fetch started with `args`, stdout and stderr going to files.
class ToolProcess {
 public:
  explicit ToolProcess(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment = {}) {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("jixia-fetch-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(dir_);
    // Everything the child needs is made before the fork: between fork and
    // exec it makes only async-signal-safe calls, since another thread (a
    // test server's) may hold the allocator's lock at the moment of the fork.
    const int out = open((dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open((dir_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string item = *variable;
      const std::string name = item.substr(0, item.find('=') + 1);
      bool replaced = false;
      for (const std::string& given : environment) replaced = replaced || given.rfind(name, 0) == 0;
      if (!replaced) variables.push_back(item);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& item : variables) envp.push_back(item.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(kFetchToolPath)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      execve(kFetchToolPath, argv.data(), envp.data());
      _exit(127);
    }
    close(out);
    close(err);
  }
  ~ToolProcess() {
    if (!waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(dir_);
  }

  void Signal(int number) { kill(pid_, number); }
  pid_t Pid() const { return pid_; }
  std::string Out() const { return Slurp(dir_ + "/out"); }
  std::string Err() const { return Slurp(dir_ + "/err"); }

  // Waits for the end (at most `limit`, then kills it).
  ToolRun Wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int raw = 0;
    while (waitpid(pid_, &raw, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &raw, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    waited_ = true;
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return {status, Out(), Err()};
  }

  // Waits until stdout holds a whole line; that line ("" after `limit`).
  std::string FirstLine(std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      const std::string out = Out();
      if (const size_t lf = out.find('\n'); lf != std::string::npos) return out.substr(0, lf);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  bool waited_ = false;
};

inline ToolRun RunTool(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment = {}) {
  return ToolProcess(args, environment).Wait();
}

// A loopback site whose answers a test scripts. Records the path (with its
// query) and the arrival time of every request.
class ScriptedSite {
 public:
  // `number` counts the requests from 1.
  using Handler =
      std::function<void(int number, const httplib::Request& request, httplib::Response& reply)>;

  ScriptedSite(bool tls, Handler handler) : handler_(std::move(handler)) {
    if (tls) {
      server_ = std::make_unique<httplib::SSLServer>(kTestCertFile, kTestKeyFile);
    } else {
      server_ = std::make_unique<httplib::Server>();
    }
    server_->set_tcp_nodelay(true);
    const auto serve = [this](const httplib::Request& request, httplib::Response& reply) {
      int number;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        paths_.push_back(request.target);
        times_.push_back(std::chrono::steady_clock::now());
        number = static_cast<int>(paths_.size());
      }
      handler_(number, request, reply);
    };
    server_->Get(".*", serve);
    server_->set_socket_options(SetExclusiveListenOptions);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedSite() {
    server_->stop();
    thread_.join();
  }

  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Paths() {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
  }
  std::vector<std::chrono::steady_clock::time_point> Times() {
    std::lock_guard<std::mutex> lock(mutex_);
    return times_;
  }

 private:
  Handler handler_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> paths_;
  std::vector<std::chrono::steady_clock::time_point> times_;
};

// A page of the deal site D2 (GBK) holding `itemsUtf8`, its <li> rows.
inline std::string D2Page(const std::string& itemsUtf8) {
  return G("<html><head><meta charset=\"gbk\"></head><body><ul>\n" + itemsUtf8 +
           "</ul></body></html>\n");
}

// One D2 row: date "03-0N", address https://x.test/N, the title given.
inline std::string D2Item(int n, const std::string& title) {
  return "<li><span>03-0" + std::to_string(n % 10) + "</span><a href=\"https://x.test/" +
         std::to_string(n) + "\" target=\"_blank\">" + title + "</a></li>\n";
}

// A loopback port nothing listens on (bound, then closed).
inline std::string ClosedHost() {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  close(sock);
  return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// An Atom document as the system's feed parser reads it:
// {"bozo", "title", "id", "subtitle", "updated", "entries": [{"title", "link", "id",
// "updated" (seconds since 1970 or null), "author", "summary"}]}.
// With `opml`, an OPML document as the standard XML parser reads it (see
// read_feed.py).
inline nlohmann::json ReadFeed(const std::string& atom, bool opml = false) {
  const std::string dir =
      std::filesystem::temp_directory_path() / ("jixia-feed-" + std::to_string(getpid()) + ".xml");
  std::ofstream(dir, std::ios::binary) << atom;
  const std::string command = std::string("'") + kSystemPython + "' '" + kReadFeedScript + "' " +
                              (opml ? "--opml '" : "'") + dir + "'";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (size_t got; pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, got);
  }
  if (pipe) pclose(pipe);
  std::filesystem::remove(dir);
  return nlohmann::json::parse(out, nullptr, false);
}

}  // namespace jixia::test
