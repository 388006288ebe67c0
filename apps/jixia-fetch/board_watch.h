// One watched board across rounds: which of its posts are new, and when its
// health changes (it starts failing, its page matches nothing, it works
// again), so that each change is said once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/jixia-fetch/watch_state.h"
#include "listing/fetched_board.h"

namespace jixia::fetch_tool {

class BoardWatch {
 public:
  // `known`: the posts an earlier run stored; with some, the board needs no
  // baseline and reports what appeared meanwhile.
  BoardWatch(SeenPosts known, bool reportExisting);

  // Reads one round's fetch at `now`: the rows (PostRows order, as the board
  // lists them) of posts never listed before. The first round that lists
  // anything is the baseline and reports nothing (unless reportExisting).
  std::vector<int> Observe(const FetchedBoard& board, std::int64_t now);

  // The line to say about the board after the last Observe, when its health
  // changed: "failing: page 1: …", "no post found: page 1: …", "works
  // again". Nullopt when nothing changed.
  std::optional<std::string> HealthChange() const { return change_; }

  // The posts listed in the last round with its time (for the state file).
  const SeenPosts& LastRound() const { return lastRound_; }

  // Forgets posts last listed before `before` (memory stays bounded).
  void Prune(std::int64_t before);

 private:
  enum class Health { Unknown, Working, Failing, Empty };
  void Judge(const FetchedBoard& board);

  SeenPosts seen_;
  SeenPosts lastRound_;
  bool baselined_;
  bool reportExisting_;
  Health health_ = Health::Unknown;
  std::optional<std::string> change_;
};

}  // namespace jixia::fetch_tool
