// Deal sites D1 and D2.
// D1 (plain HTTP, UTF-8 with a meta charset, LF lines): "/licai/page/K" and
// "/shouji/page/K", one excerpt line per post with its meta block (time,
// author link, comment link, like count).
// D2 (HTTPS, UTF-8, CR LF lines): "/category-N_K.html", one list item per
// post with its date in a span.
#include <iterator>
#include <string>

#include "demo/page_text.h"
#include "demo/post_page.h"
#include "demo/post_records.h"
#include "demo/site_pages.h"

namespace jixia::demo {
namespace {

// Site name for D1. It goes into each listing page title and is passed to PostPageHtml as the post
// pages' site name.
constexpr char kD1Name[] = "薅羊毛网站";
constexpr char kD2Name[] = "活动网线报";

// key is the path segment of a board's listing pages ("/licai/page/K") and post pages
// ("/licai/ID.html"), and the target of its category link; name is the label shown in titles and
// excerpts.
struct D1Board {
  const char* key;
  const char* name;
};
// A board's slot is its index here. MountDealD1 captures it per route and hands it to PostsOnPage,
// MakePost and LastPage. Slot 1 ("shouji") is kHeaderCharsetSlot, so its pages have no meta
// charset line.
constexpr D1Board kD1Boards[] = {{"licai", "薅羊毛"}, {"shouji", "手机赚钱"}};
// The board whose pages name their charset in the Content-Type header only.
constexpr int kHeaderCharsetSlot = 1;

// category is the N in "/category-N_K.html"; MountDealD2 maps it back to a slot by a linear search
// of kD2Boards.
struct D2Board {
  int category;
  const char* name;
};
// Category numbers are not contiguous (4, 6, 11), so a request for category 5 finds no slot and
// gets the not-found page. The nav in D2ListingPage writes out the same three by hand.
constexpr D2Board kD2Boards[] = {{4, "现金活动"}, {6, "话费活动"}, {11, "手机赚钱"}};

std::string D1PostAddress(const std::string& root, int slot, int id) {
  return root + "/" + kD1Boards[slot].key + "/" + std::to_string(id) + ".html";
}

// n is the 1-based position on the page, used in the class "excerpt-n". The reply count is shown
// modulo 60, so 125 replies appear as 评论(5).
std::string D1Excerpt(const PostRecord& post, int slot, int n, const std::string& root) {
  std::string url = D1PostAddress(root, slot, post.id);
  // Posts written like real pages get a list query appended to the same path. It is "?from=list",
  // LinkAmpersand's separator, then "pos=1".
  if (post.writtenLikeRealPages) url += "?from=list" + LinkAmpersand(post) + "pos=1";
  return Fill(
      "<article class=\"excerpt excerpt-{n}\"><a class=\"focus\" href=\"{url}\"><img "
      "data-src=\"{root}/wp-content/uploads/{id}.jpg\" alt=\"{t}\" class=\"thumb\"></a><header><a "
      "class=\"cat\" href=\"{root}/{key}/\">{b}<i></i></a><h2><a href=\"{url}\" title=\"{t}\">{t}"
      "</a></h2></header><p class=\"meta\"><time><i class=\"fa fa-clock-o\"></i>{date}</time><span "
      "class=\"author\"><i class=\"fa fa-user\"></i><a "
      "href=\"{root}/author/{uid}\">{a}</a></span><a "
      "class=\"pc\" href=\"{url}#respond\"><i class=\"fa fa-comments-o\"></i>评论({c})</a><a "
      "href=\"javascript:;\" etap=\"like\" class=\"post-like\" data-pid=\"{id}\"><i class=\"fa "
      "fa-thumbs-o-up\"></i>赞(<span>{l}</span>)</a></p><p class=\"note\">{s}</p></article>",
      {{"n", std::to_string(n)},
       {"url", url},
       {"root", root},
       {"id", std::to_string(post.id)},
       {"t", post.title},
       {"key", kD1Boards[slot].key},
       {"b", kD1Boards[slot].name},
       {"date", PaddedDate(post.posted)},
       {"uid", std::to_string(post.authorId)},
       {"a", post.author},
       {"c", std::to_string(post.replies % 60)},
       {"l", std::to_string(post.likes)},
       {"s", post.summary}});
}

// Builds listing page pageNumber of a D1 board. The page holds the posts PostsOnPage reports for
// that page, followed by a pager whose links use the "/key/page/K" form that MountDealD1 serves.
std::string D1ListingPage(const SiteSettings& settings, int slot, int pageNumber,
                          const std::string& root) {
  // Each Line below is ended with kLf, the line end D1 pages use.
  PageText page(kLf);
  page.Line("<!DOCTYPE HTML>")
      .Line("<html>")
      .Line("<head>")
      // One board names its charset in the Content-Type header only, as
      // some sites do.
      .Line(slot == kHeaderCharsetSlot ? "" : "<meta charset=\"UTF-8\">")
      .Line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">")
      .Line(Fill("<title>{b} - 第{p}页 - {s}</title>",
                 {{"b", kD1Boards[slot].name}, {"p", std::to_string(pageNumber)}, {"s", kD1Name}}))
      .Line("</head>")
      .Line("<body class=\"archive category\">")
      .Line(Fill("<header class=\"header\"><div class=\"container\"><h1 class=\"logo\"><a "
                 "href=\"{root}\" title=\"{s}\">{s}</a></h1></div></header>",
                 {{"root", root}, {"s", kD1Name}}))
      .Line("<section class=\"container\"><div class=\"content-wrap\"><div class=\"content\">");
  // The count comes from the records settings, so it can be below kMaxPostsPerPage on a board's
  // last page.
  const int count = PostsOnPage(settings.records, SiteKey::D1, slot, pageNumber);
  for (int i = 0; i < count; ++i) {
    // (pageNumber - 1) * kMaxPostsPerPage + i is the post's running index in its board. Page 3's
    // first post is index 2 * kMaxPostsPerPage, so pages continue where the previous one stopped.
    const PostRecord post =
        MakePost(settings.records, SiteKey::D1, {slot, (pageNumber - 1) * kMaxPostsPerPage + i});
    page.Line(D1Excerpt(post, slot, i + 1, root));
  }
  // The previous link appears only after page 1 and the next link only before LastPage. The active
  // page number is always present, so page 1 of a one-page board has just that item.
  std::string pager = "<div class=\"pagination\"><ul>";
  // For example, with slot 0 this is root + "/licai/page/", making the next link on page 2 point
  // to ".../licai/page/3".
  const std::string base = root + "/" + kD1Boards[slot].key + "/page/";
  if (pageNumber > 1) {
    pager += "<li class=\"prev-page\"><a href=\"" + base + std::to_string(pageNumber - 1) +
             "\">上一页</a></li>";
  }
  pager += "<li class=\"active\"><span>" + std::to_string(pageNumber) + "</span></li>";
  if (pageNumber < LastPage(settings.records, SiteKey::D1, slot)) {
    pager += "<li class=\"next-page\"><a href=\"" + base + std::to_string(pageNumber + 1) +
             "\">下一页</a></li>";
  }
  page.Line(pager + "</ul></div>")
      .Line("</div></div></section>")
      .Line("<footer class=\"footer\">演示站点 &copy; 薅羊毛网站</footer>")
      .Line("</body>")
      .Line("</html>");
  return page.Utf8();
}

// Builds listing page pageNumber of a D2 board with CR LF line ends. Each post is one list item: a
// date span and a link to "/xianbao/ID.html".
std::string D2ListingPage(const SiteSettings& settings, int slot, int pageNumber,
                          const std::string& root) {
  const D2Board& board = kD2Boards[slot];
  // kCrLf ends every line of D2 pages, unlike D1's LF.
  PageText page(kCrLf);
  page.Line("<!DOCTYPE html>")
      .Line("<html>")
      .Line("<head>")
      .Line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />")
      .Line(Fill("<title>{b}_第{p}页_{s}</title>",
                 {{"b", board.name}, {"p", std::to_string(pageNumber)}, {"s", kD2Name}}))
      .Line("</head>")
      .Line("<body>")
      .Line("<div class=\"nav\"><ul>")
      .Line(Fill("<li><a href=\"{root}/\">首页</a></li>", {{"root", root}}))
      .Line(Fill("<li><a href=\"{root}/category-4_1.html\">现金活动</a></li>", {{"root", root}}))
      .Line(Fill("<li><a href=\"{root}/category-6_1.html\">话费活动</a></li>", {{"root", root}}))
      .Line(Fill("<li><a href=\"{root}/category-11_1.html\">手机赚钱</a></li>", {{"root", root}}))
      .Line("</ul></div>")
      .Line("<div class=\"list\">")
      .Line("<h2>" + std::string(board.name) + "</h2>")
      .Line("<ul>");
  // Same post numbering as D1: the index runs on from page to page within the board's slot.
  const int count = PostsOnPage(settings.records, SiteKey::D2, slot, pageNumber);
  for (int i = 0; i < count; ++i) {
    const PostRecord post =
        MakePost(settings.records, SiteKey::D2, {slot, (pageNumber - 1) * kMaxPostsPerPage + i});
    // The query part q is empty unless the post is written like real pages. The link's path stays
    // "/xianbao/ID.html", which the second D2 route serves.
    page.Line(
        Fill("<li><span>{d}</span><a href=\"{root}/xianbao/{id}.html{q}\" target=\"_blank\">{t}"
             "</a></li>",
             {{"d", PaddedDate(post.posted)},
              {"root", root},
              {"id", std::to_string(post.id)},
              {"q", post.writtenLikeRealPages ? "?from=list" + LinkAmpersand(post) + "pos=1" : ""},
              {"t", post.title}}));
  }
  page.Line("</ul>").Line("</div>");
  // For category 6 this is root + "/category-6_", so page 2's next link is
  // ".../category-6_3.html".
  const std::string base = root + "/category-" + std::to_string(board.category) + "_";
  // The previous link ends in a blank and the next link starts with one, so the links never touch
  // the bold current page number.
  std::string pager = "<div class=\"page\">";
  if (pageNumber > 1) {
    pager += "<a href=\"" + base + std::to_string(pageNumber - 1) + ".html\">上一页</a> ";
  }
  pager += "<b>" + std::to_string(pageNumber) + "</b>";
  if (pageNumber < LastPage(settings.records, SiteKey::D2, slot)) {
    pager += " <a href=\"" + base + std::to_string(pageNumber + 1) + ".html\">下一页</a>";
  }
  page.Line(pager + "</div>")
      .Line("<div class=\"foot\">演示站点 &copy; 活动网线报</div>")
      .Line("</body>")
      .Line("</html>");
  return page.Utf8();
}

// Shared post handler for D1 and D2. PlaceOfPost turns the id into a slot and index. A place whose
// slot is past the end of this site's board array gets the not-found page; D1 has two boards, so
// slot 2 is refused there.
template <typename Boards>
void SendPost(httplib::Response& response, const SiteSettings& settings, SiteKey site,
              const Boards& boards, int id, const char* siteName, std::string_view lineEnd,
              const std::string& root) {
  const auto place = PlaceOfPost(id);
  if (!place || place->slot >= static_cast<int>(std::size(boards))) {
    return SendNotFound(response, kUtf8Page);
  }
  const PostRecord post = MakePost(settings.records, site, *place);
  // The post page is given the site name, the UTF-8 page kind, the site's line end and root + "/"
  // as its base.
  SendPage(response, PostPageHtml(post, {siteName, kUtf8Page, lineEnd, root + "/"}), kUtf8Page);
}

}  // namespace

// Mounts two routes per D1 board: its listing pages and its post pages. Each listing route
// captures a copy of settings and the board's slot.
void MountDealD1(httplib::Server& server, const SiteSettings& settings) {
  for (int slot = 0; slot < static_cast<int>(std::size(kD1Boards)); ++slot) {
    const std::string key = kD1Boards[slot].key;
    server.Get(
        "/" + key + R"(/page/(\d+))",
        [mounted = settings, slot](const httplib::Request& request, httplib::Response& response) {
          // Each request works on the settings AtRequestTime derives from the copy captured at
          // mount time.
          const SiteSettings settings = AtRequestTime(mounted);

          // matches[1] is the digit group of the path. A PageNumber result of 0 is answered with
          // the not-found page.
          const int pageNumber = PageNumber(request.matches[1].str());
          if (pageNumber == 0) return SendNotFound(response, kUtf8Page);
          // The root comes from the request, the TLS flag and the configured host, and is used for
          // every absolute link on the page.
          const std::string root = SiteRoot(request, settings.tls, settings.configuredHost);
          SendPage(response, D1ListingPage(settings, slot, pageNumber, root), kUtf8Page);
        });
    // The post route captures no slot, because SendPost takes the slot from the post id.
    server.Get("/" + key + R"(/(\d+)\.html)", [mounted = settings](const httplib::Request& request,
                                                                   httplib::Response& response) {
      const SiteSettings settings = AtRequestTime(mounted);

      SendPost(response, settings, SiteKey::D1, kD1Boards, IdNumber(request.matches[1].str()),
               kD1Name, kLf, SiteRoot(request, settings.tls, settings.configuredHost));
    });
  }
}

// D2 has one listing route for all categories and one post route. The category number in the path
// picks the board.
void MountDealD2(httplib::Server& server, const SiteSettings& settings) {
  server.Get(R"(/category-(\d+)_(\d+)\.html)",
             [mounted = settings](const httplib::Request& request, httplib::Response& response) {
               const SiteSettings settings = AtRequestTime(mounted);

               const int category = IdNumber(request.matches[1].str());
               // slot stays -1 when the category is not in kD2Boards; the check below then sends
               // not-found.
               int slot = -1;
               for (int i = 0; i < static_cast<int>(std::size(kD2Boards)); ++i) {
                 if (kD2Boards[i].category == category) slot = i;
               }
               const int pageNumber = PageNumber(request.matches[2].str());
               if (slot < 0 || pageNumber == 0) return SendNotFound(response, kUtf8Page);
               const std::string root = SiteRoot(request, settings.tls, settings.configuredHost);
               SendPage(response, D2ListingPage(settings, slot, pageNumber, root), kUtf8Page);
             });
  // Post ids are numbered independently of the category, so one route serves the posts of all
  // three boards.
  server.Get(R"(/xianbao/(\d+)\.html)", [mounted = settings](const httplib::Request& request,
                                                             httplib::Response& response) {
    const SiteSettings settings = AtRequestTime(mounted);

    SendPost(response, settings, SiteKey::D2, kD2Boards, IdNumber(request.matches[1].str()),
             kD2Name, kCrLf, SiteRoot(request, settings.tls, settings.configuredHost));
  });
}

}  // namespace jixia::demo
