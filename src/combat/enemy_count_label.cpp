#include "combat/enemy_count_label.h"

#include <algorithm>
#include <string>

#include "battle/enemy_spawner.h"
#include "battle/level_manager.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace lk {

void EnemyCountLabel::on_start() {
  // The same sum the battle manager makes its enemy count of, whichever of the two starts first.
  total_ = 0;
  for (EnemySpawner* spawner : engine().find_all<EnemySpawner>())
    total_ += std::max(0, spawner->enemyCounter);
}

void EnemyCountLabel::on_update() {
  Text* t = label.get();
  if (!t) return;
  // Deaths of uncounted enemies lower the count too; the label never reads below zero.
  const int32_t remaining = std::max(0, LevelManager::enemyCOUNT);
  if (remaining == shown_) return;
  shown_ = remaining;
  t->text = std::to_string(remaining) + " / " + std::to_string(total_);
}

void register_enemy_count_label(Registry& r) {
  r.add<EnemyCountLabel>("EnemyCountLabel").field("label", &EnemyCountLabel::label);
}

}  // namespace lk
