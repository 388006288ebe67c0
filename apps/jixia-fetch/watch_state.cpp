/*
 * Keeps watch state in an SQLite file through the loaded SqliteLibrary. Open loads the library,
 * opens or creates the file, refuses foreign or newer databases, then switches to WAL and creates
 * the schema. Load reads every row into per-board maps. CommitRound upserts a round and prunes old
 * rows in one immediate transaction, rolling back on any failure.
 */
#include "apps/jixia-fetch/watch_state.h"

#include <optional>

#include "apps/jixia-fetch/sqlite_library.h"

namespace jixia::fetch_tool {
namespace {

// SQLite, loaded by WatchState::Open before anything here runs.
const SqliteLibrary& Sql() {
  std::string unused;
  // LoadSqlite loads only once per process, so after Open has succeeded this returns the same
  // table and the reason text is not needed.
  return *LoadSqlite(&unused);
}

// "JXWS" (jixia watch state), and the schema this build writes.
constexpr int kApplicationId = 0x4A585753;
constexpr int kSchemaVersion = 1;

constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS seen ("
    " board TEXT NOT NULL, identity BLOB NOT NULL, last_seen INTEGER NOT NULL,"
    " PRIMARY KEY (board, identity)) WITHOUT ROWID;";

// Runs `sql`; false with *error on failure.
bool Exec(sqlite3* db, const std::string& sql, std::string* error) {
  char* message = nullptr;
  // On failure sqlite3_exec allocates the message; it is released with sqlite3_free, which also
  // accepts null.
  if (Sql().exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  *error = message ? message : Sql().errmsg(db);
  Sql().free(message);
  return false;
}

// The integer a PRAGMA answers; nullopt when it cannot be read (not a database).
std::optional<long long> PragmaValue(sqlite3* db, const char* pragma) {
  sqlite3_stmt* statement = nullptr;
  if (Sql().prepareV2(db, (std::string("PRAGMA ") + pragma).c_str(), -1, &statement, nullptr) !=
      SQLITE_OK) {
    return std::nullopt;
  }
  std::optional<long long> value;
  if (Sql().step(statement) == SQLITE_ROW) value = Sql().columnInt64(statement, 0);
  Sql().finalize(statement);
  return value;
}

// Why the open database cannot be used; empty when it can. A database
// without tables and marks is new.
std::string Refusal(sqlite3* db) {
  const auto id = PragmaValue(db, "application_id");
  const auto version = PragmaValue(db, "user_version");
  const auto tables = PragmaValue(db, "schema_version");
  if (!id || !version || !tables) return "not an SQLite database";
  if (*id == 0 && *version == 0 && *tables == 0) return std::string();
  if (*id != kApplicationId) return "an SQLite database of another program";
  if (*version > kSchemaVersion) {
    return "written by a newer jixia-fetch (schema " + std::to_string(*version) + ")";
  }
  return std::string();
}

bool Prepare(sqlite3* db, std::string* error) {
  // journal_mode cannot change inside a transaction, so it runs first; the schema and both marks
  // then go in together.
  return Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error) &&
         Exec(db,
              std::string("BEGIN;") + kSchema +
                  "PRAGMA application_id=" + std::to_string(kApplicationId) +
                  "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;",
              error);
}

}  // namespace

std::string BoardKey(const std::string& site, const std::string& board) {
  return site + '\t' + board;
}

std::unique_ptr<WatchState> WatchState::Open(const std::string& path, std::string* error) {
  if (std::string why; LoadSqlite(&why) == nullptr) {
    *error = path + ": " + why;
    return nullptr;
  }
  sqlite3* db = nullptr;
  const int opened =
      Sql().openV2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The handle is wrapped before the result is checked, so the destructor closes any handle SQLite
  // returned even when opening failed.
  std::unique_ptr<WatchState> state(new WatchState(db));
  if (opened != SQLITE_OK) {
    *error = path + ": " + (db ? Sql().errmsg(db) : "cannot open");
    return nullptr;
  }
  // Waits up to 2 s for another connection's lock before failing with busy.
  Sql().busyTimeout(db, 2000);
  if (const std::string why = Refusal(db); !why.empty()) {
    *error = path + ": refused, " + why + "; it is left as it is";
    return nullptr;
  }
  if (!Prepare(db, error)) {
    *error = path + ": " + *error;
    return nullptr;
  }
  return state;
}

WatchState::~WatchState() {
  Sql().closeV2(db_);
}

std::map<std::string, SeenPosts> WatchState::Load(std::string* error) {
  std::map<std::string, SeenPosts> boards;
  sqlite3_stmt* statement = nullptr;
  if (Sql().prepareV2(db_, "SELECT board, identity, last_seen FROM seen", -1, &statement,
                      nullptr) != SQLITE_OK) {
    *error = Sql().errmsg(db_);
    return boards;
  }
  while (Sql().step(statement) == SQLITE_ROW) {
    const auto text = [statement](int column) {
      return std::string(static_cast<const char*>(Sql().columnBlob(statement, column)),
                         Sql().columnBytes(statement, column));
    };
    // Both text columns are read as blobs with their byte count, so GBK bytes come back unchanged.
    boards[text(0)][text(1)] = Sql().columnInt64(statement, 2);
  }
  Sql().finalize(statement);
  return boards;
}

bool WatchState::CommitRound(const std::map<std::string, SeenPosts>& round,
                             std::int64_t pruneBefore, std::string* error) {
  // IMMEDIATE takes the write lock now, so a busy file fails here and not partway through the
  // writes.
  if (!Exec(db_, "BEGIN IMMEDIATE;", error)) return false;
  sqlite3_stmt* upsert = nullptr;
  // On conflict the later of the stored time and the new time is kept.
  bool ok = Sql().prepareV2(db_,
                            "INSERT INTO seen (board, identity, last_seen) VALUES (?, ?, ?)"
                            " ON CONFLICT (board, identity) DO UPDATE SET last_seen ="
                            " max(last_seen, excluded.last_seen)",
                            -1, &upsert, nullptr) == SQLITE_OK;
  for (const auto& [board, posts] : round) {
    for (const auto& [identity, when] : posts) {
      if (!ok) break;
      // SQLITE_STATIC is enough here: the strings outlive the step, and reset runs before the next
      // bind.
      Sql().bindBlob(upsert, 1, board.data(), static_cast<int>(board.size()), SQLITE_STATIC);
      Sql().bindBlob(upsert, 2, identity.data(), static_cast<int>(identity.size()), SQLITE_STATIC);
      Sql().bindInt64(upsert, 3, when);
      ok = Sql().step(upsert) == SQLITE_DONE;
      Sql().reset(upsert);
    }
  }
  Sql().finalize(upsert);
  // The comparison is strict: with pruneBefore 1000, a row last seen at 999 is deleted and one at
  // 1000 stays.
  ok = ok && Exec(db_, "DELETE FROM seen WHERE last_seen < " + std::to_string(pruneBefore), error);
  if (ok && Exec(db_, "COMMIT;", error)) return true;
  // Falls back to the connection's message when the failing step left no error text; the
  // rollback's own error is discarded so that text is kept.
  if (error->empty()) *error = Sql().errmsg(db_);
  std::string ignored;
  Exec(db_, "ROLLBACK;", &ignored);
  return false;
}

}  // namespace jixia::fetch_tool
