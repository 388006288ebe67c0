// Fetching and opening from the main window, against loopback list sites:
// rows page by page with the progress rule and the page indicator, titles
// through the caption, double-clicks, boards of several sites filling at the
// same time while the window answers, 停止 and closing at once against a site
// that does not answer, failed pages, and the page-count field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "gui/main_window/main_window.h"
#include "gui/toolkit/progress_bar_widget.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/toolkit.h"
#include "tests/gui/main_window/window_test_support.h"
#include "tests/support/list_site.h"
#include "text/codepage.h"

namespace jixia {
namespace {

using namespace std::chrono_literals;
using test::Find;
using test::FixtureSource;
using test::FixtureTitle;
using test::ListSite;

constexpr auto U = &FromUtf8;

// Column texts of a list, one vector a row.
std::vector<std::vector<Text>> Rows(const ReportListView& list, int columns) {
  std::vector<std::vector<Text>> rows;
  for (int r = 0; r < list.RowCount(); ++r) {
    std::vector<Text>& row = rows.emplace_back();
    for (int c = 0; c < columns; ++c) row.push_back(list.Cell(r, c));
  }
  return rows;
}

// The rows a fetch of `pages` pages of `perPage` rows gives.
std::vector<std::vector<Text>> ExpectedRows(const std::string& prefix, int pages, int perPage,
                                            int firstPage = 1) {
  std::vector<std::vector<Text>> rows;
  for (int k = firstPage; k < firstPage + pages; ++k) {
    for (int i = 1; i <= perPage; ++i) {
      rows.push_back({std::to_string(rows.size() + 1), FixtureTitle(k, i),
                      prefix + std::to_string(k) + ".html#" + std::to_string(i)});
    }
  }
  return rows;
}

QString StatusOf(const MainWindow& window, const char* list) {
  return window.findChild<QLabel*>(U("status ") + U(list))->text();
}

// Types `text` into `field` one character at a time, as keys arrive.
void Type(QWidget* field, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
  }
}

void SetPages(MainWindow& window, const char* box, int pages) {
  Find<QLineEdit>(&window, box)->setText(QString::number(pages));
}

TEST(WindowFetch, FillsTheListWithNumberedRowsPageByPage) {
  ListSite site;
  site.Hold(2);
  MainWindow window({FixtureSource(BoardPageId::ForumASoftware, site.Prefix())});
  window.show();
  auto* list = Find<ReportListView>(&window, "超级列表框2");
  SetPages(window, "编辑框2", 2);
  test::MessageBoxWatcher watcher;
  test::ClickVisible(Find<QPushButton>(&window, "按钮2"));

  // Page 1's rows are shown while page 2 is on its way.
  ASSERT_TRUE(site.WaitUntilWaiting(2, 5s));
  ASSERT_TRUE(test::WaitUntil([&] { return list->RowCount() == 3; }));
  EXPECT_EQ(StatusOf(window, "超级列表框2"), QStringLiteral("2/2"));
  EXPECT_EQ(Find<QPushButton>(&window, "按钮2")->text(), U("停止"));
  site.Release(2);
  ASSERT_TRUE(test::WaitForFetches(window));
  EXPECT_EQ(site.Requested(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Rows(*list, 3), ExpectedRows(site.Prefix(), 2, 3));
  EXPECT_EQ(list->model()->index(0, 1).data().toString(), U("标题 1-1"));
  // Last row: the three rows before it on page 2's third post: 5 + 3.
  EXPECT_EQ(Find<ProgressBarWidget>(&window, "进度条2")->Position(), 5 + 3);
  EXPECT_EQ(Find<QPushButton>(&window, "按钮2")->text(), U("获取"));
  EXPECT_EQ(StatusOf(window, "超级列表框2"), QString());
  EXPECT_TRUE(watcher.seen().empty());
}

TEST(WindowFetch, ProgressBarShowsRowsBeforePlusPostNumberAndStaysFull) {
  const struct {
    int pages, perPage, bar;
  } kCases[] = {{1, 1, 1}, {1, 5, 4 + 5}, {1, 40, 39 + 40}, {3, 40, 100}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.pages << " x " << c.perPage);
    ListSite site;
    site.SetRowsPerPage(c.perPage);
    MainWindow window({FixtureSource(BoardPageId::ForumASource, site.Prefix())});
    SetPages(window, "编辑框1", c.pages);
    Find<QPushButton>(&window, "按钮1")->click();
    ASSERT_TRUE(test::WaitForFetches(window));
    EXPECT_EQ(Find<ReportListView>(&window, "超级列表框1")->RowCount(), c.pages * c.perPage);
    EXPECT_EQ(Find<ProgressBarWidget>(&window, "进度条1")->Position(), c.bar);
  }
}

TEST(WindowFetch, TitlesThroughTheCaptionLeaveItAtTheLastRowsTitle) {
  ListSite site;
  MainWindow window({FixtureSource(BoardPageId::ForumBNewest, site.Prefix(), true)});
  SetPages(window, "编辑框9", 2);
  Find<QPushButton>(&window, "按钮9")->click();
  ASSERT_TRUE(test::WaitForFetches(window));

  auto* list = Find<ReportListView>(&window, "超级列表框9");
  EXPECT_EQ(Rows(*list, 3), ExpectedRows(site.Prefix(), 2, 3));
  EXPECT_EQ(window.windowTitle(), U("标题 2-3"));
  EXPECT_EQ(window.GetCaption(), FixtureTitle(2, 3));
}

TEST(WindowFetch, DoubleClickHandsTheOpenerTheSelectedRowsAddress) {
  ListSite site;
  test::RecordingOpener opener;
  MainWindow window({FixtureSource(BoardPageId::SiteCSoftware, site.Prefix())},
                    test::Services(&opener));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  test::ClickVisible(Find<QPushButton>(&window, "按钮6"));
  ASSERT_TRUE(test::WaitForFetches(window));
  auto* list = Find<ReportListView>(&window, "超级列表框6");
  ASSERT_EQ(list->RowCount(), 3);

  // Through the window, as a person's double-click arrives: press, release,
  // second press as a double-click, release.
  const QPoint row =
      list->viewport()->mapTo(&window, list->visualRect(list->model()->index(1, 0)).center());
  QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, row);
  ASSERT_EQ(opener.addresses.size(), 1u);
  EXPECT_EQ(opener.addresses[0], site.Prefix() + "1.html#2");
  EXPECT_EQ(list->SelectedRow(), 1);
}

// Two boards of two sites fill at the same time; a third board's 获取 during
// them starts at once and ends first; a board of a site already fetching
// waits its turn (one request at a time a site).
TEST(WindowFetch, BoardsOfDifferentSitesFillAtTheSameTime) {
  ListSite a, b, c;
  a.Hold(2);
  b.Hold(2);
  MainWindow window({FixtureSource(BoardPageId::ForumASource, a.Prefix()),
                     FixtureSource(BoardPageId::ForumAShare, a.Prefix()),
                     FixtureSource(BoardPageId::SiteCSoftware, b.Prefix()),
                     FixtureSource(BoardPageId::D1Deals, c.Prefix())});
  window.show();
  for (const char* box : {"编辑框1", "编辑框3", "编辑框6", "编辑框18"}) SetPages(window, box, 3);
  Find<QPushButton>(&window, "按钮1")->click();
  Find<QPushButton>(&window, "按钮6")->click();
  ASSERT_TRUE(a.WaitUntilWaiting(2, 5s));
  ASSERT_TRUE(b.WaitUntilWaiting(2, 5s));
  auto* first = Find<ReportListView>(&window, "超级列表框1");
  auto* second = Find<ReportListView>(&window, "超级列表框6");
  ASSERT_TRUE(test::WaitUntil([&] { return first->RowCount() == 3 && second->RowCount() == 3; }));

  // Same site as the first board: it waits for the first to end.
  Find<QPushButton>(&window, "按钮3")->click();
  EXPECT_EQ(StatusOf(window, "超级列表框3"), U("排队"));
  // Another site: it fills while both wait.
  Find<QPushButton>(&window, "按钮16")->click();
  auto* third = Find<ReportListView>(&window, "超级列表框18");
  ASSERT_TRUE(test::WaitUntil([&] { return third->RowCount() == 9; }));
  EXPECT_EQ(window.RunningFetches(), 3);
  EXPECT_EQ(a.Requested(), (std::vector<int>{1, 2}));

  a.Release(2);
  b.Release(2);
  ASSERT_TRUE(test::WaitForFetches(window));
  EXPECT_EQ(Rows(*first, 3), ExpectedRows(a.Prefix(), 3, 3));
  EXPECT_EQ(Rows(*second, 3), ExpectedRows(b.Prefix(), 3, 3));
  EXPECT_EQ(Rows(*Find<ReportListView>(&window, "超级列表框3"), 3), ExpectedRows(a.Prefix(), 3, 3));
  EXPECT_EQ(a.MostAtOnce(), 1);
}

// The time since a fixed point, in milliseconds, less the time the calling
// thread has waited for a core: what a loaded machine took away is not
// counted, the time the thread ran or slept in a wait of its own is.
double ThreadOwnMs() {
  std::ifstream stat("/proc/thread-self/schedstat");
  unsigned long long ranNs = 0, queuedNs = 0;
  stat >> ranNs >> queuedNs;
  EXPECT_TRUE(stat) << "the kernel keeps no scheduler statistics";
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::milli>(since).count() - queuedNs / 1e6;
}

// How soon the window answers while it fetches: 50 ms; four times that when
// built with the address sanitizer, whose checks slow the window's own code
// down about as much (a window that waits for its fetches takes hundreds of
// milliseconds either way).
#if defined(__SANITIZE_ADDRESS__)
constexpr double kAnswerWithinMs = 200;
#else
constexpr double kAnswerWithinMs = 50;
#endif

// While boards of three sites fetch, the window answers every event within
// 50 ms: two ticks of a 5 ms timer are never further apart than that, less
// the time the window's thread waited for a core (a loaded machine is not the
// window's delay). The best of three fetches counts, because a virtual
// machine's host may also hold a thread while it runs (faulting its memory
// in); a window that waits for a fetch is slow in every round. The window is
// painted before, as it is before anyone clicks in it.
TEST(WindowFetch, TheWindowAnswersDuringFetches) {
  ListSite sites[3];
  std::vector<ListingSource> sources;
  const BoardPageId boards[] = {BoardPageId::ForumASource, BoardPageId::SiteCSoftware,
                                BoardPageId::D1Deals};
  for (int i = 0; i < 3; ++i) {
    sites[i].SetRowsPerPage(40);
    sites[i].SetDelay(3ms);
    sources.push_back(FixtureSource(boards[i], sites[i].Prefix()));
  }
  MainWindow window(sources);
  window.show();
  test::Reveal(Find<QWidget>(&window, "超级列表框1"));
  for (const char* box : {"编辑框1", "编辑框6", "编辑框18"}) SetPages(window, box, 30);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.repaint();
  QCoreApplication::processEvents();

  std::vector<double> rounds;
  for (int round = 0; round < 3; ++round) {
    // The window's own event loop runs until the fetches end: nothing of the
    // test's sleeps between the ticks.
    QEventLoop loop;
    double last = ThreadOwnMs(), longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const double now = ThreadOwnMs();
      longest = std::max(longest, now - last);
      last = now;
      if (window.RunningFetches() == 0) loop.quit();
    });
    tick.start(5);
    QTimer::singleShot(30000, &loop, [&] { loop.exit(1); });
    for (const char* button : {"按钮1", "按钮6", "按钮16"}) {
      Find<QPushButton>(&window, button)->click();
    }
    ASSERT_EQ(loop.exec(), 0) << "the fetches did not end";
    tick.stop();
    EXPECT_EQ(Find<ReportListView>(&window, "超级列表框1")->RowCount(), 30 * 40);
    rounds.push_back(longest);
  }
  EXPECT_LT(*std::min_element(rounds.begin(), rounds.end()), kAnswerWithinMs)
      << "answered after " << ::testing::PrintToString(rounds) << " ms";
}

// 停止 ends the fetch at once while a request waits: the rows so far stay,
// no box names the page it stopped at, and what the site answers late is
// dropped.
TEST(WindowFetch, StopEndsTheFetchAtOnceKeepingItsRows) {
  ListSite site;
  site.Hold(2);
  MainWindow window({FixtureSource(BoardPageId::ForumASource, site.Prefix())});
  window.show();
  test::MessageBoxWatcher watcher;
  SetPages(window, "编辑框1", 5);
  auto* button = Find<QPushButton>(&window, "按钮1");
  button->click();
  ASSERT_TRUE(site.WaitUntilWaiting(2, 5s));
  auto* list = Find<ReportListView>(&window, "超级列表框1");
  ASSERT_TRUE(test::WaitUntil([&] { return list->RowCount() == 3; }));
  ASSERT_EQ(button->text(), U("停止"));

  button->click();
  EXPECT_EQ(button->text(), U("获取"));
  EXPECT_EQ(window.RunningFetches(), 0);
  EXPECT_EQ(StatusOf(window, "超级列表框1"), QString());
  site.Release(2);
  QTest::qWait(300);
  EXPECT_EQ(Rows(*list, 3), ExpectedRows(site.Prefix(), 1, 3));
  EXPECT_TRUE(watcher.seen().empty());
  EXPECT_EQ(site.Requested(), (std::vector<int>{1, 2}));

  // The button fetches again, from an empty list.
  SetPages(window, "编辑框1", 1);
  button->click();
  ASSERT_TRUE(test::WaitForFetches(window));
  EXPECT_EQ(Rows(*list, 3), ExpectedRows(site.Prefix(), 1, 3));
}

TEST(WindowFetch, FailureBoxListsFifteenPagesThenCountsTheOthers) {
  const struct {
    int failed;
    int lines;
    const char* last;
  } kCases[] = {{16, 16, "第16页获取失败：404 Not Found"}, {40, 16, "……另有 25 页获取失败"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.failed);
    ListSite site;
    for (int page = 1; page <= c.failed; ++page) site.SetStatus(page, "404 Not Found");
    MainWindow window({FixtureSource(BoardPageId::D1Deals, site.Prefix())});
    test::MessageBoxWatcher watcher;
    SetPages(window, "编辑框18", c.failed);
    Find<QPushButton>(&window, "按钮16")->click();
    ASSERT_TRUE(test::WaitForFetches(window));
    ASSERT_TRUE(test::WaitUntil([&] { return !watcher.seen().empty(); }));
    const QStringList lines = watcher.seen()[0].text.split('\n');
    EXPECT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.front(), U("第1页获取失败：404 Not Found"));
    EXPECT_EQ(lines.back(), U(c.last));
  }
}

TEST(WindowFetch, FailedPagesAreListedInOneBoxOnceTheFetchEnded) {
  ListSite site;
  site.SetStatus(2, "502 Bad Gateway");
  site.SetStatus(4, "404 Not Found");
  MainWindow window({FixtureSource(BoardPageId::D1Deals, site.Prefix())});
  test::MessageBoxWatcher watcher;
  SetPages(window, "编辑框18", 4);
  Find<QPushButton>(&window, "按钮16")->click();
  ASSERT_TRUE(test::WaitForFetches(window));
  ASSERT_TRUE(test::WaitUntil([&] { return !watcher.seen().empty(); }));

  ASSERT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(watcher.seen()[0].text,
            U("第2页获取失败：502 Bad Gateway\n第4页获取失败：404 Not Found"));
  EXPECT_EQ(watcher.seen()[0].caption, U("信息："));
  EXPECT_FALSE(watcher.seen()[0].hasOwner);
  // The pages that came are listed all the same.
  EXPECT_EQ(Find<ReportListView>(&window, "超级列表框18")->RowCount(), 2 * 3);
}

// The field takes digits only; a count that means no page keeps the list and
// says which counts are taken, and nothing is requested.
TEST(WindowFetch, PageCountFieldTakesDigitsAndSaysWhichCountsItTakes) {
  ListSite site;
  MainWindow window({FixtureSource(BoardPageId::D1Deals, site.Prefix())});
  window.show();
  auto* box = Find<QLineEdit>(&window, "编辑框18");
  auto* list = Find<ReportListView>(&window, "超级列表框18");
  Find<QPushButton>(&window, "按钮16")->click();
  ASSERT_TRUE(test::WaitForFetches(window));
  ASSERT_EQ(list->RowCount(), 3);

  const struct {
    const char* typed;
    const char* kept;
  } kTyped[] = {{"abc", ""}, {"-1", "1"}, {"2页", "2"}, {"123456", "1234"}};
  for (const auto& t : kTyped) {
    SCOPED_TRACE(t.typed);
    box->clear();
    Type(box, U(t.typed));
    EXPECT_EQ(box->text(), U(t.kept));
  }
  for (const char* count : {"", "0", "00"}) {
    SCOPED_TRACE(count);
    box->setText(U(count));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    Find<QPushButton>(&window, "按钮16")->click();
    EXPECT_EQ(window.RunningFetches(), 0);
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ(StatusOf(window, "超级列表框18"), U("页数 1–9999"));
  }
  EXPECT_EQ(site.Requested(), std::vector<int>{1});
}

// Closing while a request waits on a site that never answers: the window
// goes at once and the program's loop ends within a second, without a box;
// what the site would still answer is never shown.
TEST(WindowFetch, ClosingWhileARequestWaitsEndsTheProgramAtOnce) {
  enum class Close { Esc, FrameButton };
  for (const Close how : {Close::Esc, Close::FrameButton}) {
    SCOPED_TRACE(how == Close::Esc ? "Esc" : "frame");
    BoardScheduler fetches(4);
    QElapsedTimer clock;
    qint64 ended = 0;
    {
      ListSite site, other;
      site.Hold(1);
      other.Hold(1);
      auto* window = new MainWindow({FixtureSource(BoardPageId::ForumASource, site.Prefix()),
                                     FixtureSource(BoardPageId::SiteCSoftware, other.Prefix())},
                                    test::Services(nullptr, &fetches));
      window->setAttribute(Qt::WA_DeleteOnClose);
      QPointer<MainWindow> alive(window);
      SetPages(*window, "编辑框1", 9999);
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
      test::MessageBoxWatcher watcher;
      QTimer::singleShot(0, window, [&] {
        Find<QPushButton>(window, "按钮1")->click();
        Find<QPushButton>(window, "按钮6")->click();
      });
      QTimer::singleShot(200, window, [&] {
        EXPECT_EQ(window->RunningFetches(), 2);
        clock.start();
        if (how == Close::Esc) {
          QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        } else {
          window->close();
        }
      });
      EXPECT_EQ(QApplication::exec(), 0);
      ended = clock.elapsed();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(alive.isNull());
      EXPECT_TRUE(watcher.seen().empty());
      EXPECT_EQ(site.Requested(), std::vector<int>{1});
    }
    EXPECT_LT(ended, 1000);
  }
}

}  // namespace
}  // namespace jixia
