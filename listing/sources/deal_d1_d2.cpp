// Deal sites D2 ("活动网线报", HTTPS, only the last requested page is parsed)
// and D1 ("薅羊毛网站", plain HTTP, author cut), in window order.
#include <string>

#include "listing/source_table.h"
#include "listing/sources/row_writing.h"

namespace jixia {
namespace {

using namespace rows;
using B = BoardPageId;

// clang-format off
constexpr std::string_view kD1Pattern =
    R"~(title="(.*?)">(.*?)</a></h2>.*?class="meta"><time><i class="fa fa-clock-o"></i>(.*?)</time><span class="author"><i class="fa fa-user"></i><a href="(.*?)">(.*?)class="pc" href="(.*?)"><i class="fa fa-comments-o"></i>评论(.*?)</a><a href=".*?"><i class=".*?"></i>赞\(<span>(.*?)</span>\))~";
// Groups: 1 the span's text, 2 the link's href, 3 the link text; D2Fields puts them in columns 3,
// 2 and 1.
constexpr std::string_view kD2Pattern =
    R"~(<li><span>(.*?)</span><a href="(.*?)" target="_blank">(.*?)</a></li>)~";

// One board: its page name, the design it is shown with, and the path that follows the host in
// urlPrefix.
struct Board {
  std::string_view page;
  BoardPageId design;
  std::string_view path;
};

// Both D2 tables are looped before D1, so D2 boards come first in the returned list.
constexpr Board kD2Boards[] = {
  // page        design           path
  {"现金活动",   B::D2Cash,            "/category-4_"},
  {"话费活动",   B::D2PhoneBill,       "/category-6_"},
  {"手机赚钱",   B::D2PhoneEarning,    "/category-11_"},
};

constexpr Board kD1Boards[] = {
  // page        design           path
  {"薅羊毛",     B::D1Deals,           "/licai/page/"},
  {"手机赚钱",   B::D1PhoneEarning,    "/shouji/page/"},
};

// Column 2 is group 5 cut before the link that follows the author's name. Columns 4 and 5 hold the
// like and comment counts. Column 6, group 6 (the comment link's href), is the column openColumn
// names.
std::vector<FieldRule> D1Fields() {
  return {
    //   Column  From        Group  Steps
    Rule(1,      From::Main, 1),
    Rule(2,      From::Main, 5,     {KeepBefore("</a></span><a ")}),
    Rule(3,      From::Main, 3),
    Rule(4,      From::Main, 8),
    Rule(5,      From::Main, 7),
    Rule(6,      From::Main, 6),
  };
}

std::vector<FieldRule> D2Fields() {
  return {
    //   Column  From        Group
    Rule(1,      From::Main, 3),
    Rule(2,      From::Main, 2),
    Rule(3,      From::Main, 1),
  };
}
// clang-format on

ListingSource Base(const Board& board, std::string_view site) {
  // The fields every D1 and D2 board shares; the loops below add what differs between the two
  // sites.
  ListingSource s;
  s.site = Literal(site);
  s.board = Literal(board.page);
  s.design = &DesignOf(board.design);
  s.listingParameters = {"from", "pos"};
  return s;
}

}  // namespace

std::vector<ListingSource> DealD1D2Sources(const Text& d1Host, const Text& d2Host) {
  std::vector<ListingSource> sources;
  for (const Board& board : kD2Boards) {
    ListingSource s = Base(board, "活动网线报");
    s.urlPrefix = "https://" + d2Host + std::string(board.path);
    s.urlSuffix = ".html";
    s.parseLastOnly = true;
    s.mainPattern = Pattern(kD2Pattern);
    s.fields = D2Fields();
    // Column 2 holds group 2, the href of the list item's link.
    s.openColumn = 2;
    sources.push_back(std::move(s));
  }
  for (const Board& board : kD1Boards) {
    ListingSource s = Base(board, "薅羊毛网站");
    // D1 sets no urlSuffix and leaves parseLastOnly at its default, unlike D2.
    s.urlPrefix = "http://" + d1Host + std::string(board.path);
    s.mainPattern = Pattern(kD1Pattern);
    s.fields = D1Fields();
    s.openColumn = 6;
    sources.push_back(std::move(s));
  }
  return sources;
}

}  // namespace jixia
