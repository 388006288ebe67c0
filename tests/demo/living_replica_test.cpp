// The replica lives: boards of 30 to 80 pages whose pages past the end list
// the last page again, and new posts at the top as the (pinned) clock moves.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <set>

#include "demo/demo_sites.h"
#include "demo/demo_tls_paths.h"
#include "demo/post_records.h"

namespace jixia::demo {
namespace {

constexpr std::time_t kClock = 1709690400;  // 2024-03-06 10:00 in UTC+8

// The post ids a listing page of the plain-HTTP deal site D1 names, in order
// of first appearance.
class D1At {
 public:
  explicit D1At(std::time_t clock) {
    DemoOptions options;
    for (const DemoService& service : DemoServices()) options.ports[service.key] = 0;
    options.certFile = kDemoCertFile;
    options.keyFile = kDemoKeyFile;
    options.now = clock;
    std::string error;
    started_ = sites_.Start(options, &error);
    EXPECT_TRUE(started_) << error;
  }

  std::vector<int> Ids(int page) {
    httplib::Client client("http://" + sites_.Host("d1"));
    const auto reply = client.Get("/licai/page/" + std::to_string(page));
    if (!reply || reply->status != 200) return {};
    std::vector<int> ids;
    std::set<int> seen;
    const std::regex number(R"(/licai/(\d{8,})\.html)");
    for (std::sregex_iterator it(reply->body.begin(), reply->body.end(), number), end; it != end;
         ++it) {
      const int id = std::stoi((*it)[1]);
      if (seen.insert(id).second) ids.push_back(id);
    }
    return ids;
  }

 private:
  DemoSites sites_;
  bool started_ = false;
};

TEST(LivingReplica, BoardsHaveThirtyToEightyPagesAndRepeatTheLastPastTheEnd) {
  const RecordSettings settings{1, kClock, true};
  std::set<int> counts;
  for (const SiteKey site : {SiteKey::ForumA, SiteKey::ForumB, SiteKey::SiteC, SiteKey::D1,
                             SiteKey::D2, SiteKey::D3, SiteKey::D4}) {
    for (int slot = 0; slot < 8; ++slot) {
      const int last = LastPage(settings, site, slot);
      EXPECT_GE(last, kFewestPages);
      EXPECT_LE(last, kMostPages);
      counts.insert(last);
    }
  }
  EXPECT_GT(counts.size(), 10u);

  D1At d1(kClock);
  const int last = LastPage(settings, SiteKey::D1, 0);
  const std::vector<int> lastPage = d1.Ids(last);
  ASSERT_GE(lastPage.size(), 15u);
  EXPECT_NE(d1.Ids(last - 1), lastPage);
  for (const int past : {last + 1, kMostPages + 5, 999999999}) {
    SCOPED_TRACE(past);
    EXPECT_EQ(d1.Ids(past), lastPage);
  }
  EXPECT_TRUE(d1.Ids(0).empty());
}

TEST(LivingReplica, NewPostsArriveAtTheTopAsTheClockMovesAndAPinnedClockRepeats) {
  const std::vector<int> before = D1At(kClock).Ids(1);
  ASSERT_GE(before.size(), 15u);
  EXPECT_EQ(D1At(kClock).Ids(1), before);

  const std::vector<int> later = D1At(kClock + 40 * 60).Ids(1);
  ASSERT_FALSE(later.empty());
  // At least five posts (one every three to eight minutes) are new, above the
  // old first post, which moved down.
  size_t newPosts = 0;
  while (newPosts < later.size() && later[newPosts] > before.front()) ++newPosts;
  EXPECT_GE(newPosts, 5u);
  EXPECT_LE(newPosts, 14u);
  ASSERT_LT(newPosts, later.size());
  EXPECT_EQ(later[newPosts], before.front());
  EXPECT_EQ(later[newPosts + 1], before[1]);
}

}  // namespace
}  // namespace jixia::demo
