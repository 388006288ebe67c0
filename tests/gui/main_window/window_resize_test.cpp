// The main window beyond its design size: the lists take the room, the fetch
// rows stay under them, and the design size is both the first and the least.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "design/main_window_design.h"
#include "gui/main_window/main_window.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/tab_control.h"
#include "listing/source_table.h"
#include "resources/pictures.h"
#include "tests/gui/main_window/window_test_support.h"
#include "text/codepage.h"

namespace jixia {
namespace {

// Every named control's place in window coordinates.
QMap<QString, QRect> Places(const QWidget& window) {
  QMap<QString, QRect> places;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || w->parentWidget() == nullptr) continue;
    places.insert(w->objectName(), QRect(w->parentWidget()->mapTo(&window, w->pos()), w->size()));
  }
  return places;
}

class WindowResizeTest : public testing::Test {
 protected:
  // Shown: a hidden window would hold its resize events back.
  WindowResizeTest() : window_(BuildSourceTable(BuildTimeHosts()), test::Services()) {
    window_.show();
  }
  MainWindow window_;
};

TEST_F(WindowResizeTest, DesignSizeKeepsEveryControlWhereTheDesignPutsIt) {
  for (const BoardPage& board : BoardPages()) {
    SCOPED_TRACE(board.list);
    auto* list = test::Find<ReportListView>(&window_, board.list);
    // Where the design puts it, but no wider than its site page shows.
    const SitePage& site = SitePages()[board.site];
    const int shown = kOuterTabPlace.width - site.place.x - board.listAt.x;
    EXPECT_EQ(list->geometry(), QRect(board.listAt.x, board.listAt.y,
                                      std::min(board.listWidth, shown), board.listHeight));
    auto* button = test::Find<QPushButton>(&window_, board.button);
    const Rect& b = board.buttonPlace;
    EXPECT_EQ(button->geometry(), QRect(b.x, b.y, b.width, b.height));
    if (board.groupAt) {
      EXPECT_EQ(button->parentWidget()->pos(), QPoint(board.groupAt->x, board.groupAt->y));
    }
  }
  // Grown and back: every control where it started, the columns as designed.
  const QMap<QString, QRect> first = Places(window_);
  window_.resize(1500, 1000);
  window_.resize(972, 578);
  EXPECT_EQ(Places(window_), first);
  for (const BoardPage& board : BoardPages()) {
    auto* list = test::Find<ReportListView>(&window_, board.list);
    const std::vector<ListColumn> columns = Columns(board);
    EXPECT_EQ(list->header()->sectionSize(list->columnCount() - 1), columns.back().width);
  }
}

TEST_F(WindowResizeTest, LargerWindowGrowsTheListsAndKeepsTheFetchRowsUnderThem) {
  const QMap<QString, QRect> before = Places(window_);
  window_.resize(972 + 500, 578 + 300);
  const QMap<QString, QRect> after = Places(window_);
  for (const BoardPage& board : BoardPages()) {
    SCOPED_TRACE(board.list);
    const QString list = QString::fromUtf8(board.list);
    EXPECT_EQ(after[list].size(), before[list].size() + QSize(500, 300));
    EXPECT_EQ(after[list].topLeft(), before[list].topLeft());
    // The fetch row moved down with the lists' bottom edge and stays clear of it.
    const QString button = QString::fromUtf8(board.button);
    EXPECT_EQ(after[button].topLeft(), before[button].topLeft() + QPoint(0, 300));
    EXPECT_GT(after[button].top(), after[list].bottom());
    if (board.progressBar != nullptr) {
      const QString bar = QString::fromUtf8(board.progressBar);
      EXPECT_EQ(after[bar].topLeft(), before[bar].topLeft() + QPoint(0, 300));
    }
    auto* view = test::Find<ReportListView>(&window_, board.list);
    EXPECT_EQ(view->header()->sectionSize(view->columnCount() - 1),
              Columns(board).back().width + 500);
    // Controls on the page that did not overlap at the design size do not now.
    QWidget* page = view->parentWidget();
    const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* a : controls) {
      for (QWidget* b : controls) {
        if (a == b || a->objectName().isEmpty() || b->objectName().isEmpty()) continue;
        const bool overlapped = before[a->objectName()].intersects(before[b->objectName()]);
        EXPECT_EQ(after[a->objectName()].intersects(after[b->objectName()]), overlapped)
            << a->objectName().toStdString() << " / " << b->objectName().toStdString();
      }
    }
  }
  // The side labels keep their place.
  EXPECT_EQ(after[QString::fromUtf8("透明标签7")], before[QString::fromUtf8("透明标签7")]);
}

// Every list, full of rows, shows its vertical scroll bar whole inside the
// site page at every size, and its first column from the page's left edge.
TEST_F(WindowResizeTest, EveryListShowsItsScrollBarInsideItsPage) {
  auto* sites = test::Find<TabControl>(&window_, "高级选择夹1");
  for (const QSize& size : {QSize(972, 578), QSize(1400, 900)}) {
    window_.resize(size);
    for (const BoardPage& board : BoardPages()) {
      SCOPED_TRACE(testing::Message() << board.list << " at " << size.width());
      auto* list = test::Find<ReportListView>(&window_, board.list);
      while (list->RowCount() < 100) list->SetCell(list->AppendRow(), 1, "x");
      test::Reveal(list);
      QScrollBar* bar = list->verticalScrollBar();
      ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 2000));
      const QRect shown(QPoint(0, 0), sites->size());
      EXPECT_TRUE(shown.contains(QRect(bar->mapTo(sites, QPoint(0, 0)), bar->size())));
      const QPoint header = list->header()->mapTo(list->parentWidget(), QPoint(0, 0));
      EXPECT_GE(header.x(), 0);
      list->Clear();
    }
  }
}

// The background picture follows the window: its side panel's mark stands
// whole at the foot of the window at every size, and the art covers a grown
// window instead of the plain colour under it.
TEST_F(WindowResizeTest, TheBackgroundFollowsTheWindow) {
  const QImage picture =
      QImage(QString::fromUtf8(pictures::kMainBackground)).convertToFormat(QImage::Format_RGB32);
  const QImage mark = picture.copy(70, 520, 60, 50);
  for (const QSize& size : {QSize(972, 578), QSize(1400, 900)}) {
    SCOPED_TRACE(size.width());
    window_.resize(size);
    QWidget* panel = window_.centralWidget();
    const QImage shown = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int foot = shown.height() - mark.height() - 4;
    EXPECT_EQ(shown.copy(70, foot, 60, 50), mark);
    const QColor corner = shown.pixelColor(shown.width() - 2, shown.height() - 2);
    EXPECT_NE(corner, QColor(kBackgroundRed, 0, 0));
  }
}

TEST_F(WindowResizeTest, WindowIsNeverSmallerThanItsDesignSize) {
  window_.resize(400, 300);
  EXPECT_EQ(window_.size(), QSize(972, 578));
  window_.showMaximized();
  EXPECT_GE(window_.width(), 972);
  EXPECT_GE(window_.height(), 578);
}

}  // namespace
}  // namespace jixia
