// Requests of one fetch sharing a kept connection (ConnectionScope), and the
// process-wide certificate store, against raw loopback servers: accepted
// connections counted, request bytes compared with unscoped requests.
#include "net/connection_scope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/tls_trust.h"
#include "net/web_request.h"
#include "test_support/test_tls_paths.h"
#include "tests/support/raw_http_server.h"

namespace jixia {
namespace {

using test::RawHttpServer;
using test::RawReply;
using test::Response;

class ConnectionScopeTest : public ::testing::Test {
 protected:
  void SetUp() override { SetExtraCaFile(test::kTestCaFile); }
  void TearDown() override { SetExtraCaFile(""); }
};

struct Page {
  RawReply reply;
  std::string body;  // what the caller must get
};

// A page that sets a cookie and one the server closes the connection after.
Page CookiePage(const std::string& body) {
  return {Response("200 OK", {"Set-Cookie: s=1; path=/"}, body), body};
}
Page ClosingPage(const std::string& body) {
  RawReply reply = Response("200 OK", {"Connection: close"}, body);
  reply.closeAfter = true;
  return {reply, body};
}

TEST_F(ConnectionScopeTest, PagesOfOneFetchShareOneConnection) {
  struct Case {
    const char* name;
    RawHttpServer::Mode mode;
    bool scoped;
    std::vector<Page> pages;
    std::size_t connections;
  };
  const Case kCases[] = {
      {"plain, four pages",
       RawHttpServer::Mode::kPlain,
       true,
       {CookiePage("p1"), CookiePage("p2"), CookiePage("p3"), CookiePage("p4")},
       1},
      {"TLS, four pages",
       RawHttpServer::Mode::kTls,
       true,
       {CookiePage("p1"), CookiePage("p2"), CookiePage("p3"), CookiePage("p4")},
       1},
      {"server closes after the second page",
       RawHttpServer::Mode::kPlain,
       true,
       {CookiePage("p1"), ClosingPage("p2"), CookiePage("p3"), CookiePage("p4")},
       2},
      {"TLS, server closes after the second page",
       RawHttpServer::Mode::kTls,
       true,
       {CookiePage("p1"), ClosingPage("p2"), CookiePage("p3")},
       2},
      {"no scope: a connection a request",
       RawHttpServer::Mode::kPlain,
       false,
       {CookiePage("p1"), CookiePage("p2"), CookiePage("p3")},
       3},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    RawHttpServer server(k.mode);
    RawHttpServer unscoped(k.mode);  // the same requests, each on its own connection
    const auto scope = k.scoped ? std::make_unique<ConnectionScope>() : nullptr;
    for (size_t i = 0; i < k.pages.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      server.AddReply(k.pages[i].reply);
      unscoped.AddReply(k.pages[i].reply);
      const std::string path = "/list-" + std::to_string(i + 1) + ".html";
      Text status;
      EXPECT_EQ(WebRequest(server.BaseUrl() + path, {.status = &status, .connection = scope.get()}),
                k.pages[i].body);
      EXPECT_EQ(status, "200 OK");
      WebRequest(unscoped.BaseUrl() + path);
      // Byte for byte the request an unscoped call sends (no cookie from the
      // previous answer, no added connection header), but for the port.
      std::string expected = unscoped.Request(i);
      const std::string port = std::to_string(unscoped.port());
      expected.replace(expected.find(port), port.size(), std::to_string(server.port()));
      EXPECT_EQ(server.Request(i), expected);
    }
    EXPECT_EQ(server.ConnectionCount(), k.connections);
  }
}

TEST_F(ConnectionScopeTest, SeparateScopesShareNothing) {
  RawHttpServer server(RawHttpServer::Mode::kTls);
  for (int fetch = 0; fetch < 2; ++fetch) {
    ConnectionScope scope;
    for (int page = 0; page < 3; ++page) {
      server.AddReply(test::Ok("page"));
      EXPECT_EQ(WebRequest(server.BaseUrl() + "/", {.connection = &scope}), "page");
    }
  }
  EXPECT_EQ(server.ConnectionCount(), 2u);
  EXPECT_EQ(server.RequestCount(), 6u);
}

// A scope keeps one libcurl driver for each thread that requests in it. A
// request that ends early (aborted once sent, cut off, timed out) leaves the
// thread's next request whole, and threads sharing a scope each get their
// own pages.
TEST_F(ConnectionScopeTest, KeptDriversOutlastEndedRequestsAndServeEachThread) {
  RawHttpServer server([](test::RawConnection& connection) {
    const std::string target = connection.Target();
    if (target == "/silent") {
      connection.Sleep(std::chrono::seconds(5));
    } else if (target == "/cut") {
      connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
    } else {
      connection.Send(test::Ok(target).bytes);
    }
  });
  ConnectionScope scope;
  struct Step {
    const char* name;
    const char* path;
    bool abortOnceSent;
    long long idleTimeoutMs;
    const char* body;  // what the caller gets (a cut-off body as far as it came)
    bool succeeded;
  };
  const Step kSteps[] = {
      {"whole", "/a", false, 0, "/a", true},
      {"aborted once sent", "/silent", true, 0, "", false},
      {"whole after the abort", "/b", false, 0, "/b", true},
      {"cut off", "/cut", false, 0, "short", false},
      {"whole after the cut", "/c", false, 0, "/c", true},
      {"timed out", "/silent", false, 100, "", false},
      {"whole after the time-out", "/d", false, 0, "/d", true},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    bool sent = false;
    RequestOutcome outcome;
    const Text body = WebRequest(server.BaseUrl() + step.path,
                                 {.outcome = &outcome,
                                  .idleTimeoutMs = step.idleTimeoutMs,
                                  .connection = &scope,
                                  .aborted = [&] { return step.abortOnceSent && sent; },
                                  .sent = [&] { sent = true; }});
    EXPECT_EQ(body, step.body);
    EXPECT_EQ(outcome.Succeeded(), step.succeeded);
    EXPECT_EQ(outcome.aborted, step.abortOnceSent);
  }

  constexpr int kThreads = 4;
  constexpr int kRequests = 8;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRequests; ++r) {
        const std::string path = "/t" + std::to_string(t) + "-" + std::to_string(r);
        if (WebRequest(server.BaseUrl() + path, {.connection = &scope}) != path) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

// The certificate store is read once and kept, but trust follows the extra
// CA in force on every request, with and without a kept connection.
TEST_F(ConnectionScopeTest, TrustHoldsOnEveryRequest) {
  struct Step {
    const char* name;
    const char* extraCa;
    bool trusted;
  };
  const Step kSteps[] = {
      {"test CA added", test::kTestCaFile, true},
      {"again, from the kept store", test::kTestCaFile, true},
      {"no extra CA: the test CA is not among the system's", "", false},
      {"still refused", "", false},
      {"test CA added again", test::kTestCaFile, true},
      {"an extra CA file that cannot be read", "/nonexistent/ca.pem", false},
      // As libcurl's own store does: a trusted certificate anchors a chain
      // even when it is not a root.
      {"the server's own certificate as the extra CA", test::kTestCertFile, true},
  };
  for (bool scoped : {false, true}) {
    RawHttpServer server(RawHttpServer::Mode::kTls);
    std::size_t trusted = 0;
    for (const Step& step : kSteps) {
      SCOPED_TRACE(std::string(step.name) + (scoped ? ", scoped" : ""));
      SetExtraCaFile(step.extraCa);
      // A fresh scope for each step: a kept connection was verified when it
      // was opened, under the trust in force then.
      ConnectionScope scope;
      if (step.trusted) server.AddReply(test::Ok("secret"));
      Text status;
      const Text body = WebRequest(
          server.BaseUrl() + "/",
          {.timeoutSeconds = 2, .status = &status, .connection = scoped ? &scope : nullptr});
      EXPECT_EQ(body, step.trusted ? "secret" : "");
      EXPECT_EQ(status, step.trusted ? Text("200 OK") : Text(web_request_status::k711Send));
      if (step.trusted) ++trusted;
    }
    // A refused certificate ends the handshake before any request is sent.
    EXPECT_EQ(server.RequestCount(), trusted);
  }
}

}  // namespace
}  // namespace jixia
