#pragma once
// A projectile of the player's side: aims once at the closest living enemy when launched, flies
// straight, hits by distance (a bomb splashes), and returns to its pool by deactivating itself.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/physics2d.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace lk {

class MoveTowards : public Behaviour {
 public:
  float moveSpeed = 5;
  Ref<Rigidbody2D> rb;
  Vec2 movement;
  Ref<GameObject> currentEnemies;
  Ref<GameObject> currentEnemytoAttack;
  int32_t start = 0;
  bool isBomb = false;
  float SplashRange = 0;
  Prefab explosion;
  int32_t critvalue = 0;
  int32_t critchange = 0;
  int32_t damageminvalue = 0;
  int32_t damagemaxvalue = 0;
  int32_t playerDamage = 0;
  Prefab damageCanvas;
  bool crit = false;

  static constexpr float kHitDistanceSq = 0.2f;

  void on_enable() override;
  void on_start() override;
  void on_update() override;
  void on_fixed_update() override;
  void on_trigger_enter(Collider2D& other) override;

  void FindClosestEnemyAI();
  void Attack();

 private:
  void Explode();
  void moveCharacter(Vec2 direction);
  Routine ArrowDestroy();
  void return_if_stranded();
};

// Where a projectile waits, out of sight, between its hit and its return to the pool.
inline constexpr Vec3 kParkingPosition{1000, 1111, 1111};

}  // namespace lk
