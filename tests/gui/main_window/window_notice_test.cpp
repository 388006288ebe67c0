// New watched posts announced on the desktop, on a private session bus
// (run under dbus-run-session): without a notification service a refresh
// fails in nothing; with the stand-in service (notification_service.py) a
// refresh that finds watched posts sends one notification naming the site,
// the board and the titles, and activating it brings the window to the board.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "gui/main_window/main_window.h"
#include "gui/toolkit/report_list_view.h"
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
const QString kService = QStringLiteral("org.freedesktop.Notifications");

// The notifications the stand-in was sent, in order.
QList<QJsonObject> Sent(const QString& log) {
  QList<QJsonObject> sent;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return sent;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (!line.isEmpty()) sent << QJsonDocument::fromJson(line).object();
  }
  return sent;
}

void SetTitles(ListSite& site, const std::vector<std::string>& titles) {
  std::vector<ListSite::Row> rows;
  for (const std::string& title : titles) {
    rows.push_back({title, site.Prefix() + "t/" + std::to_string(std::hash<std::string>{}(title))});
  }
  site.SetPage(1, rows);
}

TEST(WindowNotices, ARefreshFindingWatchedPostsIsAnnouncedAndTheNoticeShowsItsBoard) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
  ListSite site;
  SetTitles(site, {"旧帖 一", "旧帖 二"});
  ListingSource source = test::FixtureSource(BoardPageId::D1Deals, site.Prefix());
  source.site = Utf8ToGbk("薅羊毛网站");
  source.board = Utf8ToGbk("薅羊毛");
  MainWindowServices services;
  services.refreshMinute = std::chrono::milliseconds(300);
  MainWindow window({source}, services);
  window.show();
  Find<QLineEdit>(&window, "watch field")->setText(U("新品"));
  window.SetAutoRefresh(U("超级列表框18"), 1);
  auto* list = Find<ReportListView>(&window, "超级列表框18");
  ASSERT_TRUE(test::WaitUntil([&] { return list->RowCount() == 2 && !window.RunningFetches(); }));

  // No service on the bus: a refresh with a watched post fails in nothing.
  SetTitles(site, {"新品 甲", "旧帖 一", "旧帖 二"});
  ASSERT_TRUE(test::WaitUntil([&] { return list->RowCount() == 3; }));
  ASSERT_TRUE(list->RowWatched(0));

  QTemporaryDir dir;
  const QString log = dir.filePath("notify.jsonl");
  QProcess service;
  service.start(QStringLiteral(JIXIA_TEST_PYTHON),
                {QStringLiteral(JIXIA_NOTIFICATION_SERVICE), log});
  ASSERT_TRUE(test::WaitUntil([] {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value();
  }));

  SetTitles(site, {"新品 乙", "新品 丙", "其他", "新品 甲", "旧帖 一"});
  ASSERT_TRUE(test::WaitUntil([&] { return !Sent(log).isEmpty(); }));
  QTest::qWait(700);  // a later refresh finds nothing new: no second notice
  const QList<QJsonObject> sent = Sent(log);
  ASSERT_EQ(sent.size(), 1);
  const QJsonObject notice = sent[0];
  EXPECT_EQ(notice["app"].toString(), U("澄屿集匣"));
  EXPECT_EQ(notice["summary"].toString(), U("薅羊毛网站 · 薅羊毛"));
  EXPECT_EQ(notice["body"].toString(), U("新品 乙\n新品 丙"));
  EXPECT_TRUE(notice["actions"].toArray().contains(QStringLiteral("default")));
  EXPECT_EQ(notice["replaces"].toInt(), 0);
  EXPECT_EQ(notice["timeout"].toInt(), -1);
  EXPECT_EQ(notice["hints"].toObject()["desktop-entry"].toString(), QStringLiteral("jixia"));

  // Another site shown; activating the notice brings the window to the board.
  auto* sites = Find<TabControl>(&window, "高级选择夹1");
  sites->setCurrentIndex(0);
  QDBusMessage invoke = QDBusMessage::createMethodCall(
      kService, QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("test.jixia.Control"), QStringLiteral("Invoke"));
  invoke << uint(notice["id"].toInt()) << QStringLiteral("default");
  QDBusConnection::sessionBus().call(invoke);
  EXPECT_TRUE(test::WaitUntil([&] { return sites->currentIndex() == 4; }));
  EXPECT_EQ(Find<TabControl>(&window, "高级选择夹5")->currentIndex(), 0);
  window.SetAutoRefresh(U("超级列表框18"), 0);
  ASSERT_TRUE(test::WaitForFetches(window));
  service.kill();
  service.waitForFinished();
}

}  // namespace
}  // namespace jixia
