#pragma once
// The preference store: int32 and float32 entries by string key. Reads come from an in-memory
// mirror; every write is durable when it returns (SQLite in WAL mode, synchronous=NORMAL), unless
// the file cannot take it: then the mirror keeps playing and the log says why, once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lk {

class Log;

struct PrefEntry {
  bool is_float = false;
  int32_t i = 0;
  float f = 0;
};

class PrefStore {
 public:
  // path ":memory:" keeps nothing on disk. A file that is not a store is moved aside (path +
  // ".corrupt-<unix time>"), an error is logged, and the store starts empty; a path that names a
  // directory is never touched, and the store plays in memory. A store the game may read but not
  // write (a read-only file or directory) is read and never written: its progress plays, and one
  // error says it cannot be saved. While another process holds the file locked, a save waits at
  // most a few tens of milliseconds, and not at all within a held period (until saves have gone
  // through for some seconds with none held); what it could not save stays pending for the next
  // save that gets through, and one warning per held period says so. `saved`, when given, is
  // called after every save that reached the file (the browser copies the file on from there).
  static std::unique_ptr<PrefStore> open(const std::string& path, Log& log,
                                         std::function<void()> saved = {});
  // Default location: $XDG_DATA_HOME/lanekeep/prefs.sqlite, else ~/.local/share/lanekeep/.
  static std::string default_path();
  // What `path` names once open has made the directories it lacks, links followed: the kernel
  // reads "nosuch/../keep" as "keep" only after "nosuch" exists.
  static std::string resolved_path(const std::string& path);
  virtual ~PrefStore() = default;

  // A missing entry, or one of the other type, reads the default.
  virtual int32_t get_int(const std::string& key, int32_t fallback = 0) const = 0;
  virtual float get_float(const std::string& key, float fallback = 0) const = 0;
  virtual void set_int(const std::string& key, int32_t value) = 0;
  virtual void set_float(const std::string& key, float value) = 0;
  virtual void delete_all() = 0;
  virtual bool has(const std::string& key) const = 0;
  virtual const std::map<std::string, PrefEntry>& entries() const = 0;

  // Writes between begin_batch and end_batch reach the disk together or not at all; batches
  // nest, and only the outermost end commits. Use PrefBatch rather than calling these.
  virtual void begin_batch() = 0;
  virtual void end_batch() = 0;
};

// Scope of one multi-entry change (a purchase, a win's reward and unlock).
class PrefBatch {
 public:
  explicit PrefBatch(PrefStore& store) : store_(store) { store_.begin_batch(); }
  ~PrefBatch() { store_.end_batch(); }
  PrefBatch(const PrefBatch&) = delete;
  PrefBatch& operator=(const PrefBatch&) = delete;

 private:
  PrefStore& store_;
};

}  // namespace lk
