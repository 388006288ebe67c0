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
};

// Everything the command line said.
struct CommandLine {
  Mode mode = Mode::OneBoard;
  std::string site;
  std::string board;
  std::string pages = "1";
  const OutputFormat* format = nullptr;  // --format, else tsv
  int jobs = 4;
  long long delayMs = 0;
  RequestSettings requests;  // proxy, time-out; retries as given or by mode
  std::vector<std::string> hostOverrides;
  std::string caFile;
  FeedServerSettings server;  // --serve's address, limits and cache time
};

// Reads argv. Returns the exit status to end with when the run ends here
// (help or version printed: 0; a usage error, said on stderr: 2), else
// nullopt with *line filled.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine* line);

}  // namespace jixia::fetch_tool
