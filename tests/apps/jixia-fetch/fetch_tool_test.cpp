// jixia-fetch run as a process against loopback sites: the list of boards,
// the three formats with their escaping, and the exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "net/tls_trust.h"
#include "net/web_request.h"
#include "tests/listing/listing_test_support.h"
#include "tests/listing/site_server.h"
#include "tests/support/raw_http_server.h"
#include "tool_support.h"

namespace jixia::test {
namespace {

// One post whose title holds every character the formats escape.
const std::string kAwkwardTitle = "a\tb\\c,\"d\"\re 领券";

// Each test gets a fresh SiteServer that serves one d2 page with two posts, the first titled
// kAwkwardTitle; in test FailedPage, a request for page 2 gets 404.
class FetchTool : public ::testing::Test {
 protected:
  FetchTool()
      : site_(true,
              {{"/category-6_1.html", D2Page("<li><span>03-01</span><a href=\"https://x.test/1\" "
                                             "target=\"_blank\">" +
                                             kAwkwardTitle +
                                             "</a></li>\n"
                                             "<li><span>03-02</span><a href=\"https://x.test/2\" "
                                             "target=\"_blank\">plain</a></li>\n")}}) {}

  // Points d2 at this test's server and trusts the test CA, then adds the test's own arguments.
  std::vector<std::string> Args(std::vector<std::string> more) {
    std::vector<std::string> args = {"--host", "d2=" + site_.Host(), "--ca-file", kTestCaFile};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  SiteServer site_;
};

TEST_F(FetchTool, ListsTheTwentyNineBoardsInWindowOrder) {
  const ToolRun run = RunTool({"--list"});
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> lines;
  std::stringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[0], "精易论坛\t易语言源码区");
  // The board name keeps its trailing blank in the list.
  EXPECT_EQ(lines[10], "巅峰论坛\t巅峰动画教程 ");
  EXPECT_EQ(lines[28], "小K娱乐网\t游戏助手");
}

TEST_F(FetchTool, TsvEscapesBackslashTabAndLineEnds) {
  const ToolRun run = RunTool(Args({"活动网线报", "话费活动"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "序号\t标题\t网址\t更新时间\n"
            "1\ta\\tb\\\\c,\"d\"\\re 领券\thttps://x.test/1\t03-01\n"
            "2\tplain\thttps://x.test/2\t03-02\n");
  // Without --pages only page 1 is requested.
  EXPECT_EQ(site_.Requested(), std::vector<std::string>{"/category-6_1.html"});
}

// In CSV every field is quoted and inner quotes are doubled; tab, backslash and CR stay as they
// are inside the quotes, and each line ends with CRLF.
TEST_F(FetchTool, CsvFollowsRfc4180) {
  const ToolRun run = RunTool(Args({"活动网线报", "话费活动", "--format", "csv"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "\"序号\",\"标题\",\"网址\",\"更新时间\"\r\n"
            "\"1\",\"a\tb\\c,\"\"d\"\"\re 领券\",\"https://x.test/1\",\"03-01\"\r\n"
            "\"2\",\"plain\",\"https://x.test/2\",\"03-02\"\r\n");
}

TEST_F(FetchTool, JsonHoldsSiteBoardColumnsRowsAddressesAndFailures) {
  const ToolRun run = RunTool(Args({"活动网线报", "话费活动", "--format", "json"}));
  EXPECT_EQ(run.status, 0) << run.err;
  // JSON carries the title unescaped, and failures is an empty array when every page answered.
  const nlohmann::json expected = {{"site", "活动网线报"},
                                   {"board", "话费活动"},
                                   {"columns", {"序号", "标题", "网址", "更新时间"}},
                                   {"rows",
                                    {{"1", kAwkwardTitle, "https://x.test/1", "03-01"},
                                     {"2", "plain", "https://x.test/2", "03-02"}}},
                                   {"urls", {"https://x.test/1", "https://x.test/2"}},
                                   {"failures", nlohmann::json::array()}};
  EXPECT_EQ(nlohmann::json::parse(run.out), expected);
}

TEST_F(FetchTool, FailedPageGivesStatusOneAfterTheRows) {
  // Page 2 is the one listed: it answers 404, so the list is empty.
  const ToolRun run = RunTool(Args({"活动网线报", "话费活动", "--pages", "2"}));
  EXPECT_EQ(run.status, 1);
  // The header is printed even when no rows follow.
  EXPECT_EQ(run.out, "序号\t标题\t网址\t更新时间\n");
  EXPECT_EQ(run.err, "page 2: 404 Not Found\n");
  // Page 1 is still requested before page 2, although only page 2's rows are listed.
  EXPECT_EQ(site_.Requested(),
            (std::vector<std::string>{"/category-6_1.html", "/category-6_2.html"}));
}

// A page whose connection drops before its announced length: the rows that
// arrived are listed, and the page is reported as failed (713) by the engine
// and by jixia-fetch, whose exit status then is 1.
TEST(CutPage, KeepsItsRowsAndIsReportedAsFailed) {
  const std::string page = D2Page(
      "<li><span>03-01</span><a href=\"https://x.test/1\" target=\"_blank\">one</a></li>\n"
      "<li><span>03-02</span><a href=\"https://x.test/2\" target=\"_blank\">two</a></li>\n");
  // A raw server writes the reply exactly as given, which lets the reply announce more bytes than
  // it sends.
  RawHttpServer site(RawHttpServer::Mode::kTls);
  RawReply cut;
  cut.bytes =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(page.size() + 100) + "\r\n\r\n" + page;
  cut.closeAfter = true;
  // Two replies are queued, one for the in-process ListingFetch below and one for the tool run.
  site.AddReply(cut);
  site.AddReply(cut);
  const std::string host = "127.0.0.1:" + std::to_string(site.port());
  const std::string read = GbkToUtf8(web_request_status::k713Read);

  // The extra CA is set only around the in-process fetch, which trusts the test server through it.
  SetExtraCaFile(kTestCaFile);
  SiteHosts hosts = TestHosts();
  hosts.d2 = host;
  Board board;
  const FetchReport report =
      ListingFetch(Source(BuildSourceTable(hosts), "活动网线报", "话费活动"), board.Bindings({}));
  SetExtraCaFile("");
  // Both rows that arrived before the cut are kept.
  EXPECT_EQ(board.list.RowCount(), 2);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures[0].page, 1);
  EXPECT_EQ(report.failures[0].outcome.failure, 713);
  EXPECT_EQ(report.failures[0].outcome.httpStatus, 200);
  EXPECT_EQ(GbkToUtf8(report.failures[0].status).substr(0, read.size()), read);

  const ToolRun run =
      RunTool({"活动网线报", "话费活动", "--host", "d2=" + host, "--ca-file", kTestCaFile});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "序号\t标题\t网址\t更新时间\n1\tone\thttps://x.test/1\t03-01\n"
            "2\ttwo\thttps://x.test/2\t03-02\n");
  // 8 is the length of "page 1: ", so this compares the prefix plus the read-failure text.
  EXPECT_EQ(run.err.substr(0, 8 + read.size()), "page 1: " + read);
}

// Each bad command line must give status 2, print nothing on stdout and name a valid choice in its
// message.
TEST_F(FetchTool, UsageErrorsGiveStatusTwoNamingTheChoices) {
  const struct {
    std::vector<std::string> args;
    std::string named;  // a valid choice the message names
  } kCases[] = {
      {{"没有的网站", "x"}, "小K娱乐网"},
      {{"巅峰论坛", "没有的版块"}, "\"巅峰动画教程 \""},
      {{"活动网线报", "话费活动", "--format", "xml"}, "json"},
      {{"--host", "d9=127.0.0.1:1", "活动网线报", "话费活动"}, "forum-a"},
      {{"--bogus"}, "--bogus"},
      {{"活动网线报"}, "SITE"},
      {{"--host", "d2=example.test:443", "--watch", "活动网线报", "话费活动", "--every", "5"},
       "at least 30 seconds"},
      {{"--watch"}, "SITE BOARD pairs or --all"},
      {{"--watch", "--all", "--push", "irc://x"}, "ntfy:URL"},
      {{"--watch", "--all", "--match", "("}, "--match"},
      {{"--watch", "--all", "--format", "atom"}, "jsonl or tsv"},
      {{"--check", "--all"}, "--all goes alone or with --watch"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args[0]);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // None of the cases reached the site.
  EXPECT_TRUE(site_.Requested().empty());
}

TEST_F(FetchTool, BoardWithoutItsTrailingBlankMatchesAndHelpPrintsUsage) {
  // Serves a saved forum-b board page from a fixture file.
  SiteServer forumB(true, {{"/forum-45-1.html", ReadFixture("forum_b_board_1.html")}});
  const ToolRun run = RunTool(
      {"--host", "forum-b=" + forumB.Host(), "--ca-file", kTestCaFile, "巅峰论坛", "巅峰动画教程"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The board name is given without its trailing blank yet still matches; row 2 has an empty
  // address cell.
  EXPECT_NE(run.out.find("2\t批量改名工具\t\t2024-3-1"), std::string::npos) << run.out;

  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--format"), std::string::npos);
  EXPECT_NE(help.out.find("--host"), std::string::npos);
}

// Every option of "name" in `text`: "--name" in the help, "\-\-name" in
// the manual's roff.
std::set<std::string> OptionNames(std::string text) {
  // "\-" is turned into "-" first, so roff's "\-\-pages" reads as "--pages"; each search resumes
  // where the shorter replacement ends.
  for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
    text.replace(at, 2, "-");
  }
  std::set<std::string> names;
  // "--" must not follow a letter, digit or dash, and the name must start and end with a lowercase
  // letter; "use --pages N" yields "pages", while "a--b" and the one-letter "--x" yield nothing.
  static const std::regex kOption("(^|[^-A-Za-z0-9])--([a-z][a-z-]*[a-z])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
       it != std::sregex_iterator(); ++it) {
    names.insert((*it)[2]);
  }
  return names;
}

// The "urls" are the pages a click on the links opens in a browser: resolved
// on the page the redirect led to, queries in the page's charset.
TEST_F(FetchTool, AddressesAreTheBrowsersPagesAfterARedirect) {
  SiteServer d2(
      true,
      {{"/moved/list/page.html",
        D2Page(D2Item(1, "one").replace(D2Item(1, "one").find("https://x.test/1"), 16, "x/7.html") +
               "<li><span>03-02</span><a href=\" s.php?q=正则 \" "
               "target=\"_blank\">two</a></li>\n")}});
  // The list page is reached only through this redirect.
  d2.Redirect("/category-6_1.html", "/moved/list/page.html");
  const ToolRun run = RunTool({"--host", "d2=" + d2.Host(), "--ca-file", kTestCaFile, "活动网线报",
                               "话费活动", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json document = nlohmann::json::parse(run.out);
  const std::string origin = "https://" + d2.Host();
  // Both addresses resolve against /moved/list/, the page the redirect led to; the blanks are
  // trimmed and the query is percent-encoded in the page's charset.
  EXPECT_EQ(document["urls"], nlohmann::json::array({origin + "/moved/list/x/7.html",
                                                     origin + "/moved/list/s.php?q=%D5%FD%D4%F2"}));
  // The cells stay as the page wrote them.
  EXPECT_EQ(document["rows"][1][2], " s.php?q=正则 ");
}

// The manual is written by hand: it must offer exactly the program's options.
TEST_F(FetchTool, TheManualListsExactlyTheProgramsOptions) {
  const ToolRun help = RunTool({"--help"});
  ASSERT_EQ(help.status, 0);
  std::set<std::string> program = OptionNames(help.out);
  program.erase("help");  // the library's own, not described
  const std::set<std::string> manual = OptionNames(Slurp(kManualPage));
  // Each set must equal the other, so an option missing from either side fails the test.
  EXPECT_EQ(manual, program);
}

// Titles and addresses as real pages write them, with what every format must
// hold: references decoded (attribute rules for the address), markup kept.
struct ReferenceRow {
  const char* name;
  std::string title, shownTitle;
  std::string href, shownHref;
  bool utf8Only;  // characters a GBK page cannot write literally
};

// Each row's title and href go into the page as written, and shownTitle and shownHref are what
// every format must print.
const ReferenceRow kReferenceRows[] = {
    {"named", "Q&amp;A &quot;合集&quot; &lt;新版&gt;", "Q&A \"合集\" <新版>",
     "https://x.test/t.php?a=1&amp;tid=2", "https://x.test/t.php?a=1&tid=2", false},
    {"numeric", "5&#8211;10 &#x4E2D;&#128512;&#8482;", "5–10 中😀™", "https://x.test/&#x4E2D;",
     "https://x.test/中", false},
    {"decoded once", "&amp;amp;", "&amp;", "https://x.test/?q=&amp;amp;", "https://x.test/?q=&amp;",
     false},
    {"bare and unknown", "AT&T &foo; &#; &#xZZ;", "AT&T &foo; &#; &#xZZ;", "https://x.test/?a&b=&c",
     "https://x.test/?a&b=&c", false},
    {"legacy names", "&copy2020", "©2020", "https://x.test/?x=1&copy=2",
     "https://x.test/?x=1&copy=2", false},
    {"markup", "<b>粗</b>&nbsp;体", "<b>粗</b>\u00A0体", "https://x.test/3", "https://x.test/3",
     false},
    {"outside GBK", "🧧话费满30减5元✅仅限今天🔥 𠀀™",
     "🧧话费满30减5元✅仅限今天🔥 𠀀™", "https://x.test/😀?q=𠀀&amp;r=1",
     "https://x.test/😀?q=𠀀&r=1", true},
};

TEST_F(FetchTool, EveryFormatShowsReferencesDecodedAndEveryCharacter) {
  // The GBK page leaves out rows marked utf8Only, so its row numbers run over fewer rows.
  for (const char* charset : {"gbk", "utf-8"}) {
    SCOPED_TRACE(charset);
    const bool utf8 = std::string(charset) == "utf-8";
    std::string items;
    std::vector<const ReferenceRow*> rows;
    for (const ReferenceRow& row : kReferenceRows) {
      if (row.utf8Only && !utf8) continue;
      rows.push_back(&row);
      items += "<li><span>03-01</span><a href=\"" + row.href + "\" target=\"_blank\">" + row.title +
               "</a></li>\n";
    }
    const std::string page = "<html><head><meta charset=\"" + std::string(charset) +
                             "\"></head><body><ul>\n" + items + "</ul></body></html>\n";
    // Only the gbk variant is passed through G before it is served.
    SiteServer site(true, {{"/category-6_1.html", utf8 ? page : G(page)}});
    const std::vector<std::string> args = {"--host",    "d2=" + site.Host(), "--ca-file",
                                           kTestCaFile, "活动网线报",        "话费活动"};

    std::string tsv = "序号\t标题\t网址\t更新时间\n";
    std::string csv = "\"序号\",\"标题\",\"网址\",\"更新时间\"\r\n";
    nlohmann::json json = nlohmann::json::array();
    // Doubles each quote and resumes two places later to skip both quotes; "a"b" becomes "a""b"
    // and is then wrapped in quotes.
    const auto quoted = [](std::string cell) {
      for (size_t at = cell.find('"'); at != std::string::npos; at = cell.find('"', at + 2)) {
        cell.insert(at, "\"");
      }
      return "\"" + cell + "\"";
    };
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      const ReferenceRow& row = *rows[i];
      tsv += n + "\t" + row.shownTitle + "\t" + row.shownHref + "\t03-01\n";
      csv +=
          quoted(n) + "," + quoted(row.shownTitle) + "," + quoted(row.shownHref) + ",\"03-01\"\r\n";
      json.push_back({n, row.shownTitle, row.shownHref, "03-01"});
    }

    // The default format is TSV and must match the expected text exactly.
    const ToolRun tsvRun = RunTool(args);
    EXPECT_EQ(tsvRun.status, 0) << tsvRun.err;
    EXPECT_EQ(tsvRun.out, tsv);
    std::vector<std::string> csvArgs = args;
    csvArgs.insert(csvArgs.end(), {"--format", "csv"});
    EXPECT_EQ(RunTool(csvArgs).out, csv);
    std::vector<std::string> jsonArgs = args;
    jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
    const ToolRun jsonRun = RunTool(jsonArgs);
    // The output is checked for valid JSON first, so bad output fails with the text shown instead
    // of an exception from parse.
    ASSERT_TRUE(nlohmann::json::accept(jsonRun.out)) << jsonRun.out;
    EXPECT_EQ(nlohmann::json::parse(jsonRun.out)["rows"], json);
  }
}

}  // namespace
}  // namespace jixia::test
