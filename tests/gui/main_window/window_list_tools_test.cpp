// The main window's lists beyond fetching: sorting, the find field, rows new
// since the previous fetch, the row menu, copying, CSV export, keys, cut
// cells and the page being fetched. Boards are fetched from a site on
// 127.0.0.1; the rows the listing engine sees stay in fetch order throughout.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <mutex>
#include <string>
#include <thread>

#include "gui/main_window/main_window.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/tab_control.h"
#include "gui/toolkit/toolkit.h"
#include "net/exclusive_listen.h"
#include "tests/gui/main_window/window_test_support.h"
#include "tests/support/list_site.h"
#include "text/codepage.h"

// Readable QStrings in failure messages.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace jixia {
namespace {

using test::Find;

// Turns UTF-8 literals into the QStrings the widgets hold.
constexpr auto U = &FromUtf8;

// One post of the board: title, author, time, likes, comments, address.
struct Post {
  // All texts are UTF-8; the board serves title and author converted to GBK and the other fields
  // as they are.
  const char* title;
  const char* author;
  const char* time;
  const char* likes;
  const char* comments;
  const char* address;  // relative to the site, as the board writes it
};

// Likes 12, 9, 100, 0 sort differently from fetch order, one title holds a comma and quotes for
// CSV quoting, and "Alpha"/"ALPHA" differ only in case for the find field.
const std::vector<Post> kPosts = {
    {"Alpha 报告", "甲", "2024-05-06 12:00", "12", "3", "p/1"},
    {"beta 活动", "乙", "2024-05-06 09:30", "9", "100", "p/2"},
    {"Gamma, \"引号\"", "丙", "2023-01-02", "100", "20", "p/3"},
    {"delta ALPHA", "丁", "2024-05-07", "0", "7", "p/4"},
};

// A board on 127.0.0.1 (a port of its own, bound exclusively) serving
// /board-K.html, GBK, with the posts it is given for each page.
class BoardSite {
 public:
  BoardSite() {
    // The listen options bind the port exclusively, so no other server shares it.
    server_.set_socket_options(SetExclusiveListenOptions);
    server_.set_tcp_nodelay(true);
    server_.Get(R"(/board-(\d+)\.html)", [this](const httplib::Request& request,
                                                httplib::Response& response) {
      // Pages are counted from 1; a page past the ones given gets an empty table, so a fetch of it
      // yields no rows.
      const size_t page = std::stoul(request.matches[1]);
      std::string body = "<table>\r\n";
      // SetPages runs on the test's thread while this handler runs on the server's, so both take
      // mutex_ around pages_.
      std::lock_guard lock(mutex_);
      if (page <= pages_.size()) {
        for (const Post& post : pages_[page - 1]) {
          // One row of six cells per post, with the address in an href, in the shape mainPattern
          // expects.
          body += "<tr><td>" + Utf8ToGbk(post.title) + "</td><td>" + Utf8ToGbk(post.author) +
                  "</td><td>" + post.time + "</td><td>" + post.likes + "</td><td>" + post.comments +
                  "</td><td><a href=\"" + post.address + "\">go</a></td></tr>\r\n";
        }
      }
      // The declared charset tells the reader the body is GBK, matching the converted title and
      // author.
      response.set_content(body + "</table>\r\n", "text/html; charset=gbk");
    });
    // Binding first gives the port before listening starts, so Root() is valid as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop(), so it runs on a thread of its own.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~BoardSite() {
    // stop() must come first: it ends the listen loop, without which join() would wait forever.
    server_.stop();
    thread_.join();
  }
  // Replaces every page at once; the next fetch sees only the new set.
  void SetPages(std::vector<std::vector<Post>> pages) {
    std::lock_guard lock(mutex_);
    pages_ = std::move(pages);
  }
  // Ends in "/", so a relative address such as "p/1" opens and copies as Root() + "p/1".
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // A source over the board, filling 超级列表框18 (序号 标题 作者 发布时间 赞 评论 地址).
  ListingSource Source() const {
    ListingSource source;
    source.design = &DesignOf(BoardPageId::D1Deals);
    // Prefix, page number and suffix give the path the route matches, e.g. board-2.html for page
    // 2.
    source.urlPrefix = Root() + "board-";
    source.urlSuffix = ".html";
    // Six lazy groups, one per cell; (.*?) stops at the first closing tag, so a row's cells do not
    // run together.
    source.mainPattern =
        "<tr><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td>"
        "<td><a href=\"(.*?)\">";
    // One field for each capture group, 1 to 6.
    for (int c = 1; c <= 6; ++c) source.fields.push_back({From::Main, c, {}, c});
    // The address column is the one opening and copying use; the tests expect it resolved against
    // Root().
    source.openColumn = 6;
    return source;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::vector<Post>> pages_;
};

// The shown column `column` of a list, top to bottom.
QStringList Shown(const ReportListView& list, int column) {
  QStringList cells;
  // ShownRowCount and RowAt map shown positions to stored rows, so this reads the order after
  // sorting and filtering; cells are stored in GBK and converted back.
  for (int r = 0; r < list.ShownRowCount(); ++r) cells << FromGbk(list.Cell(list.RowAt(r), column));
  return cells;
}

void ClickHeader(ReportListView& list, int column) {
  QHeaderView* header = list.header();
  // Clicks 5 px into the section at half the header's height, inside the section rather than on
  // its border.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

class ListToolsTest : public testing::Test {
 protected:
  ListToolsTest() {
    // The board is given its posts before the window exists, so the first fetch sees them.
    site_.SetPages({kPosts});
    MainWindowServices services;
    services.opener = &opener_;
    // Records the proposed file name and returns exportPath_; the tests leave that empty to cancel
    // the save.
    services.chooseExportPath = [this](const QString& name) {
      proposed_ = name;
      return exportPath_;
    };
    window_ = std::make_unique<MainWindow>(std::vector<ListingSource>{site_.Source()}, services);
    window_->show();
    list_ = Find<ReportListView>(window_.get(), "超级列表框18");
    test::Reveal(list_);
    // Keys below go through the window's handle, which reaches only an active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  void Fetch(int pages = 1) {
    // Sets the page count, then clicks the board's button and waits until every fetch has ended.
    Find<QLineEdit>(window_.get(), "编辑框18")->setText(QString::number(pages));
    test::ClickVisible(Find<QPushButton>(window_.get(), "按钮16"));
    EXPECT_TRUE(test::WaitForFetches(*window_));
  }
  // Each list's status label is named "status " plus the list's name.
  QLabel* Status() const { return window_->findChild<QLabel*>(U("status 超级列表框18")); }
  void Keys(QKeySequence keys) {
    QTest::keySequence(window_->windowHandle(), keys);
    // Lets the shortcut's effects take place before the caller checks them.
    QCoreApplication::processEvents();
  }

  BoardSite site_;
  test::RecordingOpener opener_;
  QString proposed_;
  QString exportPath_;
  // Declared after site_, so the window is destroyed before the board it fetches from.
  std::unique_ptr<MainWindow> window_;
  ReportListView* list_ = nullptr;
};

// Each column sorts by the kind of value its cells hold; column 0 is named 序号, and clicking it
// restores the order in which rows were added.
TEST(ReportListSort, NumbersSizesTimesAndTextEachSortByTheirValue) {
  const struct {
    const char* name;
    QStringList cells;
    QStringList ascending;
  } kCases[] = {
      {"numbers", {"12", "9", "100", "0"}, {"0", "9", "12", "100"}},
      {"sizes", {"61.56MB", "900KB", "1.2GB", "12 B"}, {"12 B", "900KB", "61.56MB", "1.2GB"}},
      {"dates",
       {"2024-05-06 12:00", "2023-01-02", "2024-5-6 09:30", "2024-05-07"},
       {"2023-01-02", "2024-5-6 09:30", "2024-05-06 12:00", "2024-05-07"}},
      {"relative times",
       {"昨天 21:47", "半小时前", "2001-01-01", "前天 08:00"},
       {"2001-01-01", "前天 08:00", "昨天 21:47", "半小时前"}},
      {"text", {"b", "a", "B", "甲"}, {"B", "a", "b", "甲"}},
      {"numbers before text", {"x", "5", "", "3"}, {"3", "5", "", "x"}},
      {"counts in parentheses", {"(4)", "(10)", "x", "(1)"}, {"(1)", "(4)", "(10)", "x"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ReportListView list;
    list.SetColumns({{Utf8ToGbk("序号"), 40}, {"v", 100}});
    list.resize(300, 300);
    list.show();
    for (const QString& cell : c.cells) {
      // AppendRow returns the new row's index, so 序号 gets row + 1, the same numbering a fetch
      // gives.
      const int row = list.AppendRow();
      list.SetCell(row, 0, std::to_string(row + 1));
      list.SetCell(row, 1, ToGbk(cell));
    }
    ClickHeader(list, 1);
    EXPECT_EQ(Shown(list, 1), c.ascending);
    EXPECT_TRUE(list.header()->isSortIndicatorShown());
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    ClickHeader(list, 1);
    QStringList descending = c.ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(Shown(list, 1), descending);
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // 序号 shows the fetch order again, without an indicator.
    ClickHeader(list, 0);
    // Back to the order the rows were added in, which is c.cells.
    EXPECT_EQ(Shown(list, 1), c.cells);
    EXPECT_FALSE(list.header()->isSortIndicatorShown());
    // A row added while sorted takes its place.
    ClickHeader(list, 1);
    const int row = list.AppendRow();
    list.SetCell(row, 1, ToGbk(c.ascending.front()));
    EXPECT_EQ(list.RowAt(0), 0 + (c.cells.indexOf(c.ascending.front())));
    EXPECT_EQ(list.RowAt(1), row);
  }
}

// With likes sorted descending and only rows matching ALPHA shown, a two-page fetch still stores
// rows in fetch order, numbered 1 to 6.
TEST_F(ListToolsTest, FetchIntoASortedFilteredListLeavesTheEngineRowsInFetchOrder) {
  const std::vector<Post> second = {{"alpha 2", "戊", "2022-02-02", "50", "1", "p/5"},
                                    {"zeta", "己", "2022-02-03", "7", "1", "p/6"}};
  site_.SetPages({kPosts, second});
  // Column 4 holds the likes.
  ClickHeader(*list_, 4);  // 赞
  ClickHeader(*list_, 4);  // descending
  Keys(QKeySequence::Find);
  QTest::keyClicks(Find<QLineEdit>(window_.get(), "find field"), "ALPHA");
  Fetch(2);

  // Cell reads stored rows, so row r is the r-th fetched row over both pages.
  ASSERT_EQ(list_->RowCount(), 6);
  const std::vector<Post> all = {kPosts[0], kPosts[1], kPosts[2], kPosts[3], second[0], second[1]};
  for (int r = 0; r < 6; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(list_->Cell(r, 0), std::to_string(r + 1));
    EXPECT_EQ(list_->Cell(r, 1), Utf8ToGbk(all[r].title));
    EXPECT_EQ(list_->Cell(r, 4), all[r].likes);
  }
  // The shown rows are "Alpha 报告" (12), "delta ALPHA" (0) and "alpha 2" (50), so descending order
  // gives 50, 12, 0.
  EXPECT_EQ(Shown(*list_, 4), (QStringList{"50", "12", "0"}));
  EXPECT_EQ(Find<QLabel>(window_.get(), "find count")->text(), U("3 行"));
}

TEST_F(ListToolsTest, FindFiltersAnyColumnIgnoringAsciiCaseAndEscClosesItFirst) {
  Fetch();
  auto* field = Find<QLineEdit>(window_.get(), "find field");
  EXPECT_FALSE(field->isVisible());
  Keys(QKeySequence::Find);
  ASSERT_TRUE(field->isVisible());
  EXPECT_TRUE(field->hasFocus());
  const struct {
    const char* text;
    QStringList titles;
  } kCases[] = {{"alpha", {"Alpha 报告", "delta ALPHA"}},
                {"乙", {"beta 活动"}},
                {"2023", {"Gamma, \"引号\""}},
                {"p/4", {"delta ALPHA"}},
                {"无此行", {}},
                {"", {"Alpha 报告", "beta 活动", "Gamma, \"引号\"", "delta ALPHA"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    field->setText(U(c.text));
    EXPECT_EQ(Shown(*list_, 1), c.titles);
    EXPECT_EQ(Find<QLabel>(window_.get(), "find count")->text(),
              QString::number(c.titles.size()) + U(" 行"));
  }
  // The first Esc closes the find bar and lifts its filter, so all four rows show again; only the
  // second Esc closes the window.
  field->setText("beta");
  Keys(QKeySequence(Qt::Key_Escape));
  EXPECT_FALSE(field->isVisible());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(list_->ShownRowCount(), 4);
  Keys(QKeySequence(Qt::Key_Escape));
  EXPECT_FALSE(window_->isVisible());
}

TEST_F(ListToolsTest, SecondFetchShowsRowsWithNewAddressesInBoldAndCountsThem) {
  Fetch();
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(list_->RowMarked(r));
  // After the first fetch no row is marked and the status label is empty.
  EXPECT_EQ(Status()->text(), QString());

  site_.SetPages({{{"new one", "戊", "2024-05-08", "1", "1", "p/9"},
                   kPosts[1],
                   {"new two", "己", "2024-05-08", "1", "1", "p/8"},
                   kPosts[0]}});
  Fetch();
  // Rows are bold when their address was not in the previous fetch: p/9 and p/8 are new, while p/2
  // and p/1 were fetched before.
  const bool kBold[] = {true, false, true, false};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(list_->RowMarked(r), kBold[r]);
    EXPECT_EQ(list_->model()->index(r, 1).data(Qt::FontRole).value<QFont>().bold(), kBold[r]);
  }
  EXPECT_EQ(Status()->text(), U("新 2"));
  EXPECT_TRUE(Status()->isVisible());
}

TEST_F(ListToolsTest, RowMenuOpensAndCopiesAndCtrlCCopiesSelectedRowsInShownOrder) {
  Fetch();
  ClickHeader(*list_, 4);  // 赞 ascending: delta(0) beta(9) Alpha(12) Gamma(100)
  auto rowPoint = [this](int shown) {
    return list_->visualRect(list_->model()->index(shown, 1)).center();
  };
  // Selects Gamma (shown fourth), then adds beta (shown second) with Ctrl.
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, rowPoint(3));
  QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(1));
  list_->setFocus();
  QTest::keySequence(list_, QKeySequence::Copy);
  // A header line, then the selected rows in shown order, tab-separated; 序号 keeps the fetch
  // numbers 2 and 3.
  EXPECT_EQ(QApplication::clipboard()->text(),
            U("序号\t标题\t作者\t发布时间\t赞\t评论\t地址\n"
              "2\tbeta 活动\t乙\t2024-05-06 09:30\t9\t100\tp/2\n"
              "3\tGamma, \"引号\"\t丙\t2023-01-02\t100\t20\tp/3\n"));

  const QString root = QString::fromStdString(site_.Root());
  const struct {
    const char* action;
    QString clipboard;  // empty: the opener is expected to get the address
  } kCases[] = {{"复制地址", root + "p/1"},
                {"复制标题", U("Alpha 报告")},
                {"复制所选行", U("序号\t标题\t作者\t发布时间\t赞\t评论\t地址\n"
                                 "1\tAlpha 报告\t甲\t2024-05-06 12:00\t12\t3\tp/1\n")},
                {"打开", QString()}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.action);
    // Cleared, so text left by an earlier case cannot satisfy this one.
    QApplication::clipboard()->clear();
    // Right-click on Alpha (shown third), outside the selection.
    QContextMenuEvent event(QContextMenuEvent::Mouse, rowPoint(2),
                            list_->viewport()->mapToGlobal(rowPoint(2)));
    QApplication::sendEvent(list_->viewport(), &event);
    auto* menu = window_->findChild<QMenu*>("row menu");
    ASSERT_NE(menu, nullptr);
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == U(c.action)) chosen = action;
    }
    ASSERT_NE(chosen, nullptr);
    chosen->trigger();
    // Delivers pending deferred deletions, so a menu deleted later is gone before the next lookup
    // by name.
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // 打开 expects no clipboard text; what it hands the opener is checked after the loop.
    if (!c.clipboard.isEmpty()) {
      EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
    }
  }
  // A single address, Alpha's: the menu acts on the right-clicked row, not on the selection.
  EXPECT_EQ(opener_.addresses, (std::vector<Text>{site_.Root() + "p/1"}));
}

TEST_F(ListToolsTest, CtrlSSavesTheShownRowsAsCsvWithAByteOrderMark) {
  Fetch();
  ClickHeader(*list_, 4);
  Keys(QKeySequence::Find);
  // Filtered to the row whose author is 丙, so only Gamma's row is exported.
  Find<QLineEdit>(window_.get(), "find field")->setText(U("丙"));
  const QTemporaryDir dir;
  exportPath_ = dir.filePath("out.csv");
  Keys(QKeySequence(Qt::CTRL | Qt::Key_S));

  // The proposed name joins the site tab's text, the board tab's text and today's ISO date.
  EXPECT_EQ(proposed_,
            U("薅羊毛网站-薅羊毛-") + QDate::currentDate().toString(Qt::ISODate) + U(".csv"));
  QFile file(exportPath_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A UTF-8 byte order mark, lines ending in CRLF, and a cell holding a comma or quote wrapped in
  // quotes with its quotes doubled.
  EXPECT_EQ(file.readAll(),
            QByteArray("\xEF\xBB\xBF") + U("序号,标题,作者,发布时间,赞,评论,地址\r\n"
                                           "3,\"Gamma, \"\"引号\"\"\",丙,2023-01-02,100,20,p/3\r\n")
                                             .toUtf8());
  // Cancelled: nothing written.
  exportPath_.clear();
  // Removed first, so the check below sees only what the cancelled save would have written.
  file.remove();
  Keys(QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_FALSE(QFile::exists(dir.filePath("out.csv")));
}

TEST_F(ListToolsTest, KeysFetchOpenAndMoveBetweenBoardsAndSites) {
  auto* count = Find<QLineEdit>(window_.get(), "编辑框18");
  count->setFocus();
  // Return in the page-count box starts the same fetch as the button.
  QTest::keyClick(count, Qt::Key_Return);
  ASSERT_TRUE(test::WaitForFetches(*window_));
  EXPECT_EQ(list_->RowCount(), 4);
  QTest::keyClick(count, Qt::Key_Tab);
  EXPECT_TRUE(Find<QPushButton>(window_.get(), "按钮16")->hasFocus());

  list_->setFocus();
  list_->setCurrentIndex(list_->model()->index(1, 0));
  // Return on the list opens the current row, stored row 1, whose address is p/2.
  QTest::keyClick(list_, Qt::Key_Return);
  EXPECT_EQ(opener_.addresses, (std::vector<Text>{site_.Root() + "p/2"}));

  auto* sites = Find<TabControl>(window_.get(), "高级选择夹1");
  auto* boards = Find<TabControl>(window_.get(), "高级选择夹5");
  ASSERT_EQ(sites->currentIndex(), 4);
  ASSERT_EQ(boards->currentIndex(), 0);
  const struct {
    QKeySequence keys;
    int site;
    // Ctrl+Tab moves between the site's two boards and wraps; Ctrl+PageDown and Ctrl+PageUp move
    // between sites, leaving the board tab control's index where it was.
    int board;
  } kSteps[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 4, 1},
                {QKeySequence(Qt::CTRL | Qt::Key_Tab), 4, 0},
                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), 4, 1},
                {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 5, 1},
                {QKeySequence(Qt::CTRL | Qt::Key_PageUp), 4, 1},
                {QKeySequence(Qt::CTRL | Qt::Key_PageUp), 3, 1}};
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.keys.toString().toStdString());
    Keys(step.keys);
    EXPECT_EQ(sites->currentIndex(), step.site);
    EXPECT_EQ(boards->currentIndex(), step.board);
  }
}

TEST_F(ListToolsTest, CutCellsShowTheirWholeTextAsATooltip) {
  // A title far wider than its column, next to an author of one character.
  site_.SetPages({{{"一个很长很长很长很长很长很长很长很长很长很长很长很长的标题", "甲",
                    "2024-05-06", "1", "1", "p/1"}}});
  Fetch();
  const struct {
    int column;
    QString tip;
  } kCases[] = {{1, U("一个很长很长很长很长很长很长很长很长很长很长很长很长的标题")},
                {2, QString()}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.column);
    QToolTip::hideText();
    // Hides any tip from the previous case and waits until it is gone, so an old tip cannot be
    // read as this one's.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    const QPoint at = list_->visualRect(list_->model()->index(0, c.column)).center();
    // A ToolTip help event is what the view's viewport receives when the mouse rests on a cell.
    QHelpEvent event(QEvent::ToolTip, at, list_->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list_->viewport(), &event);
    // Only the cut title gets a tip, and it holds the whole text; the author cell fits and gets
    // none.
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.tip);
  }
}

TEST(ListToolsPlaces, StatusLabelsAndTheClosedFindBarCoverNoControlOfTheDesign) {
  // Built with no sources, since only the places of the design's controls matter here.
  MainWindow window({});
  window.show();
  const QList<QLabel*> labels = window.findChildren<QLabel*>();
  int statuses = 0;
  for (const QLabel* label : labels) {
    if (!label->objectName().startsWith("status ")) continue;
    ++statuses;
    for (const QWidget* sibling :
         label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (sibling == label) continue;
      // A status label may overlap none of the other direct children of its parent.
      EXPECT_FALSE(label->geometry().intersects(sibling->geometry()))
          << label->objectName().toStdString() << " / " << sibling->objectName().toStdString();
    }
    EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
  }
  // One status label for each of the 31 lists.
  EXPECT_EQ(statuses, 31);
  auto* bar = Find<QWidget>(&window, "find bar");
  EXPECT_FALSE(bar->isVisible());
  // Open over the first board's rows, full enough to scroll: inside the
  // window and clear of the scroll bar.
  auto* list = Find<ReportListView>(&window, "超级列表框1");
  while (list->RowCount() < 100) list->SetCell(list->AppendRow(), 1, "x");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QScrollBar* scroll = list->verticalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([scroll] { return scroll->isVisible(); }, 2000));
  QTest::keySequence(window.windowHandle(), QKeySequence::Find);
  ASSERT_TRUE(bar->isVisible());
  EXPECT_TRUE(window.centralWidget()->rect().contains(bar->geometry()));
  // The scroll bar's rectangle in the central widget's coordinates, the space the bar's geometry
  // is compared in.
  const QRect scrollBar(scroll->mapTo(window.centralWidget(), QPoint(0, 0)), scroll->size());
  EXPECT_FALSE(bar->geometry().intersects(scrollBar));
}

TEST(ListToolsProgress, BoardShowsThePageItFetchesOutOfHowMany) {
  test::ListSite site;
  MainWindow window({test::FixtureSource(BoardPageId::ForumASource, site.Prefix())});
  auto* status = window.findChild<QLabel*>(U("status 超级列表框1"));
  Find<QLineEdit>(&window, "编辑框1")->setText(U("3"));
  QStringList seen;
  // Every page is held, so its status can be read while its request waits; releasing one page lets
  // the next be requested.
  for (int page = 1; page <= 3; ++page) site.Hold(page);
  Find<QPushButton>(&window, "按钮1")->click();
  for (int page = 1; page <= 3; ++page) {
    ASSERT_TRUE(site.WaitUntilWaiting(page, std::chrono::seconds(5)));
    const QString expected = QStringLiteral("%1/3").arg(page);
    EXPECT_TRUE(test::WaitUntil([&] { return status->text() == expected; })) << page;
    seen << status->text();
    site.Release(page);
  }
  ASSERT_TRUE(test::WaitForFetches(window));
  // Page k shows "k/3" while it is fetched, and the label is empty once the fetch ends.
  EXPECT_EQ(seen, (QStringList{"1/3", "2/3", "3/3"}));
  EXPECT_EQ(status->text(), QString());
}

}  // namespace
}  // namespace jixia
