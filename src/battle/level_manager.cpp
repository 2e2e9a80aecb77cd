/*
 * Turns the saved progress into a playable battle, then handles pausing and the gold display.
 * Creation reads prices, unit levels and the tower level from the preferences and settles the
 * templates, the caps and the active tower. The start step depends on those caps: it looks up the
 * spawn points that deployment uses, records the tower's starting health and totals the enemies.
 * After that each frame checks for Escape or an interruption, and a pause holds the engine's time
 * scale at 0 until CONTINUE sets it to 1.
 */
#include "battle/level_manager.h"

#include <cstdio>
#include <string>

#include "battle/default_prices.h"
#include "battle/enemy_spawner.h"
#include "battle/level_manager_points.h"
#include "battle/ui_control.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "progression/coins_manager.h"
#include "progression/stored_value.h"
#include "shared/keys.h"

namespace lk {

namespace {

struct TowerRow {
  Ref<GameObject> LevelManager::*tower;
  int32_t archers, commanders, totems;
};

// The row index is the tower level minus 1, so the order of the rows matters. Level 5 reads row 4:
// 4 archer slots, 2 commanders and 1 totem.
constexpr TowerRow kTowers[] = {
    {&LevelManager::Tower1, 1, 1, 1}, {&LevelManager::Tower2, 2, 1, 1},
    {&LevelManager::Tower3, 3, 1, 1}, {&LevelManager::Tower4, 3, 2, 1},
    {&LevelManager::Tower5, 4, 2, 1}, {&LevelManager::Tower6, 5, 2, 1},
    {&LevelManager::Tower7, 6, 2, 1}, {&LevelManager::Tower8, 7, 2, 1},
    {&LevelManager::Tower9, 7, 3, 1}, {&LevelManager::Tower10, 8, 3, 1},
};

// The kinds after the archer, in the order their templates are chosen. Warrior and commander
// levels are read again without a default, the others with default 1.
struct KindTemplates {
  const char* level_key;
  bool read_with_default;
  // Entry 0 is the field the spawn methods deploy from; entries 1 to 3 hold the templates for
  // levels 2 to 4.
  Prefab LevelManager::*templates[4];
};

constexpr KindTemplates kKinds[] = {
    {keys::FairyLevel,
     true,
     {&LevelManager::Fairy1, &LevelManager::Fairy2, &LevelManager::Fairy3, &LevelManager::Fairy4}},
    {keys::MageLevel,
     true,
     {&LevelManager::Mage1, &LevelManager::Mage2, &LevelManager::Mage3, &LevelManager::Mage4}},
    {keys::totemLevel,
     true,
     {&LevelManager::Totem1, &LevelManager::Totem2, &LevelManager::Totem3, &LevelManager::Totem4}},
    {keys::assasinLevel,
     true,
     {&LevelManager::Assasin1, &LevelManager::Assasin2, &LevelManager::Assasin3,
      &LevelManager::Assasin4}},
    {keys::warriorLevel,
     false,
     {&LevelManager::Warrior1, &LevelManager::Warrior2, &LevelManager::Warrior3,
      &LevelManager::Warrior4}},
    {keys::commanderLevel,
     false,
     {&LevelManager::Commander1, &LevelManager::Commander2, &LevelManager::Commander3,
      &LevelManager::Commander4}},
};

// A missing level key becomes a stored 1; any other stored value stays.
void make_level_key_exist(PrefStore& prefs, const char* key) {
  // A missing key and a stored 1 both read as 1 here, so one test covers both, and rewriting a
  // stored 1 changes nothing.
  if (prefs.get_int(key, 1) == 1) prefs.set_int(key, 1);
}

// Copies the level's template over the first of the four fields: level 3 puts templates[2] into
// templates[0]. Level 1, or a level outside 1 to 4, leaves the first field as it was.
void choose_template(LevelManager& lm, Prefab LevelManager::*const (&templates)[4], int level) {
  if (level >= 2 && level <= 4) lm.*templates[0] = lm.*templates[level - 1];
}

std::string vec3_text(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

void LevelManager::on_create() {
  PrefStore& prefs = engine().prefs();
  // The count is static and outlives the manager, so without this reset on_start would add the new
  // enemies to whatever the last battle left.
  enemyCOUNT = 0;
  if (WINPANEL) WINPANEL->set_active(false);
  if (PAUSEPANEL) PAUSEPANEL->set_active(false);

  // A price below 0 is charged as 0: a deploy never pays gold.
  auto price = [&](const char* key, int32_t fallback) {
    return stored_at_least(prefs, engine().log(), key, fallback, 0);
  };
  Archerprice1 = price(keys::Archerprice1, default_price::Archer);
  Assasinprice1 = price(keys::Assainprice1, default_price::Assasin);
  Warriorprice1 = price(keys::Warriorprice1, default_price::Warrior);
  Commanderprice1 = price(keys::Commanderprice1, default_price::Commander);
  Fairyprice1 = price(keys::Fairyprice1, default_price::Fairy);
  Mageprice1 = price(keys::Mageprice1, default_price::Mage);
  Totemprice1 = price(keys::Totemprice1, default_price::Totem);

  if (king_selected(king::StartGold)) {
    myGold += king::kStartGoldBonus;
    refresh_hud();
  }

  make_level_key_exist(prefs, keys::ArcherLevel);
  make_level_key_exist(prefs, keys::TowerLevel);
  static constexpr Prefab LevelManager::*kArchers[4] = {
      &LevelManager::Archer1, &LevelManager::Archer2, &LevelManager::Archer3,
      &LevelManager::Archer4};
  choose_template(*this, kArchers, prefs.get_int(keys::ArcherLevel));
  for (const KindTemplates& kind : kKinds) {
    make_level_key_exist(prefs, kind.level_key);
    int level =
        kind.read_with_default ? prefs.get_int(kind.level_key, 1) : prefs.get_int(kind.level_key);
    choose_template(*this, kind.templates, level);
  }

  int tower = prefs.get_int(keys::TowerLevel);
  // The range check keeps the table index valid. For any other level tower_ stays empty,
  // tower_health() reads 0 and the caps keep their earlier values.
  if (tower >= 1 && tower <= 10) {
    const TowerRow& row = kTowers[tower - 1];
    if (const Ref<GameObject>& t = this->*row.tower) {
      t->set_active(true);
      tower_ = t;
    }
    // The caps follow the saved level even when the row's tower object is unset.
    maxTotemAvailable = row.totems;
    maxArchersAvailable = row.archers;
    maxCommanderAvailable = row.commanders;
  }
  // This has to come after the tower row, which would otherwise put the totem cap back to 1.
  if (king_selected(king::TwoTotems)) maxTotemAvailable = 2;
  refresh_hud();
}

void LevelManager::on_start() {
  if (maxArchersAvailable >= 1 && maxArchersAvailable <= 8)
    for (int k = 0; k < maxArchersAvailable; ++k) find_point(point::FirstArcherSlot + k);
  if (maxTotemAvailable == 1 || maxTotemAvailable == 2) find_point(point::Totem);
  if (maxTotemAvailable == 2) {
    find_point(point::Totem2);
    engine().log().info(vec3_text(SecondTotem));
  }
  find_point(point::Assasin);
  find_point(point::Warrior);
  find_point(point::Commander);
  find_point(point::Fairy);

  show_gold();
  refresh_hud();
  // Win() rates the remaining health against this value, so it has to be taken before the fighting
  // starts.
  tower_start_health_ = tower_health();

  for (EnemySpawner* spawner : engine().find_all<EnemySpawner>())
    enemyCOUNT += spawner->enemyCounter;
  engine().log().info(std::to_string(enemyCOUNT));
}

// Bit p of missing_points_ records the outcome: a failed lookup of Totem (8) sets 1 << 8, which is
// 256, and a later success clears it. The spawn methods test that bit before they deploy. A failed
// lookup leaves the stored position untouched. The caller must pass an index below point::Count.
void LevelManager::find_point(int p) {
  const point::Entry& entry = point::kTable[p];
  GameObject* found = engine().find_object(entry.name);
  this->*entry.object = found;
  if (found) {
    this->*entry.position = found->position();
    missing_points_ &= ~(1u << p);
  } else {
    missing_points_ |= 1u << p;
    engine().log().error(std::string("LevelManager: no active spawn point \"") + entry.name + "\"");
  }
}

bool LevelManager::result_shown() const {
  return (WINPANEL && WINPANEL->active_in_hierarchy()) ||
         (LOSEPANEL && LOSEPANEL->active_in_hierarchy());
}

bool LevelManager::may_pause() const {
  // Over a result panel there is nothing to pause: its buttons leave the battle.
  if (result_shown() || (PAUSEPANEL && PAUSEPANEL->active_in_hierarchy())) return false;
  return !engine().scene_change_pending();
}

void LevelManager::pause() {
  if (!may_pause()) return;
  if (PAUSEPANEL) PAUSEPANEL->set_active(true);
  engine().set_time_scale(0);
}

void LevelManager::on_update() {
  // Both checks may ask for a pause in the same frame; the second then finds the panel shown and
  // returns. The interruption check runs every frame because it also notes that the first frame
  // has passed.
  if (engine().input().get_key_down("Escape")) pause();
  pause_if_interrupted();
}

// The scale goes to a plain 1, not a remembered value, because the battle speed is kept out of the
// time scale.
void LevelManager::CONTINUE() {
  engine().set_time_scale(1);
  if (PAUSEPANEL) PAUSEPANEL->set_active(false);
}

void LevelManager::show_gold() {
  if (myGoldText) myGoldText->text = std::to_string(myGold);
}

// Without a HUD instance this does nothing, so setup code may call it before the HUD exists.
void LevelManager::refresh_hud() {
  if (UIControl* hud = UIControl::Instance()) hud->UIUPDATE();
}

}  // namespace lk
