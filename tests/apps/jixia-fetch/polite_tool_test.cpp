// jixia-fetch as a well-behaved command-line tool: pauses and retries a site
// asks for, time-outs, proxies, stopping on a signal, and what it says about
// itself.
#include <gtest/gtest.h>

#include "tool_support.h"

namespace jixia::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// jixia-fetch on the D2 board 话费活动 at `host`, then `more`.
std::vector<std::string> D2Args(const std::string& host, std::vector<std::string> more) {
  // The --host value maps the key d2 to the loopback site, and kTestCaFile goes along because the
  // scripted sites here run TLS. The two positional arguments name the site and the board, and
  // they come before any options a test adds.
  std::vector<std::string> args = {"--host",    "d2=" + host, "--ca-file",
                                   kTestCaFile, "活动网线报", "话费活动"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A D2 page whose one row names the page asked for.
void AnswerPage(const httplib::Request& request, httplib::Response& reply) {
  // The row number comes from a hash of the requested path, reduced below 1000000, and the row
  // title is the path itself. Each answer therefore shows which page was asked for.
  const int number = static_cast<int>(std::hash<std::string>()(request.path) % 1000000);
  reply.set_content(D2Page(D2Item(number, request.path)), "text/html");
}

TEST(PoliteTool, DelaySpacesThePageRequestsOfABoard) {
  ScriptedSite site(true, [](int, const httplib::Request& request, httplib::Response& reply) {
    AnswerPage(request, reply);
  });
  // With --pages 3 and --delay 300, the site must see exactly three requests, each at least 300 ms
  // after the one before.
  const ToolRun run = RunTool(D2Args(site.Host(), {"--pages", "3", "--delay", "300"}));
  EXPECT_EQ(run.status, 0) << run.err;
  const auto times = site.Times();
  ASSERT_EQ(times.size(), 3u);
  // The gaps are taken between arrival times that the site records, so this check is only a lower
  // bound on the spacing.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], milliseconds(300));
}

TEST(PoliteTool, SlowDownAnswersAreRetriedOnlyWhenAllowedAndTimed) {
  // Each case gives the status and Retry-After value of the first answer, the tool options, the
  // expected exit status and how many requests the site should see. With Retry-After 5 and
  // --timeout 2, the wait is longer than 2 × 2 = 4 s, so there is no retry. A value of 61 is over
  // the 60 s cap even with --retry 3.
  const struct {
    const char* name;
    int status;
    const char* retryAfter;  // nullptr: no header
    std::vector<std::string> options;
    int exitStatus;
    size_t requests;
  } kCases[] = {
      {"429 without --retry", 429, "1", {}, 1, 1},
      {"429 with --retry 1", 429, "1", {"--retry", "1"}, 0, 2},
      {"503 with --retry 1", 503, "0", {"--retry", "1"}, 0, 2},
      {"503 without Retry-After", 503, nullptr, {"--retry", "1"}, 1, 1},
      {"wait longer than twice the time-out", 429, "5", {"--retry", "1", "--timeout", "2"}, 1, 1},
      {"wait longer than a minute", 429, "61", {"--retry", "3"}, 1, 1},
      {"500 is no slow-down", 500, "1", {"--retry", "1"}, 1, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScriptedSite site(true,
                      [&c](int number, const httplib::Request& request, httplib::Response& reply) {
                        // Only the first request gets the scripted answer; any retry gets a normal
                        // page, which is why a retried run exits 0.
                        if (number > 1) return AnswerPage(request, reply);
                        reply.status = c.status;
                        if (c.retryAfter) reply.set_header("Retry-After", c.retryAfter);
                      });
    const ToolRun run = RunTool(D2Args(site.Host(), c.options));
    EXPECT_EQ(run.status, c.exitStatus) << run.err;
    const auto times = site.Times();
    ASSERT_EQ(times.size(), c.requests);
    if (c.requests == 2) {
      // This is reached only when two requests came, and every such case sets retryAfter. The
      // second request must come at least that many seconds after the first; for "0" the bound is
      // zero.
      EXPECT_GE(times[1] - times[0], std::chrono::seconds(std::atoi(c.retryAfter)));
    }
  }
}

TEST(PoliteTool, TimeoutBoundsTheWaitOnASilentServer) {
  // Accepts connections (the kernel's backlog) and never answers.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The listener is never accepted from. The kernel still completes up to eight connections, so
  // the tool connects and then waits with no answer.
  ASSERT_EQ(listen(listener, 8), 0);
  socklen_t length = sizeof address;
  // The address was zeroed, so bind picked a free port; getsockname reads that port back.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  const auto start = steady_clock::now();
  const ToolRun run = RunTool(D2Args(host, {"--timeout", "1"}));
  const auto took = steady_clock::now() - start;
  // The listener is closed only after the run, so it stays open the whole time the tool waits.
  close(listener);
  EXPECT_EQ(run.status, 1);
  // rfind with position 0 is a prefix test: stderr must begin with "page 1: 7".
  EXPECT_EQ(run.err.rfind("page 1: 7", 0), 0u) << run.err;
  // With --timeout 1, the whole run, process start included, must take less than 2.5 s.
  EXPECT_LT(took, std::chrono::seconds(2) + milliseconds(500));
}

// A signal ends the request in flight at once; the rows read so far are
// written, and the page it stopped before is named.
TEST(PoliteTool, SignalStopsAtOnceWithTheRowsSoFar) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    ScriptedSite site(true, [](int, const httplib::Request& request, httplib::Response& reply) {
      // Each answer takes 50 ms, so the signal is likely to arrive while a request is in flight.
      std::this_thread::sleep_for(milliseconds(50));
      AnswerPage(request, reply);
    });
    // The page count is far too large ever to finish, so the tool keeps going until it is
    // signalled. Atom output lets ReadFeed check that the document written so far is still whole.
    ToolProcess tool(D2Args(site.Host(), {"--pages", "99999999999", "--format", "atom"}));
    while (site.Paths().size() < 3) std::this_thread::sleep_for(milliseconds(5));
    tool.Signal(signal);
    const ToolRun run = tool.Wait(std::chrono::seconds(20));
    // Wait reports a death by signal N as 128 + N, so the tool must exit with that same code
    // itself: 130 for SIGINT, 143 for SIGTERM.
    EXPECT_EQ(run.status, 128 + signal);
    // This is counted after Wait, so it includes every request the tool made.
    const size_t requested = site.Paths().size();
    const std::string said =
        std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " before page ";
    const size_t at = run.err.find(said);
    ASSERT_NE(at, std::string::npos) << run.err;
    // stoul reads the digits right after the message and stops at the first non-digit.
    const size_t stoppedBefore = std::stoul(run.err.substr(at + said.size()));
    // The page in flight was given up (or the signal came between two pages).
    EXPECT_TRUE(stoppedBefore == requested || stoppedBefore == requested + 1) << run.err;
    const nlohmann::json feed = ReadFeed(run.out);
    // bozo false means the feed parser found the Atom document well formed, even though the run
    // was cut short.
    EXPECT_FALSE(feed["bozo"]);
    // Each page holds one row, so pages 1 to stoppedBefore − 1 give that many entries; stopped
    // before page 4 means 3 entries.
    EXPECT_EQ(feed["entries"].size(), stoppedBefore - 1);
    EXPECT_EQ(run.err.find("page " + std::to_string(stoppedBefore) + ":"), std::string::npos)
        << "the given-up page is no failure: " << run.err;
  }
}

TEST(PoliteTool, SignalDuringARequestToASilentSiteEndsWithinASecond) {
  ScriptedSite site(true, [](int, const httplib::Request&, httplib::Response& reply) {
    std::this_thread::sleep_for(std::chrono::seconds(3));  // far longer than the bound below
    reply.status = 200;
  });
  ToolProcess tool(D2Args(site.Host(), {"--format", "json"}));
  while (site.Paths().empty()) std::this_thread::sleep_for(milliseconds(5));
  // The clock starts only once the request has arrived, so the one-second bound measures only how
  // fast the signal ends the run.
  const auto start = std::chrono::steady_clock::now();
  tool.Signal(SIGINT);
  const ToolRun run = tool.Wait(std::chrono::seconds(20));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // 130 is 128 + SIGINT.
  EXPECT_EQ(run.status, 130);
  EXPECT_NE(run.err.find("stopped by SIGINT before page 1"), std::string::npos) << run.err;
}

TEST(PoliteTool, ProxyOptionSendsEveryRequestThroughTheProxy) {
  // A scripted proxy for plain HTTP: it answers the absolute-form request itself.
  ScriptedSite proxy(false, [](int, const httplib::Request&, httplib::Response& reply) {
    // The proxy serves the same fixture as the site, so every case yields rows; only the request
    // counts show which server was used.
    reply.set_content(ReadFixture("d1_1.html"), "text/html");
  });
  ScriptedSite site(false, [](int, const httplib::Request&, httplib::Response& reply) {
    reply.set_content(ReadFixture("d1_1.html"), "text/html");
  });
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> environment;
    bool viaProxy;
  } kCases[] = {
      {"direct", {}, {}, false},
      {"--proxy", {"--proxy", "http://" + proxy.Host()}, {}, true},
      {"--proxy with credentials", {"--proxy", "http://u:p@" + proxy.Host()}, {}, true},
      {"--no-proxy over the environment",
       {"--no-proxy"},
       {"http_proxy=http://" + proxy.Host()},
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both servers live across all cases, so each case compares counts against the counts taken
    // before its run.
    const size_t before = proxy.Paths().size();
    const size_t siteBefore = site.Paths().size();
    std::vector<std::string> args = {"--host", "d1=" + site.Host(), "薅羊毛网站", "薅羊毛"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // Each environment entry replaces the variable of the same name inherited from the test
    // process.
    const ToolRun run = RunTool(args, c.environment);
    EXPECT_EQ(run.status, 0) << run.err;
    // The first and last newline differ, which means stdout holds at least two lines.
    EXPECT_NE(run.out.find('\n'), run.out.rfind('\n'));  // rows came
    EXPECT_EQ(proxy.Paths().size() - before, c.viaProxy ? 1u : 0u);
    EXPECT_EQ(site.Paths().size() - siteBefore, c.viaProxy ? 0u : 1u);
    if (c.viaProxy) {
      // A plain-HTTP request through a proxy carries the absolute URL as its target, so the
      // proxy's recorded path must start with the site's http URL.
      EXPECT_EQ(proxy.Paths().back().rfind("http://" + site.Host() + "/", 0), 0u);
    }
  }
}

TEST(PoliteTool, VersionAndAPageCountThatMeansNoPageSaySo) {
  const ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> l;
    std::stringstream in(version.out);
    for (std::string line; std::getline(in, line);) l.push_back(line);
    return l;
  }();
  // The tool name with its version, libcurl, the TLS library and PCRE2 must each take one line,
  // with nothing more.
  ASSERT_EQ(lines.size(), 4u) << version.out;
  EXPECT_EQ(lines[0].rfind("jixia-fetch ", 0), 0u);
  EXPECT_GT(lines[0].size(), std::string("jixia-fetch ").size());
  EXPECT_EQ(lines[1].rfind("libcurl 7.", 0) == 0 || lines[1].rfind("libcurl 8.", 0) == 0, true);
  EXPECT_EQ(lines[2].rfind("TLS ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("PCRE2 10.", 0), 0u);

  // A count that is not a positive number must end with status 0 and exactly this one message.
  // ClosedHost gives a port nobody listens on, so any request the tool tried would fail instead of
  // passing quietly.
  for (const char* pages : {"abc", "0", "-1"}) {
    SCOPED_TRACE(pages);
    const ToolRun run = RunTool(D2Args(ClosedHost(), {"--pages", pages}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, std::string("nothing requested: the page count \"") + pages +
                           "\" reads as no page\n");
  }
}

}  // namespace
}  // namespace jixia::test
