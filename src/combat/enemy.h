#pragma once
// An enemy on the lane: the mirror of the player unit. It hunts the closest living player-side
// object, walks toward it until it is within reach along x, and strikes in melee or launches a
// pooled enemy projectile.
#include <cstdint>

#include "platform/animator.h"
#include "platform/behaviour.h"
#include "platform/physics2d.h"
#include "platform/registry.h"

namespace lk {

class Enemy : public Behaviour {
 public:
  bool isGroundEnemy = true;
  Prefab damageCanvas;
  Ref<GameObject> currentPlayers;
  Ref<GameObject> currentPlayertoAttack;
  Ref<Rigidbody2D> rb;
  int32_t enemyDamage = 0;
  float speed = 1;
  float attackRange = 4;
  Ref<Animator> myAnimator;
  int32_t damageminvalue = 0;
  int32_t damagemaxvalue = 0;
  int32_t critvalue = 0;
  int32_t critchange = 0;
  bool crit = false;
  Ref<GameObject> arrowShotPosition;
  int32_t arrowSPeed = 0;
  int32_t attackType = 0;
  bool isFlipped = false;

  void on_start() override;
  void on_fixed_update() override;

  void FindClosestPlayerAI();
  void LookAtPlayer();
  void Attack();

 private:
  void launch();
  void strike(GameObject& target);
};

}  // namespace lk
