// SQLite's functions, loaded when a watch first opens its state file.
#pragma once

#include <sqlite3.h>

#include <string>

namespace jixia::fetch_tool {

struct SqliteLibrary {
  decltype(&sqlite3_open_v2) openV2;
  decltype(&sqlite3_close_v2) closeV2;
  decltype(&sqlite3_busy_timeout) busyTimeout;
  decltype(&sqlite3_exec) exec;
  decltype(&sqlite3_errmsg) errmsg;
  decltype(&sqlite3_free) free;
  decltype(&sqlite3_prepare_v2) prepareV2;
  decltype(&sqlite3_step) step;
  decltype(&sqlite3_reset) reset;
  decltype(&sqlite3_finalize) finalize;
  decltype(&sqlite3_bind_blob) bindBlob;
  decltype(&sqlite3_bind_int64) bindInt64;
  decltype(&sqlite3_column_blob) columnBlob;
  decltype(&sqlite3_column_bytes) columnBytes;
  decltype(&sqlite3_column_int64) columnInt64;
};

// The functions of libsqlite3.so.0, loaded once for the process; null when
// the library or one of them cannot be found, *why then saying which.
const SqliteLibrary* LoadSqlite(std::string* why);

}  // namespace jixia::fetch_tool
