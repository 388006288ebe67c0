// The main window as built from its design and the real source table: the
// state of a new window, the side labels' notice and Esc.
#include "gui/main_window/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "design/main_window_design.h"
#include "gui/toolkit/progress_bar_widget.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/tab_control.h"
#include "gui/toolkit/toolkit.h"
#include "jixia/config.h"
#include "listing/source_table.h"
#include "tests/gui/main_window/window_test_support.h"
#include "text/codepage.h"

namespace jixia {
namespace {

using test::Find;

// U points at FromUtf8, so U("…") turns a UTF-8 literal into the QString the widgets hold, and
// tests compare against that.
constexpr auto U = &FromUtf8;

// Builds a control's object name from a stem and a number, e.g. Numbered("按钮", 16) gives "按钮16",
// the way the design numbers its controls.
QString Numbered(const char* stem, int n) {
  return U(stem) + QString::number(n);
}

// Each test gets a fresh window built from the same source table the program uses, with services
// whose opener records addresses instead of opening them.
class MainWindowTest : public testing::Test {
 protected:
  // Members initialize in declaration order, so opener_ already exists when its address is handed
  // to the window's services.
  MainWindowTest() : window_(BuildSourceTable(BuildTimeHosts()), test::Services(&opener_)) {}

  // Declared before window_, so it is built before the window and destroyed after it.
  test::RecordingOpener opener_;
  MainWindow window_;
};

TEST_F(MainWindowTest, NewWindowHasItsDesignedFrameAndPlace) {
  // windowTitle is the QString and GetCaption the GBK bytes of the same caption, so both encodings
  // are checked.
  EXPECT_EQ(window_.windowTitle(), U("澄屿—集匣1.0.0"));
  EXPECT_EQ(window_.GetCaption(), Utf8ToGbk("澄屿—集匣1.0.0"));
  // Size equal to the minimum size: the window opens at the smallest size it allows.
  EXPECT_EQ(window_.size(), QSize(972, 578));
  EXPECT_EQ(window_.minimumSize(), QSize(972, 578));
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  // Centred on the primary screen; on 1920x1080 that is ((1920-972)/2, (1080-578)/2) = (474, 251).
  EXPECT_EQ(window_.pos(), QPoint((screen.width() - 972) / 2, (screen.height() - 578) / 2));
  const Qt::WindowFlags flags = window_.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));

  const QList<QAction*> menus = window_.menuBar()->actions();
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0]->text(), U("菜单"));
  ASSERT_EQ(menus[0]->menu()->actions().size(), 1);
  QAction* address = menus[0]->menu()->actions()[0];
  EXPECT_EQ(address->text(), U("地址"));
  // It has nothing to do, and says so where the user points at it.
  EXPECT_FALSE(address->isEnabled());
  // A non-empty tooltip on the disabled action and tooltips turned on for its menu are both
  // needed, or the hint never appears.
  EXPECT_FALSE(address->toolTip().isEmpty());
  EXPECT_TRUE(menus[0]->menu()->toolTipsVisible());

  auto* label10 = Find<QLabel>(&window_, "透明标签10");
  ASSERT_NE(label10, nullptr);
  EXPECT_EQ(label10->text(), U("Welcome!\n\n"));
  EXPECT_EQ(Find<QLabel>(&window_, "透明标签1")->text(), U("大型论坛工具箱"));
}

TEST_F(MainWindowTest, NewWindowShowsFirstBoardsEmptyListsAndPageCountsOfOne) {
  auto* outer = Find<TabControl>(&window_, "高级选择夹1");
  ASSERT_NE(outer, nullptr);
  // One tab per site, in this order; the count of seven is checked before the loop indexes the
  // texts.
  const char* kSites[] = {"精易论坛",   "巅峰论坛",   "QQ哆情乐园", "活动网线报",
                          "薅羊毛网站", "完美娱乐网", "小K娱乐网"};
  ASSERT_EQ(outer->count(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(outer->tabText(i), U(kSites[i]));

  // Per site: the object name of its inner tab control, how many board pages it has and the
  // caption of its first page.
  const struct {
    const char* tabs;
    int pages;
    const char* first;
  } kInner[] = {{"高级选择夹2", 5, "易语言源码区"}, {"选择夹2", 7, "登录功能+小黑屋"},
                {"高级选择夹3", 3, "QQ软件"},       {"高级选择夹4", 3, "现金活动"},
                {"高级选择夹5", 2, "薅羊毛"},       {"高级选择夹6", 4, "活动专区"},
                {"高级选择夹7", 7, "值得一看"}};
  for (const auto& inner : kInner) {
    SCOPED_TRACE(inner.tabs);
    auto* tabs = Find<TabControl>(&window_, inner.tabs);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), inner.pages);
    // Every inner tab control starts on its first page.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), U(inner.first));
  }
  // The trailing space is part of the design's caption and is compared exactly.
  EXPECT_EQ(Find<TabControl>(&window_, "选择夹2")->tabText(5), U("巅峰动画教程 "));

  // Lists 1–31 each start empty, with the columns of the BoardPage whose list field names them;
  // the header captions are compared in GBK because ListColumn captions are GBK text.
  for (int n = 1; n <= 31; ++n) {
    SCOPED_TRACE(n);
    auto* list = window_.findChild<ReportListView*>(Numbered("超级列表框", n));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowCount(), 0);
    const auto page = std::find_if(
        BoardPages().begin(), BoardPages().end(),
        [n](const BoardPage& b) { return b.list == "超级列表框" + std::to_string(n); });
    ASSERT_NE(page, BoardPages().end());
    const std::vector<ListColumn> columns = Columns(*page);
    ASSERT_FALSE(columns.empty());
    ASSERT_EQ(list->columnCount(), static_cast<int>(columns.size()));
    for (int c = 0; c < list->columnCount(); ++c) {
      EXPECT_EQ(ToGbk(list->model()->headerData(c, Qt::Horizontal).toString()), columns[c].caption);
      EXPECT_EQ(list->header()->sectionSize(c), columns[c].width);
    }
    auto* button = window_.findChild<QPushButton*>(Numbered("按钮", n));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), U("获取"));
  }
  // Page-count boxes 1–30 start at "1"; boxes 31 and 32 are not page counts and start with other
  // text.
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    auto* box = window_.findChild<QLineEdit*>(Numbered("编辑框", n));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), U("1"));
  }
  EXPECT_EQ(Find<QLineEdit>(&window_, "编辑框31")->text(), U(""));
  EXPECT_EQ(Find<QLineEdit>(&window_, "编辑框32")->text(), U("未更新"));
  for (int n = 1; n <= 5; ++n) {
    auto* bar = window_.findChild<ProgressBarWidget*>(Numbered("进度条", n));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Position(), 0);
  }
}

TEST_F(MainWindowTest, EverySourceRowFindsTheControlsItNames) {
  const std::vector<ListingSource> sources = BuildSourceTable(BuildTimeHosts());
  // 29 rows for 31 lists: the two boards without a source are covered by the next test.
  EXPECT_EQ(sources.size(), 29u);
  for (const ListingSource& source : sources) {
    const BoardPage& page = *source.design;
    SCOPED_TRACE(page.list);
    ReportListView* list = window_.findChild<ReportListView*>(U(page.list));
    ASSERT_NE(list, nullptr);
    // A null pageCountBox or progressBar means the row names none, so only named controls are
    // looked up.
    if (page.pageCountBox != nullptr) {
      EXPECT_NE(window_.findChild<QLineEdit*>(U(page.pageCountBox)), nullptr);
    }
    if (page.progressBar != nullptr) {
      EXPECT_NE(window_.findChild<ProgressBarWidget*>(U(page.progressBar)), nullptr);
    }
    // The list stands on the board page its row names, on the site page it names.
    auto* boardTabs = qobject_cast<TabControl*>(list->parentWidget()->parentWidget());
    ASSERT_NE(boardTabs, nullptr);
    bool onBoard = false;
    // Finds the tab whose page holds the list and compares its text, in GBK, with the row's board;
    // onBoard stays false if no page holds it.
    for (int i = 0; i < boardTabs->count(); ++i) {
      if (boardTabs->page(i) == list->parentWidget()) {
        onBoard = ToGbk(boardTabs->tabText(i)) == source.board;
      }
    }
    EXPECT_TRUE(onBoard);
  }
}

// The two boards without a source say so on their button, which does nothing.
TEST_F(MainWindowTest, BoardsWithoutASourceSayItOnTheirButton) {
  for (int n = 1; n <= 31; ++n) {
    SCOPED_TRACE(n);
    auto* button = window_.findChild<QPushButton*>(Numbered("按钮", n));
    // Buttons 28 and 29 are the unbound ones: disabled and with a tooltip; every other button is
    // enabled and has none.
    const bool unbound = n == 28 || n == 29;
    EXPECT_EQ(button->isEnabled(), !unbound);
    EXPECT_EQ(button->toolTip().isEmpty(), !unbound);
  }
  // The disabled page-count boxes are 27 and 28 while the unbound buttons are 28 and 29, so box
  // and button numbers do not line up one to one here.
  EXPECT_FALSE(Find<QLineEdit>(&window_, "编辑框27")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>(&window_, "编辑框28")->isEnabled());
}

TEST_F(MainWindowTest, SideLabelsShowTheContactNoticeAndLeaveTheWindowAsItWas) {
  // Shown, so the mouse clicks reach the labels.
  window_.show();
  auto* outer = Find<TabControl>(&window_, "高级选择夹1");
  // Moves to the third site page so the test can check afterwards that the notices left it there.
  outer->setCurrentIndex(2);
  test::MessageBoxWatcher watcher;
  // Labels 2 to 7: one notice each, six in all.
  for (int n = 2; n <= 7; ++n) {
    QTest::mouseClick(window_.findChild<QLabel*>(Numbered("透明标签", n)), Qt::LeftButton);
  }
  // The title and the greeting show nothing.
  QTest::mouseClick(Find<QLabel>(&window_, "透明标签1"), Qt::LeftButton);
  QTest::mouseClick(Find<QLabel>(&window_, "透明标签10"), Qt::LeftButton);
  // Gives the boxes time to appear and be recorded before counting.
  QTest::qWait(50);
  // Exactly six, so the clicks on labels 1 and 10 added none.
  ASSERT_EQ(watcher.seen().size(), 6u);
  for (const test::SeenBox& box : watcher.seen()) {
    EXPECT_EQ(box.text, U("建设中  作者QQ") + U(config::kContactAccount));
    EXPECT_EQ(box.caption, U("信息："));
    // A single button, no owner window and application-wide modality, for every one of the six
    // boxes.
    EXPECT_EQ(box.buttons, 1);
    EXPECT_FALSE(box.hasOwner);
    EXPECT_TRUE(box.applicationModal);
  }
  EXPECT_TRUE(window_.isVisible());
  // Still on the third site page: a notice changes no tab.
  EXPECT_EQ(outer->currentIndex(), 2);
}

TEST_F(MainWindowTest, EscClosesTheWindowAndEndsTheProgramWhereverTheFocusIs) {
  const char* kFocus[] = {"编辑框1", "超级列表框1", "按钮1"};
  for (const char* name : kFocus) {
    SCOPED_TRACE(name);
    window_.show();
    // Key events reach the active window only, so wait until it is active before focusing a
    // control.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    Find<QWidget>(&window_, name)->setFocus();
    // Posted with a 0 ms delay, so the Esc click happens once exec() below is running the loop it
    // should end.
    QTimer::singleShot(0, &window_,
                       [this] { QTest::keyClick(window_.windowHandle(), Qt::Key_Escape); });
    // Without Esc taking effect, the loop would end only by this guard's code.
    QTimer guard;
    // After 5 s the guard ends the loop with code 3, so a window that ignores Esc fails the check
    // below instead of hanging the test.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(5000);
    // exec returns 0 only if closing the window ended the loop.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window_.isVisible());
  }
}

}  // namespace
}  // namespace jixia
