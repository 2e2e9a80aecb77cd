/*
 * Flies a projectile of the player's side: activation picks the nearest enemy and fixes a
 * direction, physics steps move the body along it, and each frame searches again and compares the
 * distance to decide a hit. The repeated search changes the target but not the course, so the
 * enemy struck may not be the one aimed at. A hit parks the projectile, and a short routine then
 * deactivates it, which frees it for the pool.
 */
#include "projectiles/move_towards.h"

#include <cmath>
#include <vector>

#include "combat/combat_rules.h"
#include "combat/enemy.h"
#include "combat/enemy_health.h"
#include "combat/text_popup.h"
#include "projectiles/flight.h"
#include "shared/play_sound.h"

namespace lk {

namespace {
constexpr float kReturnDelay = 0.1f;
}  // namespace

void MoveTowards::on_enable() {
  // The first activation happens while the pool clones the projectile: it only marks it.
  if (start == 0) {
    start = 1;
    return;
  }
  FindClosestEnemyAI();
  GameObject* target = currentEnemies.get();
  if (!target) {
    return_if_stranded(game_object(), movement);
    return;
  }
  aim_at(game_object(), *target, movement);
}

void MoveTowards::on_start() {
  rb = get_component<Rigidbody2D>();
  // Added here and not in on_enable, which runs on every launch and would raise the damage range
  // again each time.
  if (king_selected(king::Damage)) {
    king::add_damage_bonus(damageminvalue, damagemaxvalue);
  }
}

void MoveTowards::on_update() {
  FindClosestEnemyAI();
}

void MoveTowards::on_fixed_update() {
  moveCharacter(movement);
}

void MoveTowards::moveCharacter(Vec2 direction) {
  fly(engine(), rb.get(), direction, moveSpeed);
}

void MoveTowards::on_trigger_enter(Collider2D& other) {
  if (other.game_object().compare_tag("Ground")) start_routine(ArrowDestroy());
}

void MoveTowards::FindClosestEnemyAI() {
  float best;
  GameObject& self = game_object();
  if (GameObject* e = find_closest<Enemy, EnemyHealth>(engine(), self.position(), best)) {
    currentEnemies = e;
    currentEnemytoAttack = e;
  }
  // The limit is a squared distance: 0.2 means a hit within about 0.45 units.
  if (best > kHitDistanceSq) return;
  if (isBomb) {
    if (explosion) engine().clone(explosion, self.position(), Quat{});
    play_sound(engine(), "Bomb");
    Explode();
  } else {
    Attack();
  }
  // Moving it away also keeps the next frames' searches from hitting the same enemy again before
  // the routine ends.
  park(engine(), self);
  start_routine(ArrowDestroy());
}

void MoveTowards::Explode() {
  // Copied: every hit below clones a damage text, which may run physics queries of its own.
  const std::vector<Collider2D*> touched =
      engine().physics().overlap_circle_all(game_object().position().xy(), SplashRange);
  for (Collider2D* c : touched) {
    if (!c->game_object().compare_tag("Enemy")) continue;
    // Attack() takes its target from this field, so it is set anew for each enemy in the splash.
    currentEnemytoAttack = &c->game_object();
    Attack();
  }
}

void MoveTowards::Attack() {
  critvalue = roll_crit(engine());
  GameObject* target = currentEnemytoAttack.get();
  if (!target) return;
  HitRoll hit = roll_damage(engine(), critvalue, critchange, damageminvalue, damagemaxvalue);
  playerDamage = hit.damage;
  if (auto* h = target->get_component<EnemyHealth>()) h->TakeDamage(playerDamage);
  if (damageCanvas) {
    GameObject* text = engine().clone(damageCanvas, target->position(), target->rotation(), target);
    if (auto* popup = text ? text->get_component_in_children<TextPopupArrow>() : nullptr) {
      popup->arrow = this;
      // The popup gets its own numbers because a bomb's next hit overwrites `playerDamage` and
      // `crit`.
      popup->shownDamage = hit.damage;
      popup->shownCrit = hit.crit;
    }
  }
  crit = hit.crit;
  tint_hit(*target);
}

Routine MoveTowards::ArrowDestroy() {
  co_await wait_seconds(kReturnDelay);
  game_object().set_active(false);
}

}  // namespace lk
