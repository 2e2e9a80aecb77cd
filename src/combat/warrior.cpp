/*
 * Splits a unit's work between a repeated search and the fixed step. The search caches the nearest
 * enemy in currentEnemies and currentEnemytoAttack; the fixed step reads that cache to move the
 * body and set or clear animator triggers, but deals no damage. Attack does that part: it rolls
 * the critical value, then either launches projectiles or strikes the cached enemy. King bonuses
 * are applied on enable, to the unit's own fields and its animator multipliers.
 */
#include "combat/warrior.h"

#include "battle/level_manager.h"
#include "combat/combat_rules.h"
#include "combat/enemy.h"
#include "combat/enemy_health.h"
#include "progression/settings.h"
#include "projectiles/launch.h"
#include "projectiles/move_towards.h"
#include "projectiles/pools.h"
#include "shared/play_sound.h"

namespace lk {

namespace {
constexpr float kSearchDelay = 0.1f;
constexpr float kSearchPeriod = 0.2f;
}  // namespace

void Warrior::on_enable() {
  myAnimator = get_component<Animator>();
  if (Animator* a = myAnimator.get()) {
    // Only isGroundWarrior picks the parameter, so a fairy that is not a ground warrior gets the
    // archer speed. The king's bonus is added to the setting, not multiplied.
    if (!isGroundWarrior)
      a->set_float("runMultiplier", Settings::ArcherAttackSpeed +
                                        (king_selected(king::ArcherSpeed) ? king::kSpeedBonus : 0));
    else
      a->set_float("meleMultiplier", Settings::MeleeAttackSpeed +
                                         (king_selected(king::MeleeSpeed) ? king::kSpeedBonus : 0));
  }
  if (game_object().compare_tag("Commander")) {
    if (LevelManager* lm = LevelManager::Instance()) lm->BonusHealth(bonusHealth);
    play_sound(engine(), "Commander");
  }
  if (king_selected(king::Damage)) king::add_damage_bonus(damageminvalue, damagemaxvalue);
  if (king_selected(king::Critical)) critchange *= 2;
}

void Warrior::on_start() {
  myAnimator = get_component<Animator>();
  rb = get_component<Rigidbody2D>();
  // The search comes first because the turn reads the target it stores. Calling both here gives
  // the unit a target without waiting for the first repeat.
  FindClosestEnemyAI();
  LookAtPlayer();
  invoke_repeating("FindClosestEnemyAI", kSearchDelay, kSearchPeriod);
  invoke_repeating("LookAtPlayer", kSearchDelay, kSearchPeriod);
}

void Warrior::FindClosestEnemyAI() {
  float best;
  // When nothing is found, both references keep their earlier value, so readers must go through
  // get() and test the result.
  if (GameObject* e = find_closest<Enemy, EnemyHealth>(engine(), game_object().position(), best)) {
    currentEnemies = e;
    currentEnemytoAttack = e;
  }
}

void Warrior::LookAtPlayer() {
  if (GameObject* t = currentEnemies.get()) face_target(game_object(), *t, isFlipped);
}

void Warrior::on_fixed_update() {
  Rigidbody2D* body = rb.get();
  Animator* anim = myAnimator.get();
  GameObject* target = currentEnemies.get();
  if (!body) return;
  // Clearing the triggers keeps a cue left from the previous target from starting an attack on
  // nothing.
  if (!target) {
    if (anim) anim->reset_trigger("Attack");
    if (anim && isGroundWarrior) anim->reset_trigger("IsWalking");
    return;
  }
  Vec2 goal = target->position().xy();
  Vec2 from = body->position();
  // Distance for one fixed step: speed 2 with a step of 0.02 s gives 0.04 units.
  float step = speed * engine().fixed_delta_time();
  if (isGroundWarrior) body->move_position(step_towards(from, goal, step));
  if (isFairy) body->move_position(step_towards(from, goal, step));

  // Measured from the position read before the move above, so the range test lags that move by one
  // step.
  float d = (goal - from).length();
  bool mobile = isGroundWarrior || isFairy;
  Vec2 here = game_object().position().xy();
  // At exactly attackRange an immobile unit enters this block and the next one. With range 4,
  // distance 4 resets Attack and then sets it, so the attack wins; distance 5 only resets it.
  if (d >= attackRange && !mobile) {
    if (anim) anim->reset_trigger("Attack");
    body->move_position(here);
  }
  // The return matters for mobile units: without it the block below would clear the Attack cue
  // just set.
  if (d <= attackRange) {
    if (anim) anim->set_trigger("Attack");
    body->move_position(here);
    return;
  }
  if (mobile) {
    if (anim) anim->reset_trigger("Attack");
    if (anim) anim->set_trigger("IsWalking");
  }
}

void Warrior::Attack() {
  critvalue = roll_crit(engine());
  if (!isGroundWarrior) {
    launch();
    return;
  }
  // The target may be gone by the time of the attack; then no damage is dealt, but the sound still
  // plays.
  if (GameObject* target = currentEnemytoAttack.get()) strike(*target);
  play_sound(engine(), "WarriorAttack");
}

void Warrior::launch() {
  // Every pool is asked, in this order, even after the unit's own kind has launched.
  const Ref<GameObject>& at = arrowShotPosition;
  launch_pooled<ObjectPool, MoveTowards>(attackType, 1, at, arrowSPeed, "ArrowRelease");
  launch_pooled<ObjectPool2, MoveTowards>(attackType, 2, at, arrowSPeed);
  launch_pooled<ObjectPool9, MoveTowards>(attackType, 9, at, arrowSPeed);
  launch_pooled<ObjectPool3, MoveTowards>(attackType, 3, at, arrowSPeed);
  launch_pooled<ObjectPool6, MoveTowards>(attackType, 6, at, arrowSPeed);
}

void Warrior::strike(GameObject& target) {
  HitRoll hit = roll_damage(engine(), critvalue, critchange, damageminvalue, damagemaxvalue);
  playerDamage = hit.damage;
  // A target without EnemyHealth takes no damage but still gets the canvas and the tint. The
  // target is used again below, so it must outlive TakeDamage even when the hit kills it.
  if (auto* h = target.get_component<EnemyHealth>()) h->TakeDamage(playerDamage);
  if (damageCanvas) engine().clone(damageCanvas, target.position(), Quat{}, &game_object());
  crit = hit.crit;
  tint_hit(target);
}

}  // namespace lk
