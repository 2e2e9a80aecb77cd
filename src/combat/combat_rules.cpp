/*
 * Shared combat helpers without state of their own: an attacker rolls r once with roll_crit and
 * passes it to roll_damage, while movement, facing and display helpers act on what they are given.
 */
#include "combat/combat_rules.h"

#include <charconv>

namespace lk {

int32_t roll_crit(Engine& engine) {
  return engine.random_int(1, 101);
}

HitRoll roll_damage(Engine& engine, int32_t r, int32_t critchange, int32_t lo, int32_t hi) {
  HitRoll hit;
  hit.crit = is_critical(r, critchange);
  // Bounds 10 and 15 give 10..14, or 20..29 on a critical, so a critical can be odd.
  hit.damage = hit.crit ? engine.random_int(2 * lo, 2 * hi) : engine.random_int(lo, hi);
  return hit;
}

Vec2 step_towards(Vec2 from, Vec2 to, float max_step) {
  Vec2 d = to - from;
  float len = d.length();
  // The zero test also keeps the division below from dividing by zero when max_step is negative.
  if (len <= max_step || len == 0) return to;
  return from + d * (max_step / len);
}

void face_target(GameObject& self, const GameObject& target, bool& isFlipped) {
  float x = self.position().x, tx = target.position().x;
  bool turn = (x > tx && isFlipped) || (x < tx && !isFlipped);
  if (!turn) return;
  Vec3 s = self.local_scale();
  self.set_local_scale({s.x, s.y, -s.z});
  self.set_rotation(self.rotation() * Quat::axis_angle({0, 1, 0}, 180));
  isFlipped = !isFlipped;
}

void tint_hit(GameObject& target) {
  if (auto* sr = target.get_component<SpriteRenderer>()) sr->color = kHitTint;
}

void show_number(Text& label, int32_t value) {
  // The longest int32_t text has 11 characters, so the conversion fits.
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  label.text.assign(buf, end);
}

}  // namespace lk
