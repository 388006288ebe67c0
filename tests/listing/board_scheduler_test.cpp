// The scheduler of many boards: one request at a time against a site, sites
// at the same time, results in order, and a cancel that ends what runs.
#include "listing/board_scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "listing_test_support.h"

namespace jixia::test {
namespace {

using std::chrono::milliseconds;

ListingSource BoardOn(const std::string& host, const std::string& name) {
  ListingSource s;
  s.site = host;
  s.board = name;
  s.design = &DesignOf(BoardPageId::D1Deals);
  s.urlPrefix = "http://" + host + "/" + name + "-";
  s.urlSuffix = ".html";
  s.mainPattern = "<i>(.*?)=(.*?)</i>";
  s.fields = {{From::Main, 1, {}, 1}, {From::Main, 2, {}, 2}};
  s.openColumn = 2;
  return s;
}

// A fetcher that takes `delay` a page and counts requests running at once,
// per host and overall.
struct CountingSites {
  // The mutex guards both maps and both counters, and the cancel test's wait loop reads allRunning
  // under it too.
  std::mutex mutex;
  std::map<std::string, int> running;
  // Per host, the highest number of requests seen in flight together; mostOverall is the same
  // count taken across all hosts.
  std::map<std::string, int> mostAtOnce;
  int allRunning = 0;
  int mostOverall = 0;
  // How long each request is held; the cancel test lengthens it so a request stays in flight, then
  // shortens it for the later fetch.
  milliseconds delay{30};

  PageFetcher Fetcher() {
    return [this](const PageRequest& request) {
      const std::string host = request.url.substr(7, request.url.find('/', 7) - 7);
      {
        std::lock_guard<std::mutex> lock(mutex);
        // Counts go up before the wait and down after it, so running[host] is the number in flight
        // at this moment.
        mostAtOnce[host] = std::max(mostAtOnce[host], ++running[host]);
        mostOverall = std::max(mostOverall, ++allRunning);
      }
      // The default answer: one "a=/x" row with status 200, replaced only if the request is
      // aborted during the wait.
      FetchedPage page{"<i>a=/x</i>", "200 OK", RequestOutcome::Answer(200)};
      const auto end = std::chrono::steady_clock::now() + delay;
      // Polling every 2 ms lets an abort cut even the 20-second delay short; aborted is checked
      // before it is called because a request may carry none.
      while (std::chrono::steady_clock::now() < end) {
        if (request.aborted && request.aborted()) {
          // An aborted page has an empty body and is flagged aborted; the cancel test expects no
          // failure reported for it.
          page = {Text(), "", RequestOutcome::Failure(712)};
          page.outcome.aborted = true;
          break;
        }
        std::this_thread::sleep_for(milliseconds(2));
      }
      std::lock_guard<std::mutex> lock(mutex);
      --running[host];
      --allRunning;
      return page;
    };
  }
};

// Nine boards, three on each of three hosts, with four workers. Results must come back by index 0
// to 8 even though hosts run together, each host must never have two requests at once, and more
// than one request must have overlapped overall.
TEST(BoardScheduler, OneRequestAtATimeASiteSitesAtTheSameTimeResultsInOrder) {
  std::vector<ListingSource> sources;
  for (const char* host : {"a.test", "b.test", "c.test"}) {
    for (const char* board : {"one", "two", "three"}) sources.push_back(BoardOn(host, board));
  }
  std::vector<const ListingSource*> boards;
  for (const ListingSource& s : sources) boards.push_back(&s);
  CountingSites sites;
  BoardFetchSettings settings;
  settings.pages = "2";
  settings.fetch = sites.Fetcher();
  std::vector<size_t> order;
  FetchBoardsInOrder(boards, settings, 4, [&](size_t index, FetchedBoard& board) {
    order.push_back(index);
    EXPECT_EQ(&board.Source(), boards[index]);
    EXPECT_EQ(board.Rows().size(), 2u);
  });
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  for (const auto& [host, most] : sites.mostAtOnce) {
    SCOPED_TRACE(host);
    EXPECT_EQ(most, 1);
  }
  EXPECT_GT(sites.mostOverall, 1);
}

// Both boards are on one host, so "queued" must wait behind "slow" and is still queued when the
// cancel comes.
TEST(BoardScheduler, CancelAllEndsTheRequestsInFlightAndWhatIsQueued) {
  const ListingSource slow = BoardOn("a.test", "slow");
  const ListingSource queued = BoardOn("a.test", "queued");
  CountingSites sites;
  sites.delay = milliseconds(20000);
  BoardFetchSettings settings;
  settings.pages = "3";
  settings.fetch = sites.Fetcher();
  std::mutex mutex;
  std::vector<FetchReport> reports;
  BoardScheduler scheduler(2);
  for (const ListingSource* source : {&slow, &queued}) {
    scheduler.Submit(*source, settings, [&](FetchedBoard& board) {
      std::lock_guard<std::mutex> lock(mutex);
      reports.push_back(board.Report());
    });
  }
  // Spin until the first request is in flight, so the cancel meets one running fetch and one
  // waiting fetch.
  while (true) {
    std::lock_guard<std::mutex> lock(sites.mutex);
    if (sites.allRunning == 1) break;
  }
  const auto start = std::chrono::steady_clock::now();
  scheduler.CancelAll();
  scheduler.WaitIdle();
  // With a 20-second delay, finishing well under a second shows the request in flight was given up
  // rather than waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));
  ASSERT_EQ(reports.size(), 2u);
  for (const FetchReport& report : reports) {
    // Both fetches stop before page 1: the running one lost its first request, and the queued one
    // never asked.
    EXPECT_EQ(report.stoppedBefore, 1);
    EXPECT_TRUE(report.failures.empty());
  }
  // A fetch submitted after the cancel runs as usual.
  sites.delay = milliseconds(1);
  std::atomic<size_t> rows{0};
  scheduler.Submit(slow, settings, [&](FetchedBoard& board) { rows = board.Rows().size(); });
  scheduler.WaitIdle();
  EXPECT_EQ(rows, 3u);
}

}  // namespace
}  // namespace jixia::test
