// The feed server's pieces that need no site: reading a request, the HTTP
// validators, gzip, the Host line and the OPML list.
#include <gtest/gtest.h>
#include <zlib.h>

#include <set>

#include "apps/jixia-fetch/feed_pages.h"
#include "apps/jixia-fetch/feed_request.h"
#include "apps/jixia-fetch/gzip_text.h"
#include "apps/jixia-fetch/http_validators.h"
#include "listing/source_table.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

// One table, built once from the build-time hosts and shared by every test. Being a function-local
// static, it outlives each FeedRequest whose `boards` hold ListingSource pointers from it.
const std::vector<ListingSource>& Table() {
  static const std::vector<ListingSource> table = BuildSourceTable(BuildTimeHosts());
  return table;
}

// Joins the request's boards in the order the request holds them as UTF-8 `site/board` pairs
// separated by commas, e.g. two boards give "s1/b1,s2/b2". The table holds the names in GBK, hence
// the conversion.
std::string BoardNames(const FeedRequest& request) {
  std::string names;
  for (const ListingSource* board : request.boards) {
    names += (names.empty() ? "" : ",") + GbkToUtf8(board->site) + "/" + GbkToUtf8(board->board);
  }
  return names;
}

TEST(FeedRequest, ReadsPathsBoardsPagesAndPatterns) {
  const std::string forumA = PercentEncoded("精易论坛");
  const std::string board = forumA + "/" + PercentEncoded("易语言源码区");
  const std::string penalty = PercentEncoded("巅峰论坛") + "/" + PercentEncoded("登录功能+小黑屋");
  // A `pages` of 0 marks a case that must be refused with 404. Notes on some cases: a board name
  // holding `+` is matched by its percent-encoded form. A table name ending in a blank is found
  // without that blank. In a query `+` reads as a blank, and match may repeat. A watch list comes
  // back in table order with repeats dropped. A watch without `boards` takes every board.
  const struct {
    const char* name;
    std::string target;
    FeedRequest::Kind kind;
    std::string boards;  // "*": all 29
    int pages;
    std::string filter;
  } kCases[] = {
      {"index", "/", FeedRequest::Kind::Index, "", 1, ""},
      {"opml", "/opml?x=1", FeedRequest::Kind::Opml, "", 1, ""},
      {"board", "/atom/" + board + "?pages=3", FeedRequest::Kind::Board, "精易论坛/易语言源码区", 3,
       ""},
      {"json board", "/json/" + board, FeedRequest::Kind::Board, "精易论坛/易语言源码区", 1, ""},
      {"unknown board", "/atom/" + forumA + "/x" + "?pages=1", FeedRequest::Kind::Board, "", 0, ""},
      {"penalty list by its encoded plus", "/atom/" + penalty, FeedRequest::Kind::Board,
       "巅峰论坛/登录功能+小黑屋", 1, ""},
      {"trailing blank left out",
       "/atom/" + PercentEncoded("巅峰论坛") + "/" + PercentEncoded("巅峰动画教程"),
       FeedRequest::Kind::Board, "巅峰论坛/巅峰动画教程 ", 1, ""},
      {"patterns repeat, plus is a blank",
       "/atom/" + board + "?match=%E4%BA%AC%E4%B8%9C&match=a+b&exclude=%E5%B7%B2",
       FeedRequest::Kind::Board, "精易论坛/易语言源码区", 1, "match: 京东, a b; exclude: 已"},
      {"watch of two, table order, repeats once",
       "/atom/watch?boards=" + penalty + "," + board + "," + board + "&pages=2",
       FeedRequest::Kind::Watch, "精易论坛/易语言源码区,巅峰论坛/登录功能+小黑屋", 2, ""},
      {"watch of all", "/atom/watch?match=%E8%AF%9D%E8%B4%B9", FeedRequest::Kind::Watch, "*", 1,
       "match: 话费"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The limit of 10 is the highest `pages` accepted: 11 is refused in the next test.
    auto read = ReadFeedRequest(c.target, Table(), 10);
    if (c.pages == 0) {
      ASSERT_TRUE(std::holds_alternative<FeedRequestError>(read));
      EXPECT_EQ(std::get<FeedRequestError>(read).status, 404);
      continue;
    }
    // `std::get<1>` is the error alternative; its message is printed when a read fails that should
    // have succeeded.
    ASSERT_TRUE(std::holds_alternative<FeedRequest>(read)) << std::get<1>(read).message;
    const FeedRequest& request = std::get<FeedRequest>(read);
    EXPECT_EQ(request.kind, c.kind);
    if (c.boards == "*") {
      EXPECT_EQ(request.boards.size(), Table().size());
    } else {
      EXPECT_EQ(BoardNames(request), c.boards);
    }
    EXPECT_EQ(request.pages, c.pages);
    // FilterName lists the match patterns, then the exclude patterns, and is empty when neither is
    // given.
    EXPECT_EQ(request.FilterName(), c.filter);
  }
}

TEST(FeedRequest, RefusesWhatCannotBeAnswered) {
  const std::string board = PercentEncoded("精易论坛") + "/" + PercentEncoded("易语言源码区");
  // The status tells the two kinds of refusal apart. 404 means the path, site or board names
  // nothing in the table. 400 means the target is found but a parameter is out of range or not a
  // number, a pattern does not compile, a filter is asked of the JSON form, or the watch list is
  // empty or has an item without a slash.
  const struct {
    const char* name;
    std::string target;
    int status;
  } kCases[] = {
      {"unknown path", "/rss", 404},
      {"three segments", "/atom/" + board + "/x", 404},
      {"unknown site", "/atom/%E6%B2%A1/x", 404},
      {"pages zero", "/atom/" + board + "?pages=0", 400},
      {"pages over the limit", "/atom/" + board + "?pages=11", 400},
      {"pages not a number", "/atom/" + board + "?pages=2x", 400},
      {"pattern does not compile", "/atom/" + board + "?match=%28", 400},
      {"exclude does not compile", "/atom/watch?exclude=a%5B", 400},
      {"json is not filtered", "/json/" + board + "?match=a", 400},
      {"watch of an unknown board", "/atom/watch?boards=" + board + "x", 404},
      {"watch item without a slash", "/atom/watch?boards=abc", 400},
      {"watch of nothing", "/atom/watch?boards=", 400},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto read = ReadFeedRequest(c.target, Table(), 10);
    ASSERT_TRUE(std::holds_alternative<FeedRequestError>(read));
    EXPECT_EQ(std::get<FeedRequestError>(read).status, c.status);
    // Every refusal must carry a message for the client.
    EXPECT_FALSE(std::get<FeedRequestError>(read).message.empty());
  }
}

TEST(FeedRequest, KeysDifferWhereAnswersDiffer) {
  const std::string board =
      "/atom/" + PercentEncoded("精易论坛") + "/" + PercentEncoded("易语言源码区");
  // `board.substr(6)` drops "/atom/" so the same site/board path is asked for under /json/.
  const std::string targets[] = {board,
                                 board + "?pages=2",
                                 board + "?match=a",
                                 board + "?exclude=a",
                                 "/json/" + board.substr(6),
                                 "/atom/watch",
                                 "/atom/watch?match=a"};
  std::set<std::string> keys;
  for (const std::string& target : targets) {
    keys.insert(std::get<FeedRequest>(ReadFeedRequest(target, Table(), 10)).Key());
  }
  // Each target asks for a different answer, so each must give a distinct key.
  EXPECT_EQ(keys.size(), std::size(targets));
  // An explicit `pages=1` equals the default and must share its key, so that the two requests can
  // reuse one answer.
  EXPECT_EQ(std::get<FeedRequest>(ReadFeedRequest(board + "?pages=1", Table(), 10)).Key(),
            std::get<FeedRequest>(ReadFeedRequest(board, Table(), 10)).Key());
}

TEST(HttpValidators, DatesCodingsAndConditions) {
  EXPECT_EQ(HttpDate(1709690400), "Wed, 06 Mar 2024 02:00:00 GMT");
  EXPECT_EQ(ParseHttpDate("Wed, 06 Mar 2024 02:00:00 GMT"), 1709690400);
  // Text after an otherwise valid date makes the whole value unreadable.
  EXPECT_EQ(ParseHttpDate("Wed, 06 Mar 2024 02:00:00 GMT x"), std::nullopt);
  EXPECT_EQ(ParseHttpDate("yesterday"), std::nullopt);

  // The cases below fix these rules. The coding name is matched case-insensitively, and x-gzip
  // counts as gzip. `q=0` refuses a coding, and `*` stands for gzip unless gzip is refused by
  // name. An empty header, or a longer token such as "gzipx", accepts nothing.
  const struct {
    const char* value;
    bool gzip;
  } kCodings[] = {
      {"gzip", true},         {"deflate, gzip;q=0.5", true}, {"GZIP", true}, {"x-gzip", true},
      {"gzip;q=0", false},    {"br, deflate", false},        {"*", true},    {"*;q=0", false},
      {"*, gzip;q=0", false}, {"identity", false},           {"", false},    {"gzipx", false}};
  for (const auto& c : kCodings) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(AcceptsGzip(c.value), c.gzip);
  }

  const std::vector<std::string_view> tags = {"\"abc-1\""};
  const std::int64_t changed = 1709690400;
  // When If-None-Match is present it decides alone. A listed tag, a tag with the weak `W/` prefix,
  // or `*` gives not-modified, and another tag does not, even beside a matching date. Otherwise an
  // If-Modified-Since at or after `changed` gives not-modified, and an earlier or unreadable date
  // does not.
  const struct {
    const char* name;
    const char* ifNoneMatch;
    const char* ifModifiedSince;
    bool notModified;
  } kConditions[] = {
      {"none", nullptr, nullptr, false},
      {"same tag", "\"abc-1\"", nullptr, true},
      {"one of a list, weak", "\"x\", W/\"abc-1\"", nullptr, true},
      {"star", "*", nullptr, true},
      {"other tag", "\"abc-2\"", nullptr, false},
      {"tag decides over date", "\"abc-2\"", "Wed, 06 Mar 2024 02:00:00 GMT", false},
      {"same date", nullptr, "Wed, 06 Mar 2024 02:00:00 GMT", true},
      {"later date", nullptr, "Thu, 07 Mar 2024 02:00:00 GMT", true},
      {"earlier date", nullptr, "Wed, 06 Mar 2024 01:59:59 GMT", false},
      {"unreadable date", nullptr, "soon", false},
  };
  for (const auto& c : kConditions) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NotModified(c.ifNoneMatch, c.ifModifiedSince, tags, changed), c.notModified);
  }
}

TEST(GzipCompressed, InflatesBackToTheBytes) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "<entry>中文 " + std::to_string(i) + "</entry>\n";
  const std::optional<std::string> gzip = GzipCompressed(text);
  ASSERT_TRUE(gzip);
  // 18 bytes is the smallest gzip stream, a 10-byte header plus an 8-byte trailer. `1f 8b` are the
  // gzip magic bytes.
  ASSERT_GE(gzip->size(), 18u);
  EXPECT_EQ(static_cast<unsigned char>((*gzip)[0]), 0x1f);
  EXPECT_EQ(static_cast<unsigned char>((*gzip)[1]), 0x8b);
  // 2000 near-identical entries must shrink below a quarter of their size.
  EXPECT_LT(gzip->size(), text.size() / 4);
  // A buffer slightly larger than the text lets a single inflate call with Z_FINISH reach the end
  // of the stream.
  std::string back(text.size() + 16, '\0');
  z_stream stream{};
  // Window bits 15 + 16 make zlib expect a gzip wrapper instead of a zlib one.
  ASSERT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip->data()));
  stream.avail_in = gzip->size();
  stream.next_out = reinterpret_cast<Bytef*>(back.data());
  stream.avail_out = back.size();
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  back.resize(stream.total_out);
  inflateEnd(&stream);
  EXPECT_EQ(back, text);
  // Empty input must still give a value, not nullopt.
  EXPECT_TRUE(GzipCompressed(""));
}

TEST(BaseFromHost, TakesHostsAndRefusesAnythingElse) {
  const struct {
    const char* host;
    std::optional<std::string> base;
  } kCases[] = {
      {"127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"localhost", "http://localhost"},
      {"feeds.example-1.test:80", "http://feeds.example-1.test:80"},
      {"[::1]:8080", "http://[::1]:8080"},
      {"[::1]", "http://[::1]"},
      {"", std::nullopt},
      {"a\"><script>", std::nullopt},
      {"a b", std::nullopt},
      {"user@host", std::nullopt},
      {"host/path", std::nullopt},
      {"host:", std::nullopt},
      {"host:80x", std::nullopt},
      {"host:123456", std::nullopt},
      {"[::1", std::nullopt},
      {"[::1]x", std::nullopt},
      {"中文", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(BaseFromHost(c.host), c.base);
  }
}

TEST(OpmlDocument, GroupsBoardsBySiteAndEscapesTheBase) {
  // The base goes into XML attributes, so its `&` must appear only as `&amp;`.
  const std::string opml = OpmlDocument(Table(), "http://a&b:1");
  EXPECT_EQ(opml.find("http://a&b"), std::string::npos);
  EXPECT_NE(opml.find("xmlUrl=\"http://a&amp;b:1/atom/"), std::string::npos);
  // Seven sites, each opened once and closed once.
  size_t sites = 0;
  // Site outlines are the ones indented by four spaces. Board outlines are counted by their
  // `type="rss"` attribute.
  for (size_t at = opml.find("    <outline text="); at != std::string::npos;
       at = opml.find("    <outline text=", at + 1)) {
    ++sites;
  }
  EXPECT_EQ(sites, 7u);
  size_t boards = 0;
  for (size_t at = opml.find("type=\"rss\""); at != std::string::npos;
       at = opml.find("type=\"rss\"", at + 1)) {
    ++boards;
  }
  EXPECT_EQ(boards, Table().size());
  // The board name containing `+` must appear in its percent-encoded form.
  EXPECT_NE(opml.find(PercentEncoded("登录功能+小黑屋")), std::string::npos);
}

}  // namespace
}  // namespace jixia::fetch_tool
