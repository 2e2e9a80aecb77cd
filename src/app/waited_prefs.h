#pragma once
// The player's store, opened at its first use once the run knows which store it plays on: the
// engine and its first scene are built while the window opens, and a run that finds no window
// plays on a throw-away store instead, so it must not have made the player's.
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/prefs.h"

namespace lk {

class WaitedPrefStore final : public PrefStore {
 public:
  // `path`: the store to open, told once known. Used from one thread at a time.
  WaitedPrefStore(std::shared_future<std::string> path, Log& log, std::function<void()> saved);

  int32_t get_int(const std::string& key, int32_t fallback) const override {
    return store().get_int(key, fallback);
  }
  float get_float(const std::string& key, float fallback) const override {
    return store().get_float(key, fallback);
  }
  void set_int(const std::string& key, int32_t value) override { store().set_int(key, value); }
  void set_float(const std::string& key, float value) override { store().set_float(key, value); }
  void delete_all() override { store().delete_all(); }
  bool has(const std::string& key) const override { return store().has(key); }
  const std::map<std::string, PrefEntry>& entries() const override { return store().entries(); }
  void begin_batch() override { store().begin_batch(); }
  void end_batch() override { store().end_batch(); }

 private:
  PrefStore& store() const;

  std::shared_future<std::string> path_;
  Log& log_;
  std::function<void()> saved_;
  mutable std::unique_ptr<PrefStore> store_;
};

}  // namespace lk
