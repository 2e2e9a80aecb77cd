#pragma once
// The menu fixture: a content root whose scene 0 holds every menu behaviour, plus helpers.
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "support/probe.h"

namespace lk::test {

struct MenuWorld : World {
  MenuWorld() : World(std::string(LK_FIXTURES) + "/menu") {}

  // Loads the menu and runs its first frame.
  void start_menu() {
    engine->start("MainMenu");
    frames(1);
  }
  PrefStore& prefs() { return engine->prefs(); }
  template <class T>
  T& get() {
    return *engine->find_first<T>();
  }
  GameObject& at(const std::string& path) { return *find(path); }
  // Live objects with this name (the notices are clones of their templates).
  int count(const std::string& name) {
    int n = 0;
    for (GameObject* o : engine->objects())
      if (o->name() == name && !o->destroying()) ++n;
    return n;
  }
  int plays(const std::string& name) {
    int n = 0;
    for (const auto& p : engine->audio().plays()) n += p.name == name;
    return n;
  }
  // Calls a registered operation the way a button binding does.
  template <class T>
  void call(const std::string& op, int arg) {
    OpArg a;
    a.kind = ArgKind::Int;
    a.i = arg;
    T& b = get<T>();
    b.type().find_op(op)->call(b, a);
  }
};

}  // namespace lk::test
