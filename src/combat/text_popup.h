#pragma once
// Floating numbers over a struck object: each rises, fades a little and is gone after 0.7 s; a
// critical number is drawn smaller and tilted. The bonus-health text rises for 2 s without fading.
// The members differ only in where their number comes from and in the tilt of a critical one.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace lk {

class Warrior;
class Enemy;
class MoveTowards;
class MoveTowardsEnemy;

// The world-space box around an element's rectangle (turned ones included).
struct WorldBox {
  float x0, y0, x1, y1;
  bool overlaps(const WorldBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};
bool box_of(Engine& e, const GameObject& o, WorldBox& out);

// The corners of a box as they stand before the top object of their chain (`root`) adds its own
// position, with the turn and scale that object had: while only that position changes, the box
// is box_at(the new position), exactly as box_of would find it.
struct BoxBeforeRoot {
  const GameObject* root = nullptr;  // null: not kept (an overlay canvas, or no object above it)
  std::array<Vec3, 4> corners;
  Quat rotation;
  Vec3 scale;
  WorldBox box_at(Vec3 root_position) const;
};
bool box_of(Engine& e, const GameObject& o, WorldBox& out, BoxBeforeRoot* kept);

// What all floating texts share: the label, its placement and the rise.
class FloatingText : public Behaviour {
 public:
  Ref<Text> txt;
  Ref<RectTransform> rectTransform;
  float HorizontalSpeed = 1;
  float MaxHorizontalPosition = 200;
  float MinHorizontalPosition = -200;

  // One rise step; damage texts also fade.
  void GoUP();

 protected:
  void rise();
  // The first-frame steps of a damage text: label, placement, lifetime, critical style, steps.
  // An absent number leaves the label empty.
  void begin(std::optional<int32_t> number, bool crit, float crit_turn_y);
  // The whole popup goes: its canvas, not only the label inside it.
  GameObject& popup_root();
  // A crowded target: a text that would cover another damage text or a health label rises by
  // whole steps until it covers none, so the first on a target keeps its place and later ones
  // stack above it.
  void stack_clear();
};

class TextPopupPlayer : public FloatingText {
 public:
  Ref<Warrior> player;
  void on_start() override;
};

class TextPopup : public FloatingText {
 public:
  Ref<Enemy> enemy;
  void on_start() override;
};

class TextPopupArrow : public FloatingText {
 public:
  Ref<MoveTowards> arrow;
  // Handed over by the hit that cloned the text, together with `arrow`.
  int32_t shownDamage = 0;
  bool shownCrit = false;
  void on_start() override;
};

class TextPopupArrowEnemy : public FloatingText {
 public:
  Ref<MoveTowardsEnemy> arrow;
  // Handed over by the hit that cloned the text, together with `arrow`.
  int32_t shownDamage = 0;
  bool shownCrit = false;
  void on_start() override;
};

class TextPopupBONUSHEALTH : public Behaviour {
 public:
  float moveSpeed = 1;
  Ref<RectTransform> rectTransform;
  float HorizontalSpeed = 1;
  float MaxHorizontalPosition = 200;
  float MinHorizontalPosition = -200;

  void on_start() override;
  void on_update() override;
};

}  // namespace lk
