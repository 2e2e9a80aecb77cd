/*
 * Takes an enemy from its first health reading to its removal. TakeDamage lowers the health,
 * refreshes bar and label, and starts the routine that ends the hit tint; the first hit to bring
 * health to 0 or below also runs Die, which settles rewards and the enemy count before destroying
 * the object.
 */
#include "combat/enemy_health.h"

#include "battle/level_manager.h"
#include "battle/ui_control.h"
#include "combat/combat_rules.h"
#include "combat/enemy.h"
#include "progression/coins_manager.h"
#include "progression/currency.h"

namespace lk {

namespace {
constexpr float kFlash = 0.1f;
}  // namespace

void EnemyHealth::on_start() {
  myrenderer = get_component<SpriteRenderer>();
  myScript = get_component<Enemy>();
  myanimator = get_component<Animator>();
  // Static, so each enemy that starts overwrites it; the bar reads it at once, while it still
  // holds this enemy's health.
  maxHealthEnemy = currentHealth;
  if (HealthBar* bar = healthBar.get()) bar->SetMaxHealth(maxHealthEnemy);
  if (Text* label = enemyHealth.get()) show_number(*label, currentHealth);
}

void EnemyHealth::TakeDamage(int damage) {
  currentHealth -= damage;
  if (HealthBar* bar = healthBar.get()) bar->SetHealth(currentHealth);
  if (Text* label = enemyHealth.get()) show_number(*label, currentHealth);
  start_routine(changemyColor());
  // With 20 health, a hit of 30 leaves -10 and runs Die once; health then becomes 1000, and dead_
  // bars a second payout however many hits follow.
  if (currentHealth <= 0 && !dead_) {
    dead_ = true;
    Die();
    currentHealth = kDeadHealth;
  }
}

void EnemyHealth::AddCoins(Vec3 collectedCoinPosition, int amount) {
  if (CoinsManager* coins = CoinsManager::Instance()) coins->Animate(collectedCoinPosition, amount);
}

void EnemyHealth::Die() {
  if (king_selected(king::Treasurer)) GiveGOLD += king::kGoldBonus;
  AddCoins(game_object().position(), 1);
  LevelManager::enemyCOUNT -= 1;
  if (LevelManager* lm = LevelManager::Instance()) {
    lm->myGold = saturating_add(lm->myGold, GiveGOLD);
    if (Text* gold = lm->myGoldText.get()) show_number(*gold, lm->myGold);
  }
  if (UIControl* hud = UIControl::Instance()) hud->UIUPDATE();
  // Tested after the decrement and for exactly 0, so a further death, taking the count to -1, does
  // not win again.
  if (LevelManager::enemyCOUNT == 0)
    if (LevelManager* lm = LevelManager::Instance()) lm->Win();
  if (HealthBar* bar = healthBar.get()) bar->game_object().set_active(false);
  if (Animator* a = myanimator.get()) a->set_bool("IsAlive", false);
  if (Enemy* e = myScript.get()) e->set_enabled(false);
  set_enabled(false);
  engine().destroy(&game_object());
}

Routine EnemyHealth::changemyColor() {
  co_await wait_seconds(kFlash);
  if (!game_object().active_in_hierarchy()) co_return;
  if (SpriteRenderer* sr = myrenderer.get()) sr->color = kWhite;
}

}  // namespace lk
