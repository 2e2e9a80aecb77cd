#pragma once
// Rules every attacker shares: the damage roll, the closest-foe search, stepping toward a point,
// facing and the hit tint (the king test, king_selected, comes with the coins manager).
#include <cstdint>
#include <limits>

#include "platform/camera.h"
#include "platform/crowd_grid.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "progression/coins_manager.h"

namespace lk {

inline constexpr Color kHitTint{1, 0, 0, 0.6f};
inline constexpr Color kWhite{1, 1, 1, 1};

// A roll r of 1..100 is critical when it lies in the top `critchange` percent.
constexpr bool is_critical(int32_t r, int32_t critchange) {
  return r > 100 - critchange;
}

struct HitRoll {
  int32_t damage = 0;
  bool crit = false;
};

// The critical roll r, 1..100.
int32_t roll_crit(Engine& engine);
// Damage from lo up to but excluding hi; both bounds doubled on a critical roll.
HitRoll roll_damage(Engine& engine, int32_t r, int32_t critchange, int32_t lo, int32_t hi);

// At most `max_step` from `from` toward `to`, never past it.
Vec2 step_towards(Vec2 from, Vec2 to, float max_step);

// Turns `self` toward the target's side (negated z scale and half a turn about y) when the target
// lies on the other side of the one it faces; equal x keeps the facing.
void face_target(GameObject& self, const GameObject& target, bool& isFlipped);

// The component of exactly class T on the object (the hot searches avoid dynamic_cast).
template <class T>
T* exact_component(const GameObject& object) {
  const TypeInfo* t = type_of<T>();
  for (const auto& b : object.behaviours())
    if (&b->type() == t) return static_cast<T*>(b.get());
  return nullptr;
}

// A candidate object whose Health reads 0 or more.
template <class Health>
bool has_health(const GameObject& o) {
  const Health* h = exact_component<Health>(o);
  return h && !(h->currentHealth < 0);
}

// The same search by walking every candidate in creation order; find_closest falls back to it.
template <class Candidate, class Health>
GameObject* scan_closest(Engine& engine, Vec3 from, float& best) {
  best = std::numeric_limits<float>::infinity();
  GameObject* found = nullptr;
  for (Candidate* c : engine.find_all<Candidate>()) {
    GameObject& o = c->game_object();
    float d = (o.position() - from).sqr_length();
    if (d >= best) continue;
    if (!has_health<Health>(o)) continue;
    found = &o;
    best = d;
  }
  return found;
}

// The living candidate closest to `from` (squared 3D distance, first in creation order wins a
// tie): objects carrying a Candidate whose Health reads 0 or more. Null when none qualifies;
// `best` is then infinity. Answered from the class's crowd grid, exactly as the walk would.
template <class Candidate, class Health>
GameObject* find_closest(Engine& engine, Vec3 from, float& best) {
  const TypeInfo* t = type_of<Candidate>();
  if (t && CrowdGrid::answerable(from)) {
    CrowdGrid& grid = engine.crowd_grid(*t);
    if (grid.refresh(engine)) {
      auto alive = [](const GameObject& o) { return has_health<Health>(o); };
      Behaviour* b = grid.closest(from, best, alive);
      return b ? &b->game_object() : nullptr;
    }
  }
  return scan_closest<Candidate, Health>(engine, from, best);
}

void tint_hit(GameObject& target);
// Writes a whole number into a label without allocating.
void show_number(Text& label, int32_t value);

}  // namespace lk
