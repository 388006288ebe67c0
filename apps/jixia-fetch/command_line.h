// jixia-fetch's command line: its modes, its options and its help, written
// once. The manual page lists the same options (checked by a test).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/jixia-fetch/feed_server.h"
#include "apps/jixia-fetch/output_formats.h"
#include "apps/jixia-fetch/page_requests.h"

namespace jixia::fetch_tool {

// What one run does; exactly one a run.
enum class Mode {
  OneBoard,  // SITE BOARD: the rows of one board
  List,      // --list: every working board
  All,       // --all: every board, its posts
  Check,     // --check: page 1 of every board, one line each
  Serve,     // --serve: a local feed server
  Watch,     // --watch: boards fetched again and again, new posts said once
};

// What --watch asks for besides the boards.
struct WatchOptions {
  int everySeconds = 300;
  bool reportExisting = false;
  std::vector<std::string> match;
  std::vector<std::string> exclude;
  bool matchInAll = false;  // --match-in all: every shown cell, not only the title
  bool notify = false;
  std::vector<std::string> exec;
  std::vector<std::string> push;  // "ntfy:URL" / "json:URL"
  std::string statePath;
  int keepDays = 30;
  bool allBoards = false;  // --watch --all
};

// Everything the command line said.
struct CommandLine {
  Mode mode = Mode::OneBoard;
  std::string site;   // SITE of SITE BOARD
  std::string board;  // BOARD of SITE BOARD
  // Every SITE BOARD pair given, in order (--watch takes several).
  std::vector<std::pair<std::string, std::string>> boards;
  std::string pages = "1";
  const OutputFormat* format = nullptr;  // --format, else tsv
  int jobs = 4;
  long long delayMs = 0;
  RequestSettings requests;  // proxy, time-out; retries as given or by mode
  std::vector<std::string> hostOverrides;
  std::string caFile;
  FeedServerSettings server;  // --serve's address, limits and cache time
  WatchOptions watch;
  std::string cookieFile;  // --cookie-file; empty: none
};

// Reads argv. Returns the exit status to end with when the run ends here
// (help or version printed: 0; a usage error, said on stderr: 2), else
// nullopt with *line filled.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine* line);

}  // namespace jixia::fetch_tool
