#pragma once
// Beside the enemy bar: the enemies still to be killed out of the level's count, "12 / 40".
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace lk {

class EnemyCountLabel : public Behaviour {
 public:
  Ref<Text> label;

  void on_start() override;
  void on_update() override;

 private:
  int32_t total_ = 0;   // the quotas of the level's counted spawners
  int32_t shown_ = -1;  // the remaining count on the label, -1 before the first
};

void register_enemy_count_label(Registry& r);

}  // namespace lk
