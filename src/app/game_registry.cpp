/*
 * Builds the single registry of engine and game types that the process shares, by running each
 * module's register function in turn.
 */
#include "app/game_registry.h"

#include "battle/battle_types.h"
#include "battle/game_speed.h"
#include "battle/hud_shortcuts.h"
#include "combat/combat_types.h"
#include "menus/menus_types.h"
#include "platform/engine_types.h"
#include "progression/progression_types.h"
#include "projectiles/projectiles_types.h"

namespace lk {

// The lambda runs on the first call only; game_registry returns the same object as const, so types
// added here show there too.
Registry& game_registry_for_extension() {
  static Registry registry = [] {
    Registry r;
    register_engine_types(r);
    register_battle_types(r);
    register_combat_types(r);
    register_projectiles_types(r);
    register_progression_types(r);
    register_menus_types(r);
    register_hud_shortcuts(r);
    register_game_speed(r);
    return r;
  }();
  return registry;
}

const Registry& game_registry() {
  return game_registry_for_extension();
}

}  // namespace lk
