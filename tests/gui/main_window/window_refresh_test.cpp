// Boards that refresh themselves and words to watch: the tab menu's interval
// fetches a board again with its page count, new posts (not those that slid
// to page 2) are bold and counted, the tab shows the mark and the time; the
// 关注 field highlights rows in every board and each tab counts them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include "gui/main_window/main_window.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/style.h"
#include "gui/toolkit/tab_control.h"
#include "gui/toolkit/toolkit.h"
#include "tests/gui/main_window/window_test_support.h"
#include "tests/support/list_site.h"
#include "text/codepage.h"

namespace jixia {
namespace {

using test::Find;
using test::ListSite;

constexpr auto U = &FromUtf8;

// A post of the test board, as page `page` lists it: its link carries the
// listing page, which is no part of the post.
ListSite::Row Post(const std::string& site, int id, int page) {
  return {"帖子 " + std::to_string(id),
          site + "thread-" + std::to_string(id) + ".html?page=" + std::to_string(page)};
}

void SetPosts(ListSite& site, const std::vector<std::vector<int>>& pages) {
  for (size_t k = 0; k < pages.size(); ++k) {
    std::vector<ListSite::Row> rows;
    for (const int id : pages[k]) rows.push_back(Post(site.Prefix(), id, static_cast<int>(k + 1)));
    site.SetPage(static_cast<int>(k + 1), rows);
  }
}

// Chooses `item` of the 自动刷新 menu of the board tab holding `list`, as a
// right-click on the tab opens it.
void ChooseRefresh(MainWindow& window, const char* list, const char* item) {
  QWidget* page = Find<QWidget>(&window, list)->parentWidget();
  auto* tabs = qobject_cast<TabControl*>(page->parentWidget());
  ASSERT_NE(tabs, nullptr);
  int tab = 0;
  while (tabs->page(tab) != page) ++tab;
  const QPoint at = tabs->findChild<QTabBar*>()->tabRect(tab).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, tabs->mapToGlobal(at));
  QApplication::sendEvent(tabs->childAt(at) ? tabs->childAt(at) : tabs, &event);
  auto* menu = window.findChild<QMenu*>(QStringLiteral("refresh menu"));
  ASSERT_NE(menu, nullptr);
  QAction* chosen = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == U(item)) chosen = action;
  }
  ASSERT_NE(chosen, nullptr);
  chosen->trigger();
  menu->parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString TabNote(MainWindow& window, const char* list) {
  QWidget* page = Find<QWidget>(&window, list)->parentWidget();
  auto* tabs = qobject_cast<TabControl*>(page->parentWidget());
  for (int tab = 0; tab < tabs->count(); ++tab) {
    if (tabs->page(tab) == page) return tabs->TabNote(tab);
  }
  return QString();
}

TEST(WindowRefresh, TheTabMenusIntervalFetchesAgainAndCountsTheNewPosts) {
  ListSite site;
  SetPosts(site, {{1, 2, 3}, {4, 5, 6}});
  ListingSource source = test::FixtureSource(BoardPageId::D1Deals, site.Prefix());
  source.listingParameters = {"page"};
  MainWindowServices services;
  services.refreshMinute = std::chrono::milliseconds(300);
  MainWindow window({source}, services);
  window.show();
  Find<QLineEdit>(&window, "编辑框18")->setText(U("2"));
  auto* list = Find<ReportListView>(&window, "超级列表框18");
  auto* status = window.findChild<QLabel*>(U("status 超级列表框18"));

  // A board never fetched fills at once; the tab shows the mark.
  ChooseRefresh(window, "超级列表框18", "每 1 分钟");
  ASSERT_TRUE(test::WaitUntil([&] { return list->RowCount() == 6 && !window.RunningFetches(); }));
  EXPECT_TRUE(TabNote(window, "超级列表框18").contains(QRegularExpression("^↻\\d\\d:\\d\\d$")))
      << TabNote(window, "超级列表框18").toStdString();

  // A new post on top; post 3 slid to page 2, post 6 off the board.
  SetPosts(site, {{7, 1, 2}, {3, 4, 5}});
  ASSERT_TRUE(test::WaitUntil([&] { return status->text() == U("新 1"); }));
  EXPECT_EQ(list->Cell(0, 1), Utf8ToGbk("帖子 7"));
  for (int row = 0; row < list->RowCount(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(list->RowMarked(row), row == 0);
  }
  EXPECT_GE(site.Requested().size(), 4u);

  ChooseRefresh(window, "超级列表框18", "关闭");
  EXPECT_EQ(TabNote(window, "超级列表框18"), QString());
  ASSERT_TRUE(test::WaitForFetches(window));
  const size_t requests = site.Requested().size();
  QTest::qWait(700);
  EXPECT_EQ(site.Requested().size(), requests);
}

TEST(WindowWatch, WatchedWordsHighlightRowsInEveryBoardAndEachTabCountsThem) {
  ListSite a, b;
  b.SetPage(1, {{"Alpha 版本", b.Prefix() + "a.html"}, {"其他", b.Prefix() + "b.html"}});
  MainWindow window({test::FixtureSource(BoardPageId::ForumBNewest, a.Prefix()),
                     test::FixtureSource(BoardPageId::SiteCSoftware, b.Prefix())});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Find<QLineEdit>(&window, "编辑框9")->setText(U("2"));
  Find<QPushButton>(&window, "按钮9")->click();
  Find<QPushButton>(&window, "按钮6")->click();
  ASSERT_TRUE(test::WaitForFetches(window));

  // Ctrl+K opens the bar also from a field that would take the key itself.
  Find<QLineEdit>(&window, "编辑框9")->setFocus();
  QTest::keySequence(window.windowHandle(), QKeySequence(Qt::CTRL | Qt::Key_K));
  auto* field = Find<QLineEdit>(&window, "watch field");
  ASSERT_TRUE(field->isVisible());
  EXPECT_TRUE(field->hasFocus());
  field->setText(U("1-2，2-3 alpha"));
  EXPECT_EQ(window.WatchWords(), (QStringList{"1-2", "2-3", "alpha"}));

  auto* first = Find<ReportListView>(&window, "超级列表框9");
  auto* second = Find<ReportListView>(&window, "超级列表框6");
  const std::vector<bool> kFirst = {false, true, false, false, false, true};
  for (int row = 0; row < first->RowCount(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(first->RowWatched(row), kFirst[row]);
    const QVariant background = first->model()->index(row, 1).data(Qt::BackgroundRole);
    EXPECT_EQ(background.isValid() ? background.value<QBrush>().color() : QColor(),
              kFirst[row] ? style::kWatched : QColor());
  }
  EXPECT_TRUE(second->RowWatched(0));  // "Alpha" holds "alpha"
  EXPECT_FALSE(second->RowWatched(1));
  EXPECT_EQ(TabNote(window, "超级列表框9"), U("★2"));
  EXPECT_EQ(TabNote(window, "超级列表框6"), U("★1"));
  EXPECT_EQ(Find<QLabel>(&window, "watch count")->text(), U("3 行"));

  // Esc closes the bar, the words go on watching; rows fetched again too.
  QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(field->isVisible());
  EXPECT_TRUE(window.isVisible());
  b.SetPage(1, {{"Alpha 版本", b.Prefix() + "a.html"}, {"alpha 2", b.Prefix() + "c.html"}});
  Find<QPushButton>(&window, "按钮6")->click();
  ASSERT_TRUE(test::WaitForFetches(window));
  EXPECT_TRUE(second->RowWatched(1));
  EXPECT_EQ(TabNote(window, "超级列表框6"), U("★2"));
  EXPECT_EQ(Find<QLabel>(&window, "watch count")->text(), U("4 行"));
  field->clear();
  EXPECT_FALSE(first->RowWatched(1));
  EXPECT_EQ(TabNote(window, "超级列表框9"), QString());
}

}  // namespace
}  // namespace jixia
