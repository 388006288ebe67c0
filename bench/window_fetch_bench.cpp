// The window's fetch against jixia-fetch's on the same board: 20 listing pages
// of a board of the demo sites (started in this process on free loopback
// ports), read by jixia-fetch itself (the program, from its start to its end,
// rows to /dev/null), by its engine alone in this process (FetchBoard into a
// plain list: the floor, without the program's start and output) and by the
// main window on the offscreen platform with the board shown, from the click
// on 获取 until the last row is in the list and the fetch has ended. Prints
// the median of several runs of each and the window's ratios.
//   build/bench/window_fetch_bench [RUNS] [PAGES]     (default 7 runs, 20 pages)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo_sites.h"
#include "demo/demo_tls_paths.h"
#include "gui/main_window/main_window.h"
#include "gui/toolkit/program_font.h"
#include "gui/toolkit/report_list_view.h"
#include "gui/toolkit/tab_control.h"
#include "listing/board_fetch.h"
#include "listing/source_table.h"
#include "net/tls_trust.h"
#include "tests/gui/main_window/window_test_support.h"
#include "text/codepage.h"

namespace jixia::bench {
namespace {

struct Board {
  const char* site;
  const char* board;
};

// The boards the window was slowest on, and one of each remaining family.
constexpr Board kBoards[] = {
    {"精易论坛", "易语言源码区"}, {"精易论坛", "易语言软件区"}, {"巅峰论坛", "最新精品软件"},
    {"巅峰论坛", "巅峰大佬原创"}, {"QQ哆情乐园", "QQ软件"},     {"完美娱乐网", "活动专区"},
    {"薅羊毛网站", "薅羊毛"},     {"活动网线报", "现金活动"},   {"小K娱乐网", "绿色软件"},
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

const ListingSource* Find(const std::vector<ListingSource>& table, const Board& board) {
  for (const ListingSource& source : table) {
    if (source.site == Utf8ToGbk(board.site) && source.board == Utf8ToGbk(board.board)) {
      return &source;
    }
  }
  return nullptr;
}

// One engine fetch as jixia-fetch runs it; milliseconds and rows.
double EngineRun(const ListingSource& source, const std::string& pages, size_t* rows) {
  QElapsedTimer clock;
  clock.start();
  const FetchedBoard board = FetchBoard(source, {.pages = pages});
  *rows = board.Rows().size();
  return clock.nsecsElapsed() / 1e6;
}

// One run of jixia-fetch itself on the board, its rows written to
// /dev/null: the program a user runs, from its start to its end.
double ToolRun(const demo::DemoSites& sites, const Board& board, const std::string& pages) {
  QStringList arguments{QString::fromUtf8(board.site), QString::fromUtf8(board.board),
                        QStringLiteral("--pages"),     QString::fromStdString(pages),
                        QStringLiteral("--ca-file"),   QString::fromUtf8(demo::kDemoCaFile)};
  for (const char* key : {"forum-a", "forum-b", "site-c", "d1", "d2", "d3", "d4"}) {
    arguments << QStringLiteral("--host")
              << QString::fromStdString(std::string(key) + "=" + sites.Host(key));
  }
  QProcess tool;
  tool.setStandardOutputFile(QProcess::nullDevice());
  tool.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  tool.start(QString::fromUtf8(kFetchToolPath), arguments);
  tool.waitForFinished(-1);
  return clock.nsecsElapsed() / 1e6;
}

// One fetch through the window, from the click until it has ended.
double WindowRun(MainWindow& window, const ListingSource& source, size_t* rows) {
  const BoardPage& page = *source.design;
  auto* button = window.findChild<QPushButton*>(QString::fromUtf8(page.button));
  auto* list = window.findChild<ReportListView*>(QString::fromUtf8(page.list));
  test::Reveal(list);
  QCoreApplication::processEvents();
  QElapsedTimer clock;
  clock.start();
  button->click();
  // The window's own loop, idle between events as it is in use; a timer
  // looks whether the fetch has ended.
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (window.RunningFetches() == 0) loop.quit();
  });
  check.start(1);
  loop.exec();
  QCoreApplication::processEvents();  // the last rows painted
  const double ms = clock.nsecsElapsed() / 1e6;
  *rows = static_cast<size_t>(list->RowCount());
  return ms;
}

int Run(int runs, const std::string& pages) {
  demo::DemoSites sites;
  demo::DemoOptions options;
  for (const demo::DemoService& service : demo::DemoServices()) options.ports[service.key] = 0;
  options.certFile = demo::kDemoCertFile;
  options.keyFile = demo::kDemoKeyFile;
  std::string error;
  if (!sites.Start(options, &error)) {
    std::fprintf(stderr, "demo sites: %s\n", error.c_str());
    return 1;
  }
  SetExtraCaFile(demo::kDemoCaFile);
  const std::vector<ListingSource> table =
      BuildSourceTable({sites.Host("forum-a"), sites.Host("forum-b"), sites.Host("site-c"),
                        sites.Host("d1"), sites.Host("d2"), sites.Host("d3"), sites.Host("d4")});
  MainWindow window(table);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "the window was never shown\n");
    return 1;
  }

  std::printf(
      "| Board | Rows | jixia-fetch | its engine alone | window | window / jixia-fetch | window / "
      "engine |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
  for (const Board& board : kBoards) {
    const ListingSource* source = Find(table, board);
    if (source == nullptr) continue;
    window.findChild<QLineEdit*>(QString::fromUtf8(source->design->pageCountBox))
        ->setText(QString::fromStdString(pages));
    std::vector<double> tool, engine, shown;
    size_t engineRows = 0, windowRows = 0;
    for (int i = 0; i <= runs; ++i) {  // the first of each is a warm-up
      const double t = ToolRun(sites, board, pages);
      const double e = EngineRun(*source, pages, &engineRows);
      const double w = WindowRun(window, *source, &windowRows);
      if (i == 0) continue;
      tool.push_back(t);
      engine.push_back(e);
      shown.push_back(w);
    }
    const double t = Median(tool), e = Median(engine), w = Median(shown);
    std::printf("| %s / %s | %zu%s | %.0f ms | %.0f ms | %.0f ms | %.2f | %.2f |\n", board.site,
                board.board, engineRows, engineRows == windowRows ? "" : " (window: differs)", t, e,
                w, w / t, w / e);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace jixia::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  jixia::InstallProgramFont();
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string pages = argc > 2 ? argv[2] : "20";
  return jixia::bench::Run(runs, pages);
}
