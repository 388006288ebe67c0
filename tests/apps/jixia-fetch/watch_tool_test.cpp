// jixia-fetch --watch as a process against a scripted loopback site that
// gains posts between rounds: what is reported (each new post once, in the
// board's order, filtered), where it goes (programs, pushes), what a state
// file keeps across runs and crashes, and how failures and signals end up.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tool_support.h"

namespace jixia::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// One D2 row: a post link written as the site writes it, with its position.
std::string Post(const std::string& id, const std::string& title, int position) {
  // Builds one D2 list row whose link carries `&amp;` as it appears in page source; the url test
  // below expects "&pos=1", so the tool must decode the reference. For the "12-13" date cell, the
  // exec test expects JIXIA_TIME to be 16:00 UTC on the 12th.
  return "<li><span>12-13</span><a href=\"/p/" + id +
         ".html?from=list&amp;pos=" + std::to_string(position) + "\" target=\"_blank\">" + title +
         "</a></li>\n";
}

// The page of a round: `posts` as (id, title) pairs, top first.
std::string Round(const std::vector<std::pair<std::string, std::string>>& posts) {
  std::string items;
  // Positions count from 1, so the top post of a round gets pos=1, which every expected url in
  // this file relies on.
  for (size_t i = 0; i < posts.size(); ++i) items += Post(posts[i].first, posts[i].second, i + 1);
  return D2Page(items);
}

// A D2 site whose page 1 shows rounds[k] at its k-th request (the last one
// from then on).
struct RoundsSite {
  // `rounds` and `served` are declared before `site`, so they are already built when the server's
  // handler can first run. `pages` must not be empty, since the index below is clamped to size() -
  // 1.
  explicit RoundsSite(std::vector<std::string> pages)
      : rounds(std::move(pages)),
        site(true, [this](int, const httplib::Request&, httplib::Response& reply) {
          // Post-increment on the atomic gives the first request index 0. Every request counts as
          // a round whatever its path, because the handler ignores both the page number and the
          // request.
          const int k = served++;
          reply.set_content(rounds[std::min<size_t>(k, rounds.size() - 1)], "text/html");
        }) {}
  // Waits until `count` rounds were served (at most 20 s).
  void WaitFor(int count) {
    // On timeout it returns without failing; the test then sees fewer rounds and fails on its own
    // checks instead of hanging.
    const auto end = std::chrono::steady_clock::now() + seconds(20);
    while (served < count && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(milliseconds(10));
    }
  }
  std::vector<std::string> rounds;
  std::atomic<int> served{0};
  ScriptedSite site;
};

std::vector<std::string> WatchArgs(const std::string& host, std::vector<std::string> more) {
  // Every watch goes to the d2 replica through the test CA, on the board 活动网线报/话费活动 with "--every
  // 1"; `more` is appended after these, so tests add their options at the end.
  std::vector<std::string> args = {"--host",     "d2=" + host, "--ca-file", kTestCaFile, "--watch",
                                   "活动网线报", "话费活动",   "--every",   "1"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<nlohmann::json> Lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  // nlohmann::json::parse throws on a line that is not JSON, so this is only for runs in the
  // default line-per-post JSON output.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::vector<std::string> Titles(const std::string& out) {
  std::vector<std::string> titles;
  for (const nlohmann::json& line : Lines(out)) titles.push_back(line["标题"]);
  return titles;
}

// Runs a watch until the site served `rounds` rounds, then stops it with SIGINT.
ToolRun WatchRounds(RoundsSite& site, int rounds, std::vector<std::string> more = {}) {
  // The tool starts as soon as it is built, and the site counts rounds from that moment.
  ToolProcess tool(WatchArgs(site.site.Host(), std::move(more)));
  site.WaitFor(rounds);
  // Waiting for the request is not enough: the tool still has to write the lines of the round just
  // served before SIGINT arrives.
  std::this_thread::sleep_for(milliseconds(200));  // the round's lines are written
  tool.Signal(SIGINT);
  return tool.Wait(seconds(20));
}

TEST(WatchTool, EachNewPostIsReportedOnceInTheBoardsOrder) {
  RoundsSite site({Round({{"a", "甲"}, {"b", "乙"}}),
                   Round({{"c", "丙"}, {"d", "丁"}, {"a", "甲"}, {"b", "乙"}}),
                   Round({{"e", "戊"}, {"c", "丙"}, {"d", "丁"}, {"a", "甲"}}),
                   // 乙 slid off the page and comes back: not new.
                   Round({{"c", "丙"}, {"d", "丁"}, {"b", "乙"}, {"e", "戊"}})});
  // Five rounds, not four: the fifth request repeats the last page, which proves the fourth round
  // was fully handled. Trace: round 1 is the baseline and reports nothing; round 2 adds 丙 and 丁 in
  // page order; round 3 adds 戊; round 4 brings back 乙, which was already seen.
  const ToolRun run = WatchRounds(site, 5);
  // 130 is 128 + SIGINT (2).
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_EQ(Titles(run.out), (std::vector<std::string>{"丙", "丁", "戊"})) << run.out;
  const std::vector<nlohmann::json> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]["site"], "活动网线报");
  EXPECT_EQ(lines[0]["board"], "话费活动");
  EXPECT_EQ(lines[0]["url"], "https://" + site.site.Host() + "/p/c.html?from=list&pos=1");
  EXPECT_TRUE(std::regex_match(lines[0]["seen"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
  EXPECT_EQ(run.err, "");
}

TEST(WatchTool, ChineseMatchAndExcludePickThePosts) {
  RoundsSite site({Round({{"1", "联通话费充值9折"}, {"2", "移动话费优惠"}, {"3", "京东红包"}})});
  // With --report-existing the first round is reported. The match options accept all three titles,
  // since 话费 or 红包 appears in each, and the exclude option drops 移动话费优惠.
  const ToolRun run = WatchRounds(site, 2,
                                  {"--report-existing", "--match", "话费", "--match", "红包",
                                   "--exclude", "移动", "--format", "tsv"});
  EXPECT_EQ(run.status, 130) << run.err;
  std::vector<std::string> titles;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    // `at <= size()` keeps a trailing empty field after a last tab. Clamping `tab` to size() ends
    // the last field at the line's end, and the loop stops once `at` becomes size() + 1.
    for (size_t at = 0, tab; at <= line.size(); at = tab + 1) {
      tab = std::min(line.find('\t', at), line.size());
      fields.push_back(line.substr(at, tab - at));
    }
    ASSERT_EQ(fields.size(), 8u) << line;  // site, board, 4 cells, url, seen
    // Field 3 is the second of the four cells, the title.
    titles.push_back(fields[3]);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"联通话费充值9折", "京东红包"}));
}

TEST(WatchTool, ExecRunsAProgramAPostWithThePostInItsEnvironmentAndInput) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("jixia-exec-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "record.sh").string();
  // The script runs once per reported post. It saves the JIXIA_ variables and its stdin in files
  // named after the title, under RECORD_DIR, which the tool's environment passes down.
  std::ofstream(script)
      << "#!/bin/sh\nenv | grep '^JIXIA_' | sort > \"$RECORD_DIR/$JIXIA_TITLE.env\"\n"
         "cat > \"$RECORD_DIR/$JIXIA_TITLE.in\"\n";
  const std::string failing = (dir / "fail.sh").string();
  std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
  // The ofstream temporaries above closed their files at the end of their statements, so the
  // scripts are complete before they are made executable.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
  RoundsSite site({Round({{"x", "旧帖"}}), Round({{"y", "新帖"}, {"x", "旧帖"}})});
  ToolProcess tool(WatchArgs(site.site.Host(), {"--exec", script, "--exec", failing}),
                   {"RECORD_DIR=" + dir.string()});
  site.WaitFor(2);
  const auto end = std::chrono::steady_clock::now() + seconds(10);
  while (!std::filesystem::exists(dir / "新帖.in") && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  // The .in file can exist before the failing program has run and its error has been written, so
  // the test waits a little more.
  std::this_thread::sleep_for(milliseconds(300));
  tool.Signal(SIGTERM);
  const ToolRun run = tool.Wait(seconds(20));
  // 143 is 128 + SIGTERM (15).
  EXPECT_EQ(run.status, 143);
  const std::string url = "https://" + site.site.Host() + "/p/y.html?from=list&pos=1";
  std::map<std::string, std::string> env;
  std::istringstream lines(Slurp((dir / "新帖.env").string()));
  for (std::string line; std::getline(lines, line);) {
    // Each line is split at its first '=', so values that contain '=' (such as the url) stay
    // whole.
    env[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
  }
  EXPECT_EQ(env["JIXIA_SITE"], "活动网线报");
  EXPECT_EQ(env["JIXIA_BOARD"], "话费活动");
  EXPECT_EQ(env["JIXIA_TITLE"], "新帖");
  EXPECT_EQ(env["JIXIA_URL"], url);
  // D2 rows have no author cell, so the variable is set but empty.
  EXPECT_EQ(env["JIXIA_AUTHOR"], "");
  EXPECT_TRUE(std::regex_match(env["JIXIA_TIME"], std::regex(R"(\d{4}-12-12T16:00:00Z)")))
      << env["JIXIA_TIME"];
  EXPECT_EQ(nlohmann::json::parse(Slurp((dir / "新帖.in").string())), Lines(run.out).at(0));
  // 旧帖 was in the baseline round, so no program ran for it.
  EXPECT_FALSE(std::filesystem::exists(dir / "旧帖.in"));
  EXPECT_NE(run.err.find("exec " + failing + ": exit status 3 for " + url), std::string::npos)
      << run.err;
  std::filesystem::remove_all(dir);
}

// A receiver of pushes that records each request.
struct PushReceiver {
  struct Received {
    std::string path;
    httplib::Headers headers;
    std::string body;
  };
  PushReceiver() {
    // The handler runs on server threads, so `failedOnce` and `received` are touched only under
    // `mutex`.
    server.Post(".*", [this](const httplib::Request& request, httplib::Response& reply) {
      std::lock_guard<std::mutex> lock(mutex);
      // The first push to /flaky fails once: it must be tried again.
      if (request.path == "/flaky" && !failedOnce) {
        // The 503 answer is not recorded, so `received` holds only requests that were accepted.
        failedOnce = true;
        reply.status = 503;
        return;
      }
      received.push_back({request.path, request.headers, request.body});
    });
    server.set_socket_options(SetExclusiveListenOptions);
    // Port 0 binding picks a free port, read back for Url().
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(milliseconds(1));
  }
  ~PushReceiver() {
    // stop() must come before join(), because listen_after_bind() returns only once the server
    // stops.
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  // Returns a copy as soon as `count` requests arrived, or whatever arrived after 10 s, so a test
  // can check the size itself.
  std::vector<Received> Wait(size_t count) {
    const auto end = std::chrono::steady_clock::now() + seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (received.size() >= count) return received;
      }
      std::this_thread::sleep_for(milliseconds(10));
    }
    std::lock_guard<std::mutex> lock(mutex);
    return received;
  }

  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  bool failedOnce = false;
  std::vector<Received> received;
};

TEST(WatchTool, PushSendsNtfyAndJsonRequestsAndTriesAFailedOneAgain) {
  PushReceiver receiver;
  RoundsSite site({Round({{"x", "旧帖"}}), Round({{"y", "新帖"}, {"x", "旧帖"}})});
  ToolProcess tool(WatchArgs(site.site.Host(), {"--push", "ntfy:" + receiver.Url("/deals"),
                                                "--push", "json:" + receiver.Url("/flaky")}));
  // The first, failed try to /flaky is not recorded, so two entries means the ntfy push and the
  // retried json push both arrived.
  const std::vector<PushReceiver::Received> got = receiver.Wait(2);
  tool.Signal(SIGINT);
  const ToolRun run = tool.Wait(seconds(20));
  ASSERT_EQ(got.size(), 2u) << run.err;
  const std::string url = "https://" + site.site.Host() + "/p/y.html?from=list&pos=1";
  EXPECT_EQ(got[0].path, "/deals");
  EXPECT_EQ(got[0].body, "新帖");
  const auto header = [](const PushReceiver::Received& r, const char* name) {
    const auto it = r.headers.find(name);
    // A missing header shows as "(none)" in the failure message instead of an empty string.
    return it == r.headers.end() ? std::string("(none)") : it->second;
  };
  // Non-ASCII header values as RFC 2047 encoded words ("活动网线报 · 话费活动").
  EXPECT_EQ(header(got[0], "Title"), "=?UTF-8?B?5rS75Yqo572R57q/5oqlIMK3IOivnei0uea0u+WKqA==?=");
  EXPECT_EQ(header(got[0], "Click"), url);
  EXPECT_EQ(header(got[0], "Tags"), "=?UTF-8?B?5rS75Yqo572R57q/5oql?=");
  EXPECT_EQ(got[1].path, "/flaky");
  EXPECT_EQ(header(got[1], "Content-Type"), "application/json");
  // The json push body is the same object as the post's stdout line.
  EXPECT_EQ(nlohmann::json::parse(got[1].body), Lines(run.out).at(0));
  EXPECT_EQ(run.err, "") << "a push that worked the second time is not reported";
}

TEST(WatchTool, AFailingBoardIsNamedOnceWhenItFailsAndOnceWhenItWorksAgain) {
  std::atomic<int> served{0};
  // Request 1 takes 甲 as the baseline, requests 2 to 4 fail, and from request 5 the board works
  // again.
  ScriptedSite site(true, [&served](int, const httplib::Request&, httplib::Response& reply) {
    const int k = ++served;
    if (k >= 2 && k <= 4) {
      reply.status = 500;  // down for three rounds
      return;
    }
    reply.set_content(Round({{"a", "甲"}}), "text/html");
  });
  ToolProcess tool(WatchArgs(site.Host(), {}));
  const auto end = std::chrono::steady_clock::now() + seconds(20);
  // Six requests cover one failing stretch and two rounds after recovery. The expected stderr
  // therefore shows one line when the failures start and one when they end, not one per round.
  while (served < 6 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  tool.Signal(SIGINT);
  const ToolRun run = tool.Wait(seconds(20));
  EXPECT_EQ(run.err,
            "活动网线报 话费活动: failing: page 1: 500 Internal Server Error\n"
            "活动网线报 话费活动: works again\n");
  // 甲 is the baseline post in every working round, so nothing is reported.
  EXPECT_EQ(run.out, "");
}

TEST(WatchTool, ASignalDuringARequestToASilentSiteEndsTheWatchWithinASecond) {
  ScriptedSite site(true, [](int, const httplib::Request&, httplib::Response& reply) {
    // Each request hangs for 3 s, longer than the 1 s the test allows after the signal.
    std::this_thread::sleep_for(seconds(3));
    reply.status = 200;
  });
  ToolProcess tool(WatchArgs(site.Host(), {}));
  while (site.Paths().empty()) std::this_thread::sleep_for(milliseconds(5));
  const auto start = std::chrono::steady_clock::now();
  tool.Signal(SIGINT);
  const ToolRun run = tool.Wait(seconds(20));
  // The watch must end without waiting for the hanging request.
  EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(1));
  EXPECT_EQ(run.status, 130);
}

// --cookie-file: the listing requests carry the cookies for their host; a
// request without the option carries no Cookie line.
TEST(WatchTool, CookieFileCookiesGoWithTheListingRequests) {
  std::mutex mutex;
  std::vector<std::string> cookieLines;
  ScriptedSite site(true, [&](int, const httplib::Request& request, httplib::Response& reply) {
    std::lock_guard<std::mutex> lock(mutex);
    // "-" marks a request without a Cookie header, so the expected list shows both runs.
    cookieLines.push_back(request.has_header("Cookie") ? request.get_header_value("Cookie") : "-");
    reply.set_content(Round({{"a", "甲"}}), "text/html");
  });
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("jixia-cookies-" + std::to_string(getpid()) + ".txt"))
                               .string();
  std::ofstream(file) << "127.0.0.1\tFALSE\t/\tTRUE\t0\tsid\tmember42\n"
                         "example.test\tFALSE\t/\tFALSE\t0\tother\tx\n";
  const std::vector<std::string> board = {"--host",    "d2=" + site.Host(), "--ca-file",
                                          kTestCaFile, "活动网线报",        "话费活动"};
  std::vector<std::string> withFile = board;
  withFile.insert(withFile.end(), {"--cookie-file", file});
  // Without --watch the tool makes a single listing request and exits 0, so each run adds exactly
  // one entry to `cookieLines`.
  EXPECT_EQ(RunTool(withFile).status, 0);
  EXPECT_EQ(RunTool(board).status, 0);
  std::filesystem::remove(file);
  EXPECT_EQ(cookieLines, (std::vector<std::string>{"sid=member42", "-"}));
}

class WatchState : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name includes the pid and the test name, so every test gets its own state
    // file; TearDown removes the directory with any files SQLite created beside watch.db.
    dir_ = std::filesystem::temp_directory_path() /
           ("jixia-state-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string StateFile() const { return (dir_ / "watch.db").string(); }
  std::filesystem::path dir_;
};

TEST_F(WatchState, ARestartReportsNothingTwiceAndWhatAppearedMeanwhile) {
  RoundsSite site({Round({{"a", "甲"}, {"b", "乙"}}),
                   Round({{"c", "丙"}, {"a", "甲"}, {"b", "乙"}}),
                   // Stopped after two rounds; meanwhile 丁 appeared.
                   Round({{"d", "丁"}, {"c", "丙"}, {"a", "甲"}})});
  // Round 1 is the baseline and round 2 reports 丙; both rounds are kept in the state file.
  const ToolRun first = WatchRounds(site, 2, {"--state", StateFile()});
  EXPECT_EQ(Titles(first.out), std::vector<std::string>{"丙"}) << first.err;
  // The next run has no baseline to take.
  const ToolRun second = WatchRounds(site, 4, {"--state", StateFile()});
  EXPECT_EQ(second.status, 130) << second.err;
  EXPECT_EQ(Titles(second.out), std::vector<std::string>{"丁"});
}

TEST_F(WatchState, AKillInTheMiddleOfARoundLeavesEveryCommittedRound) {
  std::atomic<int> served{0};
  ScriptedSite site(true, [&served](int, const httplib::Request&, httplib::Response& reply) {
    const int k = ++served;
    // The handler counts before sleeping, so `served` reaches 3 while the third round is still in
    // flight and the kill lands mid-round.
    if (k == 3) std::this_thread::sleep_for(seconds(2));  // the third round hangs
    reply.set_content(k == 1 ? Round({{"a", "甲"}}) : Round({{"b", "乙"}, {"a", "甲"}}),
                      "text/html");
  });
  {
    ToolProcess tool(WatchArgs(site.Host(), {"--state", StateFile()}));
    while (served < 3) std::this_thread::sleep_for(milliseconds(5));
    // 乙 was reported in round 2 and must be committed to the state before the kill.
    EXPECT_EQ(Titles(tool.Out()), std::vector<std::string>{"乙"});
    tool.Signal(SIGKILL);
    tool.Wait(seconds(10));
  }
  // The file opens and holds both rounds: nothing is reported again.
  ToolProcess tool(WatchArgs(site.Host(), {"--state", StateFile(), "--report-existing"}));
  while (served < 5) std::this_thread::sleep_for(milliseconds(5));
  std::this_thread::sleep_for(milliseconds(200));
  tool.Signal(SIGINT);
  const ToolRun run = tool.Wait(seconds(20));
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(WatchState, AFileThatIsNotOursIsRefusedAndLeftAsItIs) {
  const std::string text = (dir_ / "notes.txt").string();
  // Three files the tool must refuse: plain text, an SQLite database with a foreign table, and a
  // database with an application_id set and user_version 99.
  std::ofstream(text) << "my notes, not a database\n";
  const std::string foreign = (dir_ / "other.db").string();
  sqlite3* db = nullptr;
  sqlite3_open(foreign.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string newer = (dir_ / "newer.db").string();
  sqlite3_open(newer.c_str(), &db);
  sqlite3_exec(db, "PRAGMA application_id=1247303507; PRAGMA user_version=99; CREATE TABLE s (x);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  for (const std::string& file : {text, foreign, newer}) {
    SCOPED_TRACE(file);
    const std::string before = Slurp(file);
    const ToolRun run = RunTool(WatchArgs("127.0.0.1:1", {"--state", file}));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
    // The byte-for-byte compare and the missing -wal file show the tool wrote nothing to the
    // refused file.
    EXPECT_EQ(Slurp(file), before);
    EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
  }
}

}  // namespace
}  // namespace jixia::test
