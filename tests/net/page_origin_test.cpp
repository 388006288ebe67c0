// Where a page finally came from and the charset its body was read as, as
// the outcome of a request tells them: links on the page resolve against
// that address, and its query texts are written in that charset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/internal/curl_easy.h"
#include "net/request_outcome.h"
#include "net/simple_fetch.h"
#include "net/web_request.h"
#include "tests/support/raw_http_server.h"
#include "text/codepage.h"

namespace jixia {
namespace {

using test::RawHttpServer;
using test::RawReply;
using test::Response;

// A UTF-8 page that names its charset in a meta tag. WebRequest hands it back converted to GBK,
// which is why later expectations wrap it in Utf8ToGbk.
const std::string kUtf8Page = "<html><head><meta charset=\"utf-8\"></head><p>中文</p></html>";

// Each case is fetched once by WebRequest and once by SimpleFetch against the same server. The
// reply list is therefore queued twice, and the server must see exactly twice as many requests as
// one list holds.
TEST(PageOrigin, FinalAddressIsWhereTheLastRedirectLed) {
  struct Case {
    const char* name;
    std::vector<RawReply> replies;
    const char* asked;  // path asked for
    bool noRedirect;
    // Path after the base URL that finalUrl must show. For two hops, the relative "baz?x=1"
    // resolves against "/moved/foo/bar" by replacing only its last segment, giving
    // "/moved/foo/baz?x=1".
    const char* final;  // path of the final address
  };
  const std::vector<Case> kCases = {
      {"no redirect", {test::Ok("page")}, "/start", false, "/start"},
      {"302 to a root-relative address",
       {Response("302 Found", {"Location: /moved/foo/bar"}, ""), test::Ok("page")},
       "/start",
       false,
       "/moved/foo/bar"},
      {"two hops, the second relative to the first",
       {Response("302 Found", {"Location: /moved/foo/bar"}, ""),
        Response("301 Moved Permanently", {"Location: baz?x=1"}, ""), test::Ok("page")},
       "/start",
       false,
       "/moved/foo/baz?x=1"},
      {"redirect not followed",
       {Response("302 Found", {"Location: /moved/foo/bar"}, "")},
       "/start",
       true,
       "/start"},
      {"fragment never sent", {test::Ok("page")}, "/start?a=1#top", false, "/start?a=1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RawHttpServer server;
    // Replies are served in the order queued, so the first procedure uses the first copy of the
    // list and the second procedure uses the other copy.
    for (int procedure = 0; procedure < 2; ++procedure) {
      for (const RawReply& reply : c.replies) server.AddReply(reply);
    }
    const std::string url = server.BaseUrl() + c.asked;
    RequestOutcome outcome, simple;
    WebRequest(url, {.noRedirect = c.noRedirect, .outcome = &outcome});
    SimpleFetch(url, {.noRedirect = c.noRedirect, .outcome = &simple});
    EXPECT_EQ(outcome.finalUrl, server.BaseUrl() + c.final);
    EXPECT_EQ(simple.finalUrl, server.BaseUrl() + c.final);
    // With noRedirect set, the single 302 reply makes this count 2, one per procedure, which shows
    // that neither procedure asked for the Location.
    EXPECT_EQ(server.RequestCount(), 2 * c.replies.size());
  }
}

TEST(PageOrigin, FailedRequestsTellTheAddressTriedOrNone) {
  test::RefusedPort refused;
  RawHttpServer server;
  // Promises 100 bytes, sends 5 and closes. The redirect before it succeeds and the body after it
  // fails with 713, yet finalUrl still names the address the redirect led to.
  RawReply cut;
  cut.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort";
  cut.closeAfter = true;
  server.AddReply(Response("302 Found", {"Location: /moved/foo/bar"}, ""));
  server.AddReply(cut);
  RequestOutcome outcome;
  WebRequest(server.BaseUrl() + "/start", {.outcome = &outcome});
  EXPECT_EQ(outcome.failure, 713);
  EXPECT_EQ(outcome.finalUrl, server.BaseUrl() + "/moved/foo/bar");

  // A port nobody listens on fails at 711 but still reports the URL that was tried. The two-second
  // timeout bounds the wait.
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(refused.port()) + "/x";
  WebRequest(refusedUrl, {.timeoutSeconds = 2, .outcome = &outcome});
  EXPECT_EQ(outcome.failure, 711);
  EXPECT_EQ(outcome.finalUrl, refusedUrl);

  // An unsupported scheme or a non-numeric port fails at 701, before any address is settled, so
  // finalUrl stays empty.
  for (const char* url : {"ftp://127.0.0.1/", "http://h:port/"}) {
    SCOPED_TRACE(url);
    WebRequest(url, {.outcome = &outcome});
    EXPECT_EQ(outcome.failure, 701);
    EXPECT_EQ(outcome.finalUrl, "");
  }
  // Refused before anything is sent: a header line split by a line feed.
  WebRequest(server.BaseUrl(), {.extraHeaders = "X-A: 1\nX-B: 2", .outcome = &outcome});
  // A 710 refusal happens before sending, so no address is reported either.
  EXPECT_EQ(outcome.failure, 710);
  EXPECT_EQ(outcome.finalUrl, "");
}

// The request goes out with the port written in; the address handed on
// leaves out the scheme's own and the fragment, as a browser requests it.
TEST(PageOrigin, AddressAsRequested) {
  // Raw GBK bytes, not percent escapes. The case built from them shows that RequestedAddress
  // passes such bytes through unchanged.
  const std::string gbkPath = "/" + Utf8ToGbk("中文") + "?q=" + Utf8ToGbk("正则");
  struct Case {
    std::string url;
    std::string shown;
  };
  // A port is dropped only when it is its scheme's default: 80 for http, 443 for https; http on
  // 443 keeps it. The scheme is lowercased, an IPv6 literal keeps its brackets, existing escapes
  // stay, the fragment is cut, and text that is not an address comes back as given.
  const Case kCases[] = {
      {"http://h.example:80/x", "http://h.example/x"},
      {"https://h.example:443/a?b=1", "https://h.example/a?b=1"},
      {"HTTP://h.example:80/", "http://h.example/"},
      {"http://h.example:443/", "http://h.example:443/"},
      {"https://h.example:8443/p", "https://h.example:8443/p"},
      {"http://[::1]:80/x", "http://[::1]/x"},
      {"http://h.example:80/a%20b", "http://h.example/a%20b"},
      {"http://h.example:80/p?q=1#top", "http://h.example/p?q=1"},
      {"http://h.example:80" + gbkPath, "http://h.example" + gbkPath},
      {"not an address", "not an address"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(net_internal::RequestedAddress(c.url), c.shown);
  }
}

// WebRequest returns the body converted to GBK and reports the charset name as the page or header
// wrote it. SimpleFetch returns the raw bytes with an empty charset.
TEST(PageOrigin, CharsetTheBodyWasReadAs) {
  const std::string han = Utf8ToGbk("中文");
  struct Case {
    const char* name;
    std::string contentType;  // header value; empty: no Content-Type line
    std::string body;
    const char* charset;
    std::string result;  // GBK
  };
  // A meta declaration beats the header's charset: big5 in the header and gbk in the page gives
  // "gbk". A quoted header value is reported unquoted but in its own case. An unknown name, or
  // none at all, leaves the charset empty and the bytes unchanged.
  const Case kCases[] = {
      {"UTF-8 page declared in a meta tag", "", kUtf8Page, "utf-8", Utf8ToGbk(kUtf8Page)},
      {"named only in the header", "text/html; charset=utf-8", "<p>中文</p>", "utf-8",
       "<p>" + han + "</p>"},
      {"quoted in the header", "text/html; charset=\"UTF-8\"", "<p>中文</p>", "UTF-8",
       "<p>" + han + "</p>"},
      {"GBK page declared gbk", "", "<meta charset=gbk>" + han, "gbk", "<meta charset=gbk>" + han},
      {"GB2312 as written", "", "<meta charset=GB2312>" + han, "GB2312",
       "<meta charset=GB2312>" + han},
      {"the page's declaration wins over the header", "text/html; charset=big5",
       "<meta charset=gbk>" + han, "gbk", "<meta charset=gbk>" + han},
      {"GBK named in the header", "text/html; charset=GBK", han, "GBK", han},
      {"none declared", "text/html", han, "", han},
      {"unknown to the converter", "", "<meta charset=x-no-such>" + han, "",
       "<meta charset=x-no-such>" + han},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RawHttpServer server;
    std::vector<std::string> lines;
    if (!c.contentType.empty()) lines.push_back("Content-Type: " + c.contentType);
    server.AddReply(Response("200 OK", lines, c.body));
    // Two identical replies, one for each procedure.
    server.AddReply(Response("200 OK", lines, c.body));
    RequestOutcome outcome, simple;
    EXPECT_EQ(WebRequest(server.BaseUrl(), {.outcome = &outcome}), c.result);
    EXPECT_EQ(outcome.charset, c.charset);
    EXPECT_EQ(SimpleFetch(server.BaseUrl(), {.outcome = &simple}), c.body);
    EXPECT_EQ(simple.charset, "");  // raw bytes: nothing was decoded
  }
}

// After a redirect, status, finalUrl and charset all describe the last response, not the 302.
TEST(PageOrigin, Utf8PageBehindARedirect) {
  RawHttpServer server;
  server.AddReply(Response("302 Found", {"Location: /moved/foo/bar"}, ""));
  server.AddReply(test::Ok(kUtf8Page));
  Text status;
  RequestOutcome outcome;
  EXPECT_EQ(WebRequest(server.BaseUrl() + "/start", {.status = &status, .outcome = &outcome}),
            Utf8ToGbk(kUtf8Page));
  EXPECT_EQ(status, "200 OK");
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_EQ(outcome.finalUrl, server.BaseUrl() + "/moved/foo/bar");
  EXPECT_EQ(outcome.charset, "utf-8");
}

}  // namespace
}  // namespace jixia
