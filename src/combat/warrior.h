#pragma once
// A deployed player unit: finds the closest living enemy, faces it, walks to it (ground units and
// fairies), cues its attack within reach, and strikes in melee or launches a pooled projectile.
#include <cstdint>

#include "platform/animator.h"
#include "platform/behaviour.h"
#include "platform/physics2d.h"
#include "platform/registry.h"

namespace lk {

class Warrior : public Behaviour {
 public:
  int32_t arrowSPeed = 0;
  Ref<GameObject> arrowShotPosition;
  Vec3 arrowpos;
  bool isGroundWarrior = true;
  bool isFairy = false;
  Prefab damageCanvas;
  int32_t bonusHealth = 0;
  Ref<GameObject> currentEnemies;
  Ref<GameObject> currentEnemytoAttack;
  Ref<Rigidbody2D> rb;
  int32_t playerDamage = 0;
  float speed = 1;
  float attackRange = 4;
  Ref<Animator> myAnimator;
  int32_t damageminvalue = 0;
  int32_t damagemaxvalue = 0;
  int32_t critvalue = 0;
  int32_t critchange = 0;
  bool crit = false;
  int32_t attackType = 0;
  bool isFlipped = false;

  void on_enable() override;
  void on_start() override;
  void on_fixed_update() override;

  void FindClosestEnemyAI();
  void LookAtPlayer();
  void Attack();

 private:
  void launch();
  void strike(GameObject& target);
};

}  // namespace lk
