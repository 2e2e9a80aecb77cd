#pragma once
// Health of an enemy: damage, the hit flash, and the death that pays its gold, sends a coin,
// lowers the enemy count (winning the battle at exactly 0) and removes the enemy.
#include <cstdint>

#include "combat/health_bar.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace lk {

class Enemy;

class EnemyHealth : public Behaviour {
 public:
  static inline int32_t maxHealthEnemy = 0;
  int32_t currentHealth = 0;
  Ref<Animator> myanimator;
  Ref<Enemy> myScript;
  int32_t GiveGOLD = 0;
  Ref<SpriteRenderer> myrenderer;
  Ref<HealthBar> healthBar;
  Ref<Text> enemyHealth;

  static constexpr int32_t kDeadHealth = 1000;

  void on_start() override;

  void TakeDamage(int damage);
  void AddCoins(Vec3 collectedCoinPosition, int amount);

 private:
  void Die();
  Routine changemyColor();
  // Set by the first death: later hits only lower the sentinel.
  bool dead_ = false;
};

}  // namespace lk
