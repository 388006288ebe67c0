// SimpleFetch against raw loopback servers: its own header text, verbs,
// cookies, proxy and large header blocks.
#include "net/simple_fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "net/event_hook.h"
#include "tests/support/raw_http_server.h"

namespace jixia {
namespace {

using test::RawHttpServer;
using test::Response;

// The agent line the transport adds when the caller names no User-Agent; the expected wire text
// puts it right after Host and before the caller's lines.
constexpr char kAgentLine[] = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n";

// Everything before the first CRLF. If there is no CRLF, find gives npos, and substr then takes
// the whole text.
std::string RequestLine(const std::string& request) {
  return request.substr(0, request.find("\r\n"));
}

// SimpleFetch writes the header text it built back through extraHeaders, so each case checks that
// variable and the bytes the server actually received. Cookies given as a bare item or as a whole
// "Cookie:" line both end as one "Cookie: a=1" line after the defaults. The caller's lines come
// before the defaults, and a caller's User-Agent line removes the transport's own agent line.
TEST(SimpleFetch, HeaderTextBuiltIntoCallersVariable) {
  struct Case {
    const char* name;
    const char* extraHeaders;
    const char* cookies;     // null: not given
    std::string headerText;  // written back into extraHeaders; {U} stands for the URL
    std::string agentLine;   // libcurl's agent line, before the caller's lines
  };
  const std::string defaults =
      "Accept: */*\r\nReferer: {U}\r\nAccept-Language: zh-cn\r\n"
      "Content-Type: application/x-www-form-urlencoded";
  const Case kCases[] = {
      {"defaults", "", nullptr, defaults, kAgentLine},
      {"cookie item", "", "a=1", defaults + "\r\nCookie: a=1", kAgentLine},
      {"cookie line kept", "", "Cookie: a=1", defaults + "\r\nCookie: a=1", kAgentLine},
      {"lower-case accept does not suppress Accept", "accept: text/html", nullptr,
       "accept: text/html\r\n" + defaults, kAgentLine},
      {"caller's agent", "User-Agent: X/1", nullptr, "User-Agent: X/1\r\n" + defaults, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RawHttpServer server;
    server.AddReply(test::Ok("pic"));
    const std::string url = server.BaseUrl() + "/v.png";
    // A copy of the case text, because SimpleFetch writes the built header text back into it.
    Text extra = c.extraHeaders;
    // When the case gives no cookies, the option below is a null pointer, not an empty string, so
    // "not given" stays apart from "given empty".
    Text cookies = c.cookies != nullptr ? c.cookies : "";
    EXPECT_EQ(SimpleFetch(url, {.cookies = c.cookies != nullptr ? &cookies : nullptr,
                                .extraHeaders = &extra}),
              "pic");
    std::string expected = c.headerText;
    expected.replace(expected.find("{U}"), 3, url);
    EXPECT_EQ(extra, expected);
    // Request line, Host with this server's port, the agent line (empty in the caller's-agent
    // case), the built text, then the blank line that ends the head.
    EXPECT_EQ(server.Request(0),
              "GET /v.png HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n" +
                  c.agentLine + expected + "\r\n\r\n");
  }
}

// method 3 still goes out as GET, and its body is not sent. method 1 goes out as POST, and its
// body is also copied into bodyBytes.
TEST(SimpleFetch, VerbAndBodyBytes) {
  RawHttpServer server;
  server.AddReply(test::Ok("a"));
  server.AddReply(test::Ok("b"));
  Bytes bodyBytes;
  SimpleFetch(server.BaseUrl(), {.method = 3, .body = "ignored"});
  SimpleFetch(server.BaseUrl(), {.method = 1, .body = "x=1", .bodyBytes = &bodyBytes});
  EXPECT_EQ(RequestLine(server.Request(0)), "GET / HTTP/1.1");
  EXPECT_EQ(server.Request(0).find("ignored"), std::string::npos);
  EXPECT_EQ(RequestLine(server.Request(1)), "POST / HTTP/1.1");
  EXPECT_EQ(bodyBytes, "x=1");
  const std::string post = server.Request(1);
  // The body comes last on the wire, so the final three bytes are the posted "x=1".
  EXPECT_EQ(post.substr(post.size() - 3), "x=1");
}

// A lower-case set-cookie name is still collected without its attributes. responseHeaders shows
// the name as "Set-Cookie". In the second call the received b=3 replaces the caller's b=2 and goes
// first, giving "b=3; a=1" in both variables.
TEST(SimpleFetch, CookiesCollectedAndMerged) {
  RawHttpServer server;
  server.AddReply(Response("200 OK", {"set-cookie: b=3; path=/"}, ""));
  server.AddReply(Response("200 OK", {"Set-Cookie: b=3"}, ""));
  Text received, headers;
  SimpleFetch(server.BaseUrl(), {.responseCookies = &received, .responseHeaders = &headers});
  EXPECT_EQ(received, "b=3");
  EXPECT_NE(headers.find("Set-Cookie: b=3; path=/"), std::string::npos);

  Text cookies = "a=1; b=2";
  SimpleFetch(server.BaseUrl(), {.cookies = &cookies, .responseCookies = &received});
  EXPECT_EQ(cookies, "b=3; a=1");
  EXPECT_EQ(received, "b=3; a=1");
}

// A 20000-byte header comes before the Set-Cookie line, so the cookie is found only if the whole
// header block is read, not just a fixed-size start of it.
TEST(SimpleFetch, HeaderBlockOfAnySizeIsRead) {
  RawHttpServer server;
  server.AddReply(
      Response("200 OK", {"X-Pad: " + std::string(20000, 'p'), "Set-Cookie: late=1"}, "body"));
  Text received, headers;
  EXPECT_EQ(
      SimpleFetch(server.BaseUrl(), {.responseCookies = &received, .responseHeaders = &headers}),
      "body");
  EXPECT_EQ(received, "late=1");
  EXPECT_GT(headers.size(), 20000u);
}

// The proxy is given as host:port. Once the request goes through it, the proxy sees the absolute
// URL in the request line.
TEST(SimpleFetch, ProxyForHttpUrl) {
  RawHttpServer target;
  RawHttpServer proxy(RawHttpServer::Mode::kProxy);
  target.AddReply(test::Ok("pic"));
  EXPECT_EQ(
      SimpleFetch(target.BaseUrl() + "/v", {.proxy = "127.0.0.1:" + std::to_string(proxy.port())}),
      "pic");
  EXPECT_EQ(RequestLine(proxy.Request(0)), "GET " + target.BaseUrl() + "/v HTTP/1.1");
}

// Replies are used in queue order. The first call follows the 302 and consumes two replies. The
// second call, with noRedirect, returns the third reply's own body.
TEST(SimpleFetch, RedirectSwitch) {
  RawHttpServer server;
  server.AddReply(Response("302 Found", {"Location: /next"}, "moved"));
  server.AddReply(test::Ok("final"));
  server.AddReply(Response("302 Found", {"Location: /next"}, "moved"));
  EXPECT_EQ(SimpleFetch(server.BaseUrl()), "final");
  EXPECT_EQ(SimpleFetch(server.BaseUrl(), {.noRedirect = true}), "moved");
}

TEST(SimpleFetch, ProcessesEventsOnlyWhenAskedWhileWaiting) {
  RawHttpServer server;
  test::RawReply late = Response("200 OK", {"X-A: 1"}, "<meta charset=utf-8>x");
  late.delay = std::chrono::milliseconds(200);
  server.AddReply(late);
  server.AddReply(late);
  int calls = 0;
  const ScopedEventHook hook([&] { ++calls; });
  // Neither this call nor the failing one to port 1 asks for event processing, so the hook must
  // stay uncalled.
  SimpleFetch(server.BaseUrl());
  SimpleFetch("http://127.0.0.1:1/");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(SimpleFetch(server.BaseUrl(), {.processEventsWhileWaiting = true}),
            "<meta charset=utf-8>x");
  // The 200 ms delay leaves time for at least three hook calls while the answer is awaited.
  EXPECT_GE(calls, 3);
}

// The connection closes without an answer, so the result is empty and the "stale" responseHeaders
// is cleared.
TEST(SimpleFetch, FailureGivesEmptyBytes) {
  RawHttpServer server;
  test::RawReply closed;
  closed.closeWithoutAnswer = true;
  server.AddReply(closed);
  Text headers = "stale";
  EXPECT_EQ(SimpleFetch(server.BaseUrl(), {.responseHeaders = &headers}), "");
  EXPECT_EQ(headers, "");
}

}  // namespace
}  // namespace jixia
