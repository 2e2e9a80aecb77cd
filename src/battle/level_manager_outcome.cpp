// Win and loss exclude each other; only a collected win pays and records progress.
#include <algorithm>
#include <string>

#include "battle/level_manager.h"
#include "combat/player_health.h"
#include "combat/warrior.h"
#include "platform/prefs.h"
#include "progression/currency.h"
#include "progression/stars.h"
#include "shared/keys.h"

namespace lk {

void LevelManager::Win() {
  if (LOSEPANEL && LOSEPANEL->active_in_hierarchy()) return;
  // Rated before the panel opens, so the panel shows the stars; a second call keeps the first.
  if (stars_ == 0) stars_ = stars::rating(tower_health(), tower_start_health_);
  if (WINPANEL) WINPANEL->set_active(true);
  if (rewardText) rewardText->text = std::string("+").append(std::to_string(reward));
}

void LevelManager::Lose() {
  if (WINPANEL && WINPANEL->active_in_hierarchy()) return;
  if (LOSEPANEL) LOSEPANEL->set_active(true);
  // Enemies stay; only the player's deployed units leave the lane.
  for (Warrior* unit : engine().find_all<Warrior>()) unit->game_object().set_active(false);
}

int32_t LevelManager::tower_health() const {
  const playerHealth* health = tower_ ? tower_->get_component<playerHealth>() : nullptr;
  return health ? health->currentHealth : 0;
}

double LevelManager::tower_health_left() const {
  if (tower_start_health_ <= 0) return 0;
  return std::clamp(static_cast<double>(tower_health()) / tower_start_health_, 0.0, 1.0);
}

void LevelManager::collect() {
  if (paid_) return;
  paid_ = true;
  PrefStore& prefs = engine().prefs();
  // The reward and the unlock are saved together; replaying an old level never locks again
  // what was already reached.
  PrefBatch batch(prefs);
  change_currency(prefs, reward);
  const int32_t level = engine().scene_index();
  prefs.set_int(keys::currentLVL, std::max(prefs.get_int(keys::currentLVL, 1), level + 1));
  if (stars_ > 0) stars::keep_best(prefs, level, stars_);
}

void LevelManager::EarnRewards() {
  collect();
  engine().load_scene("MainMenu");
}

void LevelManager::Next() {
  collect();
  const int next = engine().scene_index() + 1;
  if (next < engine().scene_count())
    engine().load_scene(next);
  else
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
