// The engine's threads against loopback sites: the scheduler asks one page of
// a site at a time and several sites at once, a fetch hands out its rows page
// by page and ends before its next page once cancelled, and the feed carries
// every step of every fetch to a reader thread in order. Built with
// ThreadSanitizer too (scripts/test --tsan), so the hand-overs are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "listing/beside_worker.h"
#include "listing/board_feed.h"
#include "listing/board_scheduler.h"
#include "listing/plain_ui.h"
#include "tests/support/list_site.h"
#include "text/codepage.h"

namespace jixia::test {
namespace {

using namespace std::chrono_literals;

// A board over a list site's pages: title (group 2) in column 1, link
// (group 1) in column 2; 易语言源码区's page, so it has a progress bar.
ListingSource SiteSource(const ListSite& site) {
  ListingSource source;
  source.design = &DesignOf(BoardPageId::ForumASource);
  source.urlPrefix = site.Prefix();
  source.urlSuffix = ".html";
  source.mainPattern = R"re(<li><a href="([^"]+)">([^<]*)</a></li>)re";
  source.fields = {{From::Main, 2, {}, 1}, {From::Main, 1, {}, 2}};
  source.openColumn = 2;
  return source;
}

TEST(BoardScheduler, AsksOnePageOfASiteAtATimeAndSitesAtOnce) {
  ListSite a, b;
  a.Hold(1);
  b.Hold(1);
  const ListingSource first = SiteSource(a), second = SiteSource(a), other = SiteSource(b);
  BoardScheduler scheduler(4);
  std::mutex mutex;
  std::vector<size_t> rows;
  auto done = [&](FetchedBoard& board) {
    std::lock_guard lock(mutex);
    rows.push_back(board.Rows().size());
  };
  for (const ListingSource* source : {&first, &second, &other}) {
    scheduler.Submit(*source, {.pages = "2"}, done);
  }
  // Both sites wait at once; the second board of the first site has not asked.
  ASSERT_TRUE(a.WaitUntilWaiting(1, 5s));
  ASSERT_TRUE(b.WaitUntilWaiting(1, 5s));
  EXPECT_EQ(a.Requested(), std::vector<int>{1});
  a.Release(1);
  b.Release(1);
  scheduler.WaitIdle();
  EXPECT_EQ(a.Requested(), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(a.MostAtOnce(), 1);
  EXPECT_EQ(rows, (std::vector<size_t>{6, 6, 6}));
}

TEST(FetchBoard, HandsOutItsRowsPageByPage) {
  ListSite site;
  const ListingSource source = SiteSource(site);
  std::vector<FetchStep> steps;
  const FetchedBoard board =
      FetchBoard(source, {.pages = "3", .onStep = [&](FetchStep&& s) { steps.push_back(s); }});
  ASSERT_EQ(steps.size(), 4u);
  const struct {
    int page, firstRow, rows, progress;
  } kSteps[] = {{1, 0, 0, 0}, {2, 0, 3, 2 + 3}, {3, 3, 3, 5 + 3}, {0, 6, 3, 8 + 3}};
  std::vector<std::vector<Text>> rows;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].page, kSteps[i].page);
    EXPECT_EQ(steps[i].pages, 3);
    EXPECT_EQ(steps[i].firstRow, kSteps[i].firstRow);
    EXPECT_EQ(static_cast<int>(steps[i].rows.size()), kSteps[i].rows);
    EXPECT_EQ(steps[i].progress, kSteps[i].progress);
    rows.insert(rows.end(), steps[i].rows.begin(), steps[i].rows.end());
  }
  ASSERT_EQ(rows.size(), board.Rows().size());
  for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r][1], board.Rows()[r].cells[1]);
  EXPECT_EQ(rows.back()[1], Utf8ToGbk(ListSiteTitle(3, 3)));
}

// Nobody watches the steps: each page is read while the next is requested,
// and the board is the same, row for row and page for page, as when a page
// is read before the next is asked for.
TEST(FetchBoard, PagesReadBesideTheRequestsLandInOrder) {
  ListSite site;
  site.SetStatus(4, "500 Internal Server Error");
  const ListingSource source = SiteSource(site);
  const FetchedBoard beside = FetchBoard(source, {.pages = "12"});
  const FetchedBoard inTurn = FetchBoard(source, {.pages = "12", .onStep = [](FetchStep&&) {}});
  ASSERT_EQ(beside.Rows().size(), 33u);
  ASSERT_EQ(beside.Rows().size(), inTurn.Rows().size());
  for (size_t r = 0; r < beside.Rows().size(); ++r) {
    EXPECT_EQ(beside.Rows()[r].cells, inTurn.Rows()[r].cells);
    EXPECT_EQ(beside.Rows()[r].page, inTurn.Rows()[r].page);
  }
  ASSERT_EQ(beside.Report().pages.size(), 12u);
  for (size_t p = 0; p < 12; ++p) {
    EXPECT_EQ(beside.Report().pages[p].posts, p == 3 ? 0 : 3);
    EXPECT_TRUE(beside.Report().pages[p].parsed);
  }
  ASSERT_EQ(beside.Report().failures.size(), 1u);
  EXPECT_EQ(beside.Report().failures[0].page, 4);
}

// A page read beside is read once the next request has gone out (the
// fetcher tells), while that request waits for its answer; a fetcher that
// never tells still has every page read, in order.
TEST(ListingFetch, APageIsReadWhileTheNextRequestIsOut) {
  ListingSource source;
  source.design = &DesignOf(BoardPageId::ForumASource);
  source.urlPrefix = "http://x.test/p";
  source.urlSuffix = ".html";
  source.mainPattern = R"re(<li>([^<]*)</li>)re";
  source.fields = {{From::Main, 1, {}, 1}};
  for (const bool tells : {true, false}) {
    SCOPED_TRACE(tells ? "the fetcher tells" : "the fetcher never tells");
    PlainBoard board;
    board.pageCount = "4";
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> read;  // pages read, in the order they were read
    std::vector<bool> readEarly;
    std::vector<bool> readWhileOut;
    ListingBindings bindings = board.Bind([&](const PageRequest& request) {
      const int page = std::stoi(request.url.substr(source.urlPrefix.size()));
      const auto previousRead = [&] { return page == 1 || std::ranges::count(read, page - 1); };
      if (tells && request.sent) {
        std::unique_lock lock(mutex);
        // Until the request is out, the page before is not read.
        readEarly.push_back(page > 1 && changed.wait_for(lock, 50ms, previousRead));
        lock.unlock();
        request.sent();
        lock.lock();
        readWhileOut.push_back(changed.wait_for(lock, 5s, previousRead));
      }
      return FetchedPage{"<li>row " + std::to_string(page) + "</li>", "200 OK",
                         RequestOutcome::Answer(200)};
    });
    bindings.readBeside = true;
    bindings.pageRead = [&](int page, int, int) {
      std::lock_guard lock(mutex);
      read.push_back(page);
      changed.notify_all();
    };
    const FetchReport report = ListingFetch(source, bindings);
    EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(readEarly, tells ? std::vector<bool>(4, false) : std::vector<bool>{});
    EXPECT_EQ(readWhileOut, tells ? std::vector<bool>(4, true) : std::vector<bool>{});
    EXPECT_EQ(board.list.RowCount(), 4);
    EXPECT_EQ(report.pages.size(), 4u);
  }
}

// A job that throws hands its exception to the next wait; the worker goes on.
TEST(BesideWorker, RunsOneJobAtATimeInOrderAndHandsOnWhatAJobThrew) {
  BesideWorker worker;
  std::vector<int> done;
  for (int i = 0; i < 50; ++i) worker.Start([&done, i] { done.push_back(i); });
  worker.Wait();
  EXPECT_EQ(done.size(), 50u);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  worker.Start([] { throw std::runtime_error("page"); });
  EXPECT_THROW(worker.Wait(), std::runtime_error);
  worker.Start([&done] { done.push_back(50); });
  worker.Wait();
  EXPECT_EQ(done.back(), 50);
}

// Beyond the jobs allowed to wait, Start holds its caller (a fetch keeps no
// more pages in memory than that).
TEST(BesideWorker, StartHoldsTheCallerWhileTheQueueIsFull) {
  BesideWorker worker(1);
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  worker.Start([released] { released.wait(); });
  worker.Start([] {});
  std::atomic<bool> queued{false};
  std::thread caller([&] {
    worker.Start([] {});
    queued = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(queued);
  release.set_value();
  caller.join();
  EXPECT_TRUE(queued);
  worker.Wait();
}

TEST(FetchBoard, ACancelledFetchEndsAtOnceKeepingItsRows) {
  enum class Switch { Own, Scheduler };
  for (const Switch which : {Switch::Own, Switch::Scheduler}) {
    SCOPED_TRACE(which == Switch::Own ? "own switch" : "CancelAll");
    ListSite site;
    site.Hold(2);
    const ListingSource source = SiteSource(site);
    BoardScheduler scheduler(2);
    auto cancel = std::make_shared<FetchCancel>();
    std::mutex mutex;
    std::vector<FetchReport> reports;
    auto done = [&](FetchedBoard& board) {
      std::lock_guard lock(mutex);
      reports.push_back(board.Report());
    };
    scheduler.Submit(source, {.pages = "5", .cancel = cancel}, done);
    scheduler.Submit(source, {.pages = "5"}, done);  // queued behind it, same site
    ASSERT_TRUE(site.WaitUntilWaiting(2, 5s));
    if (which == Switch::Own) {
      cancel->Cancel();
    } else {
      scheduler.CancelAll();
    }
    // The request in flight is given up at once: the fetch ends without it.
    for (;;) {
      std::lock_guard lock(mutex);
      if (!reports.empty()) break;
    }
    site.Release(2);
    scheduler.WaitIdle();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].stoppedBefore, 2);
    EXPECT_EQ(reports[0].pages.size(), 1u);
    EXPECT_TRUE(reports[0].failures.empty());
    // The switch of one fetch leaves the next one be; CancelAll ends it too.
    if (which == Switch::Own) {
      EXPECT_EQ(site.Requested(), (std::vector<int>{1, 2, 1, 2, 3, 4, 5}));
    } else {
      EXPECT_EQ(reports[1].stoppedBefore, 1);
      EXPECT_EQ(site.Requested(), (std::vector<int>{1, 2}));
    }
  }
}

TEST(BoardScheduler, WaitIdleForGivesUpInTimeAndCancelEndsTheRequestInFlight) {
  ListSite site;
  site.Hold(1);
  const ListingSource source = SiteSource(site);
  BoardScheduler scheduler(1);
  scheduler.Submit(source, {}, {});
  ASSERT_TRUE(site.WaitUntilWaiting(1, 5s));
  EXPECT_FALSE(scheduler.WaitIdleFor(100ms));
  // Cancelling gives up the request in flight too.
  scheduler.CancelAll();
  EXPECT_TRUE(scheduler.WaitIdleFor(1s));
  site.Release(1);
}

// What a reader thread took from a feed, by ticket.
struct Taken {
  std::vector<int> pages;  // the step pages, in order
  size_t rows = 0;
  bool ended = false;
  bool wokenForEnd = false;
};

TEST(BoardFeed, CarriesEveryStepOfEveryFetchToTheReaderInOrder) {
  ListSite sites[3];
  std::vector<ListingSource> sources;
  for (ListSite& site : sites) sources.push_back(SiteSource(site));
  auto feed = std::make_shared<BoardFeed>();
  std::mutex mutex;
  std::condition_variable woken;
  int wakes = 0, endWakes = 0;
  feed->SetWake([&](bool ended) {
    std::lock_guard lock(mutex);
    ++wakes;
    endWakes += ended ? 1 : 0;
    woken.notify_all();
  });
  auto owner = std::make_shared<int>(0);
  const std::weak_ptr<int> watched = owner;
  std::map<long long, Taken> taken;
  std::thread reader([&] {
    int ended = 0;
    while (ended < 3) {
      {
        std::unique_lock lock(mutex);
        woken.wait_for(lock, 10ms, [&] { return wakes > 0; });
        wakes = 0;
      }
      for (FeedItem& item : feed->Take()) {
        Taken& t = taken[item.ticket];
        if (item.ended) {
          t.ended = true;
          ++ended;
          continue;
        }
        t.pages.push_back(item.step.page);
        t.rows += item.rows.size();
        for (const FeedRow& row : item.rows) {
          EXPECT_EQ(row.size(), sources[0].Columns().size());
          EXPECT_EQ(row[1].shown.rfind("标题 ", 0), 0u);
        }
      }
    }
  });
  {
    BoardScheduler scheduler(3);
    for (long long ticket = 1; ticket <= 3; ++ticket) {
      FetchIntoFeed(scheduler, sources[ticket - 1], {.pages = std::to_string(ticket + 1)}, feed,
                    ticket, owner);
    }
    owner.reset();
    scheduler.WaitIdle();
  }
  reader.join();
  for (long long ticket = 1; ticket <= 3; ++ticket) {
    SCOPED_TRACE(ticket);
    std::vector<int> pages;
    for (int page = 1; page <= ticket + 1; ++page) pages.push_back(page);
    pages.push_back(0);
    EXPECT_EQ(taken[ticket].pages, pages);
    EXPECT_EQ(taken[ticket].rows, static_cast<size_t>(3 * (ticket + 1)));
    EXPECT_TRUE(taken[ticket].ended);
  }
  EXPECT_EQ(endWakes, 3);
  // What kept the sources alive went with the fetches.
  EXPECT_TRUE(watched.expired());
  // Once cleared, the wake never runs again.
  feed->SetWake({});
  feed->Post(FeedItem{7});
  feed->Post(FeedItem{
      7, {}, {}, std::make_shared<const FetchedBoard>(FetchedRows(sources[0], 0), FetchReport{})});
  EXPECT_EQ(endWakes, 3);
  EXPECT_EQ(feed->Take().size(), 2u);
}

}  // namespace
}  // namespace jixia::test
