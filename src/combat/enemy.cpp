/*
 * Runs an enemy from its search for a target to its blow. A repeated search stores the closest
 * living Player object in two references: one steers walking and facing, the other receives the
 * melee strike. The fixed update walks and sets the animator's "Attack" trigger but deals no
 * damage; that happens in Attack, which nothing in these methods calls directly.
 */
#include "combat/enemy.h"

#include <cmath>

#include "combat/combat_rules.h"
#include "combat/player_health.h"
#include "projectiles/launch.h"
#include "projectiles/move_towards_enemy.h"
#include "projectiles/pools.h"
#include "shared/play_sound.h"

namespace lk {

namespace {
constexpr float kSearchDelay = 0.1f;
constexpr float kSearchPeriod = 0.2f;
}  // namespace

void Enemy::on_start() {
  myAnimator = get_component<Animator>();
  rb = get_component<Rigidbody2D>();
  // Search and turn once at once, in this order, since LookAtPlayer reads the target just found;
  // the repeats begin only after kSearchDelay.
  FindClosestPlayerAI();
  LookAtPlayer();
  invoke_repeating("FindClosestPlayerAI", kSearchDelay, kSearchPeriod);
  invoke_repeating("LookAtPlayer", kSearchDelay, kSearchPeriod);
}

// When no candidate qualifies, both references keep their earlier value.
void Enemy::FindClosestPlayerAI() {
  float best;
  if (GameObject* p =
          find_closest<Player, playerHealth>(engine(), game_object().position(), best)) {
    currentPlayers = p;
    currentPlayertoAttack = p;
  }
}

void Enemy::LookAtPlayer() {
  if (GameObject* t = currentPlayers.get()) face_target(game_object(), *t, isFlipped);
}

void Enemy::on_fixed_update() {
  Rigidbody2D* body = rb.get();
  Animator* anim = myAnimator.get();
  GameObject* target = currentPlayers.get();
  if (!body) return;
  if (target) {
    Vec3 t = target->position();
    float step = speed * engine().fixed_delta_time();
    body->move_position(step_towards(body->position(), t.xy(), step));
    Vec3 here = game_object().position();
    // Only the distance along x counts, and the limit is inclusive: with a reach of 4, an enemy at
    // x 6 attacks a target at x 10 whatever their heights.
    if (std::fabs(t.x - here.x) <= attackRange) {
      if (anim) anim->set_trigger("Attack");
      // Asks for the present position after the step above asked for a move, so the enemy stands
      // still while it attacks.
      body->move_position(here.xy());
      return;
    }
  }
  // Reached without a target or out of reach; clears a trigger still pending from earlier.
  if (anim) anim->reset_trigger("Attack");
}

void Enemy::Attack() {
  critvalue = roll_crit(engine());
  if (!isGroundEnemy) {
    launch();
    return;
  }
  if (GameObject* target = currentPlayertoAttack.get()) strike(*target);
  play_sound(engine(), "EnemyAttack");
}

void Enemy::launch() {
  // Every pool is asked, in this order; only the one of the enemy's own kind launches.
  const Ref<GameObject>& at = arrowShotPosition;
  launch_pooled<ObjectPoolEnemy, MoveTowardsEnemy>(attackType, 0, at, arrowSPeed);
  launch_pooled<ObjectPoolE1, MoveTowardsEnemy>(attackType, 1, at, arrowSPeed);
  launch_pooled<ObjectPoolE2, MoveTowardsEnemy>(attackType, 2, at, arrowSPeed);
  launch_pooled<ObjectPoolE3, MoveTowardsEnemy>(attackType, 3, at, arrowSPeed);
  launch_pooled<ObjectPoolE4, MoveTowardsEnemy>(attackType, 4, at, arrowSPeed);
  launch_pooled<ObjectPoolE5, MoveTowardsEnemy>(attackType, 5, at, arrowSPeed);
}

// Relies on the critvalue Attack has just rolled. With critvalue 95 and critchange 10, 95 > 90 is
// critical, so bounds 5 and 8 give 10 to 15.
void Enemy::strike(GameObject& target) {
  HitRoll hit = roll_damage(engine(), critvalue, critchange, damageminvalue, damagemaxvalue);
  enemyDamage = hit.damage;
  if (auto* h = target.get_component<playerHealth>()) h->TakeDamage(enemyDamage);
  if (damageCanvas) engine().clone(damageCanvas, target.position(), Quat{}, &game_object());
  crit = hit.crit;
  tint_hit(target);
}

}  // namespace lk
