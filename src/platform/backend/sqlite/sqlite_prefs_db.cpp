#include "platform/backend/sqlite/sqlite_prefs_db.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <thread>

#include "platform/log.h"

namespace lk::prefs_db {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Another instance holding the file briefly must not make us call a healthy store corrupt.
constexpr auto kOpenWait = std::chrono::seconds(2);

constexpr const char* kCreateSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, "
    "fvalue REAL)";
// One statement replaces the row whatever type it had, so an entry keeps its last set's type.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, ivalue, fvalue) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO "
    "UPDATE SET type = excluded.type, ivalue = excluded.ivalue, fvalue = excluded.fvalue";
constexpr const char* kClearSql = "DELETE FROM prefs";
constexpr const char* kLoadSql = "SELECT key, type, ivalue, fvalue FROM prefs";

// The browser copies the store's folder to its own storage after every save: with a rollback
// journal that is the one small file, where a WAL (never checkpointed by so few writes) would be
// copied whole each time. Both keep every write that returned when the process is killed.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "DELETE";
#else
constexpr const char* kJournalMode = "WAL";
#endif

// Masking keeps the primary code, so callers can compare with plain constants:
// SQLITE_BUSY_SNAPSHOT, 517, becomes 517 & 0xff = 5, SQLITE_BUSY. The message belongs to the
// connection's latest call, so this must run before another call on `db`. A failed open can leave
// no connection at all, hence the fallback to the code's generic text.
OpenFailure failure_of(sqlite3* db, int code) {
  const int primary = code & 0xff;
  const bool foreign =
      primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
  return {primary, db ? sqlite3_errmsg(db) : sqlite3_errstr(code), foreign};
}

OpenFailure not_ours(const char* reason) {
  return {SQLITE_ERROR, reason, true};
}

std::optional<OpenFailure> exec(sqlite3* db, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure_of(db, rc);
  return std::nullopt;
}

// On failure `stmt` stays null, so `out` ends up empty and any statement it held before is
// finalized.
std::optional<OpenFailure> prepare(sqlite3* db, const char* sql, StmtPtr& out) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  out.reset(stmt);
  if (rc != SQLITE_OK) return failure_of(db, rc);
  return std::nullopt;
}

// The text is fetched before its length, so the byte count is that of the UTF-8 form. A NULL
// column reads as an empty string.
std::string column_text(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : "";
}

// Whether the database is empty; anything else must already be exactly our table.
std::variant<bool, OpenFailure> check_schema(sqlite3* db) {
  StmtPtr stmt;
  if (auto f = prepare(db, "SELECT count(*) FROM sqlite_master", stmt)) return *f;
  int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return failure_of(db, rc);
  if (sqlite3_column_int(stmt.get(), 0) == 0) return true;

  if (auto f = prepare(db, "SELECT name, type, pk FROM pragma_table_info('prefs')", stmt))
    return *f;
  static const char* const kColumns[][2] = {
      {"key", "TEXT"}, {"type", "INTEGER"}, {"ivalue", "INTEGER"}, {"fvalue", "REAL"}};
  size_t n = 0;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    // The bound on `n` is tested first, so a fifth column fails the match instead of indexing past
    // `kColumns`. `pk` is 1 for the key and 0 for the other columns.
    const bool matches = n < std::size(kColumns) &&
                         sqlite3_stricmp(column_text(stmt.get(), 0).c_str(), kColumns[n][0]) == 0 &&
                         sqlite3_stricmp(column_text(stmt.get(), 1).c_str(), kColumns[n][1]) == 0 &&
                         sqlite3_column_int(stmt.get(), 2) == (n == 0 ? 1 : 0);
    if (!matches) return not_ours("table prefs has an unexpected layout");
    ++n;
  }
  if (rc != SQLITE_DONE) return failure_of(db, rc);
  if (n == 0) return not_ours("an SQLite database without a prefs table");
  if (n != std::size(kColumns)) return not_ours("table prefs has an unexpected layout");
  return false;
}

std::optional<OpenFailure> load(sqlite3* db, Entries& out, Log& log, const std::string& path) {
  StmtPtr stmt;
  if (auto f = prepare(db, kLoadSql, stmt)) return f;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = stmt.get();
    std::string key = column_text(s, 0);
    const int type = sqlite3_column_int(s, 1);
    PrefEntry e;
    if (type == kFloatType) {
      e.is_float = true;
      // SQLite stores a NaN double as NULL, and only a NaN set can leave a float row NULL.
      e.f = sqlite3_column_type(s, 3) == SQLITE_NULL
                ? std::numeric_limits<float>::quiet_NaN()
                : static_cast<float>(sqlite3_column_double(s, 3));
    } else if (type == kIntType && sqlite3_column_type(s, 2) == SQLITE_INTEGER &&
               sqlite3_column_int64(s, 2) == sqlite3_column_int(s, 2)) {
      // Only values that fit 32 bits arrive here: for 4294967297 the 32-bit read gives 1, differs
      // from the 64-bit read, and the row is skipped.
      e.i = sqlite3_column_int(s, 2);
    } else {
      log.warning("prefs: ignoring malformed entry '" + key + "' in " + path);
      continue;
    }
    out[std::move(key)] = e;
  }
  if (rc != SQLITE_DONE) return failure_of(db, rc);
  return std::nullopt;
}

// Waits in small steps while the lock is held, up to the connection's current limit.
int wait_for_lock(void* wait, int) {
  // The deadline is read anew on each call, so the store changes the limit for its next statement
  // just by setting `until`. Returning 0 makes SQLite give up with a busy error; 1 makes it try
  // again.
  const auto until = static_cast<LockWait*>(wait)->until;
  const auto now = Clock::now();
  if (now >= until) return 0;
  std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(1), until - now));
  return 1;
}

// Steps a statement that takes the file's lock, trying again while another process holds it and
// the wait lasts. A switch of journal mode can be refused at once, without the busy handler
// (two connections upgrading their locks together would deadlock), so the retry is ours.
int step_when_free(sqlite3_stmt* stmt, const LockWait& wait) {
  int rc;
  while (((rc = sqlite3_step(stmt)) & 0xff) == SQLITE_BUSY && Clock::now() < wait.until) {
    sqlite3_reset(stmt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return rc;
}

// Checks that the table is ours, or makes it when the file is empty. The making is one
// transaction that looks again first: a second copy of the game making the same new store waits
// for the first and then finds its table. A store that has its table needs no write lock here.
std::optional<OpenFailure> make_or_check_schema(sqlite3* db, const LockWait& wait) {
  auto first = check_schema(db);
  if (auto* failure = std::get_if<OpenFailure>(&first)) return *failure;
  if (!std::get<bool>(first)) return std::nullopt;
  StmtPtr begin;
  if (auto f = prepare(db, "BEGIN IMMEDIATE", begin)) return f;
  const int rc = step_when_free(begin.get(), wait);
  if (rc != SQLITE_DONE) return failure_of(db, rc);
  auto schema = check_schema(db);
  std::optional<OpenFailure> f;
  if (auto* failure = std::get_if<OpenFailure>(&schema)) {
    f = *failure;
  } else if (std::get<bool>(schema)) {
    f = exec(db, kCreateSql);
  }
  if (!f) f = exec(db, "COMMIT");
  if (f && !sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  return f;
}

// `file` is what gets opened, while `path` is the name used in warnings, so messages about a
// temporary copy still name the player's file.
std::variant<Entries, OpenFailure> read_with(const std::string& file, Log& log,
                                             const std::string& path) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // SQLite usually hands back a connection even when opening fails, so it is owned before `rc` is
  // looked at.
  DbPtr db(raw);
  if (rc != SQLITE_OK) return failure_of(raw, rc);
  sqlite3_busy_timeout(raw, static_cast<int>(kOpenWait.count() * 1000));
  auto schema = check_schema(raw);
  if (auto* f = std::get_if<OpenFailure>(&schema)) return *f;
  Entries entries;
  // A read-only connection cannot create the table, so an empty database simply yields no entries.
  if (std::get<bool>(schema)) return entries;
  if (auto f = load(raw, entries, log, path)) return *f;
  return entries;
}

}  // namespace

// Resetting lets the same prepared statement run again, and clearing the bindings drops pointers
// to key text that was bound without a copy.
std::optional<OpenFailure> step(sqlite3* db, sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return std::nullopt;
  return failure_of(db, rc);
}

std::variant<OpenedDb, OpenFailure> open_writable(const std::string& path, Log& log) {
  OpenedDb out;
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  out.db.reset(raw);
  if (rc != SQLITE_OK) return failure_of(raw, rc);
  sqlite3* db = raw;
  out.wait = std::make_unique<LockWait>(LockWait{Clock::now() + kOpenWait});
  sqlite3_busy_handler(db, wait_for_lock, out.wait.get());

  // Reading the journal mode is the first touch of the file: garbage fails here.
  StmtPtr mode;
  const std::string mode_sql = std::string("PRAGMA journal_mode=") + kJournalMode;
  if (auto f = prepare(db, mode_sql.c_str(), mode)) return *f;
  const int mode_rc = step_when_free(mode.get(), *out.wait);
  if (mode_rc != SQLITE_ROW) return failure_of(db, mode_rc);
  if (sqlite3_db_readonly(db, "main") == 1) return OpenFailure{SQLITE_READONLY, "read-only file"};
  if (sqlite3_stricmp(column_text(mode.get(), 0).c_str(), kJournalMode) != 0) {
    // Still durable against a killed process with another journal, only slower.
    log.warning("prefs: " + path + " cannot use " + kJournalMode + " mode; using journal mode " +
                column_text(mode.get(), 0));
  }
  mode.reset();
  if (auto f = exec(db, "PRAGMA synchronous=NORMAL")) return *f;
  if (auto f = make_or_check_schema(db, *out.wait)) return *f;
  if (auto f = load(db, out.entries, log, path)) return *f;
  const std::pair<const char*, StmtPtr*> statements[] = {{kUpsertSql, &out.upsert},
                                                         {kClearSql, &out.clear},
                                                         {"BEGIN IMMEDIATE", &out.begin},
                                                         {"COMMIT", &out.commit},
                                                         {"ROLLBACK", &out.rollback}};
  for (const auto& [sql, stmt] : statements) {
    if (auto f = prepare(db, sql, *stmt)) return *f;
  }
  return out;
}

std::variant<Entries, OpenFailure> read_entries(const std::string& path, Log& log) {
  auto first = read_with(path, log, path);
  const auto* failure = std::get_if<OpenFailure>(&first);
  // Foreign content would be just as foreign in a copy, so only other failures get the second try.
  if (!failure || failure->not_a_store) return first;
  // A read-only directory without the store's shared-memory file: SQLite cannot read the WAL
  // there, so the file and its WAL are read from a private copy.
  std::error_code ec;
  const fs::path dir =
      fs::temp_directory_path(ec) / ("lanekeep-prefs-" + std::to_string(getpid()) + "-" +
                                     std::to_string(Clock::now().time_since_epoch().count()));
  // `create_directory` returns false for a directory that already exists, so the cleanup below
  // removes only one made here.
  if (ec || !fs::create_directory(dir, ec)) return first;
  const fs::path copy = dir / "prefs.sqlite";
  std::variant<Entries, OpenFailure> again = first;
  // A missing WAL is fine, but one that cannot be copied cancels the retry, because the main file
  // alone may lack recent saves.
  if (fs::copy_file(path, copy, ec) && (!fs::exists(path + "-wal", ec) ||
                                        fs::copy_file(path + "-wal", copy.string() + "-wal", ec))) {
    again = read_with(copy.string(), log, path);
  }
  fs::remove_all(dir, ec);
  // If the copy fails too, the first failure is reported, as it concerns the real file.
  return std::holds_alternative<Entries>(again) ? again : first;
}

}  // namespace lk::prefs_db
