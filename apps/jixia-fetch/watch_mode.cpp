/*
 * Runs the watch loop. Each round fetches every board and lets that board's BoardWatch pick out
 * the rows it has not seen. Sinks hands those rows to stdout, programs, pushes and the notifier.
 * The round is then committed to the optional state file and old identities are pruned. Rounds
 * start on a jittered steady-clock schedule until StopSignal reports a signal. The watches vector
 * is indexed like settings.boards, and the fetch callback uses that index to find a board's watch.
 */
#include "apps/jixia-fetch/watch_mode.h"

#include <ctime>
#include <iostream>
#include <memory>
#include <random>

#include "apps/jixia-fetch/board_watch.h"
#include "apps/jixia-fetch/desktop_notifier.h"
#include "apps/jixia-fetch/exec_runner.h"
#include "apps/jixia-fetch/stop_signal.h"
#include "apps/jixia-fetch/watch_state.h"
#include "listing/board_scheduler.h"
#include "net/url_parts.h"
#include "text/codepage.h"

namespace jixia::fetch_tool {
namespace {

constexpr std::int64_t kDaySeconds = 86400;

// Converts the GBK names to UTF-8, so the keys match the ones WatchState stores and loads.
std::string KeyOf(const ListingSource& source) {
  return BoardKey(GbkToUtf8(source.site), GbkToUtf8(source.board));
}

void Say(const ListingSource& source, const std::string& line) {
  std::cerr << GbkToUtf8(source.site) + " " + GbkToUtf8(source.board) + ": " + line + "\n"
            << std::flush;
}

// Where the new posts of a round go.
struct Sinks {
  const WatchSettings& settings;
  ExecRunner exec;
  PushSender push;
  std::unique_ptr<DesktopNotifier> notifier;

  explicit Sinks(const WatchSettings& s)
      : settings(s),
        exec(s.exec),
        push(s.push),
        notifier(s.notify ? std::make_unique<DesktopNotifier>() : nullptr) {}

  // Rows the filter drops are not output anywhere; the notifier then gets all of a board's kept
  // posts in one call.
  void Hand(const FetchedBoard& board, const std::vector<int>& rows, std::int64_t now) {
    std::vector<WatchedPost> posts;
    for (const int row : rows) {
      if (!settings.filter.Keeps(board, row)) continue;
      WatchedPost post = MakeWatchedPost(board, row, now);
      std::cout << (settings.tsv ? post.tsv : post.json) << '\n' << std::flush;
      exec.Run(post);
      push.Send(post);
      posts.push_back(std::move(post));
    }
    if (notifier) notifier->Announce(posts);
  }
};

// The seconds to the next round's start: `every` ±10 %.
double Jittered(int every, std::mt19937& random) {
  // For every = 300 the result lies between 270 and 330 seconds.
  return every * std::uniform_real_distribution<double>(0.9, 1.1)(random);
}

}  // namespace

bool IsLoopbackSite(const ListingSource& source) {
  const std::string host = UrlHost(source.urlPrefix);
  // Accepts both the bracketed and the bare spelling of ::1, and any host that starts with "127.".
  return host == "localhost" || host == "[::1]" || host == "::1" || host.rfind("127.", 0) == 0;
}

int RunWatch(const WatchSettings& settings, const BoardFetchSettings& fetch) {
  std::unique_ptr<WatchState> state;
  std::map<std::string, SeenPosts> known;
  std::string error;
  if (!settings.statePath.empty()) {
    state = WatchState::Open(settings.statePath, &error);
    if (!state) {
      std::cerr << "--state " << error << "\n";
      return 1;
    }
    known = state->Load(&error);
    if (!error.empty()) {
      std::cerr << "--state " << settings.statePath << ": cannot be read: " << error << "\n";
      return 1;
    }
  }
  std::vector<BoardWatch> watches;
  for (const ListingSource* source : settings.boards) {
    // known[] makes an empty map for a board that was never stored, so every board gets a watch; a
    // stored map is moved out rather than copied.
    watches.emplace_back(std::move(known[KeyOf(*source)]), settings.reportExisting);
  }
  Sinks sinks(settings);
  std::mt19937 random(std::random_device{}());
  bool commitFailed = false;  // said once, not every round
  while (StopSignal() == 0) {
    const auto started = std::chrono::steady_clock::now();
    const std::int64_t now = std::time(nullptr);
    std::map<std::string, SeenPosts> round;
    FetchBoardsInOrder(settings.boards, fetch, settings.jobs, [&](size_t i, FetchedBoard& board) {
      const std::vector<int> fresh = watches[i].Observe(board, now);
      if (const auto change = watches[i].HealthChange()) Say(board.Source(), *change);
      sinks.Hand(board, fresh, now);
      // Only boards that listed something this round go into the commit.
      if (!watches[i].LastRound().empty()) round[KeyOf(board.Source())] = watches[i].LastRound();
    });
    // With keepDays 30 the cutoff is now minus 2,592,000 seconds; the watches in memory are pruned
    // with the same cutoff, so they agree with the file.
    const std::int64_t pruneBefore = now - settings.keepDays * kDaySeconds;
    if (state && !state->CommitRound(round, pruneBefore, &error) && !commitFailed) {
      std::cerr << "--state " << settings.statePath << ": not stored: " << error << "\n";
      commitFailed = true;
    }
    for (BoardWatch& watch : watches) watch.Prune(pruneBefore);
    // A round longer than the interval is followed at once by the next.
    const auto next = started + std::chrono::milliseconds(static_cast<long long>(
                                    1000 * Jittered(settings.everySeconds, random)));
    // Example: jitter 1.05 on 300 s puts the next start 315 s after this one; if the round took 20
    // s, the pause is 295 s.
    const auto left = next - std::chrono::steady_clock::now();
    if (left.count() > 0) {
      PauseUnlessStopped(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
    }
  }
  sinks.exec.Stop();
  sinks.push.Stop();
  // SIGINT (2) gives 130. Work still queued for exec and push was dropped by the Stop calls just
  // before.
  return 128 + StopSignal();
}

}  // namespace jixia::fetch_tool
