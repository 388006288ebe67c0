// jixia-fetch --serve as a feed reader and an HTTP client see it: filtered
// feeds, the feed of many boards and the OPML list read back by the system's
// feed parser; validators, gzip and kept connections; failed fetches; and
// the server under many connections and bad clients. Loopback only.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <set>

#include "apps/jixia-fetch/feed_request.h"
#include "demo/demo_sites.h"
#include "demo/demo_tls_paths.h"
#include "raw_http_client.h"
#include "tool_support.h"

namespace jixia::test {
namespace {

using fetch_tool::PercentEncoded;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The --host keys of the seven replica sites, each passed to the server as `key=host`.
constexpr const char* kSiteKeys[] = {"forum-a", "forum-b", "site-c", "d1", "d2", "d3", "d4"};
constexpr std::time_t kReplicaClock = 1765584000;  // pinned: two fetches list the same posts

// Encodes site and board separately so the slash between them stays literal.
std::string BoardPath(const std::string& site, const std::string& board) {
  return PercentEncoded(site) + "/" + PercentEncoded(board);
}

// The characters of a UTF-8 text (each a string), for picking words.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
    // three, otherwise four. For example, 0xE4 starts a three-byte character. Continuation bytes
    // are not checked, so the input is taken to be well-formed UTF-8.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

// Two Chinese characters in a row that some but not all of `titles` hold.
std::string WordOfSome(const std::vector<std::string>& titles) {
  for (const std::string& title : titles) {
    const std::vector<std::string> characters = Characters(title);
    for (size_t i = 0; i + 1 < characters.size(); ++i) {
      // Only pairs of three-byte characters are taken, the length Chinese characters have in
      // UTF-8.
      if (characters[i].size() != 3 || characters[i + 1].size() != 3) continue;
      const std::string word = characters[i] + characters[i + 1];
      const auto holding = std::count_if(titles.begin(), titles.end(), [&](const std::string& t) {
        return t.find(word) != std::string::npos;
      });
      // A word held by every title, or by only one, could not show a filter both keeping and
      // dropping posts. The first word held by more than one title but not all is returned, and ""
      // when there is none.
      if (holding > 1 && holding < static_cast<long>(titles.size())) return word;
    }
  }
  return "";
}

// The titles in entry order, taken from the JSON that ReadFeed gives for a parsed feed.
std::vector<std::string> Titles(const nlohmann::json& feed) {
  std::vector<std::string> titles;
  for (const auto& entry : feed["entries"]) titles.push_back(entry["title"]);
  return titles;
}

// Inflates in one call into a buffer twenty times the input plus 1 KiB. If the stream does not end
// inside that buffer, the result is empty, so a comparison fails instead of passing on part of a
// body.
std::string Inflated(const std::string& gzip) {
  std::string out(gzip.size() * 20 + 1024, '\0');
  z_stream stream{};
  inflateInit2(&stream, 15 + 16);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
  stream.avail_in = gzip.size();
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = out.size();
  const int status = inflate(&stream, Z_FINISH);
  out.resize(status == Z_STREAM_END ? stream.total_out : 0);
  inflateEnd(&stream);
  return out;
}

// Resident memory of a process, in KiB.
long ResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // VmRSS is given in kB after the tag. stol skips the blanks and stops at the unit. The result
    // is -1 when the line is missing.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The replica with its clock pinned and one feed server on it for the suite.
class ServedReplica : public ::testing::Test {
 protected:
  // Starts every replica service on a free port with the pinned clock and the demo certificate. It
  // then starts one `jixia-fetch --serve` on a free loopback port, pointing each site key at its
  // replica host.
  static void SetUpTestSuite() {
    replica_ = new demo::DemoSites;
    demo::DemoOptions options;
    for (const demo::DemoService& service : demo::DemoServices()) options.ports[service.key] = 0;
    options.certFile = demo::kDemoCertFile;
    options.keyFile = demo::kDemoKeyFile;
    options.now = kReplicaClock;
    std::string error;
    ASSERT_TRUE(replica_->Start(options, &error)) << error;
    std::vector<std::string> args = {"--ca-file", demo::kDemoCaFile, "--serve", "127.0.0.1:0"};
    for (const char* key : kSiteKeys) {
      args.push_back("--host");
      args.push_back(std::string(key) + "=" + replica_->Host(key));
    }
    server_ = new ToolProcess(args);
    const std::string base = server_->FirstLine();
    ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << server_->Err();
    port_ = std::stoi(base.substr(17));
  }
  static void TearDownTestSuite() {
    // The server goes before the replica it fetches from.
    delete server_;
    delete replica_;
  }

  // The body of a GET that must answer `status`.
  static std::string Get(const std::string& target, int status = 200) {
    httplib::Client client("127.0.0.1", port_);
    // 60 s leaves room for an answer that first has to fetch pages from the replica.
    client.set_read_timeout(60, 0);
    const auto reply = client.Get(target);
    EXPECT_TRUE(reply) << target;
    if (!reply) return "";
    EXPECT_EQ(reply->status, status) << target << "\n" << reply->body;
    return reply->body;
  }

  static nlohmann::json Feed(const std::string& target) {
    const nlohmann::json feed = ReadFeed(Get(target));
    EXPECT_FALSE(feed.is_discarded()) << target;
    // A feed the parser flags as bozo fails the test, and so does one with no `bozo` value at all,
    // through the default of true.
    EXPECT_FALSE(feed.value("bozo", true)) << target << " " << feed.value("error", "");
    return feed;
  }

  // Shared by every test of the suite; set in SetUpTestSuite and freed in TearDownTestSuite.
  static demo::DemoSites* replica_;
  static ToolProcess* server_;
  static int port_;
};

demo::DemoSites* ServedReplica::replica_ = nullptr;
ToolProcess* ServedReplica::server_ = nullptr;
int ServedReplica::port_ = 0;

TEST_F(ServedReplica, FiltersKeepTheMatchingPostsWithTheBoardsOwnIds) {
  const std::string board = "/atom/" + BoardPath("精易论坛", "易语言源码区") + "?pages=2";
  const nlohmann::json all = Feed(board);
  // The first word is held by some titles. The second word is held by some of those titles, so
  // that each case below keeps a non-empty strict subset, as the ASSERTs check.
  const std::string word = WordOfSome(Titles(all));
  ASSERT_FALSE(word.empty());
  std::vector<std::string> holding;
  for (const std::string& title : Titles(all)) {
    if (title.find(word) != std::string::npos) holding.push_back(title);
  }
  const std::string other = WordOfSome(holding);
  ASSERT_FALSE(other.empty()) << word;
  // The exclude-only case puts the word into the query as raw UTF-8 bytes, without
  // percent-encoding.
  const struct {
    const char* name;
    std::string query;
    std::function<bool(const std::string&)> keeps;
  } kCases[] = {
      {"match", "&match=" + PercentEncoded(word),
       [&](const std::string& t) { return t.find(word) != std::string::npos; }},
      {"match and exclude", "&match=" + PercentEncoded(word) + "&exclude=" + PercentEncoded(other),
       [&](const std::string& t) {
         return t.find(word) != std::string::npos && t.find(other) == std::string::npos;
       }},
      {"exclude alone, written as typed", "&exclude=" + word,
       [&](const std::string& t) { return t.find(word) == std::string::npos; }},
      {"either of two", "&match=" + PercentEncoded(word) + "&match=" + PercentEncoded(other),
       [&](const std::string& t) {
         return t.find(word) != std::string::npos || t.find(other) != std::string::npos;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " " + word + " " + other);
    const nlohmann::json filtered = Feed(board + c.query);
    nlohmann::json expected = nlohmann::json::array();
    for (const auto& entry : all["entries"]) {
      if (c.keeps(entry["title"])) expected.push_back(entry);
    }
    ASSERT_GT(expected.size(), 0u);
    ASSERT_LT(expected.size(), all["entries"].size());
    EXPECT_EQ(filtered["entries"], expected);  // ids, links, times: as in the board's feed
    // A filtered feed is a different feed and must carry its own id.
    EXPECT_NE(filtered["id"], all["id"]);
  }
  // An uncompilable pattern gets a 400 answer whose body names the parameter.
  EXPECT_NE(Get(board + "&match=%28", 400).find("match"), std::string::npos);
}

TEST_F(ServedReplica, WatchFeedListsEveryBoardsPostsNewestFirstUnderTheirOwnIds) {
  const std::string a = BoardPath("精易论坛", "易语言源码区");
  const std::string b = BoardPath("活动网线报", "话费活动");
  // The watch feed must hold exactly the union of the two boards' entries. Each keeps the id,
  // title, link and update time it has in its board's feed, and the entries are ordered newest
  // first.
  const nlohmann::json watch = Feed("/atom/watch?boards=" + a + "," + b);
  std::map<std::string, nlohmann::json> expected;
  for (const std::string& board : {a, b}) {
    const nlohmann::json feed = Feed("/atom/" + board);
    for (const auto& entry : feed["entries"]) expected[entry["id"]] = entry;
  }
  ASSERT_EQ(watch["entries"].size(), expected.size());
  for (size_t i = 0; i < watch["entries"].size(); ++i) {
    const nlohmann::json& entry = watch["entries"][i];
    SCOPED_TRACE(entry.dump());
    ASSERT_EQ(expected.count(entry["id"]), 1u);
    EXPECT_EQ(entry["title"], expected[entry["id"]]["title"]);
    EXPECT_EQ(entry["link"], expected[entry["id"]]["link"]);
    EXPECT_EQ(entry["updated"], expected[entry["id"]]["updated"]);
    if (i > 0) {
      EXPECT_LE(entry["updated"], watch["entries"][i - 1]["updated"]);
    }
  }

  // Without `boards`, every board is watched. Ids must not repeat, and there must be more than ten
  // posts per board across the 29 boards.
  const nlohmann::json every = Feed("/atom/watch");
  std::set<std::string> ids;
  for (const auto& entry : every["entries"]) ids.insert(entry["id"]);
  EXPECT_EQ(ids.size(), every["entries"].size());
  EXPECT_GT(ids.size(), 29u * 10);
  // Every entry of the matching watch feed must hold the word, whichever board it came from.
  const std::string word = WordOfSome(Titles(every));
  const nlohmann::json matching = Feed("/atom/watch?match=" + PercentEncoded(word));
  ASSERT_GT(matching["entries"].size(), 0u);
  for (const std::string& title : Titles(matching)) {
    EXPECT_NE(title.find(word), std::string::npos) << title;
  }
  // A board missing from the table gives 404; an item without a slash gives 400.
  Get("/atom/watch?boards=" + a + "x", 404);
  Get("/atom/watch?boards=nothing", 400);
}

TEST_F(ServedReplica, OpmlNamesEveryBoardsFeedThroughTheAddressTheClientUsed) {
  const struct {
    const char* name;
    std::string host;
    std::string base;
  } kCases[] = {
      {"by name", "localhost:" + std::to_string(port_),
       "http://localhost:" + std::to_string(port_) + "/atom/"},
      {"hostile", "x\"/><outline xmlUrl=\"http://evil/",
       "http://127.0.0.1:" + std::to_string(port_) + "/atom/"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    RawClient connection(port_);
    // A raw request lets the Host line carry any text.
    ASSERT_TRUE(connection.Send("GET /opml HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n"));
    const std::optional<ClientAnswer> answer = connection.Read(seconds(10));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    // The second argument has ReadFeed read the body as an outline list.
    const nlohmann::json opml = ReadFeed(answer->body, true);
    ASSERT_FALSE(opml.contains("error")) << opml << answer->body;
    EXPECT_EQ(opml["version"], "2.0");
    ASSERT_EQ(opml["outlines"].size(), 7u);
    size_t boards = 0;
    for (const auto& site : opml["outlines"]) {
      for (const auto& board : site["outlines"]) {
        ++boards;
        EXPECT_EQ(board["type"], "rss");
        // A board's title joins site and board names with " · ", and its URL is the base plus the
        // percent-encoded site/board path.
        EXPECT_EQ(board["title"],
                  site["text"].get<std::string>() + " · " + board["text"].get<std::string>());
        EXPECT_EQ(board["xmlUrl"], c.base + BoardPath(site["text"], board["text"]));
      }
    }
    EXPECT_EQ(boards, 29u);
  }
  // Each address leads to the board's feed: two of them read back.
  RawClient connection(port_);
  connection.Send("GET /opml HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n\r\n");
  const nlohmann::json opml = ReadFeed(connection.Read(seconds(10))->body, true);
  // Takes the first board of the second site and of the seventh. Each is requested by the path
  // part of its URL, and the feed title must equal the outline's title.
  for (const auto& board :
       {opml["outlines"][1]["outlines"][0], opml["outlines"][6]["outlines"][0]}) {
    const std::string url = board["xmlUrl"];
    const nlohmann::json feed = Feed(url.substr(url.find("/atom/")));
    EXPECT_EQ(feed["title"], board["title"]);
  }
}

TEST_F(ServedReplica, AnswersFromRenderedBytesWithValidatorsGzipAndKeptConnections) {
  const std::string target = "/atom/" + BoardPath("巅峰论坛", "最新精品软件") + "?pages=2";
  RawClient connection(port_);
  ASSERT_TRUE(connection.Send(RawRequest(target)));
  const std::optional<ClientAnswer> first = connection.Read(seconds(30));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200);
  // The first answer supplies the ETag and Last-Modified that the conditional cases send back. It
  // is uncompressed, and it has no Cache-Control because only answers with a failed page get
  // no-store, as the failure test shows.
  const std::string etag = first->headers.at("etag");
  const std::string modified = first->headers.at("last-modified");
  EXPECT_EQ(first->headers.at("vary"), "Accept-Encoding");
  EXPECT_EQ(first->headers.count("content-encoding"), 0u);
  EXPECT_EQ(first->headers.count("cache-control"), 0u);

  const struct {
    const char* name;
    std::string request;
    int status;
    const char* coding;  // Content-Encoding expected; "" for none
  } kCases[] = {
      {"again", RawRequest(target), 200, ""},
      {"same tag", RawRequest(target, "If-None-Match: " + etag + "\r\n"), 304, ""},
      {"other tag", RawRequest(target, "If-None-Match: \"x\"\r\n"), 200, ""},
      {"same date", RawRequest(target, "If-Modified-Since: " + modified + "\r\n"), 304, ""},
      {"gzip", RawRequest(target, "Accept-Encoding: br, gzip\r\n"), 200, "gzip"},
      {"gzip refused", RawRequest(target, "Accept-Encoding: gzip;q=0\r\n"), 200, ""},
      {"head", RawRequest(target, "", "HEAD"), 200, ""},
      {"post", RawRequest(target, "Content-Length: 3\r\n", "POST") + "abc", 405, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every answer on the one connection: it is kept alive.
    ASSERT_TRUE(connection.Send(c.request));
    const std::optional<ClientAnswer> answer =
        connection.Read(seconds(10), c.request.rfind("HEAD", 0) == 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    // Only the status of a 405 answer is checked.
    if (c.status == 405) continue;
    EXPECT_EQ(
        answer->headers.count("content-encoding") ? answer->headers.at("content-encoding") : "",
        c.coding);
    if (c.status == 304) {
      EXPECT_EQ(answer->body, "");
      EXPECT_EQ(answer->headers.at("etag"), etag);
    } else if (std::string(c.coding) == "gzip") {
      EXPECT_EQ(Inflated(answer->body), first->body);
      // The gzip bytes differ from the plain ones, so their ETag differs as well.
      EXPECT_NE(answer->headers.at("etag"), etag);
    } else if (c.request.rfind("HEAD", 0) != 0) {
      EXPECT_EQ(answer->body, first->body);  // the same bytes: the fetch is not repeated
      EXPECT_EQ(answer->headers.at("etag"), etag);
    }
  }
}

// A scripted D2 whose pages fail or come back as the test says.
TEST(FeedServerFailures, AFailedFetchIsNeverServedAsAFreshSuccess) {
  std::atomic<int> mode{0};  // 0: every page fails; 1: page 2 fails; 2: all well
  // Answers 500 to the pages that `mode` fails, and otherwise a page with one item, a different
  // item on each of the two pages.
  ScriptedSite d2(true, [&](int, const httplib::Request& request, httplib::Response& reply) {
    const bool second = request.path == "/category-6_2.html";
    if (mode == 0 || (mode == 1 && second)) {
      reply.status = 500;
      return;
    }
    reply.set_content(D2Page(second ? D2Item(20, "p2") : D2Item(10, "p1")), "text/html");
  });
  // `--cache-seconds 1` lets an answer be reused for one second. Each phase waits 1.1 s, so its
  // first request fetches from the site again.
  std::vector<std::string> args = {"--ca-file",       kTestCaFile, "--host",  "d2=" + d2.Host(),
                                   "--cache-seconds", "1",         "--serve", "127.0.0.1:0"};
  ToolProcess server(args);
  const std::string base = server.FirstLine();
  ASSERT_FALSE(base.empty()) << server.Err();
  httplib::Client client(base.substr(0, base.size() - 1));
  const std::string target = "/atom/" + BoardPath("活动网线报", "话费活动") + "?pages=2";
  // With every page failing the answer is 502 with no entries. With only page 2 failing it is 200
  // with page 1's entry. Both carry no-store and name the failed page and its status in the
  // subtitle. A full success has neither.
  const struct {
    const char* name;
    int mode;
    int status;
    bool noStore;
    size_t entries;
  } kPhases[] = {
      {"site failing", 0, 502, true, 0},
      {"page 2 failing", 1, 200, true, 1},
      {"recovered", 2, 200, false, 2},
  };
  size_t requests = 0;
  for (const auto& phase : kPhases) {
    SCOPED_TRACE(phase.name);
    mode = phase.mode;
    std::this_thread::sleep_for(milliseconds(1100));  // past the reuse time
    const auto reply = client.Get(target);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, phase.status);
    EXPECT_EQ(reply->get_header_value("Cache-Control") == "no-store", phase.noStore);
    const nlohmann::json feed = ReadFeed(reply->body);
    EXPECT_FALSE(feed["bozo"]);
    EXPECT_EQ(feed["entries"].size(), phase.entries);
    const std::string failed = phase.mode == 0 ? "page 1: 500" : "page 2: 500";
    EXPECT_EQ(feed["subtitle"].get<std::string>().find(failed) != std::string::npos, phase.mode < 2)
        << feed;
    // Asked again at once: the same answer, the site not asked again.
    requests = d2.Paths().size();
    const auto again = client.Get(target);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, phase.status);
    // Even a 502 answer is reused within the cache time: the repeat makes no new request to the
    // site.
    EXPECT_EQ(d2.Paths().size(), requests);
  }
  // The server must leave with exit status 0 after SIGTERM.
  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(seconds(10)).status, 0);
}

// A stop while requests wait for a fetch: the fetch is given up, every
// waiting request is answered, and the server ends at once.
TEST(FeedServerFailures, StoppingAnswersTheRequestsThatWaitForAFetch) {
  ScriptedSite d2(true, [](int, const httplib::Request&, httplib::Response& reply) {
    // Each page takes 3 s, so all three requests are still waiting when the stop comes half a
    // second in.
    std::this_thread::sleep_for(seconds(3));
    reply.set_content(D2Page(D2Item(1, "late")), "text/html");
  });
  ToolProcess server(
      {"--ca-file", kTestCaFile, "--host", "d2=" + d2.Host(), "--serve", "127.0.0.1:0"});
  const std::string base = server.FirstLine();
  ASSERT_FALSE(base.empty()) << server.Err();
  const int port = std::stoi(base.substr(17));
  const std::string board = BoardPath("活动网线报", "话费活动");
  // A board feed, its JSON form and a watch feed including the same board all wait on the slow
  // site.
  const std::string targets[] = {
      "/atom/" + board, "/json/" + board,
      "/atom/watch?boards=" + board + "," + BoardPath("活动网线报", "现金活动")};
  std::vector<std::unique_ptr<RawClient>> waiting;
  for (const std::string& target : targets) {
    waiting.push_back(std::make_unique<RawClient>(port));
    ASSERT_TRUE(waiting.back()->Send(RawRequest(target)));
  }
  std::this_thread::sleep_for(milliseconds(500));
  const auto stopped = std::chrono::steady_clock::now();
  server.Signal(SIGTERM);
  for (auto& client : waiting) {
    const std::optional<ClientAnswer> answer = client->Read(seconds(5));
    ASSERT_TRUE(answer);
    // Each request cut off by the stop gets 503.
    EXPECT_EQ(answer->status, 503);
  }
  EXPECT_EQ(server.Wait(seconds(10)).status, 0);
  // The server must end within 2 s of the signal, before the 3 s page would have arrived.
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, seconds(2));
}

TEST_F(ServedReplica, ManyConnectionsAndBadClientsLeaveEveryoneElseAnswered) {
  const std::string feed = "/atom/" + BoardPath("QQ哆情乐园", "QQ软件");
  const std::string big = "/atom/watch?pages=2";
  // Both feeds are fetched once before the bad clients arrive. The big watch feed of two pages
  // must exceed 300 000 bytes, so unread copies of it would show in memory.
  Get(feed);
  const size_t bigSize = Get(big).size();
  ASSERT_GT(bigSize, 300000u);
  const long residentBefore = ResidentKib(server_->Pid());

  // Answered at once while the bad clients below hold their connections.
  const auto quickly = [&](const char* when) {
    SCOPED_TRACE(when);
    const auto start = std::chrono::steady_clock::now();
    RawClient connection(port_);
    ASSERT_TRUE(connection.Send(RawRequest(feed)));
    const std::optional<ClientAnswer> answer = connection.Read(seconds(5));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(2));
  };

  // 64 clients sending their header a byte at a time.
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<RawClient>(port_));
    // The header is never finished. Each round below adds one more byte.
    slow.back()->Send("GET / HTTP/1.1\r\nHost: 1");
  }
  // 16 clients asking for the big feed 20 times over without reading.
  std::vector<std::unique_ptr<RawClient>> stuck;
  for (int i = 0; i < 16; ++i) {
    stuck.push_back(std::make_unique<RawClient>(port_, 4096));
    std::string requests;
    // Twenty requests are sent in one go, and no answer is ever read.
    for (int r = 0; r < 20; ++r) requests += RawRequest(big);
    stuck.back()->Send(requests);
  }
  // Three rounds, about 0.3 s apart. Each slow client sends one more byte, then a fresh client
  // must still be answered within 2 s.
  for (int second = 0; second < 3; ++second) {
    for (auto& connection : slow) connection->Send("2");
    quickly("while slow and stuck clients wait");
    std::this_thread::sleep_for(milliseconds(300));
  }

  // Header blocks of 100 KB: one line, or many.
  const struct {
    const char* name;
    std::string lines;
  } kHuge[] = {{"one line", "X-Big: " + std::string(100 * 1024, 'a') + "\r\n"},
               {"many lines", [] {
                  std::string lines;
                  for (int i = 0; i < 100; ++i)
                    lines += "X-" + std::to_string(i) + ": " + std::string(1000, 'b') + "\r\n";
                  return lines;
                }()}};
  for (const auto& c : kHuge) {
    SCOPED_TRACE(c.name);
    RawClient connection(port_);
    connection.Send(RawRequest(feed, c.lines));
    const std::optional<ClientAnswer> answer = connection.Read(seconds(5));
    ASSERT_TRUE(answer);
    // Both shapes exceed the header limit and must get 431, each on its own connection.
    EXPECT_EQ(answer->status, 431);
  }

  // 256 clients at once, each asking twice on its kept connection.
  std::vector<std::thread> clients;
  std::atomic<int> answered{0};
  // 256 threads with two requests each must give 512 answers of 200. A failed send ends that
  // thread early and lowers the count.
  for (int i = 0; i < 256; ++i) {
    clients.emplace_back([&] {
      RawClient connection(port_);
      for (int r = 0; r < 2; ++r) {
        if (!connection.Send(RawRequest(feed))) return;
        const std::optional<ClientAnswer> answer = connection.Read(seconds(20));
        if (answer && answer->status == 200) ++answered;
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(answered, 512);
  // The server must still answer quickly once the crowd is gone.
  quickly("after them");

  // The stuck clients hold megabytes of unread answers, not copies of them.
  EXPECT_LT(ResidentKib(server_->Pid()) - residentBefore, 64 * 1024);
}

}  // namespace
}  // namespace jixia::test
