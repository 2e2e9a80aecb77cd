/*
 * Drives an enemy projectile whose way of striking depends on its object's tag. Both kinds aim on
 * activation and move in the physics steps. An Arrow strikes from the search made each frame, a
 * Tornado when its trigger meets a unit or the tower. Both end in hit(), which deals the damage,
 * shows the number and tints the target.
 */
#include "projectiles/move_towards_enemy.h"

#include <cmath>

#include "battle/ui_control.h"
#include "combat/combat_rules.h"
#include "combat/player_health.h"
#include "combat/text_popup.h"
#include "projectiles/move_towards.h"

namespace lk {

namespace {
constexpr float kReturnDelay = 0.1f;
constexpr float kRadToDeg = 57.29577951f;
constexpr int kUnitLayer = 8;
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
    return_if_stranded();
    return;
  }
  GameObject& self = game_object();
  Vec3 d = target->position() - self.position();
  self.set_rotation(Quat::axis_angle({0, 0, 1}, std::atan2(d.y, d.x) * kRadToDeg));
  float len = d.length();
  // Fixed for the whole flight: later searches change the target refs but not the direction.
  if (len > 0) movement = {d.x / len, d.y / len};
  if (auto* sr = get_component<SpriteRenderer>()) sr->visible = true;
}

void MoveTowardsEnemy::return_if_stranded() {
  // Nothing to aim at: a first flight would hang at its shot point and a flight after a hit
  // would go on unseen, so either goes back to its pool at once.
  const auto* sr = get_component<SpriteRenderer>();
  // Zero movement means it was never aimed, a hidden sprite that its last flight ended in a hit. A
  // reused tornado passes both tests and flies on along its old course, until its timer ends it.
  if ((movement.x == 0 && movement.y == 0) || (sr && !sr->visible)) game_object().set_active(false);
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
  if (Rigidbody2D* body = rb.get())
    body->move_position(body->position() + direction * (moveSpeed * engine().fixed_delta_time()));
}

void MoveTowardsEnemy::on_trigger_enter(Collider2D& other) {
  GameObject& o = other.game_object();
  const GameObject& self = game_object();
  if (o.compare_tag("Ground") && self.compare_tag("Arrow")) start_routine(ArrowDestroy());
  if (self.compare_tag("Tornado") && (o.layer() == kUnitLayer || o.compare_tag("Tower"))) {
    currentEnemytoAttack = &o;
    // A tornado's damage comes straight from the range, without a critical roll.
    hit(o, engine().random_int(damageminvalue, damagemaxvalue), false);
  }
}

void MoveTowardsEnemy::FindClosestEnemyAI() {
  // Read below even when nothing was found, so find_closest has to set it on every path.
  float best;
  GameObject& self = game_object();
  if (GameObject* p = find_closest<Player, playerHealth>(engine(), self.position(), best)) {
    currentEnemies = p;
    currentEnemytoAttack = p;
  }
  // A tornado needs the search only for aiming, so it leaves here. For an arrow the squared limit
  // 0.1 means about 0.32 units.
  if (best > kHitDistanceSq || !self.compare_tag("Arrow")) return;
  Attack();
  // Moved away so that the frames before deactivation do not strike the same target again.
  self.set_position(kParkingPosition);
  if (auto* sr = get_component<SpriteRenderer>()) sr->visible = false;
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
  // A target without this component takes no damage but still gets the text and the tint.
  if (auto* h = target.get_component<playerHealth>()) h->TakeDamage(playerDamage);
  if (damageCanvas) {
    GameObject* text = engine().clone(damageCanvas, target.position(), target.rotation(), &target);
    if (auto* popup = text ? text->get_component_in_children<TextPopupArrowEnemy>() : nullptr) {
      popup->arrow = this;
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
  // The timer runs for arrows too; the tag check makes it do nothing for them.
  if (game_object().compare_tag("Tornado")) game_object().set_active(false);
}

}  // namespace lk
