// jixia-fetch --watch --notify against a notification service on a private
// session bus (the test runs under dbus-run-session): the call's arguments,
// one summary for many posts, and the 打开 action opening the post.
#include <gtest/gtest.h>
#include <spawn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tool_support.h"

// environ is handed to posix_spawn so the service inherits the session bus address.
extern char** environ;

namespace jixia::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Rows carry a relative link, so the opened address must be resolved against the site's own host.
std::string Item(const std::string& id, const std::string& title) {
  return "<li><span>12-13</span><a href=\"/p/" + id + ".html\" target=\"_blank\">" + title +
         "</a></li>\n";
}

bool WaitForFile(const std::filesystem::path& file, seconds limit = seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

// The record holds one JSON object per line, one per notification call; a line that does not parse
// makes nlohmann::json::parse throw.
std::vector<nlohmann::json> Calls(const std::filesystem::path& record) {
  std::vector<nlohmann::json> calls;
  std::istringstream in(Slurp(record.string()));
  for (std::string line; std::getline(in, line);) calls.push_back(nlohmann::json::parse(line));
  return calls;
}

TEST(WatchNotify, OneNotificationAPostOrOneForManyAndTheOpenActionOpensThePost) {
  ASSERT_NE(getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("jixia-notify-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path record = dir / "calls.jsonl";
  // The desktop's opener, as the watch starts it: records its argument.
  const std::filesystem::path opener = dir / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (dir / "opened").string()
                        << "\"\n";
  // owner_all makes the opener executable. The tool's PATH puts dir first, so the watch finds this
  // script before any other opener.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

  std::string python = kSystemPython;
  std::string script = kNotificationService;
  std::string recordPath = record.string();
  char* argv[] = {python.data(), script.data(), recordPath.data(), nullptr};
  pid_t service = 0;
  ASSERT_EQ(posix_spawn(&service, python.c_str(), nullptr, nullptr, argv, environ), 0);
  // The service creates the .ready file once it is serving, and the tool is started only after
  // that.
  ASSERT_TRUE(WaitForFile(record.string() + ".ready"));

  std::atomic<int> served{0};
  // Answer 1 holds only 旧帖; answer 2 adds 新帖一 on top; answer 3 and later add five more. The first
  // fetch sets what is already known, the second should bring a notification for one post, and the
  // third one summary for five.
  ScriptedSite site(true, [&served](int, const httplib::Request&, httplib::Response& reply) {
    const int k = ++served;
    std::string items = Item("a", "旧帖");
    if (k >= 2) items = Item("b", "新帖一") + items;
    if (k >= 3) {
      for (int i = 1; i <= 5; ++i)
        items = Item("m" + std::to_string(i), "多" + std::to_string(i)) + items;
    }
    reply.set_content(D2Page(items), "text/html");
  });
  ToolProcess tool({"--host", "d2=" + site.Host(), "--ca-file", kTestCaFile, "--watch",
                    "活动网线报", "话费活动", "--every", "1", "--notify"},
                   {"PATH=" + dir.string() + ":" + getenv("PATH")});
  const auto end = std::chrono::steady_clock::now() + seconds(20);
  // With --every 1 the tool fetches about once a second. This waits up to 20 s for the two calls.
  while (Calls(record).size() < 2 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  // The user chooses 打开 on the first notification.
  ASSERT_EQ(
      std::system("dbus-send --session --type=method_call --dest=org.freedesktop.Notifications "
                  "/org/freedesktop/Notifications test.jixia.Control.Invoke uint32:1 "
                  "string:open"),
      0);
  ASSERT_TRUE(WaitForFile(dir / "opened", seconds(5)));
  // SIGINT is sent only after the opener has written its file, so the action has been handled
  // before the watch stops.
  tool.Signal(SIGINT);
  const ToolRun run = tool.Wait(seconds(20));
  // The service is stopped only after the tool has exited, so every call the tool made is already
  // in the record.
  kill(service, SIGTERM);
  waitpid(service, nullptr, 0);

  const std::vector<nlohmann::json> calls = Calls(record);
  ASSERT_EQ(calls.size(), 2u) << run.err;
  EXPECT_EQ(calls[0]["app"], "jixia-fetch");
  EXPECT_EQ(calls[0]["summary"], "活动网线报 · 话费活动");
  EXPECT_EQ(calls[0]["body"], "新帖一");
  EXPECT_EQ(calls[0]["actions"], nlohmann::json::array({"open", "打开"}));
  EXPECT_EQ(calls[1]["summary"], "活动网线报 · 话费活动");
  // The five-post summary gives the count, then the three newest titles, then an ellipsis, and it
  // offers no action.
  EXPECT_EQ(calls[1]["body"], "5 条新帖\n多5\n多4\n多3\n…");
  EXPECT_EQ(calls[1]["actions"], nlohmann::json::array());
  EXPECT_EQ(Slurp((dir / "opened").string()), "https://" + site.Host() + "/p/b.html");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jixia::test
