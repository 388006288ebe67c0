/*
 * Resolves the fifteen SQLite calls in SqliteLibrary from libsqlite3.so.0 through the same
 * LoadFunctions path as the sd-bus loader; WatchState uses them only after LoadSqlite has returned
 * non-null.
 */
#include "apps/jixia-fetch/sqlite_library.h"

#include "apps/jixia-fetch/loaded_library.h"

namespace jixia::fetch_tool {

const SqliteLibrary* LoadSqlite(std::string* why) {
  const auto bind = [](void* library, SqliteLibrary& f) {
    // Binding stops at the first missing symbol, and each field is bound by its own line, so a
    // member added to SqliteLibrary stays unbound until a line for it is added here.
    return BindFunction(library, "sqlite3_open_v2", &f.openV2) &&
           BindFunction(library, "sqlite3_close_v2", &f.closeV2) &&
           BindFunction(library, "sqlite3_busy_timeout", &f.busyTimeout) &&
           BindFunction(library, "sqlite3_exec", &f.exec) &&
           BindFunction(library, "sqlite3_errmsg", &f.errmsg) &&
           BindFunction(library, "sqlite3_free", &f.free) &&
           BindFunction(library, "sqlite3_prepare_v2", &f.prepareV2) &&
           BindFunction(library, "sqlite3_step", &f.step) &&
           BindFunction(library, "sqlite3_reset", &f.reset) &&
           BindFunction(library, "sqlite3_finalize", &f.finalize) &&
           BindFunction(library, "sqlite3_bind_blob", &f.bindBlob) &&
           BindFunction(library, "sqlite3_bind_int64", &f.bindInt64) &&
           BindFunction(library, "sqlite3_column_blob", &f.columnBlob) &&
           BindFunction(library, "sqlite3_column_bytes", &f.columnBytes) &&
           BindFunction(library, "sqlite3_column_int64", &f.columnInt64);
  };
  return LoadFunctions<SqliteLibrary>("libsqlite3.so.0", bind, why);
}

}  // namespace jixia::fetch_tool
