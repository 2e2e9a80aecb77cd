/*
 * Two helpers do the slider and colour work for both bars: unit bars are told their health, while
 * the enemy bar polls the battle's shared count every update.
 */
#include "combat/health_bar.h"

#include "battle/level_manager.h"

namespace lk {

namespace {
void set_range(Slider* s, const Gradient& g, Image* fill, float value) {
  if (!s) return;
  // The maximum is set first so that the full value lies within the range.
  s->maxValue = value;
  s->set_value(value);
  if (fill) fill->color = g.evaluate(1);
}
void set_level(Slider* s, const Gradient& g, Image* fill, float value) {
  if (!s) return;
  s->set_value(value);
  // With a minimum of 0, 30 of 120 takes the gradient's colour at 0.25.
  if (fill) fill->color = g.evaluate(s->normalized_value());
}
}  // namespace

void HealthBar::SetMaxHealth(int health) {
  set_range(slider.get(), gradient, fill.get(), static_cast<float>(health));
}
void HealthBar::SetHealth(int health) {
  set_level(slider.get(), gradient, fill.get(), static_cast<float>(health));
}

void EnemyHealthBar::on_start() {
  invoke("SetMaxHealth", 0.1f);
}
void EnemyHealthBar::on_update() {
  SetHealth();
}

void EnemyHealthBar::SetMaxHealth() {
  set_range(slider.get(), gradient, fill.get(), static_cast<float>(LevelManager::enemyCOUNT));
}
void EnemyHealthBar::SetHealth() {
  set_level(slider.get(), gradient, fill.get(), static_cast<float>(LevelManager::enemyCOUNT));
}

}  // namespace lk
