// Deal site D4 over HTTPS, GBK declared as "GB2312" (upper case, so that the
// reader decodes it through its converter), CR LF lines. "/i_wz.asp?id=N&
// PageIndex=K" lists a board; each article has its title line (no blanks
// between the link's address, target and style), the "阅读全文>>" link, the
// author's search link, the date and the board link.
#include <iterator>
#include <string>

#include "demo/page_text.h"
#include "demo/post_page.h"
#include "demo/post_records.h"
#include "demo/site_pages.h"

namespace jixia::demo {
namespace {

// Site name for D4, used in titles, in the header and as the post pages' site name.
constexpr char kSiteName[] = "小K娱乐网";

// id is the board number in "i_wz.asp?id=N" and in each article's board link.
struct Board {
  int id;
  const char* name;
};
// The ids are not ordered; the listing route finds a board's slot by linear search, so the order
// here only fixes slots.
constexpr Board kBoards[] = {{497796, "值得一看"},
                             {494893, "自学教程"},
                             {499337, "网站源码"},
                             {103904, "绿色软件"},
                             {783242, "游戏助手"}};

// An article's title colour is kTitleColours[variant % 4]; variant 6, for example, gives
// "#0066CC".
constexpr const char* kTitleColours[] = {"#333333", "#FF0000", "#0066CC", "#009900"};

// href is relative, e.g. "show.asp?id=ID". For posts written like real pages it is
// "show.asp?from=list", LinkAmpersand's separator, then "id=ID", so the id parameter is still
// there for the show.asp route.
void Article(PageText& page, const Board& board, const PostRecord& post) {
  const std::string href = post.writtenLikeRealPages ? "show.asp?from=list" + LinkAmpersand(post) +
                                                           "id=" + std::to_string(post.id)
                                                     : "show.asp?id=" + std::to_string(post.id);
  // There is no blank between the closing quote of href and target, nor between target and style,
  // in both the title link and the read-more link.
  page.Line("<div class=\"post\">")
      .Line(
          Fill("<div class=\"post-head\"><h2 class=\"post-title\"> <a href=\"{h}\"target=\"_blank\""
               "style=\"color:{c}\">{t}</a></h2></div><div class=\"readmore\"><a href=\"{h}\""
               "target=\"_blank\">阅读全文>></a></div>",
               {{"h", href}, {"c", kTitleColours[post.variant % 4]}, {"t", post.title}}))
      .Line("<div class=\"post-meta\">")
      .Line(Fill("<span class=\"post-author\"><i class=\"icon-user\"></i><a href=\"sousuo.asp?"
                 "ssYongHu={a}\" target=\"_blank\">{a}</a></span>",
                 {{"a", post.author}}))
      .Line("<span class=\"post-date\"><i class=\"icon-calendar\"></i><span>" +
            ShortDateTime(post.posted) + "</span></span>")
      .Line(
          Fill("<span class=\"post-cat\"><i class=\"icon-folder\"></i><a href=\"i_wz.asp?id={id}\">"
               "{n}</a></span>",
               {{"id", std::to_string(board.id)}, {"n", board.name}}))
      .Line("</div>")
      .Line("<div class=\"post-body\">" + post.summary + "</div>")
      .Line("</div>");
}

// Builds a board's listing page with CR LF line ends and a GB2312 meta charset. The text is built
// as UTF-8 and handed to SendPage with kUpperGb2312Page as the page kind.
std::string ListingPage(const SiteSettings& settings, int slot, int pageNumber) {
  const Board& board = kBoards[slot];
  PageText page(kCrLf);
  page.Line(
          "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">")
      .Line("<html xmlns=\"http://www.w3.org/1999/xhtml\">")
      .Line("<head>")
      .Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\" />")
      .Line(Fill("<title>{n}-第{p}页-{s}</title>",
                 {{"n", board.name}, {"p", std::to_string(pageNumber)}, {"s", kSiteName}}))
      .Line("</head>")
      .Line("<body>")
      .Line(Fill("<div class=\"header\"><a href=\"/\">{s}</a></div>", {{"s", kSiteName}}))
      .Line("<div class=\"content\">");
  const int count = PostsOnPage(settings.records, SiteKey::D4, slot, pageNumber);
  for (int i = 0; i < count; ++i) {
    Article(
        page, board,
        MakePost(settings.records, SiteKey::D4, {slot, (pageNumber - 1) * kMaxPostsPerPage + i}));
  }
  // Relative pager base, e.g. "i_wz.asp?id=103904&amp;PageIndex=", with the ampersand
  // entity-escaped in the attribute.
  const std::string base = "i_wz.asp?id=" + std::to_string(board.id) + "&amp;PageIndex=";
  std::string pager = "<div class=\"pagination\">";
  // The previous link appears only after page 1 and the next link only before LastPage; the
  // current page is always in bold.
  if (pageNumber > 1)
    pager += "<a href=\"" + base + std::to_string(pageNumber - 1) + "\">上一页</a> ";
  pager += "<b>" + std::to_string(pageNumber) + "</b>";
  if (pageNumber < LastPage(settings.records, SiteKey::D4, slot)) {
    pager += " <a href=\"" + base + std::to_string(pageNumber + 1) + "\">下一页</a>";
  }
  page.Line(pager + "</div>")
      .Line("</div>")
      .Line("<div class=\"footer\">演示站点 &copy; 小K娱乐网</div>")
      .Line("</body>")
      .Line("</html>");
  return page.Utf8();
}

}  // namespace

// Both D4 routes match only the path. The board, page and post come from query parameters.
void MountDealD4(httplib::Server& server, const SiteSettings& settings) {
  server.Get("/i_wz.asp",
             [mounted = settings](const httplib::Request& request, httplib::Response& response) {
               const SiteSettings settings = AtRequestTime(mounted);

               const int id = IdNumber(request.get_param_value("id"));
               int slot = -1;
               for (int i = 0; i < static_cast<int>(std::size(kBoards)); ++i) {
                 // An id not in kBoards leaves slot at -1, and the not-found page is sent in the
                 // same GB2312 page kind.
                 if (kBoards[i].id == id) slot = i;
               }
               const std::string pageText = request.get_param_value("PageIndex");
               // A missing PageIndex means page 1; a PageNumber result of 0 is refused.
               const int pageNumber = pageText.empty() ? 1 : PageNumber(pageText);
               if (slot < 0 || pageNumber == 0) return SendNotFound(response, kUpperGb2312Page);
               SendPage(response, ListingPage(settings, slot, pageNumber), kUpperGb2312Page);
             });
  server.Get("/show.asp", [mounted = settings](const httplib::Request& request,
                                               httplib::Response& response) {
    const SiteSettings settings = AtRequestTime(mounted);

    // A post whose place falls on a slot past the five boards gets the not-found page.
    const auto place = PlaceOfPost(IdNumber(request.get_param_value("id")));
    if (!place || place->slot >= static_cast<int>(std::size(kBoards))) {
      return SendNotFound(response, kUpperGb2312Page);
    }
    const PostRecord post = MakePost(settings.records, SiteKey::D4, *place);
    const std::string root = SiteRoot(request, settings.tls, settings.configuredHost);
    SendPage(response, PostPageHtml(post, {kSiteName, kUpperGb2312Page, kCrLf, root + "/"}),
             kUpperGb2312Page);
  });
}

}  // namespace jixia::demo
