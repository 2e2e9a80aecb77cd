#pragma once
// Health of a player unit (layer 8) or the tower (layer 10, tag "Tower"): king bonuses on
// activation, damage, the hit flash of units, and the death that hides a unit or loses the battle.
#include <cstdint>

#include "combat/health_bar.h"
#include "combat/player.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace lk {

class playerHealth : public Behaviour {
 public:
  static inline int32_t maxHealth = 0;
  int32_t currentHealth = 0;
  Ref<SpriteRenderer> myrenderer;
  Ref<Animator> myanimatior;
  Ref<Player> myScript;
  Ref<HealthBar> healthBar;
  Ref<Text> PlayerHealth;

  static constexpr int32_t kDeadHealth = 1000000;

  void on_enable() override;
  void on_start() override;
  void on_update() override;

  void TakeDamage(int damage);

 private:
  void Die();
  Routine changemyColor();
  // Set by the first death: later hits only lower the sentinel.
  bool dead_ = false;
};

}  // namespace lk
