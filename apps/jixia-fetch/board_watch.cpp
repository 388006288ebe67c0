/*
 * Tracks one board across watch rounds. Observe first lets Judge turn the round's FetchReport into
 * a health state and at most one change line. It then compares the listed post identities with
 * seen_, which maps each identity to the last time it was listed. New posts are reported only
 * after a baseline round, or from the start when stored posts or reportExisting say so. Prune
 * drops identities by that stored time.
 */
#include "apps/jixia-fetch/board_watch.h"

#include "apps/jixia-fetch/board_notes.h"

namespace jixia::fetch_tool {

BoardWatch::BoardWatch(SeenPosts known, bool reportExisting)
    : seen_(std::move(known)), baselined_(!seen_.empty()), reportExisting_(reportExisting) {}

std::vector<int> BoardWatch::Observe(const FetchedBoard& board, std::int64_t now) {
  Judge(board);
  lastRound_.clear();
  std::vector<int> fresh;
  // A constructor given stored posts starts baselined, so the first round already reports what
  // appeared meanwhile.
  const bool report = baselined_ || reportExisting_;
  for (const int row : board.PostRows()) {
    const Text& identity = board.Rows()[row].identity;
    if (identity.empty()) continue;
    // known is read before seen_ is updated, so a second row of the same identity within one round
    // counts as known and is reported once.
    const bool known = seen_.contains(identity);
    seen_[identity] = now;
    lastRound_[identity] = now;
    if (!known && report) fresh.push_back(row);
  }
  // Example: a first round listing 5 posts, with no stored posts and no reportExisting, returns
  // nothing and sets the baseline; a later round with one new identity returns that row.
  if (!lastRound_.empty()) baselined_ = true;
  return fresh;
}

void BoardWatch::Judge(const FetchedBoard& board) {
  const FetchReport& report = board.Report();
  Health now = Health::Working;
  std::string why;
  if (report.stoppedBefore > 0 && report.pages.empty()) {
    change_.reset();  // stopped before asking: nothing learnt
    return;
  }
  if (const std::vector<std::string> failures = FailureLines(report); !failures.empty()) {
    now = Health::Failing;
    why = "failing: " + failures.front();
  } else if (board.Rows().empty()) {
    now = Health::Empty;
    const std::vector<std::string> empty = EmptyPageLines(report);
    why = "no post found" + (empty.empty() ? std::string() : ": " + empty.front());
  }
  change_.reset();
  // A failure outranks an empty board. Unknown or Working to Failing says "failing: …", Failing to
  // Empty says "no post found…", Failing to Failing says nothing, and Unknown to Working says
  // nothing.
  if (now != health_ && now != Health::Working) change_ = why;
  if (now == Health::Working && (health_ == Health::Failing || health_ == Health::Empty)) {
    change_ = "works again";
  }
  health_ = now;
}

void BoardWatch::Prune(std::int64_t before) {
  // Strictly older than `before`; a post listed exactly at `before` stays.
  std::erase_if(seen_, [before](const auto& entry) { return entry.second < before; });
}

}  // namespace jixia::fetch_tool
