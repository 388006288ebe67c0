// The fetch procedure and the double-click rule over small hand-made sources.
#include "listing/listing_fetch.h"

#include <gtest/gtest.h>

#include "listing_test_support.h"

namespace jixia::test {
namespace {

// A source with one "<i>(.*?)=(.*?)</i>" row per match, columns 1 and 2.
ListingSource ItemSource() {
  ListingSource s;
  s.site = "site";
  s.board = "board";
  s.design = &DesignOf(BoardPageId::D1Deals);  // a page-count box, no bar
  s.urlPrefix = "http://h.test/p";
  s.urlSuffix = ".html";
  s.mainPattern = "<i>(.*?)=(.*?)</i>";
  s.fields = {{From::Main, 1, {}, 1}, {From::Main, 2, {}, 2}};
  s.openColumn = 2;
  return s;
}

Text Items(int page, int count) {
  Text text = "<html><body>\r\n";
  for (int i = 1; i <= count; ++i) {
    text += "<i>p" + std::to_string(page) + "r" + std::to_string(i) + "=v</i>\r\n";
  }
  return text + "</body></html>\r\n";
}

std::vector<std::string> Column(const PlainReportList& list, int column) {
  std::vector<std::string> cells;
  for (int r = 0; r < list.RowCount(); ++r) cells.push_back(list.Cell(r, column));
  return cells;
}

// The page count is read from leading digits after optional spaces and a plus sign, and any
// trailing text is ignored. An empty, non-numeric or negative text gives no request at all.
TEST(ListingFetch, PageCountTextDecidesTheRequests) {
  const struct {
    const char* text;
    int pages;
  } kCases[] = {{"3", 3},  {"0", 0},  {"", 0},    {"abc", 0},
                {"-1", 0}, {" 2", 2}, {"2页", 2}, {"+1", 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    RecordingFetcher server;
    for (int k = 1; k <= 3; ++k) {
      // Three pages of 20 rows are served in every case, so the request list shows only how many
      // pages the count text asked for.
      server.pages["http://h.test/p" + std::to_string(k) + ".html"] = Items(k, 20);
    }
    Board board;
    board.list.AppendRow();  // left from an earlier fetch
    board.pageCount = G(c.text);
    ListingFetch(ItemSource(), board.Bindings(server.Fetcher()));
    std::vector<Text> expected;
    for (int k = 1; k <= c.pages; ++k)
      expected.push_back("http://h.test/p" + std::to_string(k) + ".html");
    EXPECT_EQ(server.requested, expected);
    // The row appended before the fetch is gone: the list holds exactly 20 rows per requested page
    // and nothing more.
    ASSERT_EQ(board.list.RowCount(), 20 * c.pages);
    for (int r = 0; r < board.list.RowCount(); ++r) {
      // Column 0 numbers rows from 1 across all pages, and column 1 keeps page order: row r comes
      // from page r / 20 + 1, so index 25 reads "26" and "p2r6".
      EXPECT_EQ(board.list.Cell(r, 0), std::to_string(r + 1));
      EXPECT_EQ(board.list.Cell(r, 1),
                "p" + std::to_string(r / 20 + 1) + "r" + std::to_string(r % 20 + 1));
    }
  }
}

TEST(ListingFetch, SecondClickStartsFromAnEmptyList) {
  RecordingFetcher server;
  server.pages["http://h.test/p1.html"] = Items(1, 2);
  Board board;
  ListingFetch(ItemSource(), board.Bindings(server.Fetcher()));
  // The second fetch replaces the first fetch's rows instead of appending to them, so the
  // numbering starts again at 1.
  ListingFetch(ItemSource(), board.Bindings(server.Fetcher()));
  EXPECT_EQ(Column(board.list, 0), (std::vector<std::string>{"1", "2"}));
}

TEST(ListingFetch, EmptyPageAddsNothingAndTheLoopGoesOn) {
  RecordingFetcher server;
  server.pages["http://h.test/p1.html"] = "<html>nothing here</html>";
  server.pages["http://h.test/p2.html"] = Items(2, 1);
  Board board;
  board.pageCount = "2";
  // Page 1 has no match and adds no row, yet page 2 is still requested and parsed, so its single
  // row becomes row 1.
  ListingFetch(ItemSource(), board.Bindings(server.Fetcher()));
  EXPECT_EQ(Column(board.list, 1), (std::vector<std::string>{"p2r1"}));
}

TEST(ListingFetch, CutMarkerKeepsOnlyWhatFollowsItsLastOccurrence) {
  const struct {
    const char* name;
    Text page;
    std::vector<std::string> rows;
  } kCases[] = {
      {"twice", "<i>a=1</i>CUT<i>b=2</i>CUT<i>c=3</i>", {"c"}},
      {"absent", "<i>a=1</i><i>b=2</i>", {"a", "b"}},
      {"at the very end", "<i>a=1</i>CUT", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ListingSource source = ItemSource();
    // With a marker set, only the text after its last occurrence is matched. Without the marker in
    // the page, the whole page is matched. A marker at the very end leaves nothing to list.
    source.cutMarker = "CUT";
    RecordingFetcher server;
    server.pages["http://h.test/p1.html"] = c.page;
    Board board;
    ListingFetch(source, board.Bindings(server.Fetcher()));
    EXPECT_EQ(Column(board.list, 1), c.rows);
  }
}

TEST(ListingFetch, ParseLastOnlyRequestsEveryPageAndListsTheLast) {
  ListingSource source = ItemSource();
  // Every page up to the page count is still requested, but only the last page's matches are
  // listed, numbered from 1.
  source.parseLastOnly = true;
  RecordingFetcher server;
  for (int k = 1; k <= 3; ++k) {
    server.pages["http://h.test/p" + std::to_string(k) + ".html"] = Items(k, 2);
  }
  Board board;
  board.pageCount = "3";
  ListingFetch(source, board.Bindings(server.Fetcher()));
  EXPECT_EQ(server.requested.size(), 3u);
  EXPECT_EQ(Column(board.list, 0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Column(board.list, 1), (std::vector<std::string>{"p3r1", "p3r2"}));

  board.pageCount = "4";  // page 4 fails: empty text, empty list
  ListingFetch(source, board.Bindings(server.Fetcher()));
  // The three earlier rows are cleared even though the last page gave nothing to list.
  EXPECT_EQ(board.list.RowCount(), 0);
}

// Without a page-count box the count text "5" is ignored, and the URL prefix alone is requested,
// with neither page number nor suffix.
TEST(ListingFetch, SinglePageSourceRequestsThePrefixAlone) {
  ListingSource source = ItemSource();
  source.design = &DesignOf(BoardPageId::ForumBPenalties);  // no page-count box
  RecordingFetcher server;
  // The bare prefix is the only served key; any other requested address would answer 404 with an
  // empty body.
  server.pages["http://h.test/p"] = Items(1, 1);
  Board board;
  board.pageCount = "5";
  ListingFetch(source, board.Bindings(server.Fetcher()));
  EXPECT_EQ(server.requested, (std::vector<Text>{"http://h.test/p"}));
  EXPECT_EQ(board.list.RowCount(), 1);
}

TEST(ListingFetch, PairMatchesAreReadByPosition) {
  ListingSource source = ItemSource();
  // The pair pattern is matched over the same page on its own, and its n-th match fills column 3
  // of the n-th main row. Missing pair matches leave the cell empty, extra ones are dropped, and
  // with no main match there are no rows.
  source.pairPattern = "<b>(.*?)</b>";
  source.fields.push_back({From::Pair, 1, {}, 3});
  const struct {
    const char* name;
    Text page;
    std::vector<std::string> pair;
  } kCases[] = {
      {"shortfall", "<i>a=1</i><b>x</b><i>b=2</i><i>c=3</i>", {"x", "", ""}},
      {"surplus ignored", "<i>a=1</i><b>x</b><b>y</b><b>z</b>", {"x"}},
      {"no main match", "<b>x</b><b>y</b>", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordingFetcher server;
    server.pages["http://h.test/p1.html"] = c.page;
    Board board;
    ListingFetch(source, board.Bindings(server.Fetcher()));
    EXPECT_EQ(Column(board.list, 3), c.pair);
  }
}

TEST(ListingFetch, PatternsIgnoreLetterCaseWhileProbesDoNot) {
  ListingSource source = ItemSource();
  // The main pattern matches "<I>...</I>" despite the upper case, but the probe is case-sensitive.
  // "v" takes the first branch and becomes "lower"; "V" holds no "v", so the else branch turns it
  // into "upper". Field 1 writes capture 2, so both results land in column 2.
  source.fields[1].steps = {
      IfContains("v", {ReplaceAll("v", "lower")}, {ReplaceAll("V", "upper")})};
  RecordingFetcher server;
  server.pages["http://h.test/p1.html"] = "<I>a=v</I><i>b=V</i>";
  Board board;
  ListingFetch(source, board.Bindings(server.Fetcher()));
  EXPECT_EQ(Column(board.list, 2), (std::vector<std::string>{"lower", "upper"}));
}

TEST(ListingFetch, ProgressBarShowsRowCountPlusMatchNumberAndStaysFull) {
  ListingSource source = ItemSource();
  source.design = &DesignOf(BoardPageId::ForumASoftware);  // with a progress bar
  RecordingFetcher server;
  server.pages["http://h.test/p1.html"] = Items(1, 3);
  server.pages["http://h.test/p2.html"] = Items(2, 60);
  std::vector<int> positions;
  // Records the bar's Position() after every SetPosition, so the vector shows the value the bar
  // ended up holding each time.
  struct Recorder : PlainProgressBar {
    std::vector<int>* seen;
    void SetPosition(int p) override {
      PlainProgressBar::SetPosition(p);
      seen->push_back(Position());
    }
  } bar;
  bar.seen = &positions;
  Board board;
  board.pageCount = "1";
  ListingBindings bindings = board.Bindings(server.Fetcher());
  bindings.progressBar = &bar;
  ListingFetch(source, bindings);
  // For each of the three matches the bar is set three times: to 0, to the rows already listed,
  // then to those rows plus the match number. The third match gives 0, 2, 5.
  EXPECT_EQ(positions, (std::vector<int>{0, 0, 1, 0, 1, 3, 0, 2, 5}));

  board.pageCount = "2";  // 63 rows: the bar clamps at 100
  ListingFetch(source, bindings);
  // The last match on page 2 follows 62 listed rows and has number 60, which would give 122; the
  // position reads 100.
  EXPECT_EQ(bar.Position(), 100);
}

TEST(ListingFetch, CaptionRuleFillsTheColumnWithTheCaptionReadBack) {
  ListingSource source = ItemSource();
  // viaCaption routes the column 1 value through the caption: it is written with SetCaption, and
  // the cell receives whatever GetCaption then returns.
  source.fields[0].viaCaption = true;
  struct Shortening : Caption {  // a caption that keeps two bytes only
    Text text;
    void SetCaption(const Text& t) override { text = t.substr(0, 2); }
    Text GetCaption() const override { return text; }
  } caption;
  RecordingFetcher server;
  server.pages["http://h.test/p1.html"] = "<i>first=1</i><i>second=2</i>";
  Board board;
  ListingBindings bindings = board.Bindings(server.Fetcher());
  bindings.caption = &caption;
  ListingFetch(source, bindings);
  // Each cell holds the two bytes the caption kept, and the caption is left with the last row's
  // value.
  EXPECT_EQ(Column(board.list, 1), (std::vector<std::string>{"fi", "se"}));
  EXPECT_EQ(caption.text, "se");
}

TEST(ListingFetch, ReportsPagesThatFailedOrAnsweredBadly) {
  // Page 1 answers 200. Page 2 fails to connect and has an empty body. Any other page answers 404
  // with a body that still matches the main pattern.
  const PageFetcher fetch = [](const Text& url) -> FetchedPage {
    if (url.find("p1.") != Text::npos) return {"<i>a=1</i>", "200 OK", RequestOutcome::Answer(200)};
    if (url.find("p2.") != Text::npos) {
      return {{}, G("703 连接失败!"), RequestOutcome::Failure(703, G("连接被拒绝"))};
    }
    return {"<i>err=page</i>", "404 Not Found", RequestOutcome::Answer(404)};
  };
  Board board;
  board.pageCount = "3";
  const FetchReport report = ListingFetch(ItemSource(), board.Bindings(fetch));
  // Only the failed request and the non-200 answer are reported, each with its page number. The
  // 404 keeps its status text, while the connection failure's status ends with its reason in
  // full-width parentheses.
  ASSERT_EQ(report.failures.size(), 2u);
  EXPECT_EQ(report.failures[0].page, 2);
  EXPECT_EQ(GbkToUtf8(report.failures[0].status), "703 创建WinHttp连接失败!（连接被拒绝）");
  EXPECT_EQ(report.failures[1].page, 3);
  EXPECT_EQ(report.failures[1].status, "404 Not Found");
  EXPECT_EQ(Column(board.list, 1), (std::vector<std::string>{"a", "err"}));  // parsed all the same
}

TEST(ListingFetch, ReportsEachPageStopsWhenToldAndCanParseEveryPageOfALastPageSource) {
  // The same three pages serve every case: two rows, then a page with no match, then one row.
  RecordingFetcher server;
  server.pages["http://h.test/p1.html"] = Items(1, 2);
  server.pages["http://h.test/p2.html"] = "<html>no rows here</html>";
  server.pages["http://h.test/p3.html"] = Items(3, 1);
  const struct {
    const char* name;
    bool lastOnly;
    bool everyPage;
    int stopBefore;  // 0: never
    std::vector<std::string> firstColumn;
    std::vector<int> posts;  // per requested page; -1: not parsed
  } kCases[] = {
      {"every page", false, false, 0, {"p1r1", "p1r2", "p3r1"}, {2, 0, 1}},
      {"last only", true, false, 0, {"p3r1"}, {-1, -1, 1}},
      {"last only, all asked", true, true, 0, {"p1r1", "p1r2", "p3r1"}, {2, 0, 1}},
      {"stopped", false, false, 3, {"p1r1", "p1r2"}, {2, 0}},
      {"stopped, last only", true, false, 2, {"p1r1", "p1r2"}, {2}},
  };
  // Read beside the requests, every page lands in the same place.
  for (const bool beside : {false, true}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (beside ? ", read beside" : ""));
      ListingSource source = ItemSource();
      source.parseLastOnly = c.lastOnly;
      Board board;
      board.pageCount = "3";
      ListingBindings bindings = board.Bindings(server.Fetcher());
      // everyPage makes a last-page-only source parse every requested page, as the third case
      // shows.
      bindings.everyPage = c.everyPage;
      bindings.readBeside = beside;
      // Requests stop at the first page for which beforePage returns false. With 3, pages 1 and 2
      // are fetched. With 2, only page 1 is fetched, and a last-only source then parses it as the
      // last page reached.
      if (c.stopBefore) bindings.beforePage = [&c](int page, int) { return page < c.stopBefore; };
      const FetchReport report = ListingFetch(source, bindings);
      EXPECT_EQ(Column(board.list, 1), c.firstColumn);
      std::vector<int> posts;
      for (const PageResult& page : report.pages) {
        // report.pages holds one entry per requested page, numbered from 1. A page that was
        // requested but not parsed reports parsed as false.
        EXPECT_TRUE(page.success);
        EXPECT_EQ(page.page, static_cast<int>(posts.size()) + 1);
        posts.push_back(page.parsed ? page.posts : -1);
      }
      EXPECT_EQ(posts, c.posts);
      if (report.pages.size() > 1) {
        // Page 2's body "<html>no rows here</html>" is 25 bytes, and that count is reported even
        // when the page is not parsed.
        EXPECT_EQ(report.pages[1].bytes, 25u);
      }
      // stoppedBefore names the page the callback refused, or 0 when no page was refused.
      EXPECT_EQ(report.stoppedBefore, c.stopBefore);
    }
  }
}

// What a double-click on the row whose open column holds `cell` hands to the
// opener, the row read from the page http://h.test/p1.html.
std::vector<Text> OpenedFromRow(const Text& cell) {
  const ListingSource source = ItemSource();
  struct : AddressOpener {
    std::vector<Text> opened;
    void OpenAddress(const Text& a) override { opened.push_back(a); }
  } opener;
  RecordingFetcher site;
  site.pages["http://h.test/p1.html"] = "<i>x=" + cell + "</i>";
  Board board;
  ListingBindings bindings = board.Bindings(site.Fetcher());
  bindings.opener = &opener;
  ListingFetch(source, bindings);
  // Row 0 must be selected, because ListingOpen with no selection opens nothing.
  board.list.Select(0);
  ListingOpen(source, bindings);
  return opener.opened;
}

// A browser's page: the cell resolved as an href on the page it came from.
TEST(ListingOpen, OnlyWebAddressesReachTheOpenerRelativeOnesResolvedOnTheirPage) {
  // Only http and https reach the opener, with the scheme lowered. The cell is trimmed and
  // backslashes become slashes. Relative forms, including query-only, fragment-only and
  // scheme-relative ones, resolve against the page the row came from, and a bare host gains a
  // trailing slash. Empty cells and other schemes open nothing.
  const struct {
    const char* cell;
    const char* opened;  // nullptr: nothing opened
  } kCases[] = {
      {"http://x.test/a", "http://x.test/a"},
      {"HTTPS://x.test/a", "https://x.test/a"},
      {"HtTp://x.test/a", "http://x.test/a"},
      {"/t.html", "http://h.test/t.html"},
      {"", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"ftp://x.test/a", nullptr},
      // Forums write last-post links relative to the listing page.
      {"forum.php?mod=redirect&tid=7&goto=lastpost#lastpost",
       "http://h.test/forum.php?mod=redirect&tid=7&goto=lastpost#lastpost"},
      {"?page=2", "http://h.test/p1.html?page=2"},
      {"#top", "http://h.test/p1.html#top"},
      {"/usr/bin/xterm", "http://h.test/usr/bin/xterm"},
      {"//cdn.test/x", "http://cdn.test/x"},
      {" http://x.test ", "http://x.test/"},
      {"\\a\\b.html", "http://h.test/a/b.html"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(OpenedFromRow(c.cell), c.opened ? std::vector<Text>{c.opened} : std::vector<Text>{});
  }
}

// Pages write "&" in a link as "&amp;": the browser gets the address the link
// stands for, decoded before it is resolved and checked.
TEST(ListingOpen, AddressesOpenAsTheLinkReads) {
  // References are decoded once before resolving and checking, so a scheme spelled with references
  // is judged in its decoded form. A legacy name directly followed by "=" stays as written, and a
  // non-ASCII numeric reference ends up percent-encoded as UTF-8.
  const struct {
    const char* name;
    std::string cell;
    std::vector<Text> opened;
  } kCases[] = {
      {"escaped", "https://x.test/v.php?a=1&amp;tid=5", {"https://x.test/v.php?a=1&tid=5"}},
      {"relative", "/v.php?a=1&amp;tid=5", {"http://h.test/v.php?a=1&tid=5"}},
      {"decoded once", "https://x.test/?q=&amp;amp;", {"https://x.test/?q=&amp;"}},
      {"legacy name before =", "https://x.test/?a=1&copy=2", {"https://x.test/?a=1&copy=2"}},
      {"numeric", "https://x.test/&#x4E2D;", {"https://x.test/%E4%B8%AD"}},
      {"scheme written as references", "&#x6A;avascript:alert(1)", {}},
      {"web address written as references", "&#104;ttps://x.test/", {"https://x.test/"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenedFromRow(c.cell), c.opened);
  }
}

// The page's own address after redirects, its <base href> and its charset
// decide where a link leads, as in a browser.
TEST(ListingOpen, LinksResolveOnThePageAsItArrived) {
  // finalUrl replaces the requested address as the base. A base href, found whatever the tag's
  // case or attribute order, overrides it and may itself be relative to the page. The query is
  // percent-encoded in the page's charset, while the path is encoded as UTF-8 either way.
  const struct {
    const char* name;
    const char* finalUrl;  // where the page came from; "" the requested address
    const char* charset;   // the page's declared charset; "" none (GBK)
    Text head;             // before the rows
    Text cell;
    const char* opened;
  } kCases[] = {
      {"after a redirect", "http://h.test/moved/foo/bar", "", "", "x", "http://h.test/moved/foo/x"},
      {"base href", "", "", "<head><BASE target=_top href='http://b.test/dir/'></head>", "y",
       "http://b.test/dir/y"},
      {"relative base href", "http://h.test/a/b.html", "", "<base href=\"../c/\">", "z",
       "http://h.test/c/z"},
      {"GBK query", "", "gbk", "", "search.php?mod=forum&srchtxt=" + G("正则"),
       "http://h.test/search.php?mod=forum&srchtxt=%D5%FD%D4%F2"},
      {"UTF-8 query", "", "utf-8", "", "search.php?srchtxt=" + G("正则"),
       "http://h.test/search.php?srchtxt=%E6%AD%A3%E5%88%99"},
      {"GBK path", "", "", "", G("/下载/") + "a.html", "http://h.test/%E4%B8%8B%E8%BD%BD/a.html"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ListingSource source = ItemSource();
    PageFetcher fetch = [&c](const Text&) {
      FetchedPage page{c.head + "<i>x=" + c.cell + "</i>", "200 OK", RequestOutcome::Answer(200)};
      page.outcome.finalUrl = c.finalUrl;
      page.outcome.charset = c.charset;
      return page;
    };
    Board board;
    ListingFetch(source, board.Bindings(fetch));
    // RowAddress returns the address resolved for the row during the fetch, so neither a selection
    // nor an opener is needed.
    EXPECT_EQ(board.list.RowAddress(0), c.opened);
  }
}

// The penalty list opens nothing: its open column holds a time, and its rows
// stand for no page.
TEST(ListingOpen, AListThatOpensNothingHasNoAddresses) {
  ListingSource source = ItemSource();
  // With opening on double-click turned off, rows are still listed but each gets an empty address.
  source.opensOnDoubleClick = false;
  RecordingFetcher site;
  site.pages["http://h.test/p1.html"] = "<i>x=2024-05-06 12:34</i>";
  Board board;
  ListingFetch(source, board.Bindings(site.Fetcher()));
  ASSERT_EQ(board.list.RowCount(), 1);
  EXPECT_EQ(board.list.RowAddress(0), "");
}

TEST(ListingOpen, NoSelectionOpensNothing) {
  ListingSource source = ItemSource();
  source.openPrefix = "http://site-c.test";
  struct : AddressOpener {
    std::vector<Text> opened;
    void OpenAddress(const Text& a) override { opened.push_back(a); }
  } opener;
  RecordingFetcher site;
  site.pages["http://h.test/p1.html"] = "<i>x=/x.html</i>";
  Board board;
  ListingBindings bindings = board.Bindings(site.Fetcher());
  bindings.opener = &opener;
  ListingFetch(source, bindings);
  // Nothing is selected after the fetch, so the opener receives no address.
  ListingOpen(source, bindings);
  EXPECT_EQ(opener.opened, std::vector<Text>{});
}

TEST(ListingOpen, EmptyNoticeOnAnEmptyListResetsTheBar) {
  ListingSource source = ItemSource();
  source.emptyNotice = true;
  source.design = &DesignOf(BoardPageId::ForumASoftware);  // with a progress bar
  source.openPrefix = "https://h.test";
  struct : MessageSink {
    std::vector<Text> shown;
    void ShowMessage(const Text& t) override { shown.push_back(t); }
  } messages;
  struct : AddressOpener {
    int opened = 0;
    void OpenAddress(const Text&) override { ++opened; }
  } opener;
  Board board;
  board.bar.SetPosition(42);
  // No page is fetched here, so an empty fetcher suffices, and the list stays empty.
  ListingBindings bindings = board.Bindings({});
  bindings.messages = &messages;
  bindings.opener = &opener;
  // On an empty list with emptyNotice set, ListingOpen shows one message, moves the bar from 42
  // back to 0 and opens nothing.
  ListingOpen(source, bindings);
  EXPECT_EQ(messages.shown, std::vector<Text>{G("空")});
  EXPECT_EQ(board.bar.Position(), 0);
  EXPECT_EQ(opener.opened, 0);

  source.opensOnDoubleClick = false;  // the penalty list reacts to nothing
  // Even with a row selected whose open column holds a relative path, a source that does not open
  // on double-click hands nothing to the opener.
  board.list.SetCell(board.list.AppendRow(), 2, "/t");
  board.list.Select(0);
  ListingOpen(source, bindings);
  EXPECT_EQ(opener.opened, 0);
}

}  // namespace
}  // namespace jixia::test
