/*
 * Keeps the health of a player unit or the tower and carries it from activation to death. Bonuses
 * raise the starting value before on_start takes it as the maximum for the bar. Each hit then goes
 * through TakeDamage, which updates bar and label and runs Die at most once.
 */
#include "combat/player_health.h"

#include "battle/level_manager.h"
#include "combat/combat_rules.h"
#include "shared/layers.h"

namespace lk {

namespace {
constexpr float kUnitRemoval = 0.3f;
constexpr float kTowerRemoval = 0.7f;
constexpr float kFlash = 0.1f;
}  // namespace

void playerHealth::on_enable() {
  if (king_selected(king::Treasurer) && game_object().compare_tag("Tower"))
    currentHealth += king::kTowerHealthBonus;
  // Integer half of the health so far, tower bonus included: 25 becomes 37.
  if (king_selected(king::Health)) currentHealth += currentHealth / 2;
}

void playerHealth::on_start() {
  myrenderer = get_component<SpriteRenderer>();
  myScript = get_component<Player>();
  myanimatior = get_component<Animator>();
  maxHealth = currentHealth;
  if (HealthBar* bar = healthBar.get()) bar->SetMaxHealth(maxHealth);
  if (Text* label = PlayerHealth.get()) show_number(*label, currentHealth);
}

void playerHealth::on_update() {
  if (Text* label = PlayerHealth.get()) show_number(*label, currentHealth);
}

void playerHealth::TakeDamage(int damage) {
  currentHealth -= damage;
  if (HealthBar* bar = healthBar.get()) bar->SetHealth(currentHealth);
  if (Text* label = PlayerHealth.get()) show_number(*label, currentHealth);
  if (game_object().layer() == kUnitLayer) start_routine(changemyColor());
  // With 30 health, a hit of 50 shows -20, runs Die, then stores 1000000; another 50 leaves
  // 999950, and dead_ bars a second Die.
  if (currentHealth <= 0 && !dead_) {
    dead_ = true;
    Die();
    currentHealth = kDeadHealth;
  }
}

void playerHealth::Die() {
  GameObject& self = game_object();
  HealthBar* bar = healthBar.get();
  if (self.layer() == kTowerLayer) {
    if (LevelManager* lm = LevelManager::Instance()) lm->Lose();
    if (bar) bar->game_object().set_active(false);
    set_enabled(false);
    engine().destroy(&self, kTowerRemoval);
  } else if (self.layer() == kUnitLayer && self.active_in_hierarchy()) {
    // Hidden at once, while the object itself stays 0.3 s more.
    if (bar) bar->game_object().set_active(false);
    if (Animator* a = myanimatior.get()) a->set_bool("IsAlive", false);
    if (Player* p = myScript.get()) p->set_enabled(false);
    set_enabled(false);
    engine().destroy(&self, kUnitRemoval);
  }
}

// Only restores white, after 0.1 s; by then the object may be inactive, hence the check.
Routine playerHealth::changemyColor() {
  co_await wait_seconds(kFlash);
  if (!game_object().active_in_hierarchy()) co_return;
  if (SpriteRenderer* sr = myrenderer.get()) sr->color = kWhite;
}

}  // namespace lk
