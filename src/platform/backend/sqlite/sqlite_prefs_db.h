#pragma once
// Opening the preference store's SQLite file: a connection that can save, or only the entries of
// a file the game may read but not write, or the reason neither can be had.
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/prefs.h"

namespace lk {

class Log;

namespace prefs_db {

struct DbClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
using Entries = std::map<std::string, PrefEntry>;

// The prefs table's type column.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;

struct OpenFailure {
  int code = SQLITE_ERROR;
  std::string reason;
  // The file is readable but holds something else: garbage, or another program's database.
  bool not_a_store = false;
};

// How long the connection may wait for another process's lock; its busy handler reads it.
struct LockWait {
  std::chrono::steady_clock::time_point until;
};

// Members are destroyed in reverse: the statements go before the connection, which goes before
// the wait its busy handler points at.
struct OpenedDb {
  std::unique_ptr<LockWait> wait;
  DbPtr db;
  StmtPtr upsert, clear, begin, commit, rollback;
  Entries entries;
};

// Opens for reading and writing, creating the file and its table when there is none.
std::variant<OpenedDb, OpenFailure> open_writable(const std::string& path, Log& log);
// Reads every entry without writing anything beside the file, not even a journal.
std::variant<Entries, OpenFailure> read_entries(const std::string& path, Log& log);

// Runs a kept statement once; SQLITE_DONE or the failure.
std::optional<OpenFailure> step(sqlite3* db, sqlite3_stmt* stmt);

}  // namespace prefs_db
}  // namespace lk
