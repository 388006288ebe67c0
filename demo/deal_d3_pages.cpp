// Deal site D3 over HTTPS, UTF-8 with a meta charset, LF lines. Everything
// is on "/": "?cat=KEY&page=K" lists a section, "?post=ID" shows a post. The
// section label link uses single quotes, the author block double quotes and
// an empty link address, and some notes end in a line feed before their
// closing tag.
#include <iterator>
#include <string>

#include "demo/page_text.h"
#include "demo/post_page.h"
#include "demo/post_records.h"
#include "demo/site_pages.h"

namespace jixia::demo {
namespace {

// Site name for D3, used in titles, in the header logo and as the post pages' site name.
constexpr char kSiteName[] = "完美娱乐网";

struct Section {
  const char* key;
  const char* name;
};
// A section's slot is its index here. A request with no cat parameter lists slot 0 ("hdzq").
// kGzipSlot 1 is "fxzq".
constexpr Section kSections[] = {
    {"hdzq", "活动专区"}, {"fxzq", "辅助专区"}, {"jczq", "教程专区"}, {"gxzq", "个性专区"}};
// The board whose pages are sent gzip-compressed unasked.
constexpr int kGzipSlot = 1;

// href is site-relative. For posts written like real pages it carries "from=list" and
// LinkAmpersand's separator before "post=ID", so the post parameter is still present and the "/"
// route shows the post.
void Excerpt(PageText& page, const Section& section, const PostRecord& post) {
  const std::string href = post.writtenLikeRealPages ? "/?from=list" + LinkAmpersand(post) +
                                                           "post=" + std::to_string(post.id)
                                                     : "/?post=" + std::to_string(post.id);
  page.Line("<article class=\"excerpt\">")
      .Line("<header>")
      .Line(Fill("<a class='label label-important' href='/?cat={k}'>{n}<i class='label-arrow'></i>"
                 "</a>",
                 {{"k", section.key}, {"n", section.name}}))
      .Line(Fill("<h2><a target=\"_blank\" href=\"{h}\" title=\"{t}\">{t}</a></h2>",
                 {{"h", href}, {"t", post.title}}))
      .Line("</header>")
      .Line("<p>")
      .Line("<span class='muted'><i class='fa fa-clock-o'></i>" + PaddedDate(post.posted) +
            "</span>")
      .Line("<span class='muted'><i class='fa fa-eye'></i>" + std::to_string(post.views) +
            "浏览</span>")
      .Line("<span class=\"muted\"><i class=\"fa fa-user\"></i> <a href=\"\">" + post.author +
            "</a></span>")
      .Line("</p>");
  // Odd variants put the note's closing tag on the next line, so the summary is followed by a line
  // feed before "</span>".
  if (post.variant & 1) {
    page.Line("<span class='note'>" + post.summary).Line("</span>");
  } else {
    page.Line("<span class='note'>" + post.summary + "</span>");
  }
  // The read-more link repeats href. Its attributes are separated by doubled blanks and a blank
  // before ">".
  page.Line("<p class='readmore'><a  class='yueduqw'  target='_blank' href='" + href +
            "' >阅读全文</a></p>")
      .Line("</article>");
}

// Builds one section's listing page with LF line ends. Its pager links stay on "/" with cat and
// page parameters.
std::string ListingPage(const SiteSettings& settings, int slot, int pageNumber) {
  const Section& section = kSections[slot];
  PageText page(kLf);
  page.Line("<!DOCTYPE html>")
      .Line("<html lang=\"zh-CN\">")
      .Line("<head>")
      .Line("<meta charset=\"utf-8\">")
      .Line(Fill("<title>{n} - 第{p}页 - {s}</title>",
                 {{"n", section.name}, {"p", std::to_string(pageNumber)}, {"s", kSiteName}}))
      .Line("</head>")
      .Line("<body>")
      .Line(Fill("<header class=\"header\"><a href=\"/\" class=\"logo\">{s}</a></header>",
                 {{"s", kSiteName}}))
      .Line("<div class=\"content\">");
  const int count = PostsOnPage(settings.records, SiteKey::D3, slot, pageNumber);
  for (int i = 0; i < count; ++i) {
    Excerpt(
        page, section,
        MakePost(settings.records, SiteKey::D3, {slot, (pageNumber - 1) * kMaxPostsPerPage + i}));
  }
  std::string pager = "<div class='pagination'><ul>";
  // The ampersand is written as "&amp;" inside the attribute. A reader gets "/?cat=hdzq&page=2"
  // only after unescaping.
  const std::string base = std::string("/?cat=") + section.key + "&amp;page=";
  if (pageNumber > 1) {
    pager += "<li><a href='" + base + std::to_string(pageNumber - 1) + "'>上一页</a></li>";
  }
  pager += "<li class='active'><span>" + std::to_string(pageNumber) + "</span></li>";
  if (pageNumber < LastPage(settings.records, SiteKey::D3, slot)) {
    pager += "<li><a href='" + base + std::to_string(pageNumber + 1) + "'>下一页</a></li>";
  }
  page.Line(pager + "</ul></div>")
      .Line("</div>")
      .Line("<footer>演示站点 &copy; 完美娱乐网</footer>")
      .Line("</body>")
      .Line("</html>");
  return page.Utf8();
}

}  // namespace

// Everything on D3 is served by the one "/" route. A post parameter takes precedence over cat and
// page.
void MountDealD3(httplib::Server& server, const SiteSettings& settings) {
  server.Get(
      "/", [mounted = settings](const httplib::Request& request, httplib::Response& response) {
        const SiteSettings settings = AtRequestTime(mounted);

        if (request.has_param("post")) {
          const auto place = PlaceOfPost(IdNumber(request.get_param_value("post")));
          if (!place || place->slot >= static_cast<int>(std::size(kSections))) {
            return SendNotFound(response, kUtf8Page);
          }
          const PostRecord post = MakePost(settings.records, SiteKey::D3, *place);
          const std::string root = SiteRoot(request, settings.tls, settings.configuredHost);
          return SendPage(response, PostPageHtml(post, {kSiteName, kUtf8Page, kLf, root + "/"}),
                          kUtf8Page);
        }
        // A missing cat falls back to "hdzq"; an unknown one leaves slot at -1 and gets the
        // not-found page.
        const std::string key = request.has_param("cat") ? request.get_param_value("cat") : "hdzq";
        int slot = -1;
        for (int i = 0; i < static_cast<int>(std::size(kSections)); ++i) {
          if (key == kSections[i].key) slot = i;
        }
        const std::string pageText = request.get_param_value("page");
        // A missing page parameter means page 1. A PageNumber result of 0 is refused below.
        const int pageNumber = pageText.empty() ? 1 : PageNumber(pageText);
        if (slot < 0 || pageNumber == 0) return SendNotFound(response, kUtf8Page);
        // One board's pages come gzip-compressed whether or not the request
        // asked for it, as some servers and CDNs send them.
        if (slot == kGzipSlot) {
          // Only the fxzq section takes this path; the other sections go through SendPage.
          return SendGzipPage(response, ListingPage(settings, slot, pageNumber), kUtf8Page);
        }
        SendPage(response, ListingPage(settings, slot, pageNumber), kUtf8Page);
      });
}

}  // namespace jixia::demo
