#include "combat/text_popup.h"

#include <algorithm>
#include <vector>

#include "combat/combat_rules.h"
#include "combat/enemy.h"
#include "combat/enemy_health.h"
#include "combat/player_health.h"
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
bool shows(const Text* t) {
  return t && t->is_active_and_enabled() && !t->game_object().destroying() && !t->text.empty() &&
         t->color.a > 0;
}

// What a new damage text must not cover: the other damage texts and every health label shown.
std::vector<WorldBox> taken_boxes(Engine& e, const FloatingText& self) {
  std::vector<WorldBox> out;
  WorldBox b;
  auto add = [&](const Text* t) {
    if (shows(t) && box_of(e, t->game_object(), b)) out.push_back(b);
  };
  auto add_text = [&](const FloatingText* t) {
    if (t != &self) add(t->txt.get());
  };
  for (auto* t : e.find_all<TextPopupPlayer>()) add_text(t);
  for (auto* t : e.find_all<TextPopup>()) add_text(t);
  for (auto* t : e.find_all<TextPopupArrow>()) add_text(t);
  for (auto* t : e.find_all<TextPopupArrowEnemy>()) add_text(t);
  for (auto* h : e.find_all<playerHealth>()) add(h->PlayerHealth.get());
  for (auto* h : e.find_all<EnemyHealth>()) add(h->enemyHealth.get());
  return out;
}

bool covers_any(const WorldBox& mine, const std::vector<WorldBox>& taken) {
  return std::any_of(taken.begin(), taken.end(),
                     [&](const WorldBox& b) { return mine.overlaps(b); });
}

}  // namespace

bool box_of(Engine& e, const GameObject& o, WorldBox& out) {
  UiFrame f;
  if (!e.ui().frame_of(o, f)) return false;
  out = {1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 c : {f.rect_min, f.rect_max, Vec2{f.rect_min.x, f.rect_max.y},
                 Vec2{f.rect_max.x, f.rect_min.y}}) {
    Vec3 w = e.ui().local_to_world(o, {c.x, c.y, 0});
    out = {std::min(out.x0, w.x), std::min(out.y0, w.y), std::max(out.x1, w.x),
           std::max(out.y1, w.y)};
  }
  return true;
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
    game_object().set_local_scale({kCritScale, kCritScale, kCritScale});
    game_object().set_local_euler({0, crit_turn_y, kCritTilt});
  }
  stack_clear();
  invoke_repeating("GoUP", kStepPeriod, kStepPeriod);
}

void FloatingText::stack_clear() {
  RectTransform* r = rectTransform.get();
  UiFrame f;
  WorldBox mine;
  if (!r || !engine().ui().frame_of(game_object(), f) || !box_of(engine(), game_object(), mine))
    return;
  const std::vector<WorldBox> taken = taken_boxes(engine(), *this);
  const float pitch = (f.rect_max.y - f.rect_min.y) * game_object().local_scale().y * kStackPitch;
  float lift = 0;
  for (int i = 0; i < kMostStacked && covers_any(mine, taken); ++i) {
    lift += pitch;
    r->anchoredPosition = {r->anchoredPosition.x, r->anchoredPosition.y + pitch};
    if (!box_of(engine(), game_object(), mine)) break;
  }
  // The wrap moves with a lifted text, so it still rises its whole life.
  MaxHorizontalPosition += lift;
  MinHorizontalPosition += lift;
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
