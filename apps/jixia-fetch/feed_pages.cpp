/*
 * Builds the feed server's HTML index page and its OPML document, and turns a client's Host header
 * into a base URL. Site and board names are converted from GBK to UTF-8 and XML-escaped before
 * they are written. Feed links come from BoardFeedPath, so they take the same form that the
 * request reader splits and decodes. Each board's last result comes from the cache and is empty
 * until the board's first fetch has ended.
 */
#include "apps/jixia-fetch/feed_pages.h"

#include <cctype>
#include <sstream>

#include "apps/jixia-fetch/feed_request.h"
#include "apps/jixia-fetch/xml_text.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

// The URI unreserved set: letters, digits and -._~.
bool NameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
         c == '~';
}

bool HostPart(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    // Between the brackets only hex digits, colons and dots may appear. The first other character
    // found from index 1 must be the closing bracket: for "[::1]" that is index 4, the last one.
    return host.find_first_not_of("0123456789abcdefABCDEF:.", 1) == host.size() - 1;
  }
  // An empty name, as in ":80", is refused.
  if (host.empty()) return false;
  for (const char c : host) {
    if (!NameCharacter(c)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> BaseFromHost(std::string_view host) {
  if (host.size() > 255) return std::nullopt;
  const size_t bracket = host.rfind(']');
  const size_t colon = host.rfind(':');
  // A colon counts as a port separator only after the last ']'. In "[::1]:8080" the colon at 5
  // follows the bracket at 4; in "[::1]" it does not. An unbracketed "::1" splits into the name
  // ":", which HostPart refuses.
  const bool hasPort =
      colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket);
  const std::string_view name = hasPort ? host.substr(0, colon) : host;
  if (hasPort) {
    const std::string_view port = host.substr(colon + 1);
    // A port must be one to five digits; only its form is checked here.
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
  }
  if (!HostPart(name)) return std::nullopt;
  // The host is kept as the client sent it, port included.
  return "http://" + std::string(host);
}

std::string IndexPage(const std::vector<ListingSource>& boards, FeedCache& cache) {
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>jixia-fetch "
          "feeds</title>\n<link rel=\"alternate\" type=\"application/atom+xml\" "
          "title=\"every board\" href=\"/atom/watch\">\n</head>\n<body>\n"
          "<h1>jixia-fetch feeds</h1>\n<p><a href=\"/atom/watch\">Atom: the posts of every "
          "board</a> (<code>?boards=SITE/BOARD,…&amp;match=…&amp;exclude=…</code>) · "
          "<a href=\"/opml\">OPML: every board's feed</a></p>\n<table>\n"
          "<tr><th>site</th><th>board</th><th>feeds</th><th>last result</th></tr>\n";
  for (const ListingSource& source : boards) {
    // Each row links to both formats of the board with pages=1. The last result is the cache's
    // health line, or empty before the board's first fetch has ended.
    page << "<tr><td>" << XmlEscaped(GbkToUtf8(source.site)) << "</td><td>"
         << XmlEscaped(GbkToUtf8(source.board)) << "</td><td><a href=\""
         << BoardFeedPath(source, "atom") << "?pages=1\">Atom</a> <a href=\""
         << BoardFeedPath(source, "json") << "?pages=1\">JSON</a></td><td>"
         << XmlEscaped(cache.LastResult(source)) << "</td></tr>\n";
  }
  page << "</table>\n</body></html>\n";
  return page.str();
}

std::string OpmlDocument(const std::vector<ListingSource>& boards, const std::string& base) {
  std::ostringstream opml;
  opml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<opml version=\"2.0\">\n"
          "  <head><title>jixia-fetch feeds</title></head>\n  <body>\n";
  for (size_t i = 0; i < boards.size(); ++i) {
    const std::string site = GbkToUtf8(boards[i].site);
    // Sites are grouped only by adjacency: an outline opens when the site differs from the
    // previous board's. Sites A, A, B give an A outline with two boards and a B outline with one.
    // A site split across separate runs of the table gets one outline per run.
    if (i == 0 || boards[i - 1].site != boards[i].site) {
      opml << "    <outline text=\"" << XmlEscaped(site) << "\">\n";
    }
    const std::string board = GbkToUtf8(boards[i].board);
    opml << "      <outline type=\"rss\" text=\"" << XmlEscaped(board) << "\" title=\""
         << XmlEscaped(site + " · " + board) << "\" xmlUrl=\""
         << XmlEscaped(base + BoardFeedPath(boards[i], "atom")) << "\" htmlUrl=\""
         << XmlEscaped(GbkToUtf8(boards[i].FirstPageAddress())) << "\"/>\n";
    // Closes the site's outline when the table ends or the next board belongs to another site.
    if (i + 1 == boards.size() || boards[i + 1].site != boards[i].site) {
      opml << "    </outline>\n";
    }
  }
  opml << "  </body>\n</opml>\n";
  return opml.str();
}

}  // namespace jixia::fetch_tool
