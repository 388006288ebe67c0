// WebRequest and SimpleFetch against servers that behave as real ones do:
// header lines ended by LF alone, chunked trailers, cookies holding control
// bytes, redirects with cookies, bodies cut short or sent compressed unasked,
// byte-order marks and charsets named only in the Content-Type header.
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "net/simple_fetch.h"
#include "net/web_request.h"
#include "tests/support/raw_http_server.h"
#include "text/codepage.h"

namespace jixia {
namespace {

using test::RawHttpServer;
using test::RawReply;
using test::Response;
namespace status = web_request_status;

// Text up to the first CRLF, such as "GET /a%20b HTTP/1.1"; the whole request if there is no CRLF.
std::string RequestLine(const std::string& request) {
  return request.substr(0, request.find("\r\n"));
}

// Steps one byte past each match, so overlapping occurrences are counted too.
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Sent byte for byte, with the connection closed afterwards, so malformed heads and short bodies
// reach the client exactly as written.
RawReply Raw(std::string bytes) {
  RawReply reply;
  reply.bytes = std::move(bytes);
  reply.closeAfter = true;
  return reply;
}

// Headers are handed back rewritten with CRLF endings, and the lowercase "set-cookie" name becomes
// "Set-Cookie". Cookies are joined as "a=1; b=2", dropping attributes such as path. Both
// procedures must give the same normalised text.
TEST(ServerQuirks, HeaderLinesEndedByLfAlone) {
  const std::string reply =
      "HTTP/1.1 302 Found\nLocation: /next\nSet-Cookie: a=1; path=/\nset-cookie: b=2\n"
      "Content-Length: 5\n\nmoved";
  // Ends with the blank line; the body "moved" is not part of the headers.
  const std::string normalised =
      "HTTP/1.1 302 Found\r\nLocation: /next\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\n"
      "Content-Length: 5\r\n\r\n";
  RawHttpServer server;
  server.AddReply(Raw(reply));
  Text status, headers, location, cookies;
  RequestOutcome outcome;
  EXPECT_EQ(WebRequest(server.BaseUrl(), {.responseCookies = &cookies,
                                          .responseHeaders = &headers,
                                          .noRedirect = true,
                                          .location = &location,
                                          .status = &status,
                                          .outcome = &outcome}),
            "moved");
  EXPECT_EQ(status, "302 Found");
  EXPECT_EQ(location, "/next");
  EXPECT_EQ(cookies, "a=1; b=2");
  EXPECT_EQ(headers, normalised);
  EXPECT_EQ(outcome.httpStatus, 302);
  EXPECT_TRUE(outcome.bodyComplete);

  server.AddReply(Raw(reply));
  Text simpleHeaders, simpleCookies;
  EXPECT_EQ(SimpleFetch(server.BaseUrl(), {.responseCookies = &simpleCookies,
                                           .responseHeaders = &simpleHeaders,
                                           .noRedirect = true}),
            "moved");
  EXPECT_EQ(simpleHeaders, normalised);
  EXPECT_EQ(simpleCookies, "a=1; b=2");
}

// The 10 bytes that arrived are returned and the status stays "200 OK". Only the outcome shows the
// cut: failure 713 and bodyComplete false. FailureText then starts with the 713 message even
// though the status line was fine.
TEST(ServerQuirks, CutBodyKeepsStatusTextButTheOutcomeTellsTheCut) {
  struct Case {
    const char* name;
    std::string reply;
  };
  // Content-Length promises 100 bytes but 10 are sent. In the chunked case, one 0xa-byte chunk
  // arrives and the closing zero-size chunk never does.
  const Case kCases[] = {
      {"short of Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789"},
      {"last chunk missing",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RawHttpServer server;
    server.AddReply(Raw(c.reply));
    Text status;
    RequestOutcome outcome;
    EXPECT_EQ(WebRequest(server.BaseUrl(), {.status = &status, .outcome = &outcome}), "0123456789");
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(outcome.failure, 713);
    EXPECT_EQ(outcome.httpStatus, 200);
    EXPECT_FALSE(outcome.bodyComplete);
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_EQ(FailureText(outcome, status).substr(0, std::string(status::k713Read).size()),
              status::k713Read);

    server.AddReply(Raw(c.reply));
    RequestOutcome simple;
    EXPECT_EQ(SimpleFetch(server.BaseUrl(), {.outcome = &simple}), "0123456789");
    EXPECT_EQ(simple.failure, 713);
    EXPECT_EQ(simple.httpStatus, 200);
  }
}

TEST(ServerQuirks, CookiesWithControlBytesNeverReachARequest) {
  RawHttpServer server;
  // A Set-Cookie carrying a bare CR, and one carrying byte 0x01, are both dropped. Only ok=2
  // survives, placed ahead of the caller's a=1. The next request must then hold no trace of the
  // CR-smuggled text.
  server.AddReply(
      Raw("HTTP/1.1 200 OK\r\nSet-Cookie: sid=1\rX-Injected: yes\r\nSet-Cookie: ok=2\r\n"
          "Set-Cookie: nul=\x01x\r\nContent-Length: 0\r\n\r\n"));
  server.AddReply(test::Ok("next"));
  Text cookies = "a=1";
  WebRequest(server.BaseUrl(), {.cookies = &cookies});
  EXPECT_EQ(cookies, "ok=2; a=1");
  WebRequest(server.BaseUrl(), {.cookies = &cookies});
  EXPECT_EQ(CountOf(server.Request(1), "Injected"), 0);

  // Caller text that would split a line is refused before anything is sent.
  struct Case {
    const char* name;
    Text extraHeaders;
    Text cookies;
  };
  // Each case must return an empty body with status k710Headers and failure 710. Nothing is sent,
  // so the server's count stays at the two requests above.
  const Case kRefused[] = {
      {"LF inside a header line", "X-A: 1\nX-B: 2", ""},
      {"CR inside a header line", "X-A: 1\rX-B: 2", ""},
      {"NUL inside a header line", std::string("X-A: 1\0X", 8), ""},
      {"CR LF inside the cookie text", "", "a=1\r\nX-B: 2"},
  };
  for (const Case& c : kRefused) {
    SCOPED_TRACE(c.name);
    Text given = c.cookies, status;
    RequestOutcome outcome;
    EXPECT_EQ(WebRequest(server.BaseUrl(), {.cookies = &given,
                                            .extraHeaders = c.extraHeaders,
                                            .status = &status,
                                            .outcome = &outcome}),
              "");
    EXPECT_EQ(status, status::k710Headers);
    EXPECT_EQ(outcome.failure, 710);
  }
  EXPECT_EQ(server.RequestCount(), 2u);
}

// Fields after the last chunk are trailers. Neither Set-Cookie t=2 nor X-Trailer may appear in the
// headers or the cookies, which equal the head alone.
TEST(ServerQuirks, ChunkedTrailersAreNotHeaderLines) {
  RawHttpServer server;
  const std::string head =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nSet-Cookie: h=1\r\n\r\n";
  server.AddReply(Raw(head + "4\r\nbody\r\n0\r\nSet-Cookie: t=2\r\nX-Trailer: 3\r\n\r\n"));
  Text headers, cookies;
  RequestOutcome outcome;
  EXPECT_EQ(
      WebRequest(server.BaseUrl(),
                 {.responseCookies = &cookies, .responseHeaders = &headers, .outcome = &outcome}),
      "body");
  EXPECT_EQ(headers, head);
  EXPECT_EQ(cookies, "h=1");
  EXPECT_TRUE(outcome.Succeeded());
}

// The first request carries the caller's cookie line exactly once. The second carries one merged
// line in which a=2 from the redirect replaces a=1 by name, while r=1 and s=3 are kept.
TEST(ServerQuirks, FollowedRedirectCarriesOneCookieLine) {
  RawHttpServer server;
  server.AddReply(
      Response("302 Found", {"Location: /next", "Set-Cookie: r=1; path=/", "Set-Cookie: a=2"}, ""));
  server.AddReply(test::Ok("final"));
  Text cookies = "a=1; s=3";
  EXPECT_EQ(WebRequest(server.BaseUrl() + "/start", {.cookies = &cookies}), "final");
  ASSERT_EQ(server.RequestCount(), 2u);
  EXPECT_EQ(CountOf(server.Request(0), "\r\nCookie: "), 1);
  EXPECT_NE(server.Request(0).find("\r\nCookie: a=1; s=3\r\n"), std::string::npos);
  const std::string second = server.Request(1);
  EXPECT_EQ(CountOf(second, "\r\nCookie: "), 1);
  // The +2 skips the CRLF before "Cookie:", so the line starts at the header name.
  const std::string line = second.substr(second.find("\r\nCookie: ") + 2);
  const std::string cookieLine = line.substr(0, line.find("\r\n"));
  SCOPED_TRACE(cookieLine);
  for (const char* item : {"r=1", "a=2", "s=3"}) {
    EXPECT_NE(cookieLine.find(item), std::string::npos) << item;
  }
  EXPECT_EQ(cookieLine.find("a=1"), std::string::npos);
}

// Whether a redirect was followed is what libcurl did: an empty Location is
// not followed, a 304 naming one is; either way the status, the outcome and
// the body are those of the response that came back last.
TEST(ServerQuirks, RedirectStageFromWhatWasDone) {
  struct Case {
    const char* name;
    std::string reply;
    size_t requests;
    const char* status;
    const char* body;
  };
  // The empty Location is not followed: one request, with the 302's own body. The 304 naming /x is
  // followed: two requests, ending with the queued "followed" page. Both count as success with a
  // complete body.
  const Case kCases[] = {
      {"Location with an empty value",
       "HTTP/1.1 302 Found\r\nLocation: \r\nContent-Length: 5\r\n\r\nmoved", 1, "302 Found",
       "moved"},
      {"304 with a Location", "HTTP/1.1 304 Not Modified\r\nLocation: /x\r\n\r\n", 2, "200 OK",
       "followed"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RawHttpServer server;
    server.AddReply(Raw(c.reply));
    server.AddReply(test::Ok("followed"));
    Text status;
    RequestOutcome outcome;
    EXPECT_EQ(
        WebRequest(server.BaseUrl(), {.timeoutSeconds = 2, .status = &status, .outcome = &outcome}),
        c.body);
    EXPECT_EQ(server.RequestCount(), c.requests);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(outcome.failure, 0);
    // atoi reads the leading number of the status text, so "302 Found" gives 302.
    EXPECT_EQ(outcome.httpStatus, std::atoi(c.status));
    EXPECT_TRUE(outcome.bodyComplete);
  }
}

// Blanks in both the path and the query are escaped, so the two procedures send identical request
// lines.
TEST(ServerQuirks, BlankInTheAddressGoesOutAsPercent20InBothProcedures) {
  RawHttpServer server;
  server.AddReply(test::Ok("a"));
  server.AddReply(test::Ok("b"));
  EXPECT_EQ(WebRequest(server.BaseUrl() + "/a b?q=c d"), "a");
  EXPECT_EQ(SimpleFetch(server.BaseUrl() + "/a b?q=c d"), "b");
  EXPECT_EQ(RequestLine(server.Request(0)), "GET /a%20b?q=c%20d HTTP/1.1");
  EXPECT_EQ(RequestLine(server.Request(1)), "GET /a%20b?q=c%20d HTTP/1.1");
}

TEST(ServerQuirks, ByteOrderMarkAndHeaderCharset) {
  const std::string meta = "<meta charset=\"utf-8\">";
  const std::string han = "中文";
  std::string utf16le = "\xff\xfe";
  // UTF-16LE: the FF FE mark, then each ASCII byte followed by a zero byte.
  for (char c : std::string("<p>ok</p>")) utf16le += std::string{c, '\0'};
  struct Case {
    const char* name;
    std::string contentType;  // header value; empty: no Content-Type line
    std::string body;
    std::string result;  // GBK
  };
  const Case kCases[] = {
      {"UTF-8 mark dropped", "", "\xef\xbb\xbf" + meta + han, Utf8ToGbk(meta + han)},
      {"charset only in the header", "text/html; charset=utf-8", "<p>" + han + "</p>",
       Utf8ToGbk("<p>" + han + "</p>")},
      {"quoted header charset with a mark", "text/html; charset=\"UTF-8\"",
       "\xef\xbb\xbf<p>" + han + "</p>", Utf8ToGbk("<p>" + han + "</p>")},
      {"the page's own declaration wins", "text/html; charset=big5",
       "<meta charset=gbk>" + Utf8ToGbk(han), "<meta charset=gbk>" + Utf8ToGbk(han)},
      {"gbk named in the header is kept", "text/html; charset=GBK", Utf8ToGbk(han), Utf8ToGbk(han)},
      {"UTF-16LE named in the header, mark dropped", "text/html; charset=utf-16le", utf16le,
       "<p>ok</p>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RawHttpServer server;
    std::vector<std::string> lines;
    if (!c.contentType.empty()) lines.push_back("Content-Type: " + c.contentType);
    server.AddReply(Response("200 OK", lines, c.body));
    Bytes bytes;
    // The returned text is converted to GBK with any mark dropped, while responseBytes must hold
    // the body exactly as sent, mark included.
    EXPECT_EQ(WebRequest(server.BaseUrl(), {.responseBytes = &bytes}), c.result);
    EXPECT_EQ(bytes, c.body);
  }
}

// windowBits 31 (15 plus 16) writes a gzip wrapper, and 15 a zlib wrapper as the deflate encoding
// carries. The buffer is compressBound plus 64 bytes for the gzip header and trailer, so a single
// Z_FINISH call completes, and the output is cut to total_out.
std::string Gzip(const std::string& data, int windowBits) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::string out(compressBound(data.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// size goes in as the buffer's capacity and comes back as the encoded length, which the string is
// cut to.
std::string Brotli(const std::string& data) {
  size_t size = BrotliEncoderMaxCompressedSize(data.size());
  std::string out(size, '\0');
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT,
                        data.size(), reinterpret_cast<const uint8_t*>(data.data()), &size,
                        reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

TEST(ServerQuirks, BodiesCompressedUnaskedAreDecompressed) {
  const std::string page = "<html><p>" + Utf8ToGbk("压缩的页面") + "</p></html>";
  // Overwrites 8 bytes at offset 12, past gzip's 10-byte header and inside the compressed data, so
  // decoding fails.
  std::string corrupt = Gzip(page, 31);
  corrupt.replace(12, 8, "garbage!");
  struct Case {
    const char* name;
    const char* encoding;
    std::string body;
    bool whole;
  };
  const Case kCases[] = {
      {"gzip", "gzip", Gzip(page, 31), true},
      {"deflate", "deflate", Gzip(page, 15), true},
      {"br", "br", Brotli(page), true},
      {"corrupt gzip", "gzip", corrupt, false},
  };
  // Each case is queued twice, once for WebRequest and once for SimpleFetch.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RawHttpServer server;
    server.AddReply(Response("200 OK", {std::string("Content-Encoding: ") + c.encoding}, c.body));
    server.AddReply(Response("200 OK", {std::string("Content-Encoding: ") + c.encoding}, c.body));
    Text status;
    RequestOutcome outcome;
    const Text text = WebRequest(server.BaseUrl(), {.status = &status, .outcome = &outcome});
    RequestOutcome simple;
    const Bytes bytes = SimpleFetch(server.BaseUrl(), {.outcome = &simple});
    EXPECT_EQ(status, "200 OK");
    EXPECT_EQ(outcome.Succeeded(), c.whole);
    EXPECT_EQ(simple.Succeeded(), c.whole);
    // The page is already GBK, so WebRequest's text and SimpleFetch's bytes must both equal it
    // unchanged. The corrupt body fails both at 713, keeps status "200 OK", and gives WebRequest a
    // reason.
    if (c.whole) {
      EXPECT_EQ(text, page);
      EXPECT_EQ(bytes, page);
    } else {
      EXPECT_EQ(outcome.failure, 713);
      EXPECT_EQ(simple.failure, 713);
      EXPECT_FALSE(outcome.reason.empty());
    }
    // The request's own Accept-Encoding line, byte for byte; none from libcurl.
    EXPECT_EQ(CountOf(server.Request(0), "Accept-Encoding"), 1);
    // WebRequest sends exactly "gbk, GB2312" as its Accept-Encoding. SimpleFetch sends none, yet
    // both still decompress what arrives.
    EXPECT_NE(server.Request(0).find("\r\nAccept-Encoding: gbk, GB2312\r\n"), std::string::npos);
    EXPECT_EQ(CountOf(server.Request(1), "Accept-Encoding"), 0);
  }
}

}  // namespace
}  // namespace jixia
