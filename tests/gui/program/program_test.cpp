// The program from start to end, on the offscreen platform: the update path,
// closing before entering, and entering without a login.
#include "gui/program/program.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "gui/toolkit/toolkit.h"
#include "jixia/config.h"
#include "startup/window_geometry.h"
#include "tests/support/list_site.h"
#include "text/codepage.h"

namespace jixia {
namespace {

constexpr auto U = &FromUtf8;

Text Profile(const char* nick) {
  return std::string("cb([0,\"") + nick + "\",0])";
}

QWidget* TopLevel(const char* className) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->inherits(className) && w->isVisible()) return w;
  }
  return nullptr;
}

// Runs `script` once the message loop is going; a guard ends a run that the
// script did not end, so a failing test cannot hang.
void WhenRunning(std::function<void()> script) {
  QTimer::singleShot(0, qApp, std::move(script));
}

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    guard_ = new QTimer(qApp);
    guard_->setSingleShot(true);
    QObject::connect(guard_, &QTimer::timeout, qApp, [this] {
      timedOut_ = true;
      for (QWidget* w : QApplication::topLevelWidgets()) w->close();
      QApplication::exit(0);
    });
    guard_->start(20000);
  }
  void TearDown() override {
    delete guard_;
    EXPECT_FALSE(timedOut_);
  }

  ProgramServices Passing() {
    ProgramServices services;
    services.version.fetch = [this](const Text& url) {
      fetched_.push_back(url);
      return Profile("552");
    };
    services.version.openBrowser = [this](const Text& url) { opened_.push_back(url); };
    return services;
  }

  ProgramCookies cookies_;
  std::vector<Text> fetched_, opened_;
  QTimer* guard_ = nullptr;
  bool timedOut_ = false;
};

TEST_F(ProgramTest, NewerVersionAsksOpensTheDownloadPageAndEndsWithZero) {
  ProgramServices services = Passing();
  services.version.fetch = [](const Text&) { return Profile("553"); };
  QString boxText, boxCaption;
  // The box is modal: dismiss it from inside its own loop with Cancel, which
  // leads on exactly as OK does.
  QTimer::singleShot(50, qApp, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    boxText = box->text();
    boxCaption = box->windowTitle();
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_EQ(RunProgram(cookies_, services), 0);
  EXPECT_EQ(boxText, U("已经有新版  立即更新  "));
  EXPECT_EQ(boxCaption, U("信息："));
  EXPECT_EQ(opened_,
            std::vector<Text>{std::string("https://") + config::kDownloadHost + "/b377770/"});
  EXPECT_EQ(TopLevel("jixia::EntryWindow"), nullptr);
}

// On the update path the program hands the download page to the desktop's
// opener and, before it ends, says so when the opener finds no browser (an
// xdg-open that exits with 3).
TEST_F(ProgramTest, UpdatePathNamesTheDownloadPageWhenNoBrowserTakesIt) {
  QTemporaryDir dir;
  QFile failing(dir.filePath("xdg-open"));
  ASSERT_TRUE(failing.open(QIODevice::WriteOnly));
  failing.write("#!/bin/sh\nexit 3\n");
  failing.close();
  failing.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", dir.path().toUtf8());
  ProgramServices services = Passing();
  services.version.fetch = [](const Text&) { return Profile("553"); };
  services.version.openBrowser = nullptr;  // the program's own
  QStringList boxes;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    boxes << box->text();
    box->buttons().first()->click();
  });
  watcher.start(20);
  EXPECT_EQ(RunProgram(cookies_, services), 0);
  qputenv("PATH", path);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0], U("已经有新版  立即更新  "));
  EXPECT_TRUE(boxes[1].endsWith(U("\nhttps://") + U(config::kDownloadHost) + U("/b377770/")))
      << boxes[1].toStdString();
}

TEST_F(ProgramTest, ClosingBeforeEnteringEndsTheProgram) {
  for (const char* close : {"图形按钮9", "图形按钮1"}) {
    SCOPED_TRACE(close);
    bool placed = false;
    WhenRunning([&] {
      QWidget* entry = TopLevel("jixia::EntryWindow");
      ASSERT_NE(entry, nullptr);
      const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
      const WindowRect expected =
          FirstPanelRect(CentredRect(screen.width(), screen.height(), 800, 501));
      placed = entry->geometry() == QRect(expected.left, expected.top, 320, 640);
      if (std::string(close) == "图形按钮1") {
        QTest::mouseClick(entry->findChild<QAbstractButton*>(U("图形按钮3")), Qt::LeftButton);
      }
      QTest::mouseClick(entry->findChild<QAbstractButton*>(U(close)), Qt::LeftButton);
    });
    EXPECT_EQ(RunProgram(cookies_, Passing()), 0);
    EXPECT_TRUE(placed);
    EXPECT_EQ(fetched_.back(),
              std::string("http://") + config::kProfileHost +
                  "/fcg-bin/cgi_get_portrait.fcg?get_nick=1&uins=" + config::kVersionAccount);
    EXPECT_TRUE(opened_.empty());
  }
}

TEST_F(ProgramTest, UnreachableProfileServiceStillOpensTheEntryWindow) {
  ProgramServices services = Passing();
  services.version.fetch = [](const Text&) { return Text(); };
  bool shown = false;
  WhenRunning([&] {
    QWidget* entry = TopLevel("jixia::EntryWindow");
    shown = entry != nullptr;
    if (entry) entry->close();
  });
  EXPECT_EQ(RunProgram(cookies_, services), 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(ProgramTest, EnterOpensTheMainWindowWithoutLoginAndClosingItEnds) {
  bool mainShown = false, entryGone = false;
  WhenRunning([&] {
    QWidget* entry = TopLevel("jixia::EntryWindow");
    ASSERT_NE(entry, nullptr);
    QPointer<QWidget> watched(entry);
    QTest::mouseClick(entry->findChild<QAbstractButton*>(U("图形按钮2")), Qt::LeftButton);
    QTest::mouseClick(entry->findChild<QAbstractButton*>(U("图形按钮100")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    entryGone = watched.isNull();
    QWidget* main = TopLevel("jixia::MainWindow");
    mainShown = main != nullptr;
    if (main) main->close();
  });
  EXPECT_EQ(RunProgram(cookies_, Passing()), 0);
  EXPECT_TRUE(mainShown);
  EXPECT_TRUE(entryGone);
  EXPECT_TRUE(cookies_.AccountCookies.empty());
}

// The program's end waits a little for the fetches it told to stop, and no
// longer for a request that does not end (a site that never answers).
TEST(EndFetches, EndsTheRequestInFlightAndGivesUpOnAFetchThatDoesNotListen) {
  test::ListSite site;
  site.Hold(1);
  ListingSource source;
  source.design = &DesignOf(BoardPageId::D1Deals);
  source.urlPrefix = site.Prefix();
  source.urlSuffix = ".html";
  BoardScheduler fetches(2);
  fetches.Submit(source, {.pages = "3"}, {});
  ASSERT_TRUE(site.WaitUntilWaiting(1, std::chrono::seconds(5)));
  bool gaveUp = false;
  QElapsedTimer clock;
  clock.start();
  // The request in flight is given up at once: nobody has to give up on it.
  EndFetches(fetches, std::chrono::milliseconds(300), [&] { gaveUp = true; });
  EXPECT_FALSE(gaveUp);
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_EQ(site.Requested(), std::vector<int>{1});
  site.Release(1);

  // A page fetcher that does not listen to the abort holds its fetch: the
  // program gives up on it in time.
  std::atomic<bool> release{false};
  BoardFetchSettings deaf{.pages = "1"};
  deaf.fetch = [&release](const Text&) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return FetchedPage{Text(), "200 OK", RequestOutcome::Answer(200)};
  };
  fetches.Submit(source, deaf, {});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  clock.restart();
  EndFetches(fetches, std::chrono::milliseconds(300), [&] { gaveUp = true; });
  EXPECT_TRUE(gaveUp);
  EXPECT_LT(clock.elapsed(), 1000);
  release = true;
  fetches.WaitIdle();
}

}  // namespace
}  // namespace jixia
