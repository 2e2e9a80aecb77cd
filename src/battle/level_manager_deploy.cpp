// Deployment: clone the kind's template in use at its position, count it against its slots,
// take its price and refresh the HUD. The HUD is the only gate on gold.
#include <string>

#include "battle/level_manager.h"
#include "battle/level_manager_points.h"
#include "progression/currency.h"
#include "shared/play_sound.h"

namespace lk {

void LevelManager::SpawnArcher1() {
  deploy_to_archer_slot(Archer1, "Archer1", Archerprice1);
}

void LevelManager::SpawnMage1() {
  deploy_to_archer_slot(Mage1, "Mage1", Mageprice1);
}

// Archers and mages share the tower's slots, filled first to eighth by the counter's value.
void LevelManager::deploy_to_archer_slot(const Prefab& unit, const char* unit_name, int32_t price) {
  int i = spawnedArchers;
  bool has_slot = i == 0 || (i >= 1 && i <= 7 && i < maxArchersAvailable);
  if (!has_slot) {
    refresh_hud();
    return;
  }
  const point::Entry& slot = point::kTable[point::FirstArcherSlot + i];
  if (point_missing(point::FirstArcherSlot + i)) return;
  deploy(unit, unit_name, this->*slot.position, price, &spawnedArchers);
}

void LevelManager::SpawnCommander1() {
  if (spawnedCommander < 0 || spawnedCommander > 3) return;
  if (point_missing(point::Commander)) return;
  deploy(Commander1, "Commander1", FirstCommander, Commanderprice1, &spawnedCommander);
}

void LevelManager::SpawnTotem() {
  if (spawnedTotems != 0 && spawnedTotems != 1) {
    refresh_hud();
    return;
  }
  int p = spawnedTotems == 0 ? point::Totem : point::Totem2;
  if (point_missing(p)) return;
  deploy(Totem1, "Totem1", spawnedTotems == 0 ? FirstTotem : SecondTotem, Totemprice1,
         &spawnedTotems);
}

void LevelManager::SpawnFairy() {
  if (point_missing(point::Fairy)) return;
  deploy(Fairy1, "Fairy1", FirstFairy, Fairyprice1, nullptr);
}

void LevelManager::SpawnAssasin() {
  if (point_missing(point::Assasin)) return;
  deploy(Assasin1, "Assasin1", FirstAssasin, Assasinprice1, nullptr);
}

void LevelManager::SpawnWarrior() {
  if (point_missing(point::Warrior)) return;
  deploy(Warrior1, "Warrior1", FirstWarrior, Warriorprice1, nullptr);
}

void LevelManager::deploy(const Prefab& unit, const char* unit_name, Vec3 position, int32_t price,
                          int32_t* counter) {
  // Nothing to put on the lane is not worth the gold.
  if (!unit) {
    engine().log().error(std::string("LevelManager: no template in \"") + unit_name + "\"");
    return;
  }
  // The clone's creation and activation (a commander's health bonus) run inside this call.
  engine().clone(unit, position, Quat{});
  play_sound(engine(), "Deploy");
  if (deployEffect) engine().clone(deployEffect, position, Quat{});
  if (counter) ++*counter;
  ++deployments_;
  myGold = saturating_add(myGold, -int64_t{price});
  show_gold();
  refresh_hud();
}

}  // namespace lk
