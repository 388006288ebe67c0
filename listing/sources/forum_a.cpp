// Forum A's five boards ("精易论坛"), served over HTTPS as numbered pages.
#include <string>

#include "listing/source_table.h"
#include "listing/sources/row_writing.h"

namespace jixia {
namespace {

using namespace rows;
using B = BoardPageId;

// "易语言源码区" reads each page with two patterns.
constexpr std::string_view kFirstMain =
    R"~(<em>\[\<a href=".*?">(.*?)\]\</em> <a href="(.*?)" onclick="atarget\(this\)" class="s xst">(.*?)</a>[\s\S]*?\r\n<a href=".*?" c="1" style="(.*?)</a></cite>\r\n<em>(.*?)</em>\r\n</td>\r)~";
// Read only for the first board: 1 the xi2 link text, 2 the em text, 3 the last em link text.
// FirstFields puts them in columns 5 to 7 as From::Pair groups.
constexpr std::string_view kFirstPair =
    R"~(td class="num"><a href=".*?" class="xi2">(.*?)</a><em>(.*?)</em></td>[\s\S]*?\r\n<em><a href=".*?">(.*?)</a></em>\r)~";

// The other four boards share one longer pattern.
constexpr std::string_view kOthersMain =
    R"~(<em>\[\<a href=".*?">(.*?)\]\</em> <a href="(.*?)" onclick="atarget\(this\)" class="s xst">(.*?)</a>[\s\S]*?\r\n<a href=".*?" c="1" style="(.*?)</a></cite>\r\n<em><span>(.*?)</span></em>\r\n</td>\r\n<td class="num"><a href=".*?" class="xi2">(.*?)</a><em>(.*?)</em></td>\r\n<td class="by">\r\n<cite>.*?</a></cite>\r\n<em><a href="(.*?)">(.*?)</a></em>)~";

// number goes into "/forum-N-" in the board's list address.
struct Board {
  std::string_view page;
  BoardPageId design;
  std::string_view number;
};

// clang-format off
constexpr Board kBoards[] = {
  // page             design           board
  {"易语言源码区",    B::ForumASource,      "98"},
  {"易语言软件区",    B::ForumASoftware,    "121"},
  {"易语言分享区",    B::ForumAShare,       "51"},
  {"易语言模块区",    B::ForumAModules,     "100"},
  {"易语言教程区",    B::ForumATutorials,   "125"},
};
// clang-format on

std::vector<FieldRule> FirstFields() {
  // Column 1 cuts text out of a font-wrapped link only when "</font></a>" is present:
  // "x<font>源码</font></a>" gives "源码". Column 4 takes the title attribute, else the span's text.
  // Column 8, the address, drops "amp;" so "&amp;" becomes "&".
  const Text fontEnd = Literal(R"(</font></a>)");
  const Text title = Literal(R"(title=")");
  const Text quote = Literal(R"(")");
  // clang-format off
  return {
    //   Column  From        Group  Steps
    Rule(1,      From::Main, 1,     {IfContains(fontEnd, {KeepBefore(fontEnd), KeepAfterLast(">")}, {})}),
    Rule(2,      From::Main, 3),
    Rule(3,      From::Main, 4,     {KeepAfterLast(">")}),
    Rule(4,      From::Main, 5,     {IfContains(title, {KeepBetween(title, quote)}, {KeepBetween("<span>", "</span>")})}),
    Rule(5,      From::Pair, 1),
    Rule(6,      From::Pair, 2),
    Rule(7,      From::Pair, 3,     {IfContains(title, {KeepBetween(title, quote)}, {})}),
    Rule(8,      From::Main, 2,     {ReplaceAll("amp;", "")}),
  };
  // clang-format on
}

// The same eight columns, all from the one longer pattern: columns 5 to 7 from groups 6, 7 and 9,
// and the address from group 8 as captured. Column 1 cuts before "</font></a>" with no IfContains
// guard.
std::vector<FieldRule> OtherFields() {
  const Text fontEnd = Literal(R"(</font></a>)");
  const Text title = Literal(R"(title=")");
  const Text quote = Literal(R"(")");
  // clang-format off
  return {
    //   Column  From        Group  Steps
    Rule(1,      From::Main, 1,     {KeepBefore(fontEnd), KeepAfterLast(">")}),
    Rule(2,      From::Main, 3),
    Rule(3,      From::Main, 4,     {KeepAfterLast(">")}),
    Rule(4,      From::Main, 5,     {IfContains(title, {KeepBetween(title, quote)}, {})}),
    Rule(5,      From::Main, 6),
    Rule(6,      From::Main, 7),
    Rule(7,      From::Main, 9,     {IfContains(title, {KeepBetween(title, quote)}, {})}),
    Rule(8,      From::Main, 8),
  };
  // clang-format on
}

}  // namespace

// The first table entry, detected by sources.empty(), gets the two-pattern parse, FirstFields, the
// origin as openPrefix and emptyNotice. The other four get the long pattern and an empty
// openPrefix.
std::vector<ListingSource> ForumASources(const Text& host) {
  const Text origin = "https://" + host;
  std::vector<ListingSource> sources;
  for (const Board& board : kBoards) {
    const bool first = sources.empty();
    ListingSource s;
    s.site = Literal("精易论坛");
    s.board = Literal(board.page);
    s.design = &DesignOf(board.design);
    s.listingParameters = {"extra"};
    s.urlPrefix = origin + "/forum-" + std::string(board.number) + "-";
    s.urlSuffix = ".html";
    // Every board of the forum gets this same cutMarker.
    s.cutMarker = Literal("精华帖申请");
    s.mainPattern = Pattern(first ? kFirstMain : kOthersMain);
    if (first) s.pairPattern = Pattern(kFirstPair);
    s.fields = first ? FirstFields() : OtherFields();
    s.openColumn = 8;
    s.openPrefix = first ? origin : Text();
    s.emptyNotice = first;
    sources.push_back(std::move(s));
  }
  return sources;
}

}  // namespace jixia
