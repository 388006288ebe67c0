// What the transport is told and what it tells back: the reason beside each
// numbered failure, the proxy the environment names, and the caller's own
// connect and idle time-outs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "net/simple_fetch.h"
#include "net/tls_trust.h"
#include "net/web_request.h"
#include "test_support/test_tls_paths.h"
#include "tests/support/raw_http_server.h"
#include "text/codepage.h"

namespace jixia {
namespace {

using test::RawHttpServer;
using test::RawReply;

// Uses the steady clock, so changes to the wall clock cannot shift the measured times.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// compare returns 0 only when the first prefix.size() bytes equal prefix. A text shorter than the
// prefix compares unequal.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Every case fails before any answer arrives. The test checks the failure number, the numbered
// status text, and the GBK reason prefix. It also checks that FailureText joins status and reason
// with full-width parentheses. WebRequest and SimpleFetch each run every case.
TEST(Transport, FailuresSayWhy) {
  test::RefusedPort refused;
  RawHttpServer plain;
  RawReply badRequest;
  badRequest.bytes = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  badRequest.answerUnread = true;
  // Two replies because each case runs twice, once with WebRequest and once with SimpleFetch. The
  // TLS case is the one aimed at this plain port.
  plain.AddReply(badRequest);
  plain.AddReply(badRequest);
  RawHttpServer tls(RawHttpServer::Mode::kTls);
  RawHttpServer silent;
  RawReply never;
  never.silent = true;
  silent.AddReply(never);
  // One silent reply per procedure, for the case where the server never answers.
  silent.AddReply(never);
  const std::string plainPort = std::to_string(plain.port());
  struct Case {
    const char* name;
    std::string url;
    int failure;
    const char* reason;  // UTF-8, the start of the reason
  };
  const Case kCases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(refused.port()) + "/", 711, "连接被拒绝"},
      {"TLS spoken to a plain HTTP port", "https://127.0.0.1:" + plainPort + "/", 711,
       "TLS握手失败："},
      {"certificate from an untrusted CA", tls.BaseUrl() + "/", 711, "证书无法验证："},
      {"name that does not resolve", "http://no-such-host.invalid/", 711, "找不到主机名"},
      {"server that never answers", silent.BaseUrl() + "/", 712, "等待响应超时"},
  };
  SetExtraCaFile("");  // the test CA is not among the system's
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Text status;
    RequestOutcome outcome;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WebRequest(c.url, {.status = &status,
                                 .outcome = &outcome,
                                 .connectTimeoutMs = 5000,
                                 .idleTimeoutMs = 500}),
              "");
    // The 5000 ms connect limit bounds the connecting cases, and the 500 ms idle limit bounds the
    // silent one, so every case ends well under 6 s.
    EXPECT_LT(SecondsSince(start), 6.0);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(status, NumberedMessage(c.failure));
    EXPECT_FALSE(outcome.Answered());
    // The reason is GBK text; it is turned into UTF-8 to compare with the UTF-8 prefixes in the
    // table.
    const std::string reason = GbkToUtf8(outcome.reason);
    EXPECT_TRUE(StartsWith(reason, c.reason)) << reason;
    EXPECT_EQ(GbkToUtf8(FailureText(outcome, status)), GbkToUtf8(status) + "（" + reason + "）");

    RequestOutcome simple;
    // SimpleFetch must report the same failure number and reason prefix as WebRequest for the same
    // URL.
    EXPECT_EQ(SimpleFetch(c.url, {.outcome = &simple, .idleTimeoutMs = 500}), "");
    EXPECT_EQ(simple.failure, c.failure);
    EXPECT_TRUE(StartsWith(GbkToUtf8(simple.reason), c.reason)) << GbkToUtf8(simple.reason);
  }
}

TEST(Transport, IdleTimeOutOfTheCallerBoundsASilentServer) {
  RawHttpServer server;
  RawReply never;
  never.silent = true;
  server.AddReply(never);
  Text status;
  const auto start = std::chrono::steady_clock::now();
  // The whole-request limit is 30 s, but the 300 ms idle limit ends the wait, so the call returns
  // within 1.5 s.
  WebRequest(server.BaseUrl(), {.timeoutSeconds = 30, .status = &status, .idleTimeoutMs = 300});
  EXPECT_LT(SecondsSince(start), 1.5);
  EXPECT_EQ(status, web_request_status::k712NoResponse);
}

// The caller may give up a request at any moment: both procedures end it at
// once, saying how far it got and that it was given up.
TEST(Transport, AbortedRequestsEndAtOnce) {
  // The same abort check runs for both procedures against a server that never answers.
  for (const bool simple : {false, true}) {
    SCOPED_TRACE(simple ? "SimpleFetch" : "WebRequest");
    RawHttpServer server;
    RawReply never;
    never.silent = true;
    server.AddReply(never);
    const auto start = std::chrono::steady_clock::now();
    // Returns true once 0.2 s have passed. The call must then end within 1 s, long before any
    // time-out applies.
    const auto giveUp = [start] { return SecondsSince(start) > 0.2; };
    RequestOutcome outcome;
    if (simple) {
      SimpleFetch(server.BaseUrl(), {.outcome = &outcome, .aborted = giveUp});
    } else {
      WebRequest(server.BaseUrl(), {.outcome = &outcome, .aborted = giveUp});
    }
    EXPECT_LT(SecondsSince(start), 1.0);
    EXPECT_TRUE(outcome.aborted);
    // A given-up request counts as failure 712, with its own reason text.
    EXPECT_EQ(outcome.failure, 712);
    EXPECT_EQ(GbkToUtf8(outcome.reason), "已中止");
  }
  RequestOutcome whole;
  RawHttpServer server;
  RawReply ok;
  ok.bytes = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  server.AddReply(ok);
  // The callback never asks to give up, so a complete answer must leave outcome.aborted false.
  WebRequest(server.BaseUrl(), {.outcome = &whole, .aborted = [] { return false; }});
  EXPECT_FALSE(whole.aborted);
}

// Environment variables are per process; each test runs in its own.
class ScopedEnv {
 public:
  // The 1 overwrites any value already set. The destructor unsets the variable rather than
  // restoring an earlier value.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { unsetenv(name_); }

 private:
  const char* name_;
};

// http_proxy names the proxy server. Only proxyFromEnvironment makes the transport use it, and a
// matching no_proxy entry sends the host direct again.
TEST(Transport, EnvironmentProxyOnlyWhenAskedAndNotForNoProxyHosts) {
  RawHttpServer target;
  RawHttpServer proxy(RawHttpServer::Mode::kProxy);
  const ScopedEnv httpProxy("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.port()));
  struct Case {
    const char* name;
    bool fromEnvironment;
    const char* noProxy;  // null: unset
    bool viaProxy;
  };
  const Case kCases[] = {
      {"asked: through the proxy", true, nullptr, true},
      {"not asked: direct", false, nullptr, false},
      {"asked, host in no_proxy: direct", true, "127.0.0.1", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // no_proxy is set only for the third case and is unset at the end of each pass.
    if (c.noProxy != nullptr) setenv("no_proxy", c.noProxy, 1);
    target.AddReply(test::Ok("page"));
    target.AddReply(test::Ok("bytes"));
    // The proxy's request count carries over between cases, so only the increase is checked. Each
    // of the two calls adds one when it goes through the proxy.
    const size_t before = proxy.RequestCount();
    EXPECT_EQ(WebRequest(target.BaseUrl() + "/w", {.proxyFromEnvironment = c.fromEnvironment}),
              "page");
    EXPECT_EQ(SimpleFetch(target.BaseUrl() + "/s", {.proxyFromEnvironment = c.fromEnvironment}),
              "bytes");
    EXPECT_EQ(proxy.RequestCount() - before, c.viaProxy ? 2u : 0u);
    unsetenv("no_proxy");
  }
  // The proxy's first request is WebRequest's from the first case, sent in absolute form.
  EXPECT_EQ(proxy.Request(0).substr(0, proxy.Request(0).find("\r\n")),
            "GET " + target.BaseUrl() + "/w HTTP/1.1");
}

// For an https URL through https_proxy, the proxy sees only a CONNECT to the target's host and
// port. The TLS request then goes through the tunnel. The extra CA is cleared at the end for later
// tests.
TEST(Transport, HttpsThroughTheEnvironmentProxyOpensATunnel) {
  SetExtraCaFile(test::kTestCaFile);
  RawHttpServer target(RawHttpServer::Mode::kTls);
  RawHttpServer proxy(RawHttpServer::Mode::kProxy);
  const ScopedEnv httpsProxy("https_proxy", "http://127.0.0.1:" + std::to_string(proxy.port()));
  target.AddReply(test::Ok("secret"));
  EXPECT_EQ(WebRequest(target.BaseUrl() + "/s", {.proxyFromEnvironment = true}), "secret");
  ASSERT_EQ(proxy.RequestCount(), 1u);
  EXPECT_TRUE(StartsWith(proxy.Request(0), "CONNECT 127.0.0.1:" + std::to_string(target.port())));
  SetExtraCaFile("");
}

}  // namespace
}  // namespace jixia
