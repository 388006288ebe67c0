/*
 * Builds the CLI11 parser for jixia-fetch from the kModes table and the option groups, then parses
 * argv. Settle then derives the mode. It also checks combinations the option declarations cannot
 * express: name pairs, --all with a mode, the format per mode, and the listen address. Finally it
 * fills the defaults that depend on the mode. The Add*Options functions bind options straight into
 * the CommandLine, except values that need the mode first, which go through Parsed. Settle runs
 * only after a successful parse, since it reads each option's count.
 */
#include "apps/jixia-fetch/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "apps/jixia-fetch/tool_version.h"
#include "jixia/config.h"

namespace jixia::fetch_tool {
namespace {

// The status for every usage error, whether CLI11 or Settle finds it.
constexpr int kUsageError = 2;

// One line of the synopsis a mode, and what it does.
struct ModeHelp {
  Mode mode;
  // OneBoard is the only entry with a null flag. AddModeOptions skips it, and also --all, which is
  // added apart because it combines with --watch.
  const char* flag;  // the option that selects it; null: SITE BOARD
  const char* synopsis;
  const char* what;
};

// Each entry gives one synopsis line of the help footer. FORMATS and MANY in the synopses are
// placeholders that Footer replaces with format names.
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
    {Mode::Watch, "--watch",
     "jixia-fetch --watch SITE BOARD [SITE BOARD ...] | --all [--every S] [--match RE] ...",
     "fetches the boards every S seconds (default 300) and prints each new post once,\n"
     "      as a JSON line (or --format tsv); --notify, --exec PROGRAM, --push ntfy:URL|json:URL\n"
     "      hand it on; --state FILE keeps what was seen across runs"},
};

// Starts with a line end, so Footer's extra "\n" leaves a blank line before it.
constexpr char kExitStatus[] = R"(
Exit status: 2 on a usage error; 1 when a page request failed or answered
with a status that is not 2xx (after the rows, with "page K: STATUS" on stderr
for each such page) or, with --check, when a board failed or found no post;
130 or 143 when stopped by SIGINT or SIGTERM (after the request in flight,
with the rows so far); 0 otherwise.)";

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that itself contains `what` is
  // not replaced again.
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
  // The five-digit cap keeps std::stoi in range. "99999" passes here and is then refused by the
  // 65535 bound. ":8080" fails here because its host part is empty.
  if (portText.empty() || portText.size() > 5 ||
      portText.find_first_not_of("0123456789") != std::string::npos || host->empty()) {
    return false;
  }
  *port = std::stoi(portText);
  return *port <= 65535;
}

// The options every mode reads.
struct Parsed {
  // Kept out of CommandLine because Settle picks the default by mode (jsonl for --watch) before
  // resolving the name to an OutputFormat.
  std::string format = "tsv";
  std::string serve;
  std::string proxy;
  bool noProxy = false;
  int retries = 0;
  std::vector<std::string> names;  // the SITE BOARD positionals
  bool all = false;
  std::string matchIn = "title";
  // Option handles kept so Settle can ask count(), which tells whether an option was given at all
  // rather than holding its default.
  CLI::Option* proxyOption = nullptr;
  CLI::Option* retryOption = nullptr;
  CLI::Option* formatOption = nullptr;
  // Each selectable mode with its option; the one whose count is non-zero decides the mode.
  std::vector<std::pair<Mode, CLI::Option*>> modeOptions;
};

void AddModeOptions(CLI::App& app, Parsed* parsed) {
  CLI::Option_group* modes = app.add_option_group("modes", "what the run does (one of them)");
  for (const ModeHelp& mode : kModes) {
    if (mode.flag == nullptr || mode.mode == Mode::All) continue;
    // --serve is the one mode option that takes a value, the listen address; the others are plain
    // flags described by the table's text.
    CLI::Option* option =
        mode.mode == Mode::Serve
            ? modes->add_option(mode.flag, parsed->serve,
                                "[HOST:]PORT: serve feeds (default host 127.0.0.1)")
            : modes->add_flag(mode.flag, mode.what);
    parsed->modeOptions.emplace_back(mode.mode, option);
  }
  // At most one mode option per run. None leaves the mode OneBoard, or All or Watch as Settle
  // decides with --all.
  modes->require_option(0, 1);
  // --all picks every board: a mode of its own, or the boards of --watch.
  app.add_flag("--all", parsed->all, "every board, in window order (alone, or with --watch)");
  // Positionals gather into one flat list; SettleBoards pairs them up and checks their number.
  app.add_option("SITE BOARD", parsed->names,
                 "outer tab caption of the site and inner page caption of the board "
                 "(--watch: several pairs)");
}

void AddWatchOptions(CLI::App& app, CommandLine* line, Parsed* parsed) {
  WatchOptions& w = line->watch;
  // The Range checks reject out-of-range values while parsing, so Settle never sees them.
  app.add_option("--every", w.everySeconds, "--watch: seconds between rounds (default 300)")
      ->check(CLI::Range(1, 86400));
  app.add_flag("--report-existing", w.reportExisting,
               "--watch: the first round reports the posts already listed too");
  app.add_option("--match", w.match,
                 "--watch, feeds: report posts whose title matches (repeatable)");
  app.add_option("--exclude", w.exclude, "--watch: leave out posts that match (repeatable)");
  // Settle turns this text into the matchInAll flag.
  app.add_option("--match-in", parsed->matchIn,
                 "--watch: what --match/--exclude test: title or all")
      ->check(CLI::IsMember({"title", "all"}));
  app.add_flag("--notify", w.notify, "--watch: a desktop notification a new post");
  app.add_option("--exec", w.exec, "--watch: PROGRAM run once a new post (repeatable)");
  app.add_option("--push", w.push, "--watch: ntfy:URL or json:URL, where each new post is sent");
  app.add_option("--state", w.statePath, "--watch: FILE that keeps the posts seen across runs");
  app.add_option("--keep-days", w.keepDays, "--watch: days a seen post is remembered (default 30)")
      ->check(CLI::Range(1, 3650));
  app.add_option("--cookie-file", line->cookieFile,
                 "cookies.txt whose cookies are sent to the hosts they are for");
}

void AddFetchOptions(CLI::App& app, CommandLine* line, Parsed* parsed) {
  app.add_option("--pages", line->pages, "page-count text, read like the page-count box")
      ->default_str("1");
  std::vector<std::string> names;
  // The accepted --format names come from OutputFormats(), so any format listed there passes this
  // check.
  for (const OutputFormat& format : OutputFormats()) names.emplace_back(format.name);
  parsed->formatOption = app.add_option("--format", parsed->format,
                                        "output format (--watch: jsonl, the default there, or tsv)")
                             ->check(CLI::IsMember(names))
                             ->default_str("tsv");
  app.add_option("--jobs", line->jobs, "boards of different sites fetched at the same time")
      ->check(CLI::Range(1, 64))
      ->default_str("4");
  parsed->proxyOption = app.add_option("--proxy", parsed->proxy,
                                       "proxy URL (user:password@ where needed) for every request");
  // excludes makes CLI11 refuse --no-proxy together with --proxy, so Settle can apply both without
  // an order conflict.
  app.add_flag("--no-proxy", parsed->noProxy, "connect directly, whatever the environment says")
      ->excludes(parsed->proxyOption);
  app.add_option("--timeout", line->requests.timeoutSeconds,
                 "seconds for connecting and for each silence of a request (default 30)")
      ->check(CLI::Range(1, 3600));
  app.add_option("--delay", line->delayMs, "milliseconds between the page requests of a board")
      ->check(CLI::Range(0LL, 3600000LL))
      ->default_str("0");
  // The default of 0 or 1 depends on the mode, so Settle uses parsed->retries only when --retry
  // appears.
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

// The SITE BOARD pairs: exactly one for one board, one or more (or --all)
// for --watch, none otherwise.
std::optional<std::string> SettleBoards(const Parsed& parsed, CommandLine* line) {
  const std::vector<std::string>& names = parsed.names;
  // Pairs are taken two at a time; an odd last name stays unpaired and is reported below.
  for (size_t i = 0; i + 1 < names.size(); i += 2)
    line->boards.emplace_back(names[i], names[i + 1]);
  // site and board mirror the first pair for the code that reads a single board.
  if (!line->boards.empty()) {
    line->site = line->boards.front().first;
    line->board = line->boards.front().second;
  }
  const bool takesBoards = line->mode == Mode::OneBoard || line->mode == Mode::Watch;
  // The checks run in this order, so names given with --list are reported as such before their
  // count is examined.
  if (!takesBoards && !names.empty()) {
    return "SITE BOARD names one board: leave it out with --list, --all, --check or --serve";
  }
  if (names.size() % 2 != 0)
    return "SITE and BOARD come in pairs; \"" + names.back() + "\" has no BOARD";
  if (line->mode == Mode::OneBoard && names.size() != 2) {
    return names.empty()
               ? "SITE and BOARD are required (or --list, --all, --check, --serve, --watch)"
               : "SITE BOARD names one board (several only with --watch)";
  }
  // An error when the two agree: no names and no --all (true == true), or names together with
  // --all (false == false). Exactly one of the two must be given.
  if (line->mode == Mode::Watch && names.empty() == !parsed.all) {
    return "--watch takes SITE BOARD pairs or --all";
  }
  return std::nullopt;
}

// Settles what the options left to the mode; a usage error as its message.
std::optional<std::string> Settle(Parsed parsed, CommandLine* line) {
  for (const auto& [mode, option] : parsed.modeOptions) {
    // require_option(0, 1) allows at most one given mode option, so at most one assignment
    // happens; none leaves Mode::OneBoard.
    if (option->count() > 0) line->mode = mode;
  }
  // --all without any mode option becomes Mode::All; with --watch it instead means every board is
  // watched.
  if (parsed.all && line->mode == Mode::OneBoard) line->mode = Mode::All;
  if (parsed.all && line->mode != Mode::All && line->mode != Mode::Watch) {
    return "--all goes alone or with --watch";
  }
  line->watch.allBoards = parsed.all;
  if (const std::optional<std::string> error = SettleBoards(parsed, line)) return error;
  // jsonl becomes the default only when --format was absent, so an explicit --format tsv is kept.
  // FindOutputFormat then runs with whatever name results, before the --watch check.
  if (line->mode == Mode::Watch && parsed.formatOption->count() == 0) parsed.format = "jsonl";
  line->format = FindOutputFormat(parsed.format);
  if (line->mode == Mode::Watch && parsed.format != "jsonl" && parsed.format != "tsv") {
    return "--watch writes --format jsonl or tsv, not " + parsed.format;
  }
  line->watch.matchInAll = parsed.matchIn == "all";
  // Every mode except OneBoard and List reads several boards, and these get one retry by default.
  const bool manyBoards = line->mode != Mode::OneBoard && line->mode != Mode::List;
  if (line->mode == Mode::All && !line->format->writeOfMany) {
    return "--all writes --format " + FormatNames(true, " or ") + ", not " + parsed.format;
  }
  if (line->mode == Mode::Serve &&
      !ParseListenAddress(parsed.serve, &line->server.host, &line->server.port)) {
    return "--serve: expected [HOST:]PORT, got \"" + parsed.serve + "\"";
  }
  // --no-proxy sets an empty proxy and --proxy a given one. CLI11 forbids both at once, and
  // without either, requests.proxy keeps its default.
  if (parsed.noProxy) line->requests.proxy = "";
  if (parsed.proxyOption->count() > 0) line->requests.proxy = parsed.proxy;
  // Example: --check without --retry gives 1, the one-board mode gives 0, and --retry 3 gives 3 in
  // any mode.
  line->requests.retries = parsed.retryOption->count() > 0 ? parsed.retries : (manyBoards ? 1 : 0);
  // --check always reads page 1, whatever --pages said.
  if (line->mode == Mode::Check) line->pages = "1";
  // The feed server gets as many workers as --jobs asks for.
  line->server.workers = line->jobs;
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine* line) {
  CLI::App app("Fetches listing boards and prints their rows.", "jixia-fetch");
  app.footer(Footer());
  std::string version = VersionText();
  // Drops the last character of VersionText, the line end.
  version.pop_back();  // CLI11 ends the text with its own line end
  app.set_version_flag("--version", version, "print the version and the libraries' versions");
  // Set before the options are bound, so a given --ca-file overrides it and its absence keeps the
  // configured path.
  line->caFile = config::kCaFile;
  Parsed parsed;
  AddModeOptions(app, &parsed);
  AddFetchOptions(app, line, &parsed);
  AddServerOptions(app, line);
  AddWatchOptions(app, line, &parsed);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // app.exit prints the help, version or error text. It returns 0 for --help and --version, so
    // those end with status 0 and every other parse error with 2.
    const int status = app.exit(error);
    return status == 0 ? 0 : kUsageError;
  }
  if (const std::optional<std::string> error = Settle(parsed, line)) {
    std::cerr << *error << "\n";
    // The help follows a settle error only when the mode stayed OneBoard, that is with no mode
    // option and no --all.
    if (line->mode == Mode::OneBoard) std::cerr << app.help();
    return kUsageError;
  }
  return std::nullopt;
}

}  // namespace jixia::fetch_tool
