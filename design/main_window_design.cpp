/*
 * Holds the main window's design as constant tables and hands them out as spans: side labels, the
 * pages of the outer tab control, one row per board page with its list, button, page-count box,
 * labels and progress bar, and controls nothing reads. Each board row points at a shared column
 * set and names its site by index into the site pages. DesignOf reaches a board row by the numeric
 * value of its BoardPageId, so the board table must stay in enum order. Columns turns a board's
 * column set into list columns with GBK captions.
 */
#include "design/main_window_design.h"

#include <string>

#include "text/codepage.h"

namespace jixia {
namespace {

using Kind = PageOrnament::Kind;
using B = BoardPageId;

// Marks board rows with no group box; on those rows the button, labels and page-count box are
// placed directly on the page.
constexpr std::nullopt_t kNoGroup = std::nullopt;
// Shared button place for every board that has a group box; boards without one give their own
// Rect.
constexpr Rect kButton{8, 9, 104, 35};  // within its group box
// Placeholder place for a control a board lacks, used wherever the matching name is nullptr.
constexpr Point kNone{0, 0};

using R = ColumnRole;

// The columns of the lists.
// clang-format off
constexpr DesignColumn kForumASource[] = {{"序号", 40, R::Number}, {"栏目", 100, R::Other}, {"内容", 150, R::Title}, {"作者", 70, R::Author}, {"发表时间", 70, R::PostTime}, {"下载量", 50, R::Other}, {"浏览量", 50, R::Other}, {"最后回复时间", 110, R::Other}, {"地址", 90, R::OpenAddress}};
// Same nine columns as kForumASource with different widths: number 50 against 40, post time 75
// against 70, address 70 against 90.
constexpr DesignColumn kForumA[] =       {{"序号", 50, R::Number}, {"栏目", 100, R::Other}, {"内容", 150, R::Title}, {"作者", 70, R::Author}, {"发表时间", 75, R::PostTime}, {"下载量", 50, R::Other}, {"浏览量", 50, R::Other}, {"最后回复时间", 110, R::Other}, {"地址", 70, R::OpenAddress}};
// Besides number, title and address, these columns match the fields a Site C listing entry prints:
// downloads, file size, licence and platform.
constexpr DesignColumn kSiteC[] =        {{"序号", 50, R::Number}, {"标题", 200, R::Title}, {"网址", 150, R::OpenAddress}, {"下载量", 80, R::Other}, {"文件大小", 60, R::Other}, {"授权方式", 100, R::Other}, {"运行平台", 100, R::Other}};
// Reply boards keep a last-reply-time column; the posts set below drops it and widens the title
// from 190 to 250.
constexpr DesignColumn kForumBReplies[] = {{"序号", 50, R::Number}, {"标题", 190, R::Title}, {"作者", 80, R::Author}, {"日期", 100, R::PostTime}, {"地址", 50, R::OpenAddress}, {"最后回复时间", 130, R::Other}, {"下载次数", 70, R::Other}, {"浏览次数", 80, R::Other}};
constexpr DesignColumn kForumBPosts[] =  {{"序号", 50, R::Number}, {"标题", 250, R::Title}, {"作者", 80, R::Author}, {"日期", 100, R::PostTime}, {"地址", 50, R::OpenAddress}, {"下载次数", 70, R::Other}, {"浏览次数", 80, R::Other}};
// The penalty list names no post: a row is a user and what was done to them.
constexpr DesignColumn kPenaltyList[] =  {{"序号", 50, R::Number}, {"用户名", 100, R::Title}, {"操作行为", 150, R::Title}, {"过期时间", 100, R::Other}, {"操作时间", 100, R::PostTime}, {"操作理由", 250, R::Other}};
// Only four columns and no author; the address column takes 250 of the 700 pixels.
constexpr DesignColumn kDealD2[] =       {{"序号", 50, R::Number}, {"标题", 300, R::Title}, {"网址", 250, R::OpenAddress}, {"更新时间", 100, R::PostTime}};
// The only set with like and comment counts, each 50 pixels wide and each an Other column.
constexpr DesignColumn kDealD1[] =       {{"序号", 50, R::Number}, {"标题", 200, R::Title}, {"作者", 80, R::Author}, {"发布时间", 100, R::PostTime}, {"赞", 50, R::Other}, {"评论", 50, R::Other}, {"地址", 220, R::OpenAddress}};
// kDealD3 and kDealD4 hold the same six captions and roles and differ only in widths.
constexpr DesignColumn kDealD3[] =       {{"序号", 50, R::Number}, {"栏目", 100, R::Other}, {"标题", 250, R::Title}, {"作者", 100, R::Author}, {"发布时间", 80, R::PostTime}, {"地址", 150, R::OpenAddress}};
constexpr DesignColumn kDealD4[] =       {{"序号", 50, R::Number}, {"栏目", 80, R::Other}, {"标题", 250, R::Title}, {"作者", 100, R::Author}, {"发布时间", 150, R::PostTime}, {"地址", 100, R::OpenAddress}};
// clang-format on

// clang-format off
constexpr SideLabel kSideLabels[] = {
  // name           text                    place                 notice
  {"透明标签1",     "大型论坛工具箱",       {16,   0, 160, 32},   false},
  {"透明标签2",     "未命名",               {16,  72, 160, 32},   true},
  {"透明标签3",     "未命名",               {16, 144, 160, 32},   true},
  {"透明标签10",    "Welcome!\r\n\r\n",     {24, 206, 168, 32},   false},
  {"透明标签4",     "未命名",               {16, 248, 160, 32},   true},
  {"透明标签5",     "未命名",               {16, 320, 160, 32},   true},
  {"透明标签6",     "未命名",               {16, 392, 160, 32},   true},
  {"透明标签7",     "未命名",               {16, 464, 160, 32},   true},
};

// Row order gives the site index that BoardPage::site refers to, 0 to 6, and the order of the
// outer tabs. Only the second site names a wrapper, so its place is the wrapper's; every other row
// places its inner tab control directly.
constexpr SitePage kSitePages[] = {
  // caption         wrapper      inner            place
  {"精易论坛",       nullptr,     "高级选择夹2",   {0, 24, 776, 504}},
  {"巅峰论坛",       "选择夹1",   "选择夹2",       {0, 24, 768, 504}},
  {"QQ哆情乐园",     nullptr,     "高级选择夹3",   {0, 24, 768, 504}},
  {"活动网线报",     nullptr,     "高级选择夹4",   {0, 24, 776, 504}},
  {"薅羊毛网站",     nullptr,     "高级选择夹5",   {0, 24, 768, 504}},
  {"完美娱乐网",     nullptr,     "高级选择夹6",   {0, 24, 768, 504}},
  {"小K娱乐网",      nullptr,     "高级选择夹7",   {1, 24, 767, 504}},
};

// Rows must follow BoardPageId exactly, because DesignOf indexes this table by the enum's value
// and each row's id states its own position; site numbers run 0 to 6 in step with kSitePages. Only
// the five site-0 rows have progress bars, and only the penalty row lacks a page-count box. Rows
// with kNoGroup give their places in page coordinates, for example a button at 16, 456 on the
// first two D2 rows, instead of placing it within a group box at y 448. The three Site C rows come
// in the order of kBoards in the Site C demo.
constexpr BoardPage kBoardPages[] = {
  // id                          // site caption             list            list at    width height group at    button    button place          page box   box at      "第" at     "页" at     bar        bar at  columns
  {B::ForumASource,       0, "易语言源码区",         "超级列表框1",  {0, 24},   776, 416, Point{16, 448}, "按钮1",  kButton,              "编辑框1",  {160, 10},  {120, 16},  {272, 16},  "进度条1", {424, 457}, kForumASource},
  {B::ForumASoftware,     0, "易语言软件区",         "超级列表框2",  {0, 20},   766, 416, Point{16, 448}, "按钮2",  kButton,              "编辑框2",  {160, 10},  {120, 16},  {272, 16},  "进度条2", {416, 456}, kForumA},
  {B::ForumAShare,        0, "易语言分享区",         "超级列表框3",  {0, 24},   766, 416, Point{16, 448}, "按钮3",  kButton,              "编辑框3",  {160, 10},  {120, 16},  {272, 16},  "进度条3", {416, 456}, kForumA},
  {B::ForumAModules,      0, "易语言模块区",         "超级列表框4",  {0, 24},   766, 416, Point{16, 448}, "按钮4",  kButton,              "编辑框4",  {160, 10},  {120, 16},  {272, 16},  "进度条4", {424, 456}, kForumA},
  {B::ForumATutorials,    0, "易语言教程区",         "超级列表框5",  {0, 24},   766, 416, Point{16, 448}, "按钮5",  kButton,              "编辑框5",  {152, 10},  {120, 16},  {272, 16},  "进度条5", {416, 456}, kForumA},
  {B::ForumBPenalties,    1, "登录功能+小黑屋",      "超级列表框15", {0, 240},  768, 208, kNoGroup,       "按钮15", {288, 456, 96, 40},   nullptr,    kNone,      kNone,      kNone,      nullptr,   kNone, kPenaltyList},
  {B::ForumBNewest,       1, "最新精品软件",         "超级列表框9",  {0, 24},   824, 416, Point{16, 448}, "按钮9",  kButton,              "编辑框9",  {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kForumBReplies},
  {B::ForumBHot,          1, "热门精品软件",         "超级列表框10", {0, 24},   824, 416, Point{8, 448},  "按钮10", kButton,              "编辑框10", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kForumBReplies},
  {B::ForumBOriginal,     1, "巅峰大佬原创",         "超级列表框11", {0, 24},   824, 416, Point{8, 448},  "按钮11", kButton,              "编辑框11", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kForumBPosts},
  {B::ForumBWelfare,      1, "巅峰福利活动",         "超级列表框12", {0, 24},   824, 416, Point{8, 448},  "按钮12", kButton,              "编辑框12", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kForumBPosts},
  {B::ForumBAnimation,    1, "巅峰动画教程 ",        "超级列表框13", {0, 24},   824, 416, Point{8, 448},  "按钮13", kButton,              "编辑框13", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kForumBReplies},
  {B::ForumBStudy,        1, "巅峰学习交流",         "超级列表框14", {0, 24},   824, 416, Point{8, 448},  "按钮14", kButton,              "编辑框14", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kForumBReplies},
  {B::SiteCSoftware,      2, "QQ软件",               "超级列表框6",  {0, 24},   768, 416, Point{8, 448},  "按钮6",  kButton,              "编辑框6",  {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kSiteC},
  {B::SiteCTutorials,     2, "QQ教程",               "超级列表框7",  {0, 24},   768, 416, Point{8, 448},  "按钮7",  kButton,              "编辑框7",  {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kSiteC},
  {B::SiteCHelpers,       2, "QQ辅助",               "超级列表框8",  {0, 24},   768, 416, Point{8, 448},  "按钮8",  kButton,              "编辑框8",  {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kSiteC},
  {B::D2Cash,             3, "现金活动",             "超级列表框16", {-8, 24},  768, 416, kNoGroup,       "按钮17", {16, 456, 104, 35},   "编辑框15", {168, 460}, {128, 464}, {288, 464}, nullptr,   kNone, kDealD2},
  {B::D2PhoneBill,        3, "话费活动",             "超级列表框17", {0, 24},   768, 416, kNoGroup,       "按钮18", {16, 456, 104, 35},   "编辑框16", {168, 460}, {128, 464}, {288, 464}, nullptr,   kNone, kDealD2},
  {B::D2PhoneEarning,     3, "手机赚钱",             "超级列表框19", {0, 24},   768, 416, kNoGroup,       "按钮19", {8, 456, 104, 35},    "编辑框17", {160, 460}, {120, 464}, {272, 464}, nullptr,   kNone, kDealD2},
  {B::D1Deals,            4, "薅羊毛",               "超级列表框18", {0, 24},   768, 416, Point{8, 448},  "按钮16", kButton,              "编辑框18", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD1},
  {B::D1PhoneEarning,     4, "手机赚钱",             "超级列表框20", {0, 24},   768, 416, Point{8, 448},  "按钮20", kButton,              "编辑框19", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD1},
  {B::D3Events,           5, "活动专区",             "超级列表框21", {0, 24},   768, 416, Point{0, 448},  "按钮21", kButton,              "编辑框20", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD3},
  {B::D3Helpers,          5, "辅助专区",             "超级列表框22", {0, 24},   768, 416, Point{8, 448},  "按钮22", kButton,              "编辑框21", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD3},
  {B::D3Tutorials,        5, "教程专区",             "超级列表框23", {0, 24},   768, 416, Point{8, 448},  "按钮23", kButton,              "编辑框22", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD3},
  {B::D3Personal,         5, "个性专区",             "超级列表框24", {0, 24},   768, 416, Point{8, 448},  "按钮24", kButton,              "编辑框23", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD3},
  {B::D4Worth,            6, "值得一看",             "超级列表框25", {0, 24},   768, 416, Point{8, 448},  "按钮25", kButton,              "编辑框24", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD4},
  {B::D4SelfStudy,        6, "自学教程",             "超级列表框26", {0, 24},   768, 416, Point{8, 448},  "按钮26", kButton,              "编辑框25", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD4},
  {B::D4SiteSource,       6, "网站源码",             "超级列表框27", {0, 24},   768, 416, Point{8, 448},  "按钮27", kButton,              "编辑框26", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD4},
  {B::D4TechTutorials,    6, "技术教程",             "超级列表框28", {0, 24},   768, 416, Point{8, 448},  "按钮28", kButton,              "编辑框27", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD4},
  {B::D4Deals,            6, "活动线报",             "超级列表框29", {0, 24},   768, 416, Point{8, 448},  "按钮29", kButton,              "编辑框28", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD4},
  {B::D4Green,            6, "绿色软件",             "超级列表框30", {0, 24},   768, 416, Point{8, 448},  "按钮30", kButton,              "编辑框29", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD4},
  {B::D4Games,            6, "游戏助手",             "超级列表框31", {0, 24},   768, 416, Point{16, 448}, "按钮31", kButton,              "编辑框30", {152, 10},  {112, 16},  {272, 16},  nullptr,   kNone, kDealD4},
};

// Extra controls keyed by board id. The three picture boxes sit side by side, 240 wide at x 0, 256
// and 512, and end at y 232, above the penalty list at y 240. The two edit boxes share x 423 on
// two D4 boards, and only one of them shows a fixed text.
constexpr PageOrnament kPageOrnaments[] = {
  // board             kind               name        text       place
  {B::ForumBPenalties,  Kind::PictureBox,  "图片框1",  "",        {0,   24, 240, 208}},
  {B::ForumBPenalties,  Kind::PictureBox,  "图片框2",  "",        {256, 24, 240, 208}},
  {B::ForumBPenalties,  Kind::PictureBox,  "图片框3",  "",        {512, 24, 240, 208}},
  {B::D4TechTutorials,  Kind::EditBox,     "编辑框31", "",        {423, 456, 224, 32}},
  {B::D4Deals,          Kind::EditBox,     "编辑框32", "未更新",  {423, 456, 168, 32}},
};
// clang-format on

}  // namespace

// Each getter returns a span over a namespace-scope constexpr array, so the span stays valid for
// the whole program.
std::span<const SideLabel> SideLabels() {
  return kSideLabels;
}
std::span<const SitePage> SitePages() {
  return kSitePages;
}
std::span<const BoardPage> BoardPages() {
  return kBoardPages;
}
std::span<const PageOrnament> PageOrnaments() {
  return kPageOrnaments;
}

// Uses the enum's numeric value as the row index: SiteCSoftware, the thirteenth enumerator, yields
// the thirteenth row. The result is right only while kBoardPages keeps enum order.
const BoardPage& DesignOf(BoardPageId id) {
  return kBoardPages[static_cast<size_t>(id)];
}

// Copies width and role unchanged and converts each caption from its UTF-8 literal with Utf8ToGbk,
// keeping left-to-right order; an empty column set gives an empty vector.
std::vector<ListColumn> Columns(const BoardPage& board) {
  std::vector<ListColumn> columns;
  for (const DesignColumn& column : board.columns) {
    columns.push_back({Utf8ToGbk(column.caption), column.width, column.role});
  }
  return columns;
}

}  // namespace jixia
