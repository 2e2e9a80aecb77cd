#pragma once
// The shipped game: an engine over the built content root, with a fresh in-memory profile, and
// real routed clicks and key presses by object path.
#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/probe.h"

namespace lk::test {

struct Game {
  explicit Game(uint64_t seed = 7) : w(LK_DEFAULT_ASSETS, seed) {}
  World w;

  // Clicks and keys are seen in the next frame, which this runs.
  void click(const std::string& path) {
    w->input().add_event({w->frame() + 1, ScriptEvent::Kind::Click, "", path, {}, 0});
    w.frames(1);
  }
  void key(const std::string& name) {
    w->input().add_event({w->frame() + 1, ScriptEvent::Kind::Key, name, "", {}, 0});
    w.frames(1);
  }
  void seconds(float s) { w.frames(static_cast<int>(s * 60 + 0.5f)); }

  GameObject* at(const std::string& path) { return w.find(path); }
  bool shown(const std::string& path) {
    GameObject* o = w.find(path);
    return o && o->active_in_hierarchy();
  }
  template <class T>
  T* get(const std::string& path) {
    GameObject* o = w.find(path);
    return o ? o->get_component<T>() : nullptr;
  }
  int32_t pref(const char* key) { return w->prefs().get_int(key, -999); }
  // Error lines of the log, joined, for failure messages.
  std::string errors() {
    std::string out;
    for (const LogLine& l : w->log().lines())
      if (l.level == LogLevel::Error) out += l.text + "\n";
    return out;
  }
};

}  // namespace lk::test
