/*
 * Enters the combat components in the registry, tying a text name to each class and to the members
 * reachable by that name. register_combat_types takes the classes in one pass, and add returns a
 * builder on which fields and operations are chained. Four damage texts go through a shared
 * template, and two labels through functions of their own. The strings are separate from the C++
 * identifiers, so renaming a member leaves its registered name as it was.
 */
#include "combat/combat_types.h"

#include "combat/destroy_gameobject.h"
#include "combat/enemy.h"
#include "combat/enemy_count_label.h"
#include "combat/enemy_health.h"
#include "combat/health_bar.h"
#include "combat/health_labels.h"
#include "combat/player.h"
#include "combat/player_health.h"
#include "combat/text_popup.h"
#include "combat/touch_control.h"
#include "combat/warrior.h"
#include "projectiles/move_towards.h"
#include "projectiles/move_towards_enemy.h"

namespace lk {

namespace {
// The damage texts share every field but their source, which comes first.
template <class T, class Source>
void add_damage_text(Registry& r, const char* name, const char* source, Ref<Source> T::*field) {
  // T is deduced from the member pointer alone, so the source must be declared in the class
  // itself: for an inherited member, &Derived::m points into the base, and the base would be
  // registered under this name.
  auto b = r.add<T>(name);
  b.field(source, field)
      .field("txt", &T::txt)
      .field("rectTransform", &T::rectTransform)
      .field("HorizontalSpeed", &T::HorizontalSpeed)
      .field("MaxHorizontalPosition", &T::MaxHorizontalPosition)
      .field("MinHorizontalPosition", &T::MinHorizontalPosition);
  // Decided at compile time for each class: one without shownDamage is registered without the
  // pair, while one that has shownDamage must have shownCrit too or the build fails.
  if constexpr (requires { &T::shownDamage; })
    b.field("shownDamage", &T::shownDamage).field("shownCrit", &T::shownCrit);
  // The cast picks the overload of GoUP that takes nothing and returns void; a bare &T::GoUP would
  // be ambiguous in a class that overloads it.
  b.op("GoUP", static_cast<void (T::*)()>(&T::GoUP));
}
}  // namespace

// A member left out of its chain, such as EnemyHealth::dead_, gets no name here; a new field or
// operation that must be found by name needs its own entry.
void register_combat_types(Registry& r) {
  r.add<Player>("Player");
  // Much of this list mirrors Enemy's; arrowpos, isFairy and bonusHealth have no counterpart
  // there.
  r.add<Warrior>("Warrior")
      .field("arrowSPeed", &Warrior::arrowSPeed)
      .field("arrowShotPosition", &Warrior::arrowShotPosition)
      .field("arrowpos", &Warrior::arrowpos)
      .field("isGroundWarrior", &Warrior::isGroundWarrior)
      .field("isFairy", &Warrior::isFairy)
      .field("damageCanvas", &Warrior::damageCanvas)
      .field("bonusHealth", &Warrior::bonusHealth)
      .field("currentEnemies", &Warrior::currentEnemies)
      .field("currentEnemytoAttack", &Warrior::currentEnemytoAttack)
      .field("rb", &Warrior::rb)
      .field("playerDamage", &Warrior::playerDamage)
      .field("speed", &Warrior::speed)
      .field("attackRange", &Warrior::attackRange)
      .field("myAnimator", &Warrior::myAnimator)
      .field("damageminvalue", &Warrior::damageminvalue)
      .field("damagemaxvalue", &Warrior::damagemaxvalue)
      .field("critvalue", &Warrior::critvalue)
      .field("critchange", &Warrior::critchange)
      .field("crit", &Warrior::crit)
      .field("attackType", &Warrior::attackType)
      .field("isFlipped", &Warrior::isFlipped)
      .op("FindClosestEnemyAI", &Warrior::FindClosestEnemyAI)
      .op("LookAtPlayer", &Warrior::LookAtPlayer)
      .op("Attack", &Warrior::Attack);

  // Settings stand beside values the enemy overwrites as it runs: rb and myAnimator are looked up
  // again in on_start, and critvalue, enemyDamage and crit change with its attacks.
  // Enemy::on_start passes the names FindClosestPlayerAI and LookAtPlayer to invoke_repeating, so
  // the spelling must agree in both places.
  r.add<Enemy>("Enemy")
      .field("isGroundEnemy", &Enemy::isGroundEnemy)
      .field("damageCanvas", &Enemy::damageCanvas)
      .field("currentPlayers", &Enemy::currentPlayers)
      .field("currentPlayertoAttack", &Enemy::currentPlayertoAttack)
      .field("rb", &Enemy::rb)
      .field("enemyDamage", &Enemy::enemyDamage)
      .field("speed", &Enemy::speed)
      .field("attackRange", &Enemy::attackRange)
      .field("myAnimator", &Enemy::myAnimator)
      .field("damageminvalue", &Enemy::damageminvalue)
      .field("damagemaxvalue", &Enemy::damagemaxvalue)
      .field("critvalue", &Enemy::critvalue)
      .field("critchange", &Enemy::critchange)
      .field("crit", &Enemy::crit)
      .field("arrowShotPosition", &Enemy::arrowShotPosition)
      .field("arrowSPeed", &Enemy::arrowSPeed)
      .field("attackType", &Enemy::attackType)
      .field("isFlipped", &Enemy::isFlipped)
      .op("FindClosestPlayerAI", &Enemy::FindClosestPlayerAI)
      .op("LookAtPlayer", &Enemy::LookAtPlayer)
      .op("Attack", &Enemy::Attack);

  // maxHealth is one value shared by all instances, and its address is a plain pointer, not a
  // pointer to member, hence static_field. The label field PlayerHealth differs from the class
  // name playerHealth only in the case of its first letter.
  r.add<playerHealth>("playerHealth")
      .static_field("maxHealth", &playerHealth::maxHealth)
      .field("currentHealth", &playerHealth::currentHealth)
      .field("myrenderer", &playerHealth::myrenderer)
      .field("myanimatior", &playerHealth::myanimatior)
      .field("myScript", &playerHealth::myScript)
      .field("healthBar", &playerHealth::healthBar)
      .field("PlayerHealth", &playerHealth::PlayerHealth)
      .op("TakeDamage", &playerHealth::TakeDamage);

  r.add<EnemyHealth>("EnemyHealth")
      .static_field("maxHealthEnemy", &EnemyHealth::maxHealthEnemy)
      .field("currentHealth", &EnemyHealth::currentHealth)
      .field("myanimator", &EnemyHealth::myanimator)
      .field("myScript", &EnemyHealth::myScript)
      .field("GiveGOLD", &EnemyHealth::GiveGOLD)
      .field("myrenderer", &EnemyHealth::myrenderer)
      .field("healthBar", &EnemyHealth::healthBar)
      .field("enemyHealth", &EnemyHealth::enemyHealth)
      .op("TakeDamage", &EnemyHealth::TakeDamage);

  r.add<HealthBar>("HealthBar")
      .field("slider", &HealthBar::slider)
      .field("gradient", &HealthBar::gradient)
      .field("fill", &HealthBar::fill)
      .op("SetMaxHealth", &HealthBar::SetMaxHealth)
      .op("SetHealth", &HealthBar::SetHealth);
  // Not derived from HealthBar, so its like-named members need their own entries; its two
  // operations take no argument, where HealthBar's take the health to show.
  r.add<EnemyHealthBar>("EnemyHealthBar")
      .field("slider", &EnemyHealthBar::slider)
      .field("gradient", &EnemyHealthBar::gradient)
      .field("fill", &EnemyHealthBar::fill)
      .op("SetMaxHealth", &EnemyHealthBar::SetMaxHealth)
      .op("SetHealth", &EnemyHealthBar::SetHealth);
  register_enemy_count_label(r);
  // HealthLabels also sets its execution order there, since it has to run after the units have
  // moved.
  register_health_labels(r);

  // The string names the source field and the pointer selects it, so the two must be changed
  // together. Both arrow texts use the name "arrow", each within its own class.
  add_damage_text(r, "TextPopupPlayer", "player", &TextPopupPlayer::player);
  add_damage_text(r, "TextPopup", "enemy", &TextPopup::enemy);
  add_damage_text(r, "TextPopupArrow", "arrow", &TextPopupArrow::arrow);
  add_damage_text(r, "TextPopupArrowEnemy", "arrow", &TextPopupArrowEnemy::arrow);
  // Listed by hand because the helper would demand a source, txt and GoUP, none of which is
  // registered for this text.
  r.add<TextPopupBONUSHEALTH>("TextPopupBONUSHEALTH")
      .field("moveSpeed", &TextPopupBONUSHEALTH::moveSpeed)
      .field("rectTransform", &TextPopupBONUSHEALTH::rectTransform)
      .field("HorizontalSpeed", &TextPopupBONUSHEALTH::HorizontalSpeed)
      .field("MaxHorizontalPosition", &TextPopupBONUSHEALTH::MaxHorizontalPosition)
      .field("MinHorizontalPosition", &TextPopupBONUSHEALTH::MinHorizontalPosition);

  r.add<DestroyGameobject>("DestroyGameobject")
      .field("destroyTimer", &DestroyGameobject::destroyTimer)
      .field("isEffect", &DestroyGameobject::isEffect);
  r.add<TouchControl>("TouchControl").field("effect", &TouchControl::effect);
}

}  // namespace lk
