// The source table: its 29 rows in window order, their addresses and
// double-click rules, the patterns as the site tables write them, and that
// every pattern compiles and gives up in time on a page it cannot complete.
#include "listing/source_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "design/main_window_design.h"
#include "listing/listing_fetch.h"
#include "listing_test_support.h"
#include "text/markers.h"
#include "text/regex_matcher.h"
#include "text/search.h"

namespace jixia::test {
namespace {

// Expected values for one source table row, matched by index against BuildSourceTable's output;
// openColumn and openPrefix are compared with the source's own fields of those names, and columns
// with the size of Columns().
struct Row {
  const char* site;
  const char* board;
  BoardPageId design;
  const char* secondPage;  // address of page 2 (of the page for a single-page source)
  int openColumn;
  const char* openPrefix;
  int columns;
};

using B = BoardPageId;

// clang-format off
constexpr Row kRows[] = {
  {"精易论坛",   "易语言源码区",    B::ForumASource,     "https://fa/forum-98-2.html",  8, "https://fa", 9},
  {"精易论坛",   "易语言软件区",    B::ForumASoftware,   "https://fa/forum-121-2.html", 8, "",           9},
  {"精易论坛",   "易语言分享区",    B::ForumAShare,      "https://fa/forum-51-2.html",  8, "",           9},
  {"精易论坛",   "易语言模块区",    B::ForumAModules,    "https://fa/forum-100-2.html", 8, "",           9},
  {"精易论坛",   "易语言教程区",    B::ForumATutorials,  "https://fa/forum-125-2.html", 8, "",           9},
  {"巅峰论坛",   "登录功能+小黑屋", B::ForumBPenalties,         "https://fb/forum.php?mod=misc&action=showdarkroom", 4, "", 6},
  {"巅峰论坛",   "最新精品软件",    B::ForumBNewest,     "https://fb/forum.php?mod=forumdisplay&fid=42&orderby=dateline&filter=author&orderby=dateline&page=2", 4, "", 8},
  {"巅峰论坛",   "热门精品软件",    B::ForumBHot,       "https://fb/forum-42-2.html",  4, "",           8},
  {"巅峰论坛",   "巅峰大佬原创",    B::ForumBOriginal,  "https://fb/forum.php?mod=forumdisplay&fid=40&orderby=dateline&filter=author&orderby=dateline&page=2", 4, "", 7},
  {"巅峰论坛",   "巅峰福利活动",    B::ForumBWelfare,   "https://fb/forum.php?mod=forumdisplay&fid=63&orderby=dateline&orderby=dateline&filter=author&page=2", 4, "", 7},
  {"巅峰论坛",   "巅峰动画教程 ",   B::ForumBAnimation, "https://fb/forum-45-2.html",  4, "",           8},
  {"巅峰论坛",   "巅峰学习交流",    B::ForumBStudy,     "https://fb/forum-43-2.html",  4, "",           8},
  {"QQ哆情乐园", "QQ软件",          B::SiteCSoftware,    "http://sc/soft/html/list8-2.html", 2, "http://sc", 7},
  {"QQ哆情乐园", "QQ教程",          B::SiteCTutorials,   "http://sc/soft/html/list7-2.html", 2, "http://sc", 7},
  {"QQ哆情乐园", "QQ辅助",          B::SiteCHelpers,     "http://sc/soft/html/list9-2.html", 2, "http://sc", 7},
  {"活动网线报", "现金活动",        B::D2Cash,          "https://d2/category-4_2.html",  2, "",        4},
  {"活动网线报", "话费活动",        B::D2PhoneBill,     "https://d2/category-6_2.html",  2, "",        4},
  {"活动网线报", "手机赚钱",        B::D2PhoneEarning,  "https://d2/category-11_2.html", 2, "",        4},
  {"薅羊毛网站", "薅羊毛",          B::D1Deals,         "http://d1/licai/page/2",        6, "",        7},
  {"薅羊毛网站", "手机赚钱",        B::D1PhoneEarning,  "http://d1/shouji/page/2",       6, "",        7},
  {"完美娱乐网", "活动专区",        B::D3Events,        "https://d3/?cat=hdzq&page=2",   5, "https://d3", 6},
  {"完美娱乐网", "辅助专区",        B::D3Helpers,       "https://d3/?cat=fxzq&page=2",   5, "https://d3", 6},
  {"完美娱乐网", "教程专区",        B::D3Tutorials,     "https://d3/?cat=jczq&page=2",   5, "https://d3", 6},
  {"完美娱乐网", "个性专区",        B::D3Personal,      "https://d3/?cat=gxzq&page=2",   5, "https://d3", 6},
  {"小K娱乐网",  "值得一看",        B::D4Worth,         "https://d4/i_wz.asp?id=497796&PageIndex=2", 5, "https://d4/", 6},
  {"小K娱乐网",  "自学教程",        B::D4SelfStudy,     "https://d4/i_wz.asp?id=494893&PageIndex=2", 5, "https://d4/", 6},
  {"小K娱乐网",  "网站源码",        B::D4SiteSource,    "https://d4/i_wz.asp?id=499337&PageIndex=2", 5, "https://d4/", 6},
  {"小K娱乐网",  "绿色软件",        B::D4Green,         "https://d4/i_wz.asp?id=103904&PageIndex=2", 5, "https://d4/", 6},
  {"小K娱乐网",  "游戏助手",        B::D4Games,         "https://d4/i_wz.asp?id=783242&PageIndex=2", 5, "https://d4/", 6},
};
// clang-format on

SiteHosts ShortHosts() {
  return {"fa", "fb", "sc", "d1", "d2", "d3", "d4"};
}

TEST(SourceTable, TwentyNineBoardsInWindowOrderWithTheirAddresses) {
  const std::vector<ListingSource> table = BuildSourceTable(ShortHosts());
  // This is an ASSERT rather than an EXPECT because the loop below indexes kRows by the table's
  // index, and a longer table would read past the end of kRows.
  ASSERT_EQ(table.size(), std::size(kRows));
  for (size_t i = 0; i < table.size(); ++i) {
    const ListingSource& s = table[i];
    const Row& row = kRows[i];
    SCOPED_TRACE(std::string(row.site) + " / " + row.board);
    EXPECT_EQ(s.site, G(row.site));
    EXPECT_EQ(s.board, G(row.board));
    EXPECT_EQ(s.design, &DesignOf(row.design));
    const Text address = s.SinglePage() ? s.urlPrefix : s.urlPrefix + "2" + s.urlSuffix;
    EXPECT_EQ(address, row.secondPage);
    EXPECT_EQ(s.openColumn, row.openColumn);
    EXPECT_EQ(s.openPrefix, row.openPrefix);
    EXPECT_EQ(static_cast<int>(s.Columns().size()), row.columns);
    // Every field rule's column must lie in [1, columns - 1]. For a 9-column row, that means
    // columns 1 to 8.
    for (const FieldRule& rule : s.fields) {
      EXPECT_GE(rule.column, 1);
      EXPECT_LT(rule.column, row.columns);
    }
  }
}

TEST(SourceTable, BuildTimeHostsAreTheConfiguredOnes) {
  const std::vector<ListingSource> table = BuildSourceTable(BuildTimeHosts());
  // 29 is the number of kRows entries; this test checks only the count and the first prefix under
  // the configured hosts.
  EXPECT_EQ(table.size(), 29u);
  EXPECT_EQ(table[0].openPrefix, "https://" + BuildTimeHosts().forumA);
}

// Rows whose other fields differ from their neighbours'.
TEST(SourceTable, FamilyDifferences) {
  using B = BoardPageId;
  // Each flag is checked against the one rule that picks its rows, so a flag turned on for any
  // wrong row fails here.
  const std::vector<ListingSource> table = BuildSourceTable(ShortHosts());
  for (const ListingSource& s : table) {
    SCOPED_TRACE(GbkToUtf8(s.site + " / " + s.board));
    const bool forumA = s.site == G("精易论坛");
    EXPECT_EQ(s.HasProgressBar(), forumA);
    // Only the ForumASource row has an empty notice; its four sibling boards on the same site have
    // none.
    EXPECT_EQ(s.emptyNotice, s.design->id == B::ForumASource);
    // This is true for the site whose three boards are the D2 rows; the DealD2 test shows that
    // only the last requested page is listed.
    EXPECT_EQ(s.parseLastOnly, s.site == G("活动网线报"));
    // Every row opens on double-click except the ForumBPenalties row.
    EXPECT_EQ(s.opensOnDoubleClick, s.design->id != B::ForumBPenalties);
    // A pair pattern exists on ForumASource and on the three SiteC rows; every other row has a
    // main pattern only.
    EXPECT_EQ(s.pairPattern.has_value(),
              s.design->id == B::ForumASource || s.site == G("QQ哆情乐园"));
    // This counts the field rules marked viaCaption. Exactly one is expected on each ForumB row
    // that opens on double-click, and none elsewhere, including ForumBPenalties.
    int viaCaption = 0;
    for (const FieldRule& rule : s.fields) viaCaption += rule.viaCaption;
    EXPECT_EQ(viaCaption, s.site == G("巅峰论坛") && s.opensOnDoubleClick ? 1 : 0);
  }
  // Returns the marker in UTF-8, or "none" when the row has no marker, so present and absent
  // markers compare in one EXPECT.
  const auto cut = [&](const char* site, const char* board) {
    const ListingSource& s = Source(table, site, board);
    return s.cutMarker ? GbkToUtf8(*s.cutMarker) : std::string("none");
  };
  EXPECT_EQ(cut("精易论坛", "易语言教程区"), "精华帖申请");
  // Of the ForumB boards, Newest and Original have no marker; Hot, Animation and Study share one;
  // Welfare's marker is the pinned thread title that the welfare RunCase drops.
  EXPECT_EQ(cut("巅峰论坛", "最新精品软件"), "none");
  EXPECT_EQ(cut("巅峰论坛", "热门精品软件"), "版块主题");
  EXPECT_EQ(cut("巅峰论坛", "巅峰大佬原创"), "none");
  EXPECT_EQ(cut("巅峰论坛", "巅峰福利活动"), "【福利活动精品帖规】 申精必看");
  EXPECT_EQ(cut("巅峰论坛", "巅峰动画教程 "), "版块主题");
  EXPECT_EQ(cut("巅峰论坛", "巅峰学习交流"), "版块主题");
  EXPECT_EQ(cut("QQ哆情乐园", "QQ软件"), "none");
}

// The written form of a pattern: "\r" and "\n" are CR and LF, except in the
// one pattern whose \n is the regular-expression escape.
Text Unquote(const std::string& written, bool keepBackslashN) {
  // Walks the written text: a backslash before r becomes CR, and a backslash before n becomes LF
  // unless keepBackslashN is set. Any other escape, and a final lone backslash, are copied as is.
  // For example, "a\r\nb" gives a, CR, LF, b; with keepBackslashN it gives a, CR, backslash, n, b.
  std::string held;
  for (size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '\\' && i + 1 < written.size() &&
        (written[i + 1] == 'r' || (written[i + 1] == 'n' && !keepBackslashN))) {
      held += written[i + 1] == 'r' ? '\r' : '\n';
      ++i;
    } else {
      held += written[i];
    }
  }
  // The result passes through G like every other literal this file compares with table fields.
  return G(held);
}

TEST(SourceTable, PatternsAreTheWrittenOnesByteForByte) {
  const std::vector<ListingSource> table = BuildSourceTable(ShortHosts());
  const auto main = [&](const char* site, const char* board) {
    return Source(table, site, board).mainPattern;
  };
  // Fixture line names map to table patterns here; the name before the tab is the only link
  // between a file line and a row.
  const std::map<std::string, Text> held = {
      {"forum-a-main-first", main("精易论坛", "易语言源码区")},
      {"forum-a-pair-first", *Source(table, "精易论坛", "易语言源码区").pairPattern},
      {"forum-a-main-others", main("精易论坛", "易语言软件区")},
      {"forum-b-p1", main("巅峰论坛", "最新精品软件")},
      {"forum-b-p2", main("巅峰论坛", "巅峰大佬原创")},
      {"forum-b-p3", main("巅峰论坛", "巅峰动画教程 ")},
      {"forum-b-p4", main("巅峰论坛", "登录功能+小黑屋")},
      {"site-c-entry", main("QQ哆情乐园", "QQ软件")},
      {"site-c-detail", *Source(table, "QQ哆情乐园", "QQ软件").pairPattern},
      {"d1", main("薅羊毛网站", "薅羊毛")},
      {"d2", main("活动网线报", "现金活动")},
      {"d3", main("完美娱乐网", "活动专区")},
      {"d4", main("小K娱乐网", "值得一看")},
  };
  // If the file is missing, no line is read and checked stays 0, so the final EXPECT fails instead
  // of the test passing empty.
  std::ifstream in(std::string(kListingFixtureDir) + "/written_patterns.txt");
  std::string line;
  size_t checked = 0;
  while (std::getline(in, line)) {
    // For a line without a tab, npos makes the whole line the name; ASSERT_TRUE then stops the
    // test unless that text is a key.
    const size_t tab = line.find('\t');
    const std::string name = line.substr(0, tab);
    SCOPED_TRACE(name);
    ASSERT_TRUE(held.count(name));
    // Only the "d3" pattern keeps its backslash-n as the regular-expression escape.
    EXPECT_EQ(held.at(name), Unquote(line.substr(tab + 1), name == "d3"));
    ++checked;
  }
  // Every file line named a known pattern, so equality means the file has exactly as many lines as
  // held has names.
  EXPECT_EQ(checked, held.size());
  // Rows of a family share their patterns.
  for (const ListingSource& s : table) {
    SCOPED_TRACE(GbkToUtf8(s.board));
    if (s.site == G("精易论坛") && s.design->id != B::ForumASource) {
      EXPECT_EQ(s.mainPattern, held.at("forum-a-main-others"));
    }
    if (s.site == G("完美娱乐网")) {
      EXPECT_EQ(s.mainPattern, held.at("d3"));
    }
    if (s.site == G("小K娱乐网")) {
      EXPECT_EQ(s.mainPattern, held.at("d4"));
    }
  }
  // The ForumB boards pair off: Hot uses Newest's pattern, Welfare uses Original's, and Study uses
  // Animation's.
  EXPECT_EQ(main("巅峰论坛", "热门精品软件"), held.at("forum-b-p1"));
  EXPECT_EQ(main("巅峰论坛", "巅峰福利活动"), held.at("forum-b-p2"));
  EXPECT_EQ(main("巅峰论坛", "巅峰学习交流"), held.at("forum-b-p3"));
}

TEST(SourceTable, EveryPatternCompiles) {
  RegexMatcher matcher;
  // Create is first shown to return true on a pattern outside the table. Below, a true result on
  // the one-character subject "x", which a table pattern need not match, is taken as that pattern
  // compiling.
  EXPECT_TRUE(matcher.Create(R"(<meta.+?charset=[^\w]?([-\w]+))", "<meta charset=gbk>"));
  for (const ListingSource& s : BuildSourceTable(ShortHosts())) {
    SCOPED_TRACE(GbkToUtf8(s.board));
    EXPECT_TRUE(matcher.Create(s.mainPattern, "x"));
    if (s.pairPattern) {
      EXPECT_TRUE(matcher.Create(*s.pairPattern, "x"));
    }
  }
}

// A page of the family's fixture whose tail, grown past 1 MB, holds row
// blocks damaged so that no match can complete in it.
struct Family {
  // One entry per site, or per board where a site's boards need different fixtures. damage lists
  // textual replacements that keep any row match from completing.
  const char* site;
  const char* board;  // "" for every board of the site
  const char* fixture;
  std::vector<std::pair<const char*, const char*>> damage;  // intact text, damaged text
};

// FamilyOf returns the first match, so the three named ForumB boards must come before the ForumB
// entry with an empty board. If that entry moved up, they would get forum_b_board_1.html.
const Family kFamilies[] = {
    {"精易论坛", "", "forum_a_1.html", {{"</td>", "</tdx>"}}},
    {"巅峰论坛", "登录功能+小黑屋", "forum_b_darkroom.html", {{"</td>", "</tdx>"}}},
    {"巅峰论坛", "巅峰大佬原创", "forum_b_original.html", {{"</td>", "</tdx>"}}},
    {"巅峰论坛", "巅峰福利活动", "forum_b_original.html", {{"</td>", "</tdx>"}}},
    {"巅峰论坛", "", "forum_b_board_1.html", {{"</td>", "</tdx>"}}},
    {"QQ哆情乐园", "", "site_c_1.html", {{"</p>", "</px>"}, {"</h4>", "</h5>"}}},
    {"活动网线报", "", "d2_3.html", {{"</li>", "</lix>"}}},
    {"薅羊毛网站", "", "d1_1.html", {{"</span>)", "</span>]"}}},
    {"完美娱乐网", "", "d3_1.html", {{"阅读全文", "阅读更多"}}},
    {"小K娱乐网", "", "d4_1.html", {{"icon-calendar", "icon-date"}}},
};

const Family& FamilyOf(const ListingSource& s) {
  for (const Family& f : kFamilies) {
    // An empty board string matches every board of the site.
    if (s.site == G(f.site) && (*f.board == '\0' || s.board == G(f.board))) return f;
  }
  // A source with no family throws, so a row added to the table fails this test instead of going
  // unchecked.
  throw std::runtime_error("no family");
}

TEST(SourceTable, EverySourceGivesUpOnAMegabyteTailThatNeverCompletes) {
  for (const ListingSource& s : BuildSourceTable(TestHosts())) {
    SCOPED_TRACE(GbkToUtf8(s.site + " / " + s.board));
    const Family& family = FamilyOf(s);
    const Text page = ReadFixture(family.fixture);
    // Each replacement runs over the whole copy; for example, every "</td>" becomes "</tdx>",
    // leaving no closing tag that the row pattern can end on.
    Text block = page;
    for (const auto& [intact, damaged] : family.damage) {
      block = ReplaceAllText(block, G(intact), G(damaged));
    }
    // The block's copies of the cut marker are removed, so the grown page holds the marker only in
    // its intact first part.
    if (s.cutMarker) block = ReplaceAllText(block, *s.cutMarker, "");
    Text tail;
    while (tail.size() < (1u << 20)) tail += block;

    Board whole;
    ListingFetch(s, whole.Bindings([&](const Text&) {
      return FetchedPage{page, "200 OK", RequestOutcome::Answer(200)};
    }));
    // The intact page must yield rows; otherwise two empty lists would compare equal and prove
    // nothing.
    ASSERT_GT(whole.list.RowCount(), 0);
    Board grown;
    // The grown page is the intact page followed by whole damaged blocks totalling at least 1u <<
    // 20 = 1,048,576 bytes. It can overshoot by less than one block.
    ListingFetch(s, grown.Bindings([&](const Text&) {
      return FetchedPage{page + tail, "200 OK", RequestOutcome::Answer(200)};
    }));
    // Equal rows mean the damaged tail added none, and the fetch returned at all.
    EXPECT_EQ(grown.list.Rows(), whole.list.Rows());
  }
}

}  // namespace
}  // namespace jixia::test
