#include "combat/text_popup.h"

#include "combat/combat_rules.h"
#include "combat/enemy.h"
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
}  // namespace

GameObject& FloatingText::popup_root() {
  return canvas_root(game_object());
}

void FloatingText::rise() {
  rise_once(rectTransform.get(), HorizontalSpeed, MaxHorizontalPosition, MinHorizontalPosition,
            engine().delta_time());
}

void FloatingText::GoUP() {
  rise();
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
  invoke_repeating("GoUP", kStepPeriod, kStepPeriod);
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
