#include "combat/text_popup.h"

#include <algorithm>

#include "combat/combat_rules.h"
#include "combat/enemy.h"
#include "combat/taken_boxes.h"
#include "combat/warrior.h"
#include "projectiles/move_towards.h"
#include "projectiles/move_towards_enemy.h"

namespace lk {

namespace {
constexpr float kDamageTextLife = 0.7f;
constexpr float kBonusTextLife = 2.0f;
constexpr float kStepPeriod = 0.1f;
constexpr float kFadePerStep = 0.01f;
constexpr float kCritScale = 0.6f;
constexpr float kCritTilt = 20;
// A stacked text sits this many of its own heights above the one below: the gap absorbs the
// rise steps that neighbours take at different moments.
constexpr float kStackPitch = 1.3f;
constexpr int kMostStacked = 16;

// A projectile text not handed its hit reads the first active projectile of its side; its number
// is a fresh roll within the projectile's bounds while it has not hit yet.
template <class Mover>
Mover* first_active(Engine& e) {
  for (Mover* m : e.find_all<Mover>())
    if (m->is_active_and_enabled()) return m;
  return nullptr;
}
template <class Mover>
int32_t number_of(Engine& e, const Mover& m) {
  return m.playerDamage != 0 ? m.playerDamage : e.random_int(m.damageminvalue, m.damagemaxvalue);
}

// The rise, shared with the bonus text (which does not fade).
void rise_once(RectTransform* r, float speed, float max_y, float min_y, float dt) {
  if (!r) return;
  float y = r->anchoredPosition.y + speed * dt;
  if (y > max_y) y = min_y;
  r->anchoredPosition = {r->anchoredPosition.x, y};
}

// A label sits on its popup's canvas or directly under it.
GameObject& canvas_root(GameObject& self) {
  GameObject* parent = self.parent();
  if (!self.get_component<Canvas>() && parent && parent->get_component<Canvas>()) return *parent;
  return self;
}

// GameObject::transform_point, one level after another, so that the point can be kept as it
// stands before the root adds its position. `plain` turns false where a laid-out level is met.
Vec3 to_world(const GameObject& from, Vec3 v, Vec3& before_root, bool& plain) {
  for (const GameObject* g = &from;; g = g->parent()) {
    if (g->laid_out()) {
      plain = false;
      return g->transform_point(v);
    }
    const Vec3 s = g->local_scale();
    const Vec3 turned = g->local_rotation().rotate({v.x * s.x, v.y * s.y, v.z * s.z});
    if (!g->parent()) {
      before_root = turned;
      return turned + g->local_position();
    }
    v = turned + g->local_position();
  }
}

void widen(WorldBox& b, Vec3 w) {
  b = {std::min(b.x0, w.x), std::min(b.y0, w.y), std::max(b.x1, w.x), std::max(b.y1, w.y)};
}

const GameObject& root_of(const GameObject& o) {
  const GameObject* g = &o;
  while (g->parent()) g = g->parent();
  return *g;
}

// Lifts a damage text by whole steps until it covers no box that `taken` holds. True when `mine`
// (and `kept`) is then the box of its object as it stands.
bool lift_clear(FloatingText& self, TakenBoxes& taken, WorldBox& mine, BoxBeforeRoot& kept) {
  Engine& e = self.engine();
  RectTransform* r = self.rectTransform.get();
  UiFrame f;
  GameObject& o = self.game_object();
  if (!r || !e.ui().frame_of(o, f) || !box_of(e, o, mine, &kept)) return false;
  taken.refresh();
  const float pitch = (f.rect_max.y - f.rect_min.y) * o.local_scale().y * kStackPitch;
  float lift = 0;
  bool found = true;
  for (int i = 0; i < kMostStacked && taken.covers_any(mine, self); ++i) {
    lift += pitch;
    r->anchoredPosition = {r->anchoredPosition.x, r->anchoredPosition.y + pitch};
    if (!box_of(e, o, mine, &kept)) {
      found = false;
      break;
    }
  }
  // The wrap moves with a lifted text, so it still rises its whole life.
  self.MaxHorizontalPosition += lift;
  self.MinHorizontalPosition += lift;
  return found;
}

}  // namespace

bool box_of(Engine& e, const GameObject& o, WorldBox& out) {
  return box_of(e, o, out, nullptr);
}

// The corners as UiSystem::local_to_world places them, from the one frame.
bool box_of(Engine& e, const GameObject& o, WorldBox& out, BoxBeforeRoot* kept) {
  UiFrame f;
  if (!e.ui().frame_of(o, f)) return false;
  const bool overlay = f.canvas->overlay();
  BoxBeforeRoot k;
  bool plain = true;
  out = {1e9f, 1e9f, -1e9f, -1e9f};
  const Vec2 corners[] = {f.rect_min, f.rect_max, Vec2{f.rect_min.x, f.rect_max.y},
                          Vec2{f.rect_max.x, f.rect_min.y}};
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec2 p = f.m.apply(corners[i]);
    const Vec3 local{p.x, p.y, 0};
    widen(out, overlay ? local : to_world(*f.canvas_object, local, k.corners[i], plain));
  }
  if (!kept) return true;
  *kept = k;
  // Kept only where the root lies above the canvas: what the root does besides moving, turning
  // and scaling cannot change the box then.
  if (overlay || !plain || !f.canvas_object->parent()) return true;
  kept->root = &root_of(*f.canvas_object);
  kept->rotation = kept->root->local_rotation();
  kept->scale = kept->root->local_scale();
  return true;
}

WorldBox BoxBeforeRoot::box_at(Vec3 root_position) const {
  WorldBox out{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec3& c : corners) widen(out, c + root_position);
  return out;
}

GameObject& FloatingText::popup_root() {
  return canvas_root(game_object());
}

void FloatingText::rise() {
  rise_once(rectTransform.get(), HorizontalSpeed, MaxHorizontalPosition, MinHorizontalPosition,
            engine().delta_time());
}

void FloatingText::GoUP() {
  rise();
  stack_clear();  // neighbours walk and rise at their own moments
  if (Text* t = txt.get()) t->color.a -= kFadePerStep;
}

void FloatingText::begin(std::optional<int32_t> number, bool crit, float crit_turn_y) {
  if (Text* t = txt.get()) {
    if (number)
      show_number(*t, *number);
    else
      t->text.clear();
  }
  rectTransform = game_object().rect_transform();
  engine().destroy(&popup_root(), kDamageTextLife);
  if (crit) {
    const uint64_t before = engine().watched_moves();
    game_object().set_local_scale({kCritScale, kCritScale, kCritScale});
    game_object().set_local_euler({0, crit_turn_y, kCritTilt});
    // Only its own box changed: the boxes need not look for changes everywhere.
    TakenBoxes::of(engine()).changed_itself(*this, before);
  }
  stack_clear();
  invoke_repeating("GoUP", kStepPeriod, kStepPeriod);
}

void FloatingText::stack_clear() {
  TakenBoxes& taken = TakenBoxes::of(engine());
  WorldBox mine;
  BoxBeforeRoot kept;
  const bool found = lift_clear(*this, taken, mine, kept);
  // Neither its rise nor its lift is watched.
  if (found)
    taken.moved(*this, &mine, &kept);
  else
    taken.moved(*this);
}

void TextPopupPlayer::on_start() {
  player = game_object().get_component_in_parent<Warrior>();
  Warrior* w = player.get();
  begin(w ? std::optional(w->playerDamage) : std::nullopt, w && w->crit, 180);
}

void TextPopup::on_start() {
  enemy = game_object().get_component_in_parent<Enemy>();
  Enemy* e = enemy.get();
  begin(e ? std::optional(e->enemyDamage) : std::nullopt, e && e->crit, 0);
}

void TextPopupArrow::on_start() {
  if (arrow) {
    begin(shownDamage, shownCrit, 0);
    return;
  }
  MoveTowards* m = first_active<MoveTowards>(engine());
  arrow = m;
  begin(m ? std::optional(number_of(engine(), *m)) : std::nullopt, m && m->crit, 0);
}

void TextPopupArrowEnemy::on_start() {
  if (arrow) {
    begin(shownDamage, shownCrit, 0);
    return;
  }
  MoveTowardsEnemy* m = first_active<MoveTowardsEnemy>(engine());
  arrow = m;
  begin(m ? std::optional(number_of(engine(), *m)) : std::nullopt, m && m->crit, 0);
}

void TextPopupBONUSHEALTH::on_start() {
  rectTransform = game_object().rect_transform();
  engine().destroy(&canvas_root(game_object()), kBonusTextLife);
}

void TextPopupBONUSHEALTH::on_update() {
  rise_once(rectTransform.get(), HorizontalSpeed, MaxHorizontalPosition, MinHorizontalPosition,
            engine().delta_time());
}

}  // namespace lk
