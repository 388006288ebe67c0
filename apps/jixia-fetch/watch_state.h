// What a watch keeps between runs when asked (--state FILE): the identity of
// every post each board listed, in an SQLite database (WAL, one transaction a
// round). A file that is not such a database, or one of a newer schema, is
// refused and never written.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text/text.h"

struct sqlite3;

namespace jixia::fetch_tool {

// The posts one board listed: identity (GBK) → when it was last listed
// (seconds since 1970 UTC).
using SeenPosts = std::map<Text, std::int64_t>;

class WatchState {
 public:
  // Opens `path`, creating it (and its schema) when it does not exist or is
  // empty. Null with *error (one line) when the file cannot be opened or is
  // refused.
  static std::unique_ptr<WatchState> Open(const std::string& path, std::string* error);
  ~WatchState();
  WatchState(const WatchState&) = delete;
  WatchState& operator=(const WatchState&) = delete;

  // Every board's posts, by board key (see BoardKey).
  std::map<std::string, SeenPosts> Load(std::string* error);

  // In one transaction: each board's posts of `round` stored with their time,
  // then every entry last listed before `pruneBefore` removed. False with
  // *error when it could not be committed (nothing of it is then stored).
  bool CommitRound(const std::map<std::string, SeenPosts>& round, std::int64_t pruneBefore,
                   std::string* error);

 private:
  explicit WatchState(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

// The key a board is stored under: "SITE\tBOARD" (UTF-8).
std::string BoardKey(const std::string& site, const std::string& board);

}  // namespace jixia::fetch_tool
