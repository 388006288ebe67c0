// Deal site D4's five working boards ("小K娱乐网"), over HTTPS. The pages
// "技术教程" and "活动线报" have no source.
#include <string>

#include "listing/source_table.h"
#include "listing/sources/row_writing.h"

namespace jixia {
namespace {

using namespace rows;
using B = BoardPageId;

// clang-format off
constexpr std::string_view kPattern =
    R"~(class="post-title"> <a href="(.*?)"target="_blank"style=".*?">(.*?)</a></h2></div><div class=\"readmore\"><a href=".*?"target="_blank">阅读全文>>[\s\S]*?<a href="(.*?)" target="[\s\S]*?class="icon-calendar"></i><span>(.*?)</span></span>[\s\S]*?<a href=".*?">(.*?)</a></span>)~";

// id is the board number written into the i_wz.asp query.
struct Board {
  std::string_view page;
  BoardPageId design;
  std::string_view id;
};

// Boards are returned in this order.
constexpr Board kBoards[] = {
  // page        design           board number
  {"值得一看",   B::D4Worth,           "497796"},
  {"自学教程",   B::D4SelfStudy,       "494893"},
  {"网站源码",   B::D4SiteSource,      "499337"},
  {"绿色软件",   B::D4Green,           "103904"},
  {"游戏助手",   B::D4Games,           "783242"},
};

// Column 1 is group 5, the last link's text, and column 5 is group 1, the post's href, which
// openColumn 5 names. Column 3 keeps what follows the last "sousuo.asp?ssYongHu=" in group 3.
std::vector<FieldRule> Fields() {
  return {
    //   Column  From        Group  Steps
    Rule(1,      From::Main, 5),
    Rule(2,      From::Main, 2),
    Rule(3,      From::Main, 3,     {KeepAfterLast("sousuo.asp?ssYongHu=")}),
    Rule(4,      From::Main, 4),
    Rule(5,      From::Main, 1),
  };
}
// clang-format on

}  // namespace

std::vector<ListingSource> DealD4Sources(const Text& host) {
  const Text origin = "https://" + host;
  std::vector<ListingSource> sources;
  for (const Board& board : kBoards) {
    ListingSource s;
    s.site = Literal("小K娱乐网");
    s.board = Literal(board.page);
    s.design = &DesignOf(board.design);
    s.listingParameters = {"from", "pos"};
    s.urlPrefix = origin + "/i_wz.asp?id=" + std::string(board.id) + "&PageIndex=";
    s.mainPattern = Pattern(kPattern);
    s.fields = Fields();
    s.openColumn = 5;
    // openPrefix ends in "/" after the origin.
    s.openPrefix = origin + "/";
    sources.push_back(std::move(s));
  }
  return sources;
}

}  // namespace jixia
