/*
 * Gives tests a behaviour whose enable, start, disable, destroy and Tick calls append "label:hook"
 * to one shared trace, so the order of hooks across several objects can be compared as a plain
 * list. The frame hooks bump counters instead, which keeps per-frame noise out of that trace.
 * World owns an engine and steps it a chosen number of frames.
 */
#pragma once
// Test behaviours that record their hooks, and an engine over a fixture content root.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace lk::test {

std::vector<std::string>& trace();

class Probe : public Behaviour {
 public:
  std::string label;
  Ref<GameObject> other;
  Ref<Probe> peer;
  int32_t count = 0;
  bool survive = false;
  int ticks = 0, updates = 0, fixed = 0;

  void on_create() override;
  void on_enable() override { rec("enable"); }
  void on_start() override { rec("start"); }
  void on_update() override { ++updates; }
  void on_fixed_update() override { ++fixed; }
  void on_disable() override { rec("disable"); }
  void on_destroy() override { rec("destroy"); }
  void Tick() {
    ++ticks;
    rec("Tick");
  }
  void Hide() { game_object().set_active(false); }
  void Add(int n) { count += n; }
  Routine wait_then(float seconds);
  Routine frames(int n);
  // A probe labelled "a" records "a:enable"; with an empty label the entry is ":enable", since the
  // colon is added regardless.
  void rec(const std::string& hook) const { trace().push_back(label + ":" + hook); }
};
class EarlyProbe : public Probe {};
class LateProbe : public Probe {};

// The game's registry plus the probes (added once, before any engine).
const Registry& test_registry();

struct World {
  explicit World(const std::string& root = std::string(LK_FIXTURES) + "/core", uint64_t seed = 1);
  std::unique_ptr<Engine> engine;
  Engine& operator*() { return *engine; }
  Engine* operator->() { return engine.get(); }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->run_frame(dt);
  }
  GameObject* find(const std::string& path);
};

}  // namespace lk::test
