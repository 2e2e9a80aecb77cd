#pragma once
// A projectile of the enemies' side. Its tag decides what it does: an "Arrow" hits the closest
// living player-side object by distance and returns to its pool; a "Tornado" passes through every
// unit and the tower it touches, damaging each, and returns 5 s after its launch.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/physics2d.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace lk {

class MoveTowardsEnemy : public Behaviour {
 public:
  float moveSpeed = 5;
  Ref<Rigidbody2D> rb;
  Vec2 movement;
  Ref<GameObject> currentEnemies;
  Ref<GameObject> currentEnemytoAttack;
  int32_t start = 0;
  int32_t critvalue = 0;
  int32_t critchange = 0;
  int32_t damageminvalue = 0;
  int32_t damagemaxvalue = 0;
  int32_t playerDamage = 0;
  Prefab damageCanvas;
  bool crit = false;

  static constexpr float kHitDistanceSq = 0.1f;
  static constexpr float kTornadoLifetime = 5;

  void on_enable() override;
  void on_start() override;
  void on_update() override;
  void on_fixed_update() override;
  void on_trigger_enter(Collider2D& other) override;

  void FindClosestEnemyAI();
  void Attack();

 private:
  void moveCharacter(Vec2 direction);
  // Damage, text and tint of one struck player-side object.
  void hit(GameObject& target, int32_t damage, bool critical);
  Routine ArrowDestroy();
  void return_if_stranded();
  Routine Deactivate();
};

}  // namespace lk
