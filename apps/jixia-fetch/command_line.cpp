#include "apps/jixia-fetch/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "apps/jixia-fetch/tool_version.h"
#include "jixia/config.h"

namespace jixia::fetch_tool {
namespace {

constexpr int kUsageError = 2;

// One line of the synopsis a mode, and what it does.
struct ModeHelp {
  Mode mode;
  const char* flag;  // the option that selects it; null: SITE BOARD
  const char* synopsis;
  const char* what;
};

constexpr ModeHelp kModes[] = {
    {Mode::List, "--list", "jixia-fetch --list",
     "one line per working board: SITE<TAB>BOARD (UTF-8), in window order"},
    {Mode::OneBoard, nullptr, "jixia-fetch SITE BOARD [--pages TEXT] [--format FORMATS]",
     "SITE is the outer tab caption (精易论坛 ...), BOARD the inner page caption;\n"
     "      a BOARD given without the trailing blank of \"巅峰动画教程 \" matches too.\n"
     "      Prints the rows the board's list holds after 获取 with that page count, in UTF-8."},
    {Mode::All, "--all", "jixia-fetch --all [--pages TEXT] [--format MANY] [--jobs N]",
     "every board in window order; boards of different sites at the same time"},
    {Mode::Check, "--check", "jixia-fetch --check",
     "page 1 of every board: SITE, BOARD, status, bytes, posts, milliseconds"},
    {Mode::Serve, "--serve", "jixia-fetch --serve [HOST:]PORT [--max-pages N] [--cache-seconds S]",
     "a local feed server: /, /atom/SITE/BOARD?pages=N&match=R&exclude=R,\n"
     "      /json/SITE/BOARD?pages=N, /atom/watch?boards=SITE/BOARD,...&match=R, /opml"},
};

constexpr char kExitStatus[] = R"(
Exit status: 2 on a usage error; 1 when a page request failed or answered
with a status that is not 2xx (after the rows, with "page K: STATUS" on stderr
for each such page) or, with --check, when a board failed or found no post;
130 or 143 when stopped by SIGINT or SIGTERM (after the request in flight,
with the rows so far); 0 otherwise.)";

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

std::string Footer() {
  std::string footer;
  for (const ModeHelp& mode : kModes) {
    footer += std::string("\n  ") + mode.synopsis + "\n      " + mode.what;
  }
  ReplaceAll(footer, "FORMATS", FormatNames());
  ReplaceAll(footer, "MANY", FormatNames(true));
  return footer + "\n" + kExitStatus;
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

// The options every mode reads.
struct Parsed {
  std::string format = "tsv";
  std::string serve;
  std::string proxy;
  bool noProxy = false;
  int retries = 0;
  CLI::Option* proxyOption = nullptr;
  CLI::Option* retryOption = nullptr;
  std::vector<std::pair<Mode, CLI::Option*>> modeOptions;
};

void AddModeOptions(CLI::App& app, CommandLine* line, Parsed* parsed) {
  CLI::Option_group* modes = app.add_option_group("modes", "what the run does (one of them)");
  for (const ModeHelp& mode : kModes) {
    if (mode.flag == nullptr) continue;
    CLI::Option* option =
        mode.mode == Mode::Serve
            ? modes->add_option(mode.flag, parsed->serve,
                                "[HOST:]PORT: serve feeds (default host 127.0.0.1)")
            : modes->add_flag(mode.flag, mode.what);
    parsed->modeOptions.emplace_back(mode.mode, option);
  }
  modes->require_option(0, 1);
  app.add_option("SITE", line->site, "outer tab caption of the site");
  app.add_option("BOARD", line->board, "inner page caption of the board");
}

void AddFetchOptions(CLI::App& app, CommandLine* line, Parsed* parsed) {
  app.add_option("--pages", line->pages, "page-count text, read like the page-count box")
      ->default_str("1");
  std::vector<std::string> names;
  for (const OutputFormat& format : OutputFormats()) names.emplace_back(format.name);
  app.add_option("--format", parsed->format, "output format")
      ->check(CLI::IsMember(names))
      ->default_str("tsv");
  app.add_option("--jobs", line->jobs, "boards of different sites fetched at the same time")
      ->check(CLI::Range(1, 64))
      ->default_str("4");
  parsed->proxyOption = app.add_option("--proxy", parsed->proxy,
                                       "proxy URL (user:password@ where needed) for every request");
  app.add_flag("--no-proxy", parsed->noProxy, "connect directly, whatever the environment says")
      ->excludes(parsed->proxyOption);
  app.add_option("--timeout", line->requests.timeoutSeconds,
                 "seconds for connecting and for each silence of a request (default 30)")
      ->check(CLI::Range(1, 3600));
  app.add_option("--delay", line->delayMs, "milliseconds between the page requests of a board")
      ->check(CLI::Range(0LL, 3600000LL))
      ->default_str("0");
  parsed->retryOption =
      app.add_option("--retry", parsed->retries,
                     "times a 429/503 answer with Retry-After is asked again (default 0; 1 with "
                     "--all, --check and --serve)")
          ->check(CLI::Range(0, 10));
  app.add_option("--host", line->hostOverrides,
                 "KEY=HOST:PORT overrides a site's built-in host; KEY one of forum-a, forum-b, "
                 "site-c, d1, d2, d3, d4 (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--ca-file", line->caFile,
                 "PEM file of an extra CA to trust (default: the build's)");
}

void AddServerOptions(CLI::App& app, CommandLine* line) {
  app.add_option("--max-pages", line->server.maxPages, "--serve: largest page count of a request")
      ->check(CLI::Range(1, 1000))
      ->default_str("10");
  app.add_option("--cache-seconds", line->server.cacheSeconds,
                 "--serve: seconds an answer is reused")
      ->check(CLI::Range(0, 86400))
      ->default_str("300");
}

// Settles what the options left to the mode; a usage error as its message.
std::optional<std::string> Settle(const Parsed& parsed, CommandLine* line) {
  for (const auto& [mode, option] : parsed.modeOptions) {
    if (option->count() > 0) line->mode = mode;
  }
  line->format = FindOutputFormat(parsed.format);
  const bool manyBoards = line->mode != Mode::OneBoard && line->mode != Mode::List;
  if (line->mode != Mode::OneBoard && !line->site.empty()) {
    return "SITE BOARD names one board: leave it out with --list, --all, --check or --serve";
  }
  if (line->mode == Mode::OneBoard && (line->site.empty() || line->board.empty())) {
    return "SITE and BOARD are required (or --list, --all, --check, --serve)";
  }
  if (line->mode == Mode::All && !line->format->writeOfMany) {
    return "--all writes --format " + FormatNames(true, " or ") + ", not " + parsed.format;
  }
  if (line->mode == Mode::Serve &&
      !ParseListenAddress(parsed.serve, &line->server.host, &line->server.port)) {
    return "--serve: expected [HOST:]PORT, got \"" + parsed.serve + "\"";
  }
  if (parsed.noProxy) line->requests.proxy = "";
  if (parsed.proxyOption->count() > 0) line->requests.proxy = parsed.proxy;
  line->requests.retries = parsed.retryOption->count() > 0 ? parsed.retries : (manyBoards ? 1 : 0);
  if (line->mode == Mode::Check) line->pages = "1";
  line->server.workers = line->jobs;
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine* line) {
  CLI::App app("Fetches listing boards and prints their rows.", "jixia-fetch");
  app.footer(Footer());
  std::string version = VersionText();
  version.pop_back();  // CLI11 ends the text with its own line end
  app.set_version_flag("--version", version, "print the version and the libraries' versions");
  line->caFile = config::kCaFile;
  Parsed parsed;
  AddModeOptions(app, line, &parsed);
  AddFetchOptions(app, line, &parsed);
  AddServerOptions(app, line);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : kUsageError;
  }
  if (const std::optional<std::string> error = Settle(parsed, line)) {
    std::cerr << *error << "\n";
    if (line->mode == Mode::OneBoard) std::cerr << app.help();
    return kUsageError;
  }
  return std::nullopt;
}

}  // namespace jixia::fetch_tool
