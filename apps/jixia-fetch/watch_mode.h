// jixia-fetch --watch: boards fetched every so many seconds; each post a
// board had not listed before is said once on stdout and handed to the
// notifications, programs and pushes asked for.
#pragma once

#include <string>
#include <vector>

#include "apps/jixia-fetch/push_sender.h"
#include "listing/board_fetch.h"
#include "listing/post_filter.h"

namespace jixia::fetch_tool {

struct WatchSettings {
  std::vector<const ListingSource*> boards;
  int everySeconds = 300;       // between round starts, ±10 % each time
  bool reportExisting = false;  // the first round reports too
  PostFilter filter;
  bool tsv = false;  // lines as TSV; else JSON lines
  bool notify = false;
  std::vector<std::string> exec;
  std::vector<PushTarget> push;
  std::string statePath;  // empty: nothing stored
  int keepDays = 30;
  int jobs = 4;  // sites fetched at the same time
};

// Runs until SIGINT or SIGTERM (after which the state is committed): returns
// 128 + the signal, or 1 when the state file was refused or cannot be read.
int RunWatch(const WatchSettings& settings, const BoardFetchSettings& fetch);

// Whether `source`'s site is on this machine (127.0.0.0/8, ::1, localhost):
// only then may a watch poll more often than every 30 s.
bool IsLoopbackSite(const ListingSource& source);

}  // namespace jixia::fetch_tool
