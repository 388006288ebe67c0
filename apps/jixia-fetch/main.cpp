// jixia-fetch: fetches boards with the listing engine and prints their rows,
// for scripting, for feed readers and for checking boards without the window.
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apps/jixia-fetch/all_boards.h"
#include "apps/jixia-fetch/atom_feed.h"
#include "apps/jixia-fetch/board_check.h"
#include "apps/jixia-fetch/board_fetch.h"
#include "apps/jixia-fetch/board_lookup.h"
#include "apps/jixia-fetch/feed_server.h"
#include "apps/jixia-fetch/output_formats.h"
#include "apps/jixia-fetch/page_requests.h"
#include "apps/jixia-fetch/stop_signal.h"
#include "apps/jixia-fetch/tool_version.h"
#include "jixia/config.h"
#include "listing/source_table.h"
#include "net/tls_trust.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

constexpr int kUsageError = 2;
constexpr int kPageFailed = 1;
constexpr int kDefaultJobs = 4;

constexpr char kUsage[] = R"(
  jixia-fetch --list
      one line per working board: SITE<TAB>BOARD (UTF-8), in window order
  jixia-fetch SITE BOARD [--pages TEXT] [--format tsv|csv|json|jsonl|atom]
      SITE is the outer tab caption (精易论坛 ...), BOARD the inner page caption;
      a BOARD given without the trailing blank of "巅峰动画教程 " matches too.
      Prints the rows the board's list holds after 获取 with that page count, in UTF-8.
  jixia-fetch --all [--pages TEXT] [--format json|jsonl] [--jobs N]
      every board in window order; boards of different sites at the same time
  jixia-fetch --check
      page 1 of every board: SITE, BOARD, status, bytes, posts, milliseconds
  jixia-fetch --serve [HOST:]PORT [--max-pages N] [--cache-seconds S]
      a local feed server: /, /atom/SITE/BOARD?pages=N, /json/SITE/BOARD?pages=N

Exit status: 2 on a usage error; 1 when a page request failed or answered
with a status that is not 2xx (after the rows, with "page K: STATUS" on stderr
for each such page) or, with --check, when a board failed or found no post;
130 or 143 when stopped by SIGINT or SIGTERM (after the request in flight,
with the rows so far); 0 otherwise.)";

// The --host keys and the host each one overrides.
std::map<std::string, Text SiteHosts::*> HostKeys() {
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

// Splits "[HOST:]PORT"; false when PORT is not a port number.
bool ParseListenAddress(const std::string& text, std::string* host, int* port) {
  const size_t colon = text.rfind(':');
  const std::string portText = colon == std::string::npos ? text : text.substr(colon + 1);
  if (colon != std::string::npos) *host = text.substr(0, colon);
  if (portText.empty() || portText.size() > 5 ||
      portText.find_first_not_of("0123456789") != std::string::npos || host->empty()) {
    return false;
  }
  *port = std::stoi(portText);
  return *port <= 65535;
}

int StopStatus() {
  return 128 + StopSignal();
}

std::string StopName() {
  return StopSignal() == SIGTERM ? "SIGTERM" : "SIGINT";
}

// The notes of one board on stderr, each line prefixed with `prefix`.
void ReportBoard(const BoardResult& result, const std::string& prefix, const std::string& pages) {
  for (const std::string& line : FailureLines(result.report)) std::cerr << prefix << line << "\n";
  for (const std::string& line : EmptyPageLines(result.report)) std::cerr << prefix << line << "\n";
  if (result.report.stoppedBefore > 0) {
    std::cerr << prefix << "stopped by " << StopName() << " before page "
              << result.report.stoppedBefore << "\n";
  } else if (result.report.pages.empty()) {
    std::cerr << prefix << "nothing requested: the page count \"" << pages
              << "\" reads as no page\n";
  }
}

int FetchOneBoard(const ListingSource& source, const std::string& format,
                  const BoardFetchSettings& settings) {
  const BoardResult result = FetchBoard(source, settings);
  if (format == "json") {
    WriteJson(result.rows, std::cout);
  } else if (format == "jsonl") {
    WriteJsonLines(result.rows, false, std::cout);
  } else if (format == "atom") {
    WriteAtom(result.rows, std::cout);
  } else if (format == "csv") {
    WriteCsv(result.rows, std::cout);
  } else {
    WriteTsv(result.rows, std::cout);
  }
  std::cout.flush();
  ReportBoard(result, "", settings.pages);
  if (StopSignal() != 0) return StopStatus();
  return result.report.failures.empty() ? 0 : kPageFailed;
}

std::string BoardPrefix(const ListingSource& source) {
  return GbkToUtf8(source.site) + " " + GbkToUtf8(source.board) + " ";
}

int FetchEveryBoard(const std::vector<const ListingSource*>& boards, const std::string& format,
                    const BoardFetchSettings& settings, int jobs) {
  bool failed = false;
  std::vector<BoardRows> documents;
  FetchAllBoards(boards, settings, jobs, [&](size_t index, BoardResult& result) {
    failed = failed || !result.report.failures.empty();
    if (format == "jsonl") {
      WriteJsonLines(result.rows, true, std::cout);
      std::cout.flush();
    } else {
      documents.push_back(std::move(result.rows));
    }
    ReportBoard(result, BoardPrefix(*boards[index]), settings.pages);
  });
  if (format == "json") WriteJsonArray(documents, std::cout);
  std::cout.flush();
  if (StopSignal() != 0) return StopStatus();
  return failed ? kPageFailed : 0;
}

int CheckEveryBoard(const std::vector<const ListingSource*>& boards,
                    const BoardFetchSettings& settings, int jobs) {
  bool allOk = true;
  FetchAllBoards(boards, settings, jobs, [&](size_t index, BoardResult& result) {
    const BoardHealth health = HealthOf(result);
    allOk = allOk && health.ok;
    std::cout << GbkToUtf8(boards[index]->site) << '\t' << GbkToUtf8(boards[index]->board) << '\t'
              << HealthLine(health) << std::endl;
  });
  if (StopSignal() != 0) return StopStatus();
  return allOk ? 0 : kPageFailed;
}

int Run(int argc, char** argv) {
  CLI::App app("Fetches listing boards and prints their rows.", "jixia-fetch");
  app.footer(kUsage);
  bool list = false;
  bool all = false;
  bool check = false;
  bool noProxy = false;
  std::string site;
  std::string board;
  std::string pages = "1";
  std::string format = "tsv";
  std::string serve;
  std::string proxy;
  std::vector<std::string> hostOverrides;
  std::string caFile = config::kCaFile;
  int jobs = kDefaultJobs;
  int timeout = 0;
  long long delay = 0;
  int retries = 0;
  FeedServerSettings server;
  std::string version = VersionText();
  version.pop_back();  // CLI11 ends the text with its own line end
  app.set_version_flag("--version", version, "print the version and the libraries' versions");
  CLI::Option* listFlag = app.add_flag("--list", list, "print every working board and exit");
  CLI::Option* allFlag = app.add_flag("--all", all, "every board, in window order");
  CLI::Option* checkFlag =
      app.add_flag("--check", check, "page 1 of every board: one line a board; exit 1 on trouble");
  CLI::Option* serveOption =
      app.add_option("--serve", serve, "[HOST:]PORT: serve feeds (default host 127.0.0.1)");
  CLI::Option* siteOption = app.add_option("SITE", site, "outer tab caption of the site");
  app.add_option("BOARD", board, "inner page caption of the board");
  app.add_option("--pages", pages, "page-count text, read like the page-count box")
      ->default_str("1");
  app.add_option("--format", format, "output format")
      ->check(CLI::IsMember({"tsv", "csv", "json", "jsonl", "atom"}))
      ->default_str("tsv");
  app.add_option("--jobs", jobs, "boards of different sites fetched at the same time")
      ->check(CLI::Range(1, 64))
      ->default_str("4");
  app.add_option("--max-pages", server.maxPages, "--serve: largest page count of a request")
      ->check(CLI::Range(1, 1000))
      ->default_str("10");
  app.add_option("--cache-seconds", server.cacheSeconds, "--serve: seconds an answer is reused")
      ->check(CLI::Range(0, 86400))
      ->default_str("300");
  CLI::Option* proxyOption =
      app.add_option("--proxy", proxy, "proxy URL (user:password@ where needed) for every request");
  app.add_flag("--no-proxy", noProxy, "connect directly, whatever the environment says")
      ->excludes(proxyOption);
  app.add_option("--timeout", timeout,
                 "seconds for connecting and for each silence of a request (default 30)")
      ->check(CLI::Range(1, 3600));
  app.add_option("--delay", delay, "milliseconds between the page requests of a board")
      ->check(CLI::Range(0LL, 3600000LL))
      ->default_str("0");
  CLI::Option* retryOption =
      app.add_option("--retry", retries,
                     "times a 429/503 answer with Retry-After is asked again (default 0; 1 with "
                     "--all, --check and --serve)")
          ->check(CLI::Range(0, 10));
  app.add_option("--host", hostOverrides,
                 "KEY=HOST:PORT overrides a site's built-in host; KEY one of forum-a, forum-b, "
                 "site-c, d1, d2, d3, d4 (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--ca-file", caFile, "PEM file of an extra CA to trust (default: the build's)");
  siteOption->excludes(listFlag)->excludes(allFlag)->excludes(checkFlag)->excludes(serveOption);
  listFlag->excludes(allFlag)->excludes(checkFlag)->excludes(serveOption);
  allFlag->excludes(checkFlag)->excludes(serveOption);
  checkFlag->excludes(serveOption);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : kUsageError;
  }
  if (all && format != "json" && format != "jsonl") {
    std::cerr << "--all writes --format json or jsonl, not " << format << "\n";
    return kUsageError;
  }
  if (!serve.empty() && !ParseListenAddress(serve, &server.host, &server.port)) {
    std::cerr << "--serve: expected [HOST:]PORT, got \"" << serve << "\"\n";
    return kUsageError;
  }

  SiteHosts hosts = BuildTimeHosts();
  if (!ApplyHostOverrides(hostOverrides, &hosts)) return kUsageError;
  const std::vector<ListingSource> table = BuildSourceTable(hosts);

  if (list) {
    for (const ListingSource& source : table) {
      std::cout << GbkToUtf8(source.site) << '\t' << GbkToUtf8(source.board) << '\n';
    }
    return 0;
  }
  const bool manyBoards = all || check || !serve.empty();
  const ListingSource* source = nullptr;
  if (!manyBoards) {
    if (site.empty() || board.empty()) {
      std::cerr << "SITE and BOARD are required (or --list, --all, --check, --serve)\n"
                << app.help();
      return kUsageError;
    }
    std::string why;
    source = FindBoard(table, site, board, &why);
    if (!source) {
      std::cerr << why << "\n";
      return kUsageError;
    }
  }

  SetExtraCaFile(caFile);
  CatchStopSignals();
  std::signal(SIGPIPE, SIG_IGN);
  RequestSettings requests;
  if (noProxy) requests.proxy = "";
  if (proxyOption->count() > 0) requests.proxy = proxy;
  requests.timeoutSeconds = timeout;
  requests.retries = retryOption->count() > 0 ? retries : (manyBoards ? 1 : 0);
  BoardFetchSettings settings;
  settings.pages = check ? "1" : pages;
  settings.delayMs = delay;
  settings.everyPage = manyBoards || format == "atom";
  settings.fetch = ToolPageFetcher(requests, std::make_shared<SiteGate>());

  if (source) return FetchOneBoard(*source, format, settings);
  if (!serve.empty()) {
    server.fetch = settings;
    std::string error;
    if (!ServeFeeds(table, server, &error)) {
      std::cerr << error << "\n";
      return kPageFailed;
    }
    return 0;
  }
  std::vector<const ListingSource*> boards;
  for (const ListingSource& row : table) boards.push_back(&row);
  return check ? CheckEveryBoard(boards, settings, jobs)
               : FetchEveryBoard(boards, format, settings, jobs);
}

}  // namespace
}  // namespace jixia::fetch_tool

int main(int argc, char** argv) {
  return jixia::fetch_tool::Run(argc, argv);
}
