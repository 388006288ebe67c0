/*
 * Table-driven checks of the URL helpers. They split a URL into host, port and path, and cut a
 * host down to its main domain. They read a header value, and resolve references and hrefs against
 * a base page. In the query, hrefs are percent-encoded in the page's charset. Other checks map
 * charset labels, find a page's base address and recognise web addresses. A randomised test
 * compares the joining shortcut of ResolveHref with ResolveHrefByParser on generated hrefs, so the
 * two ways must agree byte for byte.
 */
#include "net/url_parts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "net/internal/href_parser.h"
#include "text/codepage.h"

namespace jixia {
namespace {

// The scheme is matched in any case and the host is lower-cased. The port defaults to 443 for
// https and otherwise to 80, and a non-numeric port gives 0. The path keeps its case, query and
// fragment. An empty URL gives an empty host, port 80 and "/".
TEST(UrlParts, HostPortAndPath) {
  struct Case {
    std::string url, host;
    int port;
    std::string path;
  } const kCases[] = {
      {"HTTP://A.B.C:8080/x", "a.b.c", 8080, "/x"},
      {"https://a.b", "a.b", 443, "/"},
      {"a.b/x", "a.b", 80, "/x"},
      {"http://a.b?x=1", "a.b?x=1", 80, "/"},  // no "/": the query stays with the host
      {"", "", 80, "/"},
      {"http://a.b:abc/", "a.b", 0, "/"},
      {"HTTPS://Q.Example/A/B?c=D#e", "q.example", 443, "/A/B?c=D#e"},
      {"http://a.b:81/p/q", "a.b", 81, "/p/q"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlHost(c.url), c.host);
    EXPECT_EQ(UrlPort(c.url), c.port);
    EXPECT_EQ(UrlPath(c.url), c.path);
  }
  // The third argument keeps the port in the host, giving "a.b:81".
  EXPECT_EQ(UrlHost("http://a.b:81/", false, true), "a.b:81");
}

// mainDomain alone keeps the last two labels, after dropping any "www", port and path. With a
// level, mainDomain true keeps level+1 labels (1 gives "c.d"), and false keeps one more (1 gives
// "b.c.d"). When the host has fewer labels than that, the whole host is returned.
TEST(UrlHost, MainDomainAndLevels) {
  struct Case {
    std::string url;
    bool mainDomain;
    std::optional<int> levels;
    std::string host;
  } const kCases[] = {
      {"http://a.b.c.d/", true, std::nullopt, "c.d"},
      {"http://h/", true, std::nullopt, "h"},
      {"http://www.A.b.c:88/x", true, std::nullopt, "b.c"},
      {"a.b.c.d", true, 1, "c.d"},
      {"a.b.c.d", false, 1, "b.c.d"},
      {"a.b.c.d", true, 0, "d"},
      {"a.b.c.d", false, 2, "a.b.c.d"},  // too few labels: whole
      {"https://x.a.b.c.d:8080/p.q", false, 1, "b.c.d"},
      {"a.b.c.", true, 0, "c."},  // a dot at the last byte is no cut
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlHost(c.url, c.mainDomain, false, c.levels), c.host);
  }
}

// Blanks around the value are trimmed. Colons after the first stay in the value. A line with no
// colon, or nothing after it, gives "".
TEST(HeaderValue, TextAfterTheFirstColonTrimmed) {
  struct Case {
    std::string line, value;
  } const kCases[] = {
      {"User-Agent:  X/1 ", "X/1"},
      {"no colon", ""},
      {"a: b: c", "b: c"},
      {"Empty:", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(HeaderValue(c.line), c.value);
  }
}

// Absolute and non-web references come back unchanged. "//" takes the base's scheme, "/" takes the
// base's origin, and a bare path joins the base's directory "/forum/". A query alone drops the
// base query, a fragment alone keeps the base query, and an empty reference stays empty.
TEST(ResolveAddress, ReferencesResolveAsOnTheBasePage) {
  const std::string base = "https://h.test/forum/list-2.html?x=1#top";
  struct Case {
    std::string reference, resolved;
  } const kCases[] = {
      {"https://o.test/a", "https://o.test/a"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"//cdn.test/i.png", "https://cdn.test/i.png"},
      {"/t-1.html", "https://h.test/t-1.html"},
      {"forum.php?tid=7&goto=lastpost#lastpost",
       "https://h.test/forum/forum.php?tid=7&goto=lastpost#lastpost"},
      {"?page=3", "https://h.test/forum/list-2.html?page=3"},
      {"#end", "https://h.test/forum/list-2.html?x=1#end"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(ResolveAddress(base, c.reference), c.resolved);
  }
  // A base with no path counts as "/", so the path joins at the root.
  EXPECT_EQ(ResolveAddress("http://h.test", "a.html"), "http://h.test/a.html");
  // A base without a scheme cannot resolve anything, so the reference comes back as given.
  EXPECT_EQ(ResolveAddress("no scheme", "a.html"), "a.html");
}

// Every kind of link a listing page holds, resolved as a browser resolves a
// click on it. Hrefs and bases are program text (GBK); expected addresses
// are what a browser opens.
TEST(ResolveHref, LinksResolveAsABrowserOpensThem) {
  const std::string page = "https://h.test/bbs/forum-121-1.html?x=1";
  const struct {
    const char* name;
    std::string href;
    std::string address;
    // Cases that give only a name, href and address use these defaults: a GBK page with the
    // listing page as base.
    PageCharset charset = PageCharset::kGbk;
    std::string base = "https://h.test/bbs/forum-121-1.html?x=1";
  } kCases[] = {
      {"absolute", "https://o.test/a/b?c=d#e", "https://o.test/a/b?c=d#e"},
      {"absolute, other scheme", "http://o.test/x", "http://o.test/x"},
      {"absolute, case and default port", "HTTP://O.Test:80/X?Y", "http://o.test/X?Y"},
      {"absolute, own port", "https://o.test:8443/", "https://o.test:8443/"},
      {"scheme-relative", "//cdn.test/x.html", "https://cdn.test/x.html"},
      {"root-relative", "/a/b/c", "https://h.test/a/b/c"},
      {"path-relative", "thread-7-1-1.html", "https://h.test/bbs/thread-7-1-1.html"},
      {"dot", "./thread-7.html", "https://h.test/bbs/thread-7.html"},
      {"dot dot", "../portal.php", "https://h.test/portal.php"},
      {"dot dot above the root", "../../../a", "https://h.test/a"},
      {"dot segments inside", "a/./b/../c", "https://h.test/bbs/a/c"},
      {"encoded dot segments", "%2e%2E/a/%2e/b", "https://h.test/a/b"},
      {"query only", "?a=b", "https://h.test/forum-121-1.html?a=b", PageCharset::kGbk,
       "https://h.test/forum-121-1.html"},
      {"query only replaces the query", "?page=2", "https://h.test/bbs/forum-121-1.html?page=2"},
      {"empty query", "?", "https://h.test/bbs/forum-121-1.html?"},
      {"fragment only", "#x", page + "#x"},
      {"empty fragment", "#", page + "#"},
      {"fragment only, base with its own", "#b", "https://h.test/p?q#b", PageCharset::kGbk,
       "https://h.test/p?q#a"},
      {"empty", "", ""},
      {"blanks only", " \t\r\n", ""},
      {"javascript", "javascript:void(0)", ""},
      {"javascript, blanks and case", "  JavaScript:alert(1)", ""},
      {"mailto", "mailto:a@h.test", ""},
      {"ftp", "ftp://h.test/f", ""},
      {"blanks around", " \t /a b \r\n", "https://h.test/a%20b"},
      {"controls around", "\x01/a\x1F", "https://h.test/a"},
      {"tab and line ends inside", "/a\n/b\tc\r", "https://h.test/a/bc"},
      {"backslashes", "\\a\\b", "https://h.test/a/b"},
      {"backslashes, absolute", "http:\\\\o.test\\y", "http://o.test/y"},
      {"backslashes, scheme-relative", "\\\\o.test\\y", "https://o.test/y"},
      {"backslash in the query stays", "/p?a=\\b", "https://h.test/p?a=\\b"},
      {"own scheme without slashes", "https:thread-2.html", "https://h.test/bbs/thread-2.html"},
      {"other scheme without slashes", "http:o.test/y", "http://o.test/y"},
      {"GBK page: query in GBK, path in UTF-8",
       Utf8ToGbk("/标签/search.php?mod=forum&srchtxt=正则"),
       "https://h.test/%E6%A0%87%E7%AD%BE/search.php?mod=forum&srchtxt=%D5%FD%D4%F2"},
      {"UTF-8 page: query in UTF-8", Utf8ToGbk("search.php?mod=forum&srchtxt=正则"),
       "https://h.test/bbs/search.php?mod=forum&srchtxt=%E6%AD%A3%E5%88%99", PageCharset::kUtf8},
      {"GB18030 page: query in GB18030", Utf8ToGbk("s.php?q=正则"),
       "https://h.test/bbs/s.php?q=%D5%FD%D4%F2", PageCharset::kGb18030},
      {"fragment in UTF-8", Utf8ToGbk("#第2楼"), page + "#%E7%AC%AC2%E6%A5%BC"},
      {"GBK page: a character GBK lacks", Utf8ToGbk("?q=😀"),
       "https://h.test/bbs/forum-121-1.html?q=%26%23128512%3B"},
      {"GB18030 page: a four-byte character", Utf8ToGbk("?q=😀"),
       "https://h.test/bbs/forum-121-1.html?q=%949%FC6", PageCharset::kGb18030},
      {"UTF-8 page: a four-byte character", Utf8ToGbk("?q=😀"),
       "https://h.test/bbs/forum-121-1.html?q=%F0%9F%98%80", PageCharset::kUtf8},
      {"GBK page: euro sign", "?p=\x80", "https://h.test/bbs/forum-121-1.html?p=%80"},
      {"GB18030 page: euro sign", "?p=\x80", "https://h.test/bbs/forum-121-1.html?p=%A2%E3",
       PageCharset::kGb18030},
      {"query characters", "?a='b\"c<d>e f`{|}",
       "https://h.test/bbs/forum-121-1.html?a=%27b%22c%3Cd%3Ee%20f`{|}"},
      {"path characters", "/a\"<>^`{|}'", "https://h.test/a%22%3C%3E%5E%60%7B|%7D'"},
      {"percent signs stay", "/%41%zz?a=%4a%", "https://h.test/%41%zz?a=%4a%"},
      {"international host", Utf8ToGbk("http://中文.test/x"), "http://xn--fiq228c.test/x"},
      {"international host, scheme-relative", Utf8ToGbk("//Bücher.test/"),
       "https://xn--bcher-kva.test/"},
      {"IPv4 in hex", "http://0x7f.1/", "http://127.0.0.1/"},
      {"bad port", "http://h.test:99999/", ""},
      {"blank in the host", "http://h test/", ""},
      {"base not a web address", "a.html", "", PageCharset::kGbk, "ftp://h.test/x"},
      {"base empty", "a.html", "", PageCharset::kGbk, ""},
      {"base with a GBK query", "#r", "https://h.test/s.php?q=%D5%FD%D4%F2#r", PageCharset::kGbk,
       Utf8ToGbk("https://h.test/s.php?q=正则")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each href is resolved against its own base and charset. Non-web, blank, bad-port and
    // bad-host links give "". Backslashes count as slashes outside the query. The path is encoded
    // as UTF-8, but the query is encoded in the page's charset.
    EXPECT_EQ(ResolveHref(c.base, c.href, c.charset), c.address);
  }
}

// Plain links are joined without the URL parser: whatever the href and the
// base, the address is the parser's own. Hrefs are drawn (fixed seed) from the
// bytes that decide between the two ways and those the join must keep.
TEST(ResolveHref, JoinedLinksAreTheParsersAddresses) {
  // The bases include an upper-case scheme with its default port, a base with no path, credentials
  // with dot segments and a fragment, and an encoded path with GBK query bytes. They also include
  // non-ASCII host bytes, an empty query and a non-web scheme, so both ways meet each kind of
  // base.
  const std::string kBases[] = {
      "https://h.test/bbs/forum-121-1.html?x=1",
      "HTTP://H.Test:80/a/b/",
      "http://h.test",
      "http://u:p@h.test:8080/a/./b/../c.html#f",
      "https://h.test/%7Ea/b%20c/d?q=\xd5\xfd",
      "http://\xc0\xfd\xd7\xd3.test/a/b",
      "http://h.test/a//b?",
      "javascript:void(0)",
  };
  // Each piece is a run of bytes that may change how a link is joined: separators, dots, percent
  // forms, backslash, blanks, a two-byte GBK character and a scheme prefix.
  const std::string_view kPieces[] = {
      "a", "Z9", "-._~", "!$&'()*+,;=@", "/",  "//", ".",  "..",       "?",     "#",
      ":", "%",  "%2e",  "%41",          "\\", " ",  "\t", "\xd5\xfd", "http:", "x=1&y=2"};
  // With a fixed seed, the same 24000 hrefs (8 bases × 2 charsets × 1500) come up on every run, so
  // a failure can be repeated.
  std::mt19937 random(20261213);
  std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
  // From 0 to 6 pieces per href, so the empty href is among those drawn.
  std::uniform_int_distribution<int> length(0, 6);
  for (const std::string& base : kBases) {
    for (const PageCharset charset : {PageCharset::kGbk, PageCharset::kUtf8}) {
      for (int n = 0; n < 1500; ++n) {
        std::string href;
        for (int k = length(random); k > 0; --k) href += kPieces[piece(random)];
        SCOPED_TRACE(base + " | " + href);
        // ASSERT stops at the first mismatch, and the trace shows the base and href that caused
        // it.
        ASSERT_EQ(ResolveHref(base, href, charset), ResolveHrefByParser(base, href, charset));
      }
    }
  }
}

// Labels are trimmed and matched in any case. GB2312, x-gbk and the empty label count as GBK,
// GB18030 stays itself, and any other label, such as big5, counts as UTF-8.
TEST(PageCharsetOf, LabelsOfGbkGb18030AndTheRest) {
  const struct {
    const char* name;
    PageCharset charset;
  } kCases[] = {
      {"gbk", PageCharset::kGbk},         {" GB2312 ", PageCharset::kGbk},
      {"x-gbk", PageCharset::kGbk},       {"", PageCharset::kGbk},
      {"GB18030", PageCharset::kGb18030}, {"utf-8", PageCharset::kUtf8},
      {"UTF8", PageCharset::kUtf8},       {"big5", PageCharset::kUtf8},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PageCharsetOf(c.name), c.charset);
  }
}

// A base element's href is resolved against the page, with tag and attribute names in any case and
// single quotes accepted. A non-web or empty href is ignored, and the page address is used
// instead.
TEST(PageBaseAddress, BaseElementOrThePageAddress) {
  const std::string page = "https://h.test/bbs/forum-1-1.html";
  const struct {
    const char* name;
    std::string html;
    std::string base;
  } kCases[] = {
      {"none", "<html><head><title>x</title></head>", page},
      {"absolute", "<head><base href=\"https://cdn.test/sub/\"></head>", "https://cdn.test/sub/"},
      {"relative to the page", "<BASE HREF='../forum/'>", "https://h.test/forum/"},
      {"not a web address", "<base href=\"javascript:x\">", page},
      {"empty", "<base href=\"\">", page},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string base = PageBaseAddress(page, c.html, PageCharset::kGbk);
    EXPECT_EQ(base, c.base);
  }
  // A base that names a file resolves references against its directory, so "a?b=1" lands under
  // "/sub/".
  const std::string html = "<base href=\"https://cdn.test/sub/x.html\">";
  EXPECT_EQ(ResolveHref(PageBaseAddress(page, html, PageCharset::kGbk), "a?b=1", PageCharset::kGbk),
            "https://cdn.test/sub/a?b=1");
}

TEST(IsWebAddress, HttpAndHttpsInAnyCaseOnly) {
  EXPECT_TRUE(IsWebAddress("HtTpS://x.test"));
  EXPECT_TRUE(IsWebAddress("http://x.test"));
  EXPECT_FALSE(IsWebAddress(" http://x.test"));
  EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(IsWebAddress("https:/x.test"));
}

}  // namespace
}  // namespace jixia
