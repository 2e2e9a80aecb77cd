// The preference store over one SQLite file. The whole table is mirrored in memory on open and
// reads never leave the mirror. A set outside a batch is saved before it returns, one transaction
// with every entry not yet saved; a batch saves its entries together when it ends. An entry that
// could not be saved (the file held by another process, a full disk) stays pending and goes with
// the next save that gets through, or when the store closes.
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/backend/sqlite/held_period.h"
#include "platform/backend/sqlite/sqlite_prefs_db.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using namespace prefs_db;
using Clock = std::chrono::steady_clock;

constexpr const char* kMemory = ":memory:";
// A save may wait this long for another process's lock: a frame that saves must not freeze.
constexpr auto kSaveWait = std::chrono::milliseconds(40);

std::string held_message(const std::string& path) {
  return "prefs: " + path +
         " is locked by another process (a second copy of the game?); progress is kept in memory "
         "and saved once the file is free";
}

class SqlitePrefStore final : public PrefStore {
 public:
  SqlitePrefStore(std::string path, Log& log, OpenedDb db, bool held, std::function<void()> saved)
      : path_(std::move(path)),
        log_(log),
        db_(std::move(db)),
        entries_(std::move(db_.entries)),
        saved_(std::move(saved)) {
    if (held) held_.found_held(Clock::now());
  }
  // Without a database (":memory:", an unusable or a read-only path) the mirror is the store.
  SqlitePrefStore(std::string path, Log& log, Entries entries = {})
      : path_(std::move(path)), log_(log), entries_(std::move(entries)) {}
  // What is still pending gets one more try, waiting as long as any save may.
  ~SqlitePrefStore() override {
    if (!db_.db || (pending_.empty() && !clear_pending_)) return;
    db_.wait->until = Clock::now() + kSaveWait;
    if (auto f = write_pending()) {
      log_.error("prefs: closing " + path_ + " without saving " + describe_pending() + ": " +
                 f->reason);
      return;
    }
    if (saved_) saved_();
  }

  int32_t get_int(const std::string& key, int32_t fallback) const override {
    auto it = entries_.find(key);
    return it != entries_.end() && !it->second.is_float ? it->second.i : fallback;
  }
  float get_float(const std::string& key, float fallback) const override {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.is_float ? it->second.f : fallback;
  }
  bool has(const std::string& key) const override { return entries_.count(key) != 0; }
  const std::map<std::string, PrefEntry>& entries() const override { return entries_; }

  void set_int(const std::string& key, int32_t value) override {
    entries_[key] = PrefEntry{false, value, 0};
    changed(key);
  }
  void set_float(const std::string& key, float value) override {
    entries_[key] = PrefEntry{true, 0, value};
    changed(key);
  }
  void delete_all() override {
    entries_.clear();
    if (!db_.db) return;
    pending_.clear();
    clear_pending_ = true;
    if (batch_depth_ == 0) save();
  }
  void begin_batch() override { ++batch_depth_; }
  void end_batch() override {
    if (batch_depth_ == 0 || --batch_depth_ > 0) return;
    save();
  }

 private:
  void changed(const std::string& key) {
    if (!db_.db) return;
    pending_.insert(key);
    if (batch_depth_ == 0) save();
  }

  void save() {
    if (!db_.db || (pending_.empty() && !clear_pending_)) return;
    // While another process holds the file now and then, saves only try: what they carry stays
    // pending for the next that gets through.
    const auto now = Clock::now();
    db_.wait->until = now + (held_.may_wait(now) ? kSaveWait : Clock::duration::zero());
    const std::optional<OpenFailure> f = write_pending();
    if (!f) {
      if (held_.got_through() || failing_) log_.info("prefs: saving to " + path_ + " again");
      pending_.clear();
      clear_pending_ = failing_ = false;
      if (saved_) saved_();
      return;
    }
    if (f->code == SQLITE_BUSY || f->code == SQLITE_LOCKED) {
      if (held_.found_held(now)) log_.warning(held_message(path_));
      return;
    }
    if (!failing_) {
      log_.error("prefs: cannot save " + describe_pending() + " in " + path_ + ": " + f->reason);
    }
    failing_ = true;
  }

  std::optional<OpenFailure> write_pending() {
    sqlite3* db = db_.db.get();
    if (auto f = step(db, db_.begin.get())) return f;
    std::optional<OpenFailure> f;
    if (clear_pending_) f = step(db, db_.clear.get());
    for (auto key = pending_.begin(); !f && key != pending_.end(); ++key) {
      auto it = entries_.find(*key);
      if (it != entries_.end()) f = upsert(*key, it->second);
    }
    if (!f) f = step(db, db_.commit.get());
    if (f && !sqlite3_get_autocommit(db)) step(db, db_.rollback.get());
    return f;
  }

  std::optional<OpenFailure> upsert(const std::string& key, const PrefEntry& e) {
    sqlite3_stmt* s = db_.upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, e.is_float ? kFloatType : kIntType);
    if (e.is_float) {
      sqlite3_bind_null(s, 3);
      sqlite3_bind_double(s, 4, e.f);
    } else {
      sqlite3_bind_int(s, 3, e.i);
      sqlite3_bind_null(s, 4);
    }
    return step(db_.db.get(), s);
  }

  std::string describe_pending() const {
    std::string out = clear_pending_ ? "the reset of all entries" : "";
    size_t shown = 0;
    for (const std::string& key : pending_) {
      if (shown == 3) return out + " and " + std::to_string(pending_.size() - shown) + " more";
      out += (out.empty() ? "'" : ", '") + key + "'";
      ++shown;
    }
    return out;
  }

  std::string path_;
  Log& log_;
  OpenedDb db_;
  Entries entries_;
  std::set<std::string> pending_;
  bool clear_pending_ = false;
  HeldPeriod held_;       // another process holding the file now and then
  bool failing_ = false;  // the last save failed otherwise (and said so)
  int batch_depth_ = 0;
  std::function<void()> saved_;  // told after every save that reached the file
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

// Why the game may not write the store's file or the journal files beside it, if it may not.
std::optional<std::string> cannot_write(const std::string& path) {
  if (access(path.c_str(), W_OK) != 0) return std::string("the file: ") + std::strerror(errno);
  const fs::path dir = fs::path(path).has_parent_path() ? fs::path(path).parent_path() : ".";
  if (access(dir.c_str(), W_OK) != 0) {
    return "its directory " + dir.string() + ": " + std::strerror(errno);
  }
  return std::nullopt;
}

std::unique_ptr<PrefStore> read_only(const std::string& path, Log& log, const std::string& why) {
  auto read = read_entries(path, log);
  if (auto* entries = std::get_if<Entries>(&read)) {
    log.error("prefs: cannot write " + path + " (" + why +
              "); playing with its progress, but progress cannot be saved");
    return std::make_unique<SqlitePrefStore>(path, log, std::move(*entries));
  }
  return in_memory(
      path, log,
      "cannot write " + why + "; cannot read it either: " + std::get<OpenFailure>(read).reason);
}

// Whether another process holds the write lock now (a second copy of the game).
bool held_by_another(OpenedDb& db) {
  db.wait->until = Clock::now() + kSaveWait;
  auto f = step(db.db.get(), db.begin.get());
  if (!f) {
    step(db.db.get(), db.rollback.get());
    return false;
  }
  return f->code == SQLITE_BUSY || f->code == SQLITE_LOCKED;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::open(const std::string& path, Log& log,
                                           std::function<void()> saved) {
  if (path == kMemory) return std::make_unique<SqlitePrefStore>(path, log);

  std::error_code ec;
  if (fs::is_directory(resolved_path(path), ec)) {
    return in_memory(path, log, "a directory, which is never moved aside");
  }
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) return in_memory(path, log, "cannot create " + parent.string() + ": " + ec.message());
  }
  const fs::file_status status = fs::status(path, ec);
  const bool regular = fs::is_regular_file(status);
  if (regular) {
    if (auto why = cannot_write(path)) return read_only(path, log, *why);
  }

  auto first = open_writable(path, log);
  if (auto* ok = std::get_if<OpenedDb>(&first)) {
    const bool held = held_by_another(*ok);
    if (held) log.warning(held_message(path));
    return std::make_unique<SqlitePrefStore>(path, log, std::move(*ok), held, std::move(saved));
  }
  const OpenFailure why = std::get<OpenFailure>(first);
  if (why.code == SQLITE_BUSY || why.code == SQLITE_LOCKED) {
    return in_memory(path, log, "in use by another process: " + why.reason);
  }
  if (!fs::exists(fs::symlink_status(path, ec))) return in_memory(path, log, why.reason);
  // Only a file that holds something else is moved aside: one the game cannot write, or that
  // failed for a reason of the disk, is still the player's progress.
  if (regular && !why.not_a_store) return read_only(path, log, why.reason);
  if (!regular) return in_memory(path, log, why.reason);

  std::string aside;
  if (auto err = move_aside(path, aside)) {
    return in_memory(path, log,
                     "not a preference store: " + why.reason + "; cannot move it aside: " + *err);
  }
  auto second = open_writable(path, log);
  if (auto* ok = std::get_if<OpenedDb>(&second)) {
    log.error("prefs: " + path + " is not a preference store (" + why.reason + "); moved it to " +
              aside + " and started an empty store");
    return std::make_unique<SqlitePrefStore>(path, log, std::move(*ok), false, std::move(saved));
  }
  return in_memory(path, log,
                   "not a preference store: " + why.reason + "; moved it to " + aside +
                       " but a new store failed too: " + std::get<OpenFailure>(second).reason);
}

std::string PrefStore::resolved_path(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return path;
  fs::path walked;
  // Each part that exists is resolved before the next is added, so ".." leaves what a link
  // points at; a part that does not exist yet will be made as a plain directory.
  for (const fs::path& part : absolute) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      walked = walked.parent_path();
      continue;
    }
    walked /= part;
    if (fs::exists(walked, ec)) walked = fs::canonical(walked, ec);
    if (ec) return path;
  }
  return walked.string();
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
