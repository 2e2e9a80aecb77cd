/*
 * Drives a projectile of the enemies' side whose tag selects how it hits. Activation aims it once
 * and physics steps carry it straight on; an arrow's hit comes from the distance search run each
 * frame, a tornado's from trigger contacts, and both end in hit(), which deals the damage and
 * spawns the text. Deactivation is the way back to the pool, soon after a hit or ground contact
 * for an arrow and at the end of its lifetime for a tornado.
 */
#include "projectiles/move_towards_enemy.h"

#include <cmath>

#include "combat/combat_rules.h"
#include "combat/player_health.h"
#include "combat/text_popup.h"
#include "projectiles/flight.h"
#include "projectiles/move_towards.h"
#include "shared/layers.h"

namespace lk {

namespace {
constexpr float kReturnDelay = 0.1f;
}  // namespace

void MoveTowardsEnemy::on_enable() {
  // The first activation happens while the pool clones the projectile: it only marks it.
  if (start == 0) {
    start = 1;
    return;
  }
  // Armed on every launch, so that a reused tornado also comes back to its pool.
  start_routine(Deactivate());
  FindClosestEnemyAI();
  GameObject* target = currentEnemies.get();
  if (!target) {
    return_if_stranded(game_object(), movement);
    return;
  }
  aim_at(game_object(), *target, movement);
}

void MoveTowardsEnemy::on_start() {
  rb = get_component<Rigidbody2D>();
}

void MoveTowardsEnemy::on_update() {
  FindClosestEnemyAI();
}

void MoveTowardsEnemy::on_fixed_update() {
  moveCharacter(movement);
}

void MoveTowardsEnemy::moveCharacter(Vec2 direction) {
  fly(engine(), rb.get(), direction, moveSpeed);
}

void MoveTowardsEnemy::on_trigger_enter(Collider2D& other) {
  GameObject& o = other.game_object();
  const GameObject& self = game_object();
  // Ground contact does not park the arrow: it flies on for the 0.1 s until it is deactivated.
  if (o.compare_tag("Ground") && self.compare_tag("Arrow")) start_routine(ArrowDestroy());
  if (self.compare_tag("Tornado") && (o.layer() == kUnitLayer || o.compare_tag("Tower"))) {
    currentEnemytoAttack = &o;
    // Unlike Attack(), a tornado's contact makes no critical roll, and with no parking afterwards
    // it can go on to strike others.
    hit(o, engine().random_int(damageminvalue, damagemaxvalue), false);
  }
}

void MoveTowardsEnemy::FindClosestEnemyAI() {
  float best;
  GameObject& self = game_object();
  if (GameObject* p = find_closest<Player, playerHealth>(engine(), self.position(), best)) {
    currentEnemies = p;
    currentEnemytoAttack = p;
  }
  // Squared distance again, so 0.1 is about 0.32 units. A tornado stops here, having used the
  // search only to pick a target.
  if (best > kHitDistanceSq || !self.compare_tag("Arrow")) return;
  Attack();
  park(engine(), self);
  start_routine(ArrowDestroy());
}

void MoveTowardsEnemy::Attack() {
  critvalue = roll_crit(engine());
  GameObject* target = currentEnemytoAttack.get();
  if (!target) return;
  HitRoll roll = roll_damage(engine(), critvalue, critchange, damageminvalue, damagemaxvalue);
  hit(*target, roll.damage, roll.crit);
}

void MoveTowardsEnemy::hit(GameObject& target, int32_t damage, bool critical) {
  playerDamage = damage;
  if (auto* h = target.get_component<playerHealth>()) h->TakeDamage(playerDamage);
  if (damageCanvas) {
    GameObject* text = engine().clone(damageCanvas, target.position(), target.rotation(), &target);
    if (auto* popup = text ? text->get_component_in_children<TextPopupArrowEnemy>() : nullptr) {
      popup->arrow = this;
      // Copied per popup, since a tornado that touches several objects overwrites `playerDamage`
      // with each hit.
      popup->shownDamage = damage;
      popup->shownCrit = critical;
    }
  }
  crit = critical;
  tint_hit(target);
}

Routine MoveTowardsEnemy::ArrowDestroy() {
  co_await wait_seconds(kReturnDelay);
  game_object().set_active(false);
}

Routine MoveTowardsEnemy::Deactivate() {
  co_await wait_seconds(kTornadoLifetime);
  // Arrows start this routine too; the tag check leaves their return to ArrowDestroy().
  if (game_object().compare_tag("Tornado")) game_object().set_active(false);
}

}  // namespace lk
