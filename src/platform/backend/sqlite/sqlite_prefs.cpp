// The preference store over one SQLite file. The whole table is mirrored in memory on open;
// reads never leave the mirror, and every set is one autocommit statement on a kept prepared
// statement, so it is on disk (the WAL) by the time it returns.
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <variant>

#include "platform/log.h"
#include "platform/prefs.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMemory = ":memory:";
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
// Another instance holding the file briefly must not make us call a healthy store corrupt.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, "
    "fvalue REAL)";
// One statement replaces the row whatever type it had, so an entry keeps its last set's type.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, ivalue, fvalue) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO "
    "UPDATE SET type = excluded.type, ivalue = excluded.ivalue, fvalue = excluded.fvalue";
constexpr const char* kClearSql = "DELETE FROM prefs";
constexpr const char* kLoadSql = "SELECT key, type, ivalue, fvalue FROM prefs";

struct DbClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

struct OpenFailure {
  int code = SQLITE_ERROR;
  std::string reason;
};

// Members are destroyed in reverse: the statements go before the connection.
struct OpenedDb {
  DbPtr db;
  StmtPtr upsert;
  StmtPtr clear;
  std::map<std::string, PrefEntry> entries;
};

OpenFailure failure_of(sqlite3* db, int code) {
  return {code & 0xff, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

std::optional<OpenFailure> exec(sqlite3* db, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure_of(db, rc);
  return std::nullopt;
}

std::optional<OpenFailure> prepare(sqlite3* db, const char* sql, StmtPtr& out) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  out.reset(stmt);
  if (rc != SQLITE_OK) return failure_of(db, rc);
  return std::nullopt;
}

std::string column_text(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : "";
}

// An empty database gets our table; anything else must already be exactly our table.
std::optional<OpenFailure> ensure_schema(sqlite3* db) {
  StmtPtr stmt;
  if (auto f = prepare(db, "SELECT count(*) FROM sqlite_master", stmt)) return f;
  int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return failure_of(db, rc);
  if (sqlite3_column_int(stmt.get(), 0) == 0) return exec(db, kCreateSql);

  if (auto f = prepare(db, "SELECT name, type, pk FROM pragma_table_info('prefs')", stmt)) return f;
  static const char* const kColumns[][2] = {
      {"key", "TEXT"}, {"type", "INTEGER"}, {"ivalue", "INTEGER"}, {"fvalue", "REAL"}};
  size_t n = 0;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const bool matches = n < std::size(kColumns) &&
                         sqlite3_stricmp(column_text(stmt.get(), 0).c_str(), kColumns[n][0]) == 0 &&
                         sqlite3_stricmp(column_text(stmt.get(), 1).c_str(), kColumns[n][1]) == 0 &&
                         sqlite3_column_int(stmt.get(), 2) == (n == 0 ? 1 : 0);
    if (!matches) return OpenFailure{SQLITE_ERROR, "table prefs has an unexpected layout"};
    ++n;
  }
  if (rc != SQLITE_DONE) return failure_of(db, rc);
  if (n == 0) return OpenFailure{SQLITE_ERROR, "an SQLite database without a prefs table"};
  if (n != std::size(kColumns)) {
    return OpenFailure{SQLITE_ERROR, "table prefs has an unexpected layout"};
  }
  return std::nullopt;
}

std::optional<OpenFailure> load(sqlite3* db, std::map<std::string, PrefEntry>& out, Log& log,
                                const std::string& path) {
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

// Either a fully usable store or the reason it is not one; nothing half-open escapes.
std::variant<OpenedDb, OpenFailure> open_db(const std::string& path, Log& log) {
  OpenedDb out;
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  out.db.reset(raw);
  if (rc != SQLITE_OK) return failure_of(raw, rc);
  sqlite3* db = raw;
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // Reading the journal mode is the first touch of the file: garbage fails here.
  StmtPtr mode;
  if (auto f = prepare(db, "PRAGMA journal_mode=WAL", mode)) return *f;
  const int mode_rc = sqlite3_step(mode.get());
  if (mode_rc != SQLITE_ROW) return failure_of(db, mode_rc);
  if (sqlite3_db_readonly(db, "main") == 1) return OpenFailure{SQLITE_READONLY, "read-only file"};
  if (sqlite3_stricmp(column_text(mode.get(), 0).c_str(), "wal") != 0) {
    // Still durable against a killed process with a rollback journal, only slower.
    log.warning("prefs: " + path + " cannot use WAL mode; using journal mode " +
                column_text(mode.get(), 0));
  }
  mode.reset();
  if (auto f = exec(db, "PRAGMA synchronous=NORMAL")) return *f;
  if (auto f = ensure_schema(db)) return *f;
  if (auto f = load(db, out.entries, log, path)) return *f;
  if (auto f = prepare(db, kUpsertSql, out.upsert)) return *f;
  if (auto f = prepare(db, kClearSql, out.clear)) return *f;
  return out;
}

class SqlitePrefStore final : public PrefStore {
 public:
  // Without a database (":memory:" or an unusable path) the mirror is the whole store.
  SqlitePrefStore(std::string path, Log& log, OpenedDb db)
      : path_(std::move(path)), log_(log), db_(std::move(db)) {}
  SqlitePrefStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

  int32_t get_int(const std::string& key, int32_t fallback) const override {
    auto it = db_.entries.find(key);
    return it != db_.entries.end() && !it->second.is_float ? it->second.i : fallback;
  }
  float get_float(const std::string& key, float fallback) const override {
    auto it = db_.entries.find(key);
    return it != db_.entries.end() && it->second.is_float ? it->second.f : fallback;
  }
  bool has(const std::string& key) const override { return db_.entries.count(key) != 0; }
  const std::map<std::string, PrefEntry>& entries() const override { return db_.entries; }

  void set_int(const std::string& key, int32_t value) override {
    db_.entries[key] = PrefEntry{false, value, 0};
    if (!db_.upsert) return;
    sqlite3_stmt* s = db_.upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, kIntType);
    sqlite3_bind_int(s, 3, value);
    sqlite3_bind_null(s, 4);
    run(s, "save '" + key + "'");
  }
  void set_float(const std::string& key, float value) override {
    db_.entries[key] = PrefEntry{true, 0, value};
    if (!db_.upsert) return;
    sqlite3_stmt* s = db_.upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, kFloatType);
    sqlite3_bind_null(s, 3);
    sqlite3_bind_double(s, 4, value);
    run(s, "save '" + key + "'");
  }
  void begin_batch() override {
    if (batch_depth_++ > 0 || !db_.db) return;
    if (auto f = exec(db_.db.get(), "BEGIN IMMEDIATE")) {
      log_.error("prefs: cannot begin a change in " + path_ + ": " + f->reason);
    }
  }
  void end_batch() override {
    if (batch_depth_ == 0 || --batch_depth_ > 0 || !db_.db) return;
    if (sqlite3_get_autocommit(db_.db.get())) return;
    if (auto f = exec(db_.db.get(), "COMMIT")) {
      log_.error("prefs: cannot save a change in " + path_ + ": " + f->reason);
      exec(db_.db.get(), "ROLLBACK");
    }
  }
  void delete_all() override {
    db_.entries.clear();
    if (db_.clear) run(db_.clear.get(), "delete all entries");
  }

 private:
  void run(sqlite3_stmt* s, const std::string& what) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
      log_.error("prefs: cannot " + what + " in " + path_ + ": " + sqlite3_errmsg(db_.db.get()));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }

  std::string path_;
  Log& log_;
  OpenedDb db_;
  int batch_depth_ = 0;
};

std::unique_ptr<PrefStore> in_memory(const std::string& path, Log& log, const std::string& why) {
  log.error("prefs: cannot use " + path + " (" + why +
            "); using an in-memory store, nothing will be saved");
  return std::make_unique<SqlitePrefStore>(kMemory, log);
}

// Keeps the bad file for inspection; its WAL goes along so it cannot replay onto the new store.
std::optional<std::string> move_aside(const std::string& path, std::string& aside) {
  const std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
  aside = base;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
    aside = base + "." + std::to_string(n);
  }
  fs::rename(path, aside, ec);
  if (ec) return ec.message();
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(fs::symlink_status(path + suffix, ec))) {
      fs::rename(path + suffix, aside + suffix, ec);
      if (ec) fs::remove(path + suffix, ec);
    }
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::open(const std::string& path, Log& log) {
  if (path == kMemory) return std::make_unique<SqlitePrefStore>(path, log);

  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) return in_memory(path, log, "cannot create " + parent.string() + ": " + ec.message());
  }

  auto first = open_db(path, log);
  if (auto* ok = std::get_if<OpenedDb>(&first)) {
    return std::make_unique<SqlitePrefStore>(path, log, std::move(*ok));
  }
  const OpenFailure why = std::get<OpenFailure>(first);
  if (why.code == SQLITE_BUSY || why.code == SQLITE_LOCKED) {
    return in_memory(path, log, "in use by another process: " + why.reason);
  }
  if (!fs::exists(fs::symlink_status(path, ec))) return in_memory(path, log, why.reason);

  std::string aside;
  if (auto err = move_aside(path, aside)) {
    return in_memory(path, log,
                     "not a preference store: " + why.reason + "; cannot move it aside: " + *err);
  }
  auto second = open_db(path, log);
  if (auto* ok = std::get_if<OpenedDb>(&second)) {
    log.error("prefs: " + path + " is not a preference store (" + why.reason + "); moved it to " +
              aside + " and started an empty store");
    return std::make_unique<SqlitePrefStore>(path, log, std::move(*ok));
  }
  return in_memory(path, log,
                   "not a preference store: " + why.reason + "; moved it to " + aside +
                       " but a new store failed too: " + std::get<OpenFailure>(second).reason);
}

std::string PrefStore::default_path() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "lanekeep" / "prefs.sqlite").string();
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return (fs::path(home) / ".local" / "share" / "lanekeep" / "prefs.sqlite").string();
}

}  // namespace lk
