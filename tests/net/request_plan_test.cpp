// What a WebRequest or a SimpleFetch will do, worked out before it touches
// the network.
#include "net/internal/request_plan.h"

#include <gtest/gtest.h>

namespace jixia::net_internal {
namespace {

// Zero or less becomes 30 seconds. Otherwise seconds are multiplied by 1000 in long long, so
// 2147483647 seconds gives 2147483647000 ms without overflow. The connect limit and the idle limit
// both take that value.
TEST(RequestPlan, TimeoutZeroOrNegativeIsThirtySeconds) {
  struct Case {
    int seconds;
    long long ms;
  };
  constexpr Case kCases[] = {
      {0, 30000}, {-5, 30000}, {5, 5000}, {1, 1000}, {2147483647, 2147483647000LL}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.seconds);
    RequestPlan plan;
    ASSERT_TRUE(PlanWebRequest("http://h/", {.timeoutSeconds = c.seconds}, &plan));
    EXPECT_EQ(plan.connectTimeoutMs, c.ms);
    EXPECT_EQ(plan.idleTimeoutMs, c.ms);
  }
}

// Methods 0 to 3 select GET, POST, HEAD and PUT. Any number outside that range, such as 7 or -1,
// falls back to GET.
TEST(RequestPlan, VerbOutsideTableIsGet) {
  struct Case {
    int method;
    const char* verb;
  };
  constexpr Case kCases[] = {{0, "GET"}, {1, "POST"}, {2, "HEAD"},
                             {3, "PUT"}, {7, "GET"},  {-1, "GET"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.method);
    RequestPlan plan;
    ASSERT_TRUE(PlanWebRequest("http://h/", {.method = c.method}, &plan));
    EXPECT_EQ(plan.verb, c.verb);
  }
}

// The scheme matches regardless of case, and the port defaults to 80 or 443 by scheme. User info
// is dropped from the host, the fragment is dropped, a blank becomes %20, and a missing path
// becomes "/".
TEST(RequestPlan, SplitsHttpAndHttpsUrls) {
  struct Case {
    const char* url;
    bool secure;
    const char* host;
    int port;
    const char* object;
  };
  constexpr Case kCases[] = {
      {"http://a.b/x?y=1", false, "a.b", 80, "/x?y=1"},
      {"HTTPS://a.b", true, "a.b", 443, "/"},
      {"http://a.b?x=1", false, "a.b", 80, "/"},  // a query without a path is dropped
      {"http://a.b:8080/p#frag", false, "a.b", 8080, "/p"},
      {"https://u:p@a.b:444/", true, "a.b", 444, "/"},
      {"http://a.b/a b", false, "a.b", 80, "/a%20b"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    RequestPlan plan;
    ASSERT_TRUE(SplitRequestUrl(c.url, &plan));
    EXPECT_EQ(plan.secure, c.secure);
    EXPECT_EQ(plan.host, c.host);
    EXPECT_EQ(plan.port, c.port);
    EXPECT_EQ(plan.objectName, c.object);
  }
}

// Refused: schemes other than http and https, a missing scheme, an empty host, a non-numeric port,
// and a port above 65535.
TEST(RequestPlan, RejectsOtherSchemesAndUnsplittableUrls) {
  for (const char* url : {"ftp://a.b/", "a.b/x", "", "http://", "http:///x", "http://a.b:x/",
                          "http://a.b:70000/", "file:///etc/passwd"}) {
    SCOPED_TRACE(url);
    RequestPlan plan;
    EXPECT_FALSE(SplitRequestUrl(url, &plan));
  }
}

// Giving a cookies pointer selects libcurl's cookie engine, and noRedirect clears followRedirects.
// A proxy user and password together make proxyLogin given.
TEST(RequestPlan, SwitchesFollowTheArguments) {
  Text cookies;
  RequestPlan plan;
  ASSERT_TRUE(PlanWebRequest("http://h/",
                             {.cookies = &cookies,
                              .noRedirect = true,
                              .userName = "u",
                              .proxyUser = "pu",
                              .proxyPassword = "pp"},
                             &plan));
  EXPECT_EQ(plan.cookieMode, CookieMode::kEngine);
  EXPECT_FALSE(plan.followRedirects);
  EXPECT_FALSE(plan.server.Given());  // a user name alone sets none
  EXPECT_TRUE(plan.proxyLogin.Given());

  // The same plan is reused, so this shows PlanWebRequest overwrites these fields rather than
  // keeping the earlier call's values.
  ASSERT_TRUE(PlanWebRequest("http://h/", {}, &plan));
  EXPECT_EQ(plan.cookieMode, CookieMode::kHeaderTextOnly);
  EXPECT_TRUE(plan.followRedirects);
}

// The two procedures keep cookies the opposite way round: WebRequest hands
// given cookies to libcurl's engine, SimpleFetch keeps libcurl's engine for
// the requests without cookies of the caller.
TEST(RequestPlan, CookieEngineByProcedure) {
  Text cookies = "a=1";
  RequestPlan plan;
  // With caller cookies, SimpleFetch sends them as header text, copied into cookieText. Without
  // them it uses the engine, and an empty URL fails planning.
  ASSERT_TRUE(PlanSimpleFetch("http://h/", {.cookies = &cookies}, &plan));
  EXPECT_EQ(plan.cookieMode, CookieMode::kHeaderTextOnly);
  EXPECT_EQ(plan.cookieText, "a=1");
  ASSERT_TRUE(PlanSimpleFetch("http://h/", {}, &plan));
  EXPECT_EQ(plan.cookieMode, CookieMode::kEngine);
  EXPECT_FALSE(PlanSimpleFetch("", {}, &plan));
}

}  // namespace
}  // namespace jixia::net_internal
