// A fetched board: its rows as posts (the first row of each identity), the
// "new" marks against an earlier fetch, and the identity that keeps a post
// the same post as it slides down its board.
#include "listing/fetched_board.h"

#include <gtest/gtest.h>

#include "listing/plain_ui.h"
#include "listing/post_filter.h"
#include "listing/post_identity.h"
#include "listing/row_address.h"
#include "listing/source_table.h"
#include "listing_test_support.h"

namespace jixia::test {
namespace {

// The open column 2 holds each row's link. "from" and "pos" are named as listing parameters, and
// the identity tests below show that links differing only in them count as one post.
ListingSource AddressSource() {
  ListingSource source;
  source.design = &DesignOf(BoardPageId::D2Cash);  // 序号 标题 网址 更新时间
  source.urlPrefix = "https://f.test/forum-2-";
  source.urlSuffix = ".html";
  source.openColumn = 2;
  source.listingParameters = {"from", "pos"};
  return source;
}

// Takes every row of the plain list, from 0 to RowCount, into a FetchedBoard with an empty report.
FetchedBoard BoardOfList(const ListingSource& source, PlainReportList list) {
  FetchedRows rows(source, 0);
  rows.Take(list, 0, list.RowCount(), 0);
  return FetchedBoard(std::move(rows), FetchReport{});
}

// A board whose page http://f.test/forum-2-1.html lists one row a link.
FetchedBoard BoardOf(const ListingSource& source, const std::vector<const char*>& links) {
  // Each link goes into column 2 and, resolved against the page, becomes the row's address. As the
  // first test shows, relative links are joined to the page's host, while javascript: links and
  // empty links resolve to "".
  PlainReportList list;
  const PageOrigin origin{"https://f.test/forum-2-1.html"};
  for (const char* link : links) {
    const int row = list.AppendRow();
    list.SetCell(row, 2, link);
    list.SetRowAddress(row, ResolveRowAddress(link, origin));
  }
  return BoardOfList(source, list);
}

// Row 3 differs from row 0 only in from/pos, and row 5 repeats row 1, so neither is a post. Rows 2
// and 4 have no address, yet each still counts as a post of its own. The identity set leaves out
// the empty address.
TEST(FetchedBoard, AddressesResolveAndPostsAreTheFirstRowOfEachIdentity) {
  const ListingSource source = AddressSource();
  const FetchedBoard board =
      BoardOf(source, {"thread-1.html", "https://o.test/x", "javascript:alert(1)",
                       "thread-1.html?from=list&pos=4", "", "https://o.test/x"});
  std::vector<Text> addresses;
  for (const FetchedRow& row : board.Rows()) addresses.push_back(row.address);
  EXPECT_EQ(addresses, (std::vector<Text>{"https://f.test/thread-1.html", "https://o.test/x", "",
                                          "https://f.test/thread-1.html?from=list&pos=4", "",
                                          "https://o.test/x"}));
  EXPECT_EQ(board.PostRows(), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(board.Identities(),
            (std::set<Text>{"https://f.test/thread-1.html", "https://o.test/x"}));
}

// Row 0 (c) is new. The empty row is not new. a and b only changed pos, so they are old. Row 4
// repeats c, and only the first row of an identity is marked. An empty board against an empty set
// gives an empty vector.
TEST(FetchedBoard, APostThatSlidDownIsNotNewAndRowsWithoutAddressNeverAre) {
  const ListingSource source = AddressSource();
  const FetchedBoard before =
      BoardOf(source, {"/a.html?from=list&pos=1", "/b.html?from=list&pos=2"});
  const FetchedBoard after =
      BoardOf(source, {"/c.html?from=list&pos=1", "", "/a.html?from=list&pos=2",
                       "/b.html?from=list&pos=3", "/c.html?from=list&pos=4"});
  EXPECT_EQ(after.NewSince(before.Identities()),
            (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(BoardOf(source, {}).NewSince({}), std::vector<bool>{});
}

// The title comes out with the &amp; entity decoded, and the post time is read from column 3.
TEST(FetchedBoard, TitleAuthorAndPostTimeComeFromTheirColumns) {
  ListingSource source = AddressSource();
  source.design = &DesignOf(BoardPageId::D1Deals);  // 序号 标题 作者 发布时间 赞 评论 地址
  source.openColumn = 6;
  PlainReportList list;
  const int row = list.AppendRow();
  list.SetCell(row, 1, G("Q&amp;A 报告"));
  list.SetCell(row, 2, G("张三"));
  list.SetCell(row, 3, "2024-05-06 12:34");
  const FetchedBoard board = BoardOfList(source, list);
  EXPECT_EQ(board.Title(0), "Q&A 报告");
  EXPECT_EQ(board.Author(0), "张三");
  EXPECT_EQ(board.Rows()[0].postTime, 1714970040);  // 12:34 in UTC+8
  // This board's title joins columns 1 and 2 with a space, and the board gives no author.
  const ListingSource penalties =
      Source(BuildSourceTable(BuildTimeHosts()), "巅峰论坛", "登录功能+小黑屋");
  PlainReportList penaltyList;
  penaltyList.SetCell(penaltyList.AppendRow(), 1, G("用户甲"));
  penaltyList.SetCell(0, 2, G("禁止发言"));
  const FetchedBoard penaltyBoard = BoardOfList(penalties, penaltyList);
  EXPECT_EQ(penaltyBoard.Title(0), "用户甲 禁止发言");
  EXPECT_EQ(penaltyBoard.Author(0), "");
}

// Every board: one post listed on page 1 and on page 2 has one identity; two
// posts never share one.
TEST(PostIdentity, EveryBoardKeepsAPostOneAcrossPagesAndTwoPostsApart) {
  // For each site, the same post as linked from page 1 and from page 2, plus a different post. The
  // page-2 links differ in page or position parameters, and for two sites also in parameter order.
  // The other posts have ids that share digits with the first post's id (7 and 70, 4 and 44).
  const struct {
    const char* site;
    const char* onPage1;
    const char* onPage2;
    const char* other;
  } kFamilies[] = {
      {"精易论坛", "https://fa/forum.php?mod=viewthread&tid=11&extra=page%3D1",
       "https://fa/forum.php?mod=viewthread&tid=11&extra=page%3D2",
       "https://fa/forum.php?mod=viewthread&tid=12&extra=page%3D1"},
      {"巅峰论坛", "https://fb/forum.php?mod=viewthread&tid=7&extra=page%3D1#lastpost",
       "https://fb/forum.php?mod=viewthread&extra=page%3D2&tid=7#lastpost",
       "https://fb/forum.php?mod=viewthread&tid=70&extra=page%3D1#lastpost"},
      {"QQ哆情乐园", "http://sc/soft/html/5.html?from=list&pos=1",
       "http://sc/soft/html/5.html?from=list&pos=31", "http://sc/soft/html/6.html?from=list&pos=1"},
      {"活动网线报", "https://d2/a/9.html?from=list&pos=3", "https://d2/a/9.html?from=list&pos=23",
       "https://d2/a/19.html?from=list&pos=3"},
      {"薅羊毛网站", "http://d1/p/4?from=list&pos=2", "http://d1/p/4?from=list&pos=12",
       "http://d1/p/44?from=list&pos=2"},
      {"完美娱乐网", "https://d3/?id=8&from=list&pos=1", "https://d3/?from=list&pos=9&id=8",
       "https://d3/?id=9&from=list&pos=1"},
      {"小K娱乐网", "https://d4/show.asp?id=3&from=list&pos=5",
       "https://d4/show.asp?id=3&from=list&pos=15", "https://d4/show.asp?id=33&from=list&pos=5"},
  };
  // Only boards that open on double-click are checked. Each must find its site in kFamilies, or
  // the ASSERT stops the run.
  for (const ListingSource& source : BuildSourceTable(BuildTimeHosts())) {
    if (!source.opensOnDoubleClick) continue;
    SCOPED_TRACE(GbkToUtf8(source.site + " / " + source.board));
    const auto family = std::find_if(std::begin(kFamilies), std::end(kFamilies),
                                     [&](const auto& f) { return G(f.site) == source.site; });
    ASSERT_NE(family, std::end(kFamilies));
    // The identity has to drop page-dependent parameters and parameter order, yet keep posts with
    // ids such as 7 and 70 apart. An empty link gives an empty identity.
    EXPECT_EQ(PostIdentity(source, family->onPage1), PostIdentity(source, family->onPage2));
    EXPECT_NE(PostIdentity(source, family->onPage1), PostIdentity(source, family->other));
    EXPECT_EQ(PostIdentity(source, ""), "");
  }
}

// A post is kept when a match pattern is found (or there is none) and no
// exclude pattern is; Chinese words as typed, letter case ignored.
TEST(PostFilter, MatchAndExcludeOnTheTitleOrEveryCell) {
  // Column 1 holds the title and column 2 the author, which is what separates the Title and
  // AllCells cases below.
  ListingSource source = AddressSource();
  source.design = &DesignOf(BoardPageId::D1Deals);  // 序号 标题 作者 发布时间 赞 评论 地址
  source.openColumn = 6;
  PlainReportList list;
  const auto add = [&list](const char* title, const char* author) {
    const int row = list.AppendRow();
    list.SetCell(row, 1, G(title));
    list.SetCell(row, 2, G(author));
  };
  // Rows 0 to 2: one Chinese title with a number pattern, one English title, and one title sharing
  // only "话费" with row 0.
  add("京东 话费 满100减10", "小明");
  add("JD.com Coupon", "羊毛党");
  add("淘宝 话费券", "小红");
  const FetchedBoard board = BoardOfList(source, list);
  // A pattern is a regular expression, as the "regex" case shows, and plain Chinese words match as
  // typed. "author not in title" and "every cell" show that the Title scope reads only column 1.
  const struct {
    const char* name;
    std::vector<std::string> match;
    std::vector<std::string> exclude;
    PostFilter::Scope scope;
    std::vector<bool> kept;
  } kCases[] = {
      {"none", {}, {}, PostFilter::Scope::Title, {true, true, true}},
      {"chinese word", {"话费"}, {}, PostFilter::Scope::Title, {true, false, true}},
      {"any of two, caseless", {"jd", "淘宝"}, {}, PostFilter::Scope::Title, {false, true, true}},
      {"exclude", {"话费"}, {"京东"}, PostFilter::Scope::Title, {false, false, true}},
      {"exclude only", {}, {"coupon"}, PostFilter::Scope::Title, {true, false, true}},
      {"author not in title", {"羊毛"}, {}, PostFilter::Scope::Title, {false, false, false}},
      {"every cell", {"羊毛"}, {}, PostFilter::Scope::AllCells, {false, true, false}},
      {"regex", {"满\\d+减"}, {}, PostFilter::Scope::Title, {true, false, false}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Make returns no filter, and fills error, when a pattern does not compile.
    const std::optional<PostFilter> filter = PostFilter::Make(c.match, c.exclude, c.scope, &error);
    ASSERT_TRUE(filter) << error;
    std::vector<bool> kept;
    for (int r = 0; r < 3; ++r) kept.push_back(filter->Keeps(board, r));
    EXPECT_EQ(kept, c.kept);
  }
  std::string error;
  // An unbalanced "(" fails to compile, and the message quotes the offending pattern.
  EXPECT_FALSE(PostFilter::Make({"("}, {}, PostFilter::Scope::Title, &error));
  EXPECT_NE(error.find("\"(\""), std::string::npos) << error;
}

}  // namespace
}  // namespace jixia::test
