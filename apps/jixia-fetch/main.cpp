// jixia-fetch: fetches boards with the listing engine and prints their rows,
// for scripting, for feed readers and for checking boards without the window.
#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apps/jixia-fetch/board_check.h"
#include "apps/jixia-fetch/board_lookup.h"
#include "apps/jixia-fetch/board_notes.h"
#include "apps/jixia-fetch/command_line.h"
#include "apps/jixia-fetch/feed_server.h"
#include "apps/jixia-fetch/stop_signal.h"
#include "apps/jixia-fetch/watch_mode.h"
#include "listing/board_scheduler.h"
#include "listing/source_table.h"
#include "net/tls_trust.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

// Exit codes: 2 for bad usage, 1 when a page failed; a stop signal gives 128 plus the signal
// instead.
constexpr int kUsageError = 2;
constexpr int kPageFailed = 1;

// The --host keys and the host each one overrides.
std::map<std::string, Text SiteHosts::*> HostKeys() {
  // std::map keeps its keys sorted, so the error message below lists them in alphabetical order.
  return {{"forum-a", &SiteHosts::forumA}, {"forum-b", &SiteHosts::forumB},
          {"site-c", &SiteHosts::siteC},   {"d1", &SiteHosts::d1},
          {"d2", &SiteHosts::d2},          {"d3", &SiteHosts::d3},
          {"d4", &SiteHosts::d4}};
}

// Applies "KEY=HOST:PORT" overrides; false (with a message) on a bad one.
bool ApplyHostOverrides(const std::vector<std::string>& overrides, SiteHosts* hosts) {
  const auto keys = HostKeys();
  for (const std::string& item : overrides) {
    const size_t equals = item.find('=');
    const std::string key = item.substr(0, equals);
    const auto it = keys.find(key);
    if (equals == std::string::npos || it == keys.end() || equals + 1 == item.size()) {
      std::vector<std::string> names;
      for (const auto& [name, member] : keys) names.push_back(name);
      std::cerr << "--host: expected KEY=HOST[:PORT] with KEY one of " << JoinedList(names)
                << ", got \"" << item << "\"\n";
      return false;
    }
    hosts->*(it->second) = item.substr(equals + 1);
  }
  return true;
}

int StopStatus() {
  // The shell convention of 128 plus the signal: SIGINT (2) gives 130 and SIGTERM (15) gives 143.
  return 128 + StopSignal();
}

std::string StopName() {
  // Any stop signal other than SIGTERM is reported as SIGINT.
  return StopSignal() == SIGTERM ? "SIGTERM" : "SIGINT";
}

// The notes of one board on stderr, each line prefixed with `prefix`.
void ReportBoard(const FetchReport& report, const std::string& prefix, const std::string& pages) {
  for (const std::string& line : FailureLines(report)) std::cerr << prefix << line << "\n";
  for (const std::string& line : EmptyPageLines(report)) std::cerr << prefix << line << "\n";
  // A nonzero stoppedBefore means the stop came before that page. Otherwise, an empty page list
  // means the page text parsed to no page at all.
  if (report.stoppedBefore > 0) {
    std::cerr << prefix << "stopped by " << StopName() << " before page " << report.stoppedBefore
              << "\n";
  } else if (report.pages.empty()) {
    std::cerr << prefix << "nothing requested: the page count \"" << pages
              << "\" reads as no page\n";
  }
}

std::string BoardPrefix(const ListingSource& source) {
  return GbkToUtf8(source.site) + " " + GbkToUtf8(source.board) + " ";
}

// What every mode that fetches needs.
struct Run {
  // Run holds references to the command line and board table owned by Main, which outlive every
  // mode run.
  const CommandLine& line;
  const std::vector<ListingSource>& table;
  BoardFetchSettings settings;

  std::vector<const ListingSource*> AllBoards() const {
    std::vector<const ListingSource*> boards;
    for (const ListingSource& row : table) boards.push_back(&row);
    return boards;
  }
  // A stop signal outranks a page failure in the exit status.
  int Ended(bool failed) const {
    if (StopSignal() != 0) return StopStatus();
    return failed ? kPageFailed : 0;
  }
};

int ListBoards(const Run& run) {
  for (const ListingSource& source : run.table) {
    std::cout << GbkToUtf8(source.site) << '\t' << GbkToUtf8(source.board) << '\n';
  }
  return 0;
}

int FetchOneBoard(const Run& run) {
  std::string why;
  const ListingSource* source = FindBoard(run.table, run.line.site, run.line.board, &why);
  if (!source) {
    std::cerr << why << "\n";
    return kUsageError;
  }
  // A format whose rows stand alone has them written out as the pages are
  // read, and only the caption line once the board is in.
  const OutputFormat& format = *run.line.format;
  // A copy, so the onRow hook set here does not leak into run.settings.
  BoardFetchSettings settings = run.settings;
  std::string rows;
  // Rows are collected in a string while pages arrive and printed after the head, which needs the
  // finished board.
  if (format.appendRow)
    settings.onRow = [&](const FetchedRow& row) { format.appendRow(row, rows); };
  // The board is kept to the end of the process: freeing its thousands of
  // cells one by one on the way out took longer than writing them.
  static const FetchedBoard* kept = nullptr;
  kept = new FetchedBoard(FetchBoard(*source, settings));
  const FetchedBoard& board = *kept;
  if (format.appendRow) {
    format.writeHead(board, std::cout);
    std::cout << rows;
  } else {
    format.writeBoard(board, std::cout);
  }
  std::cout.flush();
  ReportBoard(board.Report(), "", run.line.pages);
  return run.Ended(!board.Report().failures.empty());
}

int FetchEveryBoard(const Run& run) {
  const OutputFormat& format = *run.line.format;
  const std::vector<const ListingSource*> boards = run.AllBoards();
  bool failed = false;
  std::cout << format.manyBegin;
  // index == 0 tells writeOfMany which board opens the list. failed stays true once any board has
  // failed.
  FetchBoardsInOrder(boards, run.settings, run.line.jobs, [&](size_t index, FetchedBoard& board) {
    failed = failed || !board.Report().failures.empty();
    format.writeOfMany(board, index == 0, std::cout);
    std::cout.flush();
    ReportBoard(board.Report(), BoardPrefix(*boards[index]), run.line.pages);
  });
  std::cout << format.manyEnd;
  std::cout.flush();
  return run.Ended(failed);
}

int CheckEveryBoard(const Run& run) {
  const std::vector<const ListingSource*> boards = run.AllBoards();
  bool allOk = true;
  FetchBoardsInOrder(boards, run.settings, run.line.jobs, [&](size_t index, FetchedBoard& board) {
    const BoardHealth health = HealthOf(board);
    allOk = allOk && health.ok;
    // std::endl flushes each line, so a board's health shows as soon as it is checked.
    std::cout << GbkToUtf8(boards[index]->site) << '\t' << GbkToUtf8(boards[index]->board) << '\t'
              << HealthLine(health) << std::endl;
  });
  return run.Ended(!allOk);
}

int Serve(const Run& run) {
  // The server settings are copied, and their fetch settings are replaced with the shared ones
  // built in Main.
  FeedServerSettings server = run.line.server;
  server.fetch = run.settings;
  std::string error;
  if (!ServeFeeds(run.table, server, &error)) {
    std::cerr << error << "\n";
    // ServeFeeds fails only when it cannot listen, and that is reported with status 1 rather than
    // as a usage error.
    return kPageFailed;
  }
  return 0;
}

// The boards --watch names, or every board with --all; empty after saying
// why when one is unknown.
std::vector<const ListingSource*> WatchedBoards(const Run& run) {
  if (run.line.watch.allBoards) return run.AllBoards();
  std::vector<const ListingSource*> boards;
  for (const auto& [site, board] : run.line.boards) {
    std::string why;
    const ListingSource* source = FindBoard(run.table, site, board, &why);
    if (!source) {
      std::cerr << why << "\n";
      // One unknown board empties the whole list, which Watch then turns into a usage error.
      return {};
    }
    boards.push_back(source);
  }
  return boards;
}

int Watch(const Run& run) {
  const WatchOptions& options = run.line.watch;
  WatchSettings settings;
  settings.boards = WatchedBoards(run);
  if (settings.boards.empty()) return kUsageError;
  // Boards on this machine are exempt from the 30-second floor; the list cannot be empty here, so
  // all_of is not true vacuously.
  const bool allLoopback = std::all_of(settings.boards.begin(), settings.boards.end(),
                                       [](const ListingSource* s) { return IsLoopbackSite(*s); });
  if (options.everySeconds < 30 && !allLoopback) {
    std::cerr << "--every: at least 30 seconds for sites that are not on this machine\n";
    return kUsageError;
  }
  std::string error;
  const auto filter = PostFilter::Make(
      options.match, options.exclude,
      options.matchInAll ? PostFilter::Scope::AllCells : PostFilter::Scope::Title, &error);
  if (!filter) {
    std::cerr << "--match/--exclude: " << error << "\n";
    return kUsageError;
  }
  for (const std::string& push : options.push) {
    const std::optional<PushTarget> target = ParsePushTarget(push);
    if (!target) {
      std::cerr << "--push: expected ntfy:URL or json:URL with an http(s) URL, got \"" << push
                << "\"\n";
      return kUsageError;
    }
    settings.push.push_back(*target);
  }
  settings.everySeconds = options.everySeconds;
  settings.reportExisting = options.reportExisting;
  settings.filter = *filter;
  // Only the format named "tsv" switches the watch to tab-separated output.
  settings.tsv = run.line.format->name == "tsv";
  settings.notify = options.notify;
  settings.exec = options.exec;
  settings.statePath = options.statePath;
  settings.keepDays = options.keepDays;
  settings.jobs = run.line.jobs;
  return RunWatch(settings, run.settings);
}

// Indexed by static_cast<int>(line.mode), so the order must follow the Mode enumerators, as the
// trailing comments name them.
int (*const kModeRuns[])(const Run&) = {
    FetchOneBoard,    // Mode::OneBoard
    ListBoards,       // Mode::List
    FetchEveryBoard,  // Mode::All
    CheckEveryBoard,  // Mode::Check
    Serve,            // Mode::Serve
    Watch,            // Mode::Watch
};

// Reads --cookie-file into `requests`; false after saying why.
bool LoadCookieFile(const std::string& path, RequestSettings* requests) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "--cookie-file: cannot read " << path << "\n";
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  int skipped = 0;
  // The parsed cookies are held by a shared pointer to const, so every copy of the request
  // settings shares one list.
  requests->cookies =
      std::make_shared<const std::vector<FileCookie>>(ParseCookieFile(text.str(), &skipped));
  // Lines that did not parse as cookies are counted and reported, but they do not stop the run.
  if (skipped > 0) std::cerr << "--cookie-file: " << skipped << " lines of another shape skipped\n";
  return true;
}

int Main(int argc, char** argv) {
  CommandLine line;
  // A returned status means the program ends now with it, before any board is built.
  if (const std::optional<int> status = ParseCommandLine(argc, argv, &line)) return *status;
  SiteHosts hosts = BuildTimeHosts();
  if (!ApplyHostOverrides(line.hostOverrides, &hosts)) return kUsageError;
  // The table is built after the overrides, so every board uses the overridden hosts.
  const std::vector<ListingSource> table = BuildSourceTable(hosts);

  if (!line.cookieFile.empty() && !LoadCookieFile(line.cookieFile, &line.requests)) {
    return kUsageError;
  }
  SetExtraCaFile(line.caFile);
  CatchStopSignals();
  // With SIGPIPE ignored, writing to a closed pipe or socket fails with an error instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  Run run{line, table, {}};
  run.settings.pages = Utf8ToGbk(line.pages);
  run.settings.delayMs = line.delayMs;
  // Whatever treats rows as posts reads every requested page.
  run.settings.everyPage = line.mode != Mode::OneBoard || line.format->asPosts;
  run.settings.fetch = ToolPageFetcher(line.requests);
  // Cancellation is tied to the stop signal, so a fetch in progress can end early, as the "stopped
  // by" note reports.
  run.settings.cancel = StopCancel();
  return kModeRuns[static_cast<int>(line.mode)](run);
}

}  // namespace
}  // namespace jixia::fetch_tool

int main(int argc, char** argv) {
  return jixia::fetch_tool::Main(argc, argv);
}
