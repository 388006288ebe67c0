// jixia-fetch as a feed bridge, against the replica and scripted loopback
// sites: Atom read back by the system's feed parser, --all and --check with a
// site down, and the feed server.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <set>

#include "demo/demo_sites.h"
#include "demo/demo_tls_paths.h"
#include "listing/source_table.h"
#include "tool_support.h"

namespace jixia::test {
namespace {

// Each key gets one --host pair in Args, pointing at the replica's host unless a test moves that
// key to a scripted or closed site.
constexpr const char* kSiteKeys[] = {"forum-a", "forum-b", "site-c", "d1", "d2", "d3", "d4"};

// Splits on '\n' with getline, so a trailing newline adds no empty last line and empty text gives
// no lines; the tests count output lines this way.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The replica sites are started once for the whole suite and shared by every test; a test that
// needs odd behaviour moves one key to its own ScriptedSite through Args' second parameter.
class FeedTool : public ::testing::Test {
 protected:
  // Port 0 for every demo service asks the system for free ports; the real hosts are read back
  // later through sites_->Host.
  static void SetUpTestSuite() {
    sites_ = new demo::DemoSites;
    demo::DemoOptions options;
    for (const demo::DemoService& service : demo::DemoServices()) options.ports[service.key] = 0;
    options.certFile = demo::kDemoCertFile;
    options.keyFile = demo::kDemoKeyFile;
    std::string error;
    ASSERT_TRUE(sites_->Start(options, &error)) << error;
    // The replica's CA and the scripted sites' CA in one file.
    caBundle_ = new std::string(std::filesystem::temp_directory_path() /
                                ("jixia-fetch-ca-" + std::to_string(getpid()) + ".pem"));
    // The file name carries the process id, so test processes running at the same time each write
    // their own bundle; TearDownTestSuite removes it.
    std::ofstream(*caBundle_) << Slurp(demo::kDemoCaFile) << Slurp(kTestCaFile);
  }
  // Frees both suite objects and deletes the bundle file from the temporary directory.
  static void TearDownTestSuite() {
    delete sites_;
    std::filesystem::remove(*caBundle_);
    delete caBundle_;
  }

  // --ca-file and a --host for every site: the replica's, or `moved`'s.
  static std::vector<std::string> Args(const std::vector<std::string>& more,
                                       const std::map<std::string, std::string>& moved = {}) {
    std::vector<std::string> args = {"--ca-file", *caBundle_};
    for (const char* key : kSiteKeys) {
      const auto it = moved.find(key);
      args.push_back("--host");
      args.push_back(std::string(key) + "=" + (it == moved.end() ? sites_->Host(key) : it->second));
    }
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // The source table's site and board pairs, converted from GBK to UTF-8, in table order; the
  // tests compare the tool's output order against this order.
  static std::vector<std::pair<std::string, std::string>> Boards() {
    std::vector<std::pair<std::string, std::string>> boards;
    for (const ListingSource& source : BuildSourceTable(TestHosts())) {
      boards.emplace_back(GbkToUtf8(source.site), GbkToUtf8(source.board));
    }
    return boards;
  }

  // Created in SetUpTestSuite and shared by every test of the suite; both are freed in
  // TearDownTestSuite.
  static demo::DemoSites* sites_;
  static std::string* caBundle_;
};

demo::DemoSites* FeedTool::sites_ = nullptr;
std::string* FeedTool::caBundle_ = nullptr;

// For each case, two pages are fetched as Atom and read back; links is false only for the penalty
// board, whose entries are not checked for a web address.
TEST_F(FeedTool, AtomOfEverySiteFamilyReadsBackWithTitlesLinksAndDates) {
  const struct {
    const char* site;
    const char* board;
    bool links;
  } kCases[] = {
      {"精易论坛", "易语言源码区", true},     {"巅峰论坛", "最新精品软件", true},
      {"巅峰论坛", "登录功能+小黑屋", false}, {"QQ哆情乐园", "QQ软件", true},
      {"薅羊毛网站", "薅羊毛", true},         {"活动网线报", "现金活动", true},
      {"完美娱乐网", "活动专区", true},       {"小K娱乐网", "值得一看", true},
  };
  // Read once before the loop; the 120-second tolerance on each feed's updated time covers how
  // long the runs take.
  const long long now = std::time(nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.site) + " " + c.board);
    const ToolRun run = RunTool(Args({c.site, c.board, "--pages", "2", "--format", "atom"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json feed = ReadFeed(run.out);
    ASSERT_FALSE(feed.is_discarded()) << run.out;
    EXPECT_FALSE(feed["bozo"]) << feed["error"];
    EXPECT_EQ(feed["title"], std::string(c.site) + " · " + c.board);
    EXPECT_NEAR(feed["updated"].get<double>(), now, 120);
    // Two pages of the replica must give at least 15 entries for every case.
    ASSERT_GE(feed["entries"].size(), 15u);
    std::set<std::string> ids;
    for (const auto& entry : feed["entries"]) {
      EXPECT_FALSE(entry["title"].get<std::string>().empty());
      ids.insert(entry["id"].get<std::string>());
      // Dates within the replica's span of posts, read as instants.
      ASSERT_TRUE(entry["updated"].is_number()) << entry;
      EXPECT_LE(entry["updated"].get<double>(), now + 24 * 3600);
      EXPECT_GT(entry["updated"].get<double>(), now - 400LL * 24 * 3600);
      if (c.links) {
        const std::string link = entry["link"];
        EXPECT_TRUE(link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0) << link;
      }
    }
    // The set only grows on new ids, so equal sizes mean no two entries share an id.
    EXPECT_EQ(ids.size(), feed["entries"].size());
  }
}

// --all with json prints one array element per board, 29 in all.
TEST_F(FeedTool, JsonUrlsOfEveryBoardAreAbsoluteWebAddresses) {
  const ToolRun run = RunTool(Args({"--all", "--format", "json"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json boards = nlohmann::json::parse(run.out);
  ASSERT_EQ(boards.size(), 29u);
  for (const auto& board : boards) {
    SCOPED_TRACE(board["site"].get<std::string>() + " " + board["board"].get<std::string>());
    // urls runs parallel to rows, one address per row.
    ASSERT_EQ(board["urls"].size(), board["rows"].size());
    if (board["board"] == "登录功能+小黑屋") continue;  // the penalty list opens nothing
    for (const auto& url : board["urls"]) {
      const std::string address = url;
      EXPECT_TRUE(address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0) << address;
    }
  }
}

TEST_F(FeedTool, HostileCellsStillGiveAWellFormedFeed) {
  // Markup, a CDATA end, references, control characters, invalid GBK.
  const std::string hostile = G("]]> & <b>粗</b> &amp; \"q\" 'a'") +
                              std::string("\x01\x08\x1f\x7f\x81") + "\r" + std::string("\xFF\xFE");
  // Every request to this scripted d2 gets one item whose href holds a raw '&' and whose text is
  // the hostile string.
  ScriptedSite d2(true, [&](int, const httplib::Request&, httplib::Response& reply) {
    reply.set_content(D2Page("") +
                          G("<li><span>03-01</span><a href=\"https://x.test/1?a=1&b=2\" "
                            "target=\"_blank\">") +
                          hostile + "</a></li>\n",
                      "text/html");
  });
  // Only d2 is moved; no --pages is given, so the one-entry check relies on a single listed page.
  const ToolRun run =
      RunTool(Args({"活动网线报", "话费活动", "--format", "atom"}, {{"d2", d2.Host()}}));
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json feed = ReadFeed(run.out);
  ASSERT_FALSE(feed.is_discarded()) << run.out;
  // On failure the message shows the parser's error and the whole Atom output.
  EXPECT_FALSE(feed["bozo"]) << feed["error"] << "\n" << run.out;
  ASSERT_EQ(feed["entries"].size(), 1u);
  const std::string title = feed["entries"][0]["title"];
  // The CDATA end and the markup come back as literal text, so the tool escaped them rather than
  // letting them end a section or become elements.
  EXPECT_NE(title.find("]]> & <b>粗</b>"), std::string::npos) << title;
  // The raw '&' of the href reads back as a single '&' once the XML is parsed.
  EXPECT_EQ(feed["entries"][0]["link"], "https://x.test/1?a=1&b=2");
}

TEST_F(FeedTool, AllBoardsWithOneSiteDownPrintsTheRestInWindowOrderEachPostOnce) {
  // D2 lists its last requested page only; --all lists both, page 1 first,
  // and its page 2 repeats the post of page 1.
  ScriptedSite d2(true, [](int, const httplib::Request& request, httplib::Response& reply) {
    // Paths containing "_2.html" get post 20 followed by a repeat of post 10; every other path
    // gets post 10 alone.
    const bool second = request.path.find("_2.html") != std::string::npos;
    reply.set_content(D2Page(second ? D2Item(20, "p2") + D2Item(10, "p1") : D2Item(10, "p1")),
                      "text/html");
  });
  // forum-b points at a closed host, so every board of that site fails, while d2 uses the scripted
  // site above.
  const ToolRun run = RunTool(Args({"--all", "--pages", "2", "--format", "jsonl"},
                                   {{"forum-b", ClosedHost()}, {"d2", d2.Host()}}));
  // Some boards failed, yet the rest were printed, so the status is 1, not 2.
  EXPECT_EQ(run.status, 1);
  std::vector<std::pair<std::string, std::string>> seen;
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> urls;
  for (const std::string& line : Lines(run.out)) {
    const nlohmann::json row = nlohmann::json::parse(line);
    const std::pair<std::string, std::string> board{row["site"], row["board"]};
    // A board is recorded when it differs from the previous row's board, so seen lists boards in
    // the order their rows first appear.
    if (seen.empty() || seen.back() != board) seen.push_back(board);
    ASSERT_TRUE(row.contains("url"));
    urls[board].push_back(row["url"]);
  }
  for (const auto& [board, addresses] : urls) {
    SCOPED_TRACE(board.first + " " + board.second);
    if (board.second == "登录功能+小黑屋") continue;  // no addresses
    // A set smaller than the list would mean a repeated address within one board.
    EXPECT_EQ(std::set<std::string>(addresses.begin(), addresses.end()).size(), addresses.size());
  }
  const std::pair<std::string, std::string> d2Board{"活动网线报", "话费活动"};
  // Page 1 gives [10] and page 2 gives [20, 10]; page 1 goes first and the second post 10 is
  // dropped, which leaves [10, 20].
  EXPECT_EQ(urls[d2Board], (std::vector<std::string>{"https://x.test/10", "https://x.test/20"}));
  std::vector<std::pair<std::string, std::string>> expected;
  int failedBoards = 0;
  // Every board except forum-b's must appear in the output; each forum-b board must be named in
  // stderr with its failed page 1.
  for (const auto& board : Boards()) {
    if (board.first != "巅峰论坛") {
      expected.push_back(board);
      continue;
    }
    ++failedBoards;
    EXPECT_NE(run.err.find(board.first + " " + board.second + " page 1: 7"), std::string::npos)
        << run.err;
  }
  // The source table holds seven boards for that site, and each one must have failed.
  EXPECT_EQ(failedBoards, 7);
  EXPECT_EQ(seen, expected);

  // Only jsonl and json are accepted with --all: each of these other formats gets status 2 and
  // prints nothing.
  for (const char* format : {"tsv", "csv", "atom"}) {
    SCOPED_TRACE(format);
    const ToolRun refused = RunTool(Args({"--all", "--format", format}));
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
  }
}

TEST_F(FeedTool, CheckNamesEveryBoardAndFailsOnASiteDownOrABoardWithoutPosts) {
  const ToolRun healthy = RunTool(Args({"--check"}));
  EXPECT_EQ(healthy.status, 0) << healthy.out << healthy.err;
  // One line per board when every site answers.
  EXPECT_EQ(Lines(healthy.out).size(), 29u);

  ScriptedSite d2(true, [](int, const httplib::Request& request, httplib::Response& reply) {
    // Only page 1 of this one board is empty; every other d2 page holds one post.
    const bool empty = request.path == "/category-6_1.html";
    reply.set_content(D2Page(empty ? "<li>layout changed</li>\n" : D2Item(1, "x")), "text/html");
  });
  const ToolRun troubled =
      RunTool(Args({"--check"}, {{"forum-a", ClosedHost()}, {"d2", d2.Host()}}));
  EXPECT_EQ(troubled.status, 1);
  const std::vector<std::string> lines = Lines(troubled.out);
  ASSERT_EQ(lines.size(), 29u);
  const auto boards = Boards();
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // Each line begins with its site and board, then a tab, in the same order as Boards().
    EXPECT_EQ(lines[i].rfind(boards[i].first + "\t" + boards[i].second + "\t", 0), 0u);
    // forum-a is closed, so its boards report the failure code instead of a 200 answer.
    if (boards[i].first == "精易论坛") {
      EXPECT_NE(lines[i].find("\t7"), std::string::npos);
    } else if (boards[i].second == "话费活动") {
      // The empty board still got 200 OK, but it counts as a failure because it reported 0 posts.
      EXPECT_NE(lines[i].find("200 OK\t"), std::string::npos);
      EXPECT_NE(lines[i].find("\t0 posts\t"), std::string::npos);
    } else {
      EXPECT_NE(lines[i].find("200 OK\t"), std::string::npos);
    }
  }
}

TEST_F(FeedTool, PageWithoutPostsIsNamedWithoutChangingTheExitStatus) {
  ScriptedSite d2(true, [](int, const httplib::Request&, httplib::Response& reply) {
    reply.set_content(D2Page("<li>layout changed</li>\n"), "text/html");
  });
  const ToolRun run = RunTool(
      Args({"活动网线报", "现金活动", "--pages", "2", "--format", "atom"}, {{"d2", d2.Host()}}));
  // A page without posts is only reported: the exit status stays 0.
  EXPECT_EQ(run.status, 0);
  // Built from the same D2Page call, so the byte count in the expected message matches the body
  // the site sent.
  const size_t bytes = D2Page("<li>layout changed</li>\n").size();
  EXPECT_EQ(run.err, "page 1: no post found in " + std::to_string(bytes) +
                         " bytes\npage 2: no post found in " + std::to_string(bytes) + " bytes\n");
}

// The feed server against a scripted D2 that counts its requests and answers slowly.
TEST_F(FeedTool, ServerAnswersIndexFeedsErrorsAndSharesFetches) {
  ScriptedSite d2(true, [](int, const httplib::Request& request, httplib::Response& reply) {
    // The 300 ms delay keeps the first fetch running while the second request arrives, so two
    // concurrent requests can be seen to share one fetch.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Page 2 repeats the post of page 1: feeds keep its first row only.
    const bool second = request.path == "/category-6_2.html";
    reply.set_content(D2Page(second ? D2Item(20, "p2") + D2Item(10, "p1") : D2Item(10, "p1")),
                      "text/html");
  });
  // Port 0 lets the server pick its own port; the first line it prints is its base address.
  ToolProcess server(Args({"--serve", "127.0.0.1:0"}, {{"d2", d2.Host()}}));
  const std::string base = server.FirstLine();
  ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << server.Err();
  // The client is given the printed base without its last character.
  httplib::Client client(base.substr(0, base.size() - 1));
  client.set_read_timeout(30, 0);

  const auto index = client.Get("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status, 200);
  EXPECT_NE(index->body.find("/atom/%E6%B4%BB%E5%8A%A8%E7%BD%91%E7%BA%BF%E6%8A%A5/"),
            std::string::npos);
  EXPECT_NE(index->body.find("巅峰动画教程"), std::string::npos);

  const std::string board =
      "/%E6%B4%BB%E5%8A%A8%E7%BD%91%E7%BA%BF%E6%8A%A5/"
      "%E8%AF%9D%E8%B4%B9%E6%B4%BB%E5%8A%A8";  // 活动网线报/话费活动
  // Two requests at once share one fetch of the two pages.
  std::string firstBody;
  // Sends the same request as the main thread at the same moment; its body is compared below.
  std::thread other([&] {
    httplib::Client second(base.substr(0, base.size() - 1));
    second.set_read_timeout(30, 0);
    if (const auto reply = second.Get("/atom" + board + "?pages=2")) firstBody = reply->body;
  });
  const auto atom = client.Get("/atom" + board + "?pages=2");
  other.join();
  ASSERT_TRUE(atom);
  EXPECT_EQ(atom->body, firstBody);
  // One request per page reached d2, so both replies came from one fetch.
  EXPECT_EQ(d2.Paths(), (std::vector<std::string>{"/category-6_1.html", "/category-6_2.html"}));
  const nlohmann::json feed = ReadFeed(atom->body);
  EXPECT_FALSE(feed["bozo"]);
  // Each entry id appears once, so the repeated post 10 from page 2 shows up only once.
  ASSERT_EQ(feed["entries"].size(), 2u);  // page 1 first, the repeated post once
  EXPECT_EQ(feed["entries"][0]["link"], "https://x.test/10");
  EXPECT_EQ(feed["entries"][1]["link"], "https://x.test/20");

  // The JSON of the same board and page count comes from the cache.
  const auto json = client.Get("/json" + board + "?pages=2");
  ASSERT_TRUE(json);
  EXPECT_EQ(json->status, 200);
  // JSON keeps all three rows, [10] from page 1 and [20, 10] from page 2, while the Atom feed
  // above showed only two entries.
  EXPECT_EQ(nlohmann::json::parse(json->body)["rows"].size(), 3u);
  // Still two paths: the JSON came from the cached fetch, not from new requests.
  EXPECT_EQ(d2.Paths().size(), 2u);

  // The index shows the board's last result.
  EXPECT_NE(client.Get("/")->body.find("200 OK"), std::string::npos);

  // An unknown site or board and an unknown path give 404; pages of 0, of 11 or not a number give
  // 400, so only 1 to 10 pass.
  const struct {
    std::string target;
    int status;
  } kErrors[] = {{"/atom/%E6%B2%A1%E6%9C%89/x", 404},   {"/json" + board + "x", 404},
                 {"/atom" + board + "?pages=0", 400},   {"/atom" + board + "?pages=11", 400},
                 {"/atom" + board + "?pages=abc", 400}, {"/other", 404}};
  for (const auto& c : kErrors) {
    SCOPED_TRACE(c.target);
    const auto reply = client.Get(c.target);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
  }
  // None of the error requests reached d2.
  EXPECT_EQ(d2.Paths().size(), 2u);

  // SIGTERM must end the server with status 0; its stderr holds one log line per request with the
  // method, target and status.
  server.Signal(SIGTERM);
  const ToolRun run = server.Wait(std::chrono::seconds(10));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("GET /atom" + board + "?pages=2 200"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("GET /atom" + board + "?pages=0 400"), std::string::npos);
}

}  // namespace
}  // namespace jixia::test
