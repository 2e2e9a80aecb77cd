// Win and loss exclude each other; only a collected win pays and records progress.
#include <algorithm>
#include <string>

#include "battle/level_manager.h"
#include "combat/player_health.h"
#include "combat/warrior.h"
#include "platform/prefs.h"
#include "progression/currency.h"
#include "shared/keys.h"

namespace lk {

void LevelManager::Win() {
  if (LOSEPANEL && LOSEPANEL->active_in_hierarchy()) return;
  if (WINPANEL) WINPANEL->set_active(true);
  if (rewardText) rewardText->text = std::string("+").append(std::to_string(reward));
}

void LevelManager::Lose() {
  if (WINPANEL && WINPANEL->active_in_hierarchy()) return;
  if (LOSEPANEL) LOSEPANEL->set_active(true);
  // Enemies stay; only the player's deployed units leave the lane.
  for (Warrior* unit : engine().find_all<Warrior>()) unit->game_object().set_active(false);
}

void LevelManager::EarnRewards() {
  PrefStore& prefs = engine().prefs();
  {
    // The reward and the unlock are saved together; replaying an old level never locks again
    // what was already reached.
    PrefBatch batch(prefs);
    change_currency(prefs, reward);
    const int32_t next = engine().scene_index() + 1;
    prefs.set_int(keys::currentLVL, std::max(prefs.get_int(keys::currentLVL, 1), next));
  }
  engine().load_scene("MainMenu");
}

void LevelManager::BonusHealth(int bonuss) {
  bonushealth = bonuss;
  std::string label = std::string("+").append(std::to_string(bonushealth));
  for (playerHealth* health : engine().find_all<playerHealth>()) {
    health->currentHealth += bonushealth;
    GameObject* popup = engine().clone(healthCanvas, health->game_object().position(), Quat{});
    if (!popup) continue;
    if (Text* text = popup->get_component_in_children<Text>()) text->text = label;
  }
}

}  // namespace lk
