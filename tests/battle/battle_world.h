#pragma once
// A battle over the fixture content root: preferences preset before the scene starts, and the
// managers and scene objects the battle tests look at.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/game_registry.h"
#include "battle/level_manager.h"
#include "battle/ui_control.h"
#include "combat/player_health.h"
#include "combat/warrior.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "progression/coins_manager.h"
#include "support/probe.h"

namespace lk::test {

// The combat classes the battle reaches are registered by their own folder; until then the
// tests register the fields they touch (before any engine of the process is made).
inline const Registry& battle_registry() {
  static bool once = [] {
    test_registry();
    Registry& r = game_registry_for_extension();
    if (!type_of<playerHealth>())
      r.add<playerHealth>("playerHealth").field("currentHealth", &playerHealth::currentHealth);
    if (!type_of<Warrior>()) r.add<Warrior>("Warrior");
    return true;
  }();
  (void)once;
  return test_registry();
}

using Prefs = std::vector<std::pair<std::string, int32_t>>;

struct Battle {
  explicit Battle(const std::string& scene, const Prefs& prefs = {}, bool first_frame = true)
      : w(root()) {
    for (const auto& [key, value] : prefs) w->prefs().set_int(key, value);
    w->start(scene);
    if (first_frame) w.frames(1);
  }
  World w;

  static std::string root() {
    battle_registry();
    return std::string(LK_FIXTURES) + "/battle";
  }

  LevelManager& lm() { return *LevelManager::Instance(); }
  UIControl& hud() { return *UIControl::Instance(); }
  CoinsManager& coins() { return *CoinsManager::Instance(); }
  GameObject* at(const std::string& path) { return w.find("Battle/" + path); }
  Text& text(const std::string& path) { return *at(path)->get_component<Text>(); }
  Button& button(const std::string& name) { return *at("Canvas/" + name)->get_component<Button>(); }
  int32_t pref(const char* key) { return w->prefs().get_int(key, -999); }

  // Live scene objects with this name, in creation order.
  std::vector<GameObject*> named(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : w->objects())
      if (o->name() == name && !o->destroying()) out.push_back(o);
    return out;
  }
  // A real routed click on an object of the battle's HUD, seen in the next frame.
  void click(const std::string& path) {
    w->input().add_event({w->frame() + 1, ScriptEvent::Kind::Click, "", "Battle/" + path, {}, 0});
    w.frames(1);
  }
  void key(const std::string& name) {
    w->input().add_event({w->frame() + 1, ScriptEvent::Kind::Key, name, "", {}, 0});
    w.frames(1);
  }
  bool errors_mention(const std::string& text) {
    for (const LogLine& l : w->log().lines())
      if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

inline Vec3 position_of(Battle& b, const std::string& point) {
  return b.w.find("Points/" + point)->position();
}

}  // namespace lk::test
