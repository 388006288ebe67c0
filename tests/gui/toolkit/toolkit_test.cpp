// The toolkit layer: text at the widget boundary, the report list, the
// clamping bar, tab headers under their pages, message boxes, the font and
// the browser opener.
#include "gui/toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "gui/toolkit/desktop_opener.h"
#include "gui/toolkit/progress_bar_widget.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/tab_control.h"
#include "tests/gui/main_window/window_test_support.h"
#include "text/codepage.h"

namespace jixia {
namespace {

TEST(Toolkit, GbkCrossesTheWidgetBoundaryThroughTheProgramConverter) {
  const Text gbk = Utf8ToGbk("澄屿—集匣1.0.0 第2页");
  EXPECT_EQ(FromGbk(gbk), QString::fromUtf8("澄屿—集匣1.0.0 第2页"));
  // A GBK to QString to GBK round trip gives back the same bytes.
  EXPECT_EQ(ToGbk(FromGbk(gbk)), gbk);
  // Characters outside code page 936 keep their identity as GB18030 sequences.
  const QString wide = QString::fromUtf8("a\U0001F600\U00020000™b");
  // Characters outside code page 936 encode the same way through ToGbk as through Utf8ToGbk, and
  // decode back to the same QString.
  EXPECT_EQ(ToGbk(wide), Utf8ToGbk("a\U0001F600\U00020000™b"));
  EXPECT_EQ(FromGbk(ToGbk(wide)), wide);
}

TEST(Toolkit, ReportListCellsReadBackTheirBytesAndRangesGiveEmptyText) {
  ReportListView list;
  list.SetColumns({{Utf8ToGbk("序号"), 40}, {Utf8ToGbk("标题"), 200}});
  EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("标题"));
  EXPECT_EQ(list.columnWidth(1), 200);
  // -1 means no row is selected.
  EXPECT_EQ(list.SelectedRow(), -1);
  // AppendRow returns the new row's index, counting from 0.
  EXPECT_EQ(list.AppendRow(), 0);
  EXPECT_EQ(list.AppendRow(), 1);
  const Text odd =
      "\x81"
      "abc"
      "\xff";  // bytes no GBK character spells
  // These bytes decode to no GBK character, yet Cell must return them exactly as written.
  list.SetCell(1, 1, odd);
  EXPECT_EQ(list.Cell(1, 1), odd);
  // Writes to a missing row or column change nothing readable. Reads outside the table, including
  // negative rows, give empty text instead of failing.
  list.SetCell(5, 0, "x");
  list.SetCell(0, 9, "x");
  EXPECT_EQ(list.Cell(-1, 0), "");
  EXPECT_EQ(list.Cell(0, 9), "");
  EXPECT_EQ(list.Cell(7, 1), "");
  list.setCurrentIndex(list.model()->index(1, 0));
  EXPECT_EQ(list.SelectedRow(), 1);
  // Clear drops all rows and the selection with them.
  list.Clear();
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.SelectedRow(), -1);
}

// Cells show their references decoded and no tag; Cell still reads back the
// bytes written.
TEST(Toolkit, ReportListShowsCellsWithReferencesDecoded) {
  const struct {
    const char* name;
    std::string cell;
    int column;
    QString shown;
  } kCases[] = {
      {"named", Utf8ToGbk("Q&amp;A &quot;x&quot; &lt;新版&gt;"), 1,
       QString::fromUtf8("Q&A \"x\" <新版>")},
      {"numeric", "5&#8211;10 &#x4E2D;&#128512;", 1, QString::fromUtf8("5–10 中😀")},
      {"decoded once", "&amp;amp;", 1, "&amp;"},
      {"bare and unknown", "AT&T &foo; &#;", 1, "AT&T &foo; &#;"},
      {"markup", "<b>b</b>&copy2020", 1, QString::fromUtf8("b©2020")},
      {"markup written escaped", "&lt;b&gt;b&lt;/b&gt; a < c", 1, "b a < c"},
      {"outside GBK", Utf8ToGbk("🧧𠀀™"), 1, QString::fromUtf8("🧧𠀀™")},
      {"address", "https://x.test/?a=1&amp;b=2&copy=3", 2, "https://x.test/?a=1&b=2&copy=3"},
      {"no address column rules elsewhere", "?a=1&copy=3", 1, QString::fromUtf8("?a=1©=3")},
  };
  // Column 2 is the address column. There only &amp; is decoded, so "&amp;b=2&copy=3" shows as
  // "&b=2&copy=3", while in column 1 "&copy=3" shows as "©=3".
  ReportListView list;
  list.SetColumns({{"n", 40}, {"title", 200}, {"address", 200}});
  list.SetAddressColumn(2);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int row = list.AppendRow();
    list.SetCell(row, c.column, c.cell);
    // The model's display value is decoded, while Cell still returns the bytes written.
    EXPECT_EQ(list.model()->index(row, c.column).data().toString(), c.shown);
    EXPECT_EQ(list.Cell(row, c.column), c.cell);
  }
}

TEST(Toolkit, ReportListReportsDoubleClicksAwayFromRows) {
  ReportListView list;
  list.SetColumns({{"a", 40}});
  list.resize(200, 200);
  list.show();
  int clicks = 0;
  QObject::connect(&list, &ReportListView::listDoubleClicked, [&] { ++clicks; });
  // The list has columns but no rows, so this double-click lands away from any row and must still
  // raise listDoubleClicked once.
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(50, 150));
  EXPECT_EQ(clicks, 1);
}

TEST(Toolkit, ProgressBarClampsToItsRange) {
  ProgressBarWidget bar;
  // Values outside the range 0 to 100 clamp to its ends: -7 reads 0 and 250 reads 100.
  const struct { int set, expected; } kCases[] = {{5, 5}, {-7, 0}, {100, 100}, {250, 100}, {0, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.set);
    bar.SetPosition(c.set);
    EXPECT_EQ(bar.Position(), c.expected);
  }
}

TEST(Toolkit, TabHeadersUnderCoveringPagesStillSwitchPages) {
  TabControl tabs;
  tabs.resize(400, 300);
  QWidget* first = tabs.AddPage("one");
  QWidget* second = tabs.AddPage("two");
  tabs.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
  EXPECT_TRUE(first->isVisible());
  // Through the window, so the press lands on whatever lies on top there.
  const QRect header = tabs.findChild<QTabBar*>()->tabRect(1);
  // The window-level press is routed to whatever widget lies at that point. Page 1 must become
  // current even if a page covers the header.
  QTest::mouseClick(tabs.windowHandle(), Qt::LeftButton, {}, header.center());
  EXPECT_EQ(tabs.currentIndex(), 1);
  EXPECT_TRUE(second->isVisible());
  EXPECT_FALSE(first->isVisible());
  // An index past the two pages is ignored, and page 1 stays current.
  tabs.setCurrentIndex(7);
  EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST(Toolkit, MessageBoxesHaveTheProgramCaptionNoOwnerAndBlockTheProgram) {
  test::MessageBoxWatcher watcher;
  // The text's \r\n must reach the box as \n, as the check on seen()[0] shows.
  ShowMessageBox(Utf8ToGbk("第一行\r\n第二行"));
  // Cancel is pressed on the second box, so AskOkCancel returns false. OK is pressed on the third,
  // so it returns true.
  watcher.PressOk(false);
  EXPECT_FALSE(AskOkCancel(Utf8ToGbk("更新?")));
  watcher.PressOk(true);
  EXPECT_TRUE(AskOkCancel(Utf8ToGbk("更新?")));
  ASSERT_EQ(watcher.seen().size(), 3u);
  const test::SeenBox& box = watcher.seen()[0];
  EXPECT_EQ(box.caption, QString::fromUtf8("信息："));
  EXPECT_EQ(box.text, QString::fromUtf8("第一行\n第二行"));
  // A plain message box has one button, and the question box has two.
  EXPECT_EQ(box.buttons, 1);
  EXPECT_FALSE(box.hasOwner);
  EXPECT_TRUE(box.applicationModal);
  EXPECT_EQ(watcher.seen()[1].buttons, 2);
}

TEST(Toolkit, ProgramFontStandsInForTheDesignFont) {
  const QFontInfo info(QFont(QString::fromUtf8("微软雅黑")));
  // The requested family must resolve to WenQuanYi Micro Hei on the test machine.
  EXPECT_EQ(info.family(), QStringLiteral("WenQuanYi Micro Hei"));
}

// A stand-in for xdg-open early in PATH that writes its arguments, one a line.
class BrowserOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QFile script(dir_.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes one argument per line to a temporary file, then renames it. Received
    // therefore never reads a half-written file.
    script.write(
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
        "mv \"$0.args.tmp\" \"$0.args\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    oldPath_ = qgetenv("PATH");
    // The script's folder goes first in PATH, so it is found before any other xdg-open. TearDown
    // puts the old PATH back.
    qputenv("PATH", dir_.path().toUtf8() + ":" + oldPath_);
  }
  void TearDown() override { qputenv("PATH", oldPath_); }

  // The arguments the stand-in received, or empty after a wait of 5 s.
  QString Received() {
    QFile args(dir_.filePath("xdg-open.args"));
    QElapsedTimer clock;
    clock.start();
    while (!args.exists() && clock.elapsed() < 5000) QTest::qWait(20);
    if (!args.open(QIODevice::ReadOnly)) return QString();
    const QString text = QString::fromUtf8(args.readAll());
    // The file is removed so that the next call waits for a new run of the script.
    args.remove();
    return text;
  }

  QTemporaryDir dir_;
  QByteArray oldPath_;
};

TEST_F(BrowserOpenerTest, WebAddressesGoUnchangedAsOneArgument) {
  const char* kAddresses[] = {
      "https://forum.test/thread-1-1.html?a=1&b=2",
      "HTTP://Host.test/p q;$(touch x)`id`|\"'%41",
  };
  for (const char* address : kAddresses) {
    SCOPED_TRACE(address);
    EXPECT_TRUE(OpenInBrowser(address));
    EXPECT_EQ(Received(), QString::fromUtf8(address) + "\n");
  }
  BrowserOpener opener;
  // BrowserOpener takes GBK bytes, and the script receives the address as UTF-8.
  opener.OpenAddress(Utf8ToGbk("http://forum.test/搜索"));
  EXPECT_EQ(Received(), QString::fromUtf8("http://forum.test/搜索\n"));
}

TEST_F(BrowserOpenerTest, OtherAddressesAreNotOpened) {
  // Refused inputs: the empty string, non-web schemes, a bare path, a leading space, an unknown
  // scheme and a scheme with one slash.
  const char* kAddresses[] = {"",
                              "file:///etc/passwd",
                              "javascript:alert(1)",
                              "/bin/sh",
                              " http://x.test",
                              "httpx://x.test",
                              "http:/x.test"};
  for (const char* address : kAddresses) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(OpenInBrowser(address));
  }
  // The wait gives any process that was started time to write its file before the check that no
  // file exists.
  QTest::qWait(200);
  EXPECT_FALSE(QFile::exists(dir_.filePath("xdg-open.args")));
}

}  // namespace
}  // namespace jixia
