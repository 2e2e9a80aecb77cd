/*
 * Adds six types to the registry, tying each exposed member to a text name. A chain starts with
 * add, which takes the type's name, and then lists fields, class-wide fields, operations and, for
 * LevelManager and CoinsManager, an execution order. register_battle_types runs the four helpers,
 * which share nothing but the registry handed to them. The compiler checks the member pointers but
 * not the strings beside them, so renaming a member breaks the build here while a mistyped name
 * still compiles. SpeedControl and HudShortcuts are not added here; they have register functions
 * of their own, which must be called separately.
 */
#include "battle/battle_types.h"

#include "battle/enemy_spawner.h"
#include "battle/execution_order.h"
#include "battle/level_manager.h"
#include "battle/ui_control.h"
#include "progression/coins_manager.h"

namespace lk {

namespace {

// A value placed in one of these fields before the battle is not always the one the battle uses.
// on_create replaces the seven prices with the stored or default ones, and replaces the three caps
// when the tower level is 1 to 10. on_start replaces the spawn points it looks up, and their
// positions when the lookup succeeds. myGold is kept as the starting amount, and a king bonus is
// added on top of it.
void register_level_manager(Registry& r) {
  using L = LevelManager;
  // enemyCOUNT is a static member, so its address is an ordinary int32_t pointer and goes through
  // static_field, while the other members need an object to be read from. Private state such as
  // tower_ and missing_points_ cannot be named from here and is set by the manager's own code.
  // BonusHealth is the one operation in this chain that takes an argument, an int.
  r.add<L>("LevelManager")
      .field("Warrior1", &L::Warrior1)
      .field("Warrior2", &L::Warrior2)
      .field("Warrior3", &L::Warrior3)
      .field("Warrior4", &L::Warrior4)
      .field("Archer1", &L::Archer1)
      .field("Archer2", &L::Archer2)
      .field("Archer3", &L::Archer3)
      .field("Archer4", &L::Archer4)
      .field("Assasin1", &L::Assasin1)
      .field("Assasin2", &L::Assasin2)
      .field("Assasin3", &L::Assasin3)
      .field("Assasin4", &L::Assasin4)
      .field("Commander1", &L::Commander1)
      .field("Commander2", &L::Commander2)
      .field("Commander3", &L::Commander3)
      .field("Commander4", &L::Commander4)
      .field("Fairy1", &L::Fairy1)
      .field("Fairy2", &L::Fairy2)
      .field("Fairy3", &L::Fairy3)
      .field("Fairy4", &L::Fairy4)
      .field("Mage1", &L::Mage1)
      .field("Mage2", &L::Mage2)
      .field("Mage3", &L::Mage3)
      .field("Mage4", &L::Mage4)
      .field("Totem1", &L::Totem1)
      .field("Totem2", &L::Totem2)
      .field("Totem3", &L::Totem3)
      .field("Totem4", &L::Totem4)
      .field("ArcherSpawnPoint1", &L::ArcherSpawnPoint1)
      .field("ArcherSpawnPoint2", &L::ArcherSpawnPoint2)
      .field("ArcherSpawnPoint3", &L::ArcherSpawnPoint3)
      .field("AssasinSpawnPoint", &L::AssasinSpawnPoint)
      .field("WarriorSpawnPoint", &L::WarriorSpawnPoint)
      .field("CommanderSpawnPoint", &L::CommanderSpawnPoint)
      .field("FairySpawnPoint", &L::FairySpawnPoint)
      .field("TotemSpawnPoint", &L::TotemSpawnPoint)
      .field("TotemSpawnPoint2", &L::TotemSpawnPoint2)
      .field("ArcherSpawnPoint4", &L::ArcherSpawnPoint4)
      .field("ArcherSpawnPoint5", &L::ArcherSpawnPoint5)
      .field("ArcherSpawnPoint6", &L::ArcherSpawnPoint6)
      .field("ArcherSpawnPoint7", &L::ArcherSpawnPoint7)
      .field("ArcherSpawnPoint8", &L::ArcherSpawnPoint8)
      .field("FirstArcher", &L::FirstArcher)
      .field("SecondArcher", &L::SecondArcher)
      .field("ThirdArcher", &L::ThirdArcher)
      .field("FourthArcher", &L::FourthArcher)
      .field("FifthArcher", &L::FifthArcher)
      .field("SixthArcher", &L::SixthArcher)
      .field("SeventhArcher", &L::SeventhArcher)
      .field("EightArcher", &L::EightArcher)
      .field("FirstAssasin", &L::FirstAssasin)
      .field("FirstWarrior", &L::FirstWarrior)
      .field("FirstCommander", &L::FirstCommander)
      .field("FirstFairy", &L::FirstFairy)
      .field("FirstTotem", &L::FirstTotem)
      .field("SecondTotem", &L::SecondTotem)
      .field("Tower1", &L::Tower1)
      .field("Tower2", &L::Tower2)
      .field("Tower3", &L::Tower3)
      .field("Tower4", &L::Tower4)
      .field("Tower5", &L::Tower5)
      .field("Tower6", &L::Tower6)
      .field("Tower7", &L::Tower7)
      .field("Tower8", &L::Tower8)
      .field("Tower9", &L::Tower9)
      .field("Tower10", &L::Tower10)
      .field("spawnedArchers", &L::spawnedArchers)
      .field("spawnedCommander", &L::spawnedCommander)
      .field("maxArchersAvailable", &L::maxArchersAvailable)
      .field("maxCommanderAvailable", &L::maxCommanderAvailable)
      .field("spawnedTotems", &L::spawnedTotems)
      .field("maxTotemAvailable", &L::maxTotemAvailable)
      .field("myGold", &L::myGold)
      .field("myGoldText", &L::myGoldText)
      .field("Assasinprice1", &L::Assasinprice1)
      .field("Warriorprice1", &L::Warriorprice1)
      .field("Archerprice1", &L::Archerprice1)
      .field("Commanderprice1", &L::Commanderprice1)
      .field("Fairyprice1", &L::Fairyprice1)
      .field("Mageprice1", &L::Mageprice1)
      .field("Totemprice1", &L::Totemprice1)
      .static_field("enemyCOUNT", &L::enemyCOUNT)
      .field("WINPANEL", &L::WINPANEL)
      .field("LOSEPANEL", &L::LOSEPANEL)
      .field("PAUSEPANEL", &L::PAUSEPANEL)
      .field("healthCanvas", &L::healthCanvas)
      .field("bonushealth", &L::bonushealth)
      .field("reward", &L::reward)
      .field("rewardText", &L::rewardText)
      .field("deployEffect", &L::deployEffect)
      .op("SpawnArcher1", &L::SpawnArcher1)
      .op("SpawnMage1", &L::SpawnMage1)
      .op("SpawnWarrior", &L::SpawnWarrior)
      .op("SpawnAssasin", &L::SpawnAssasin)
      .op("SpawnCommander1", &L::SpawnCommander1)
      .op("SpawnFairy", &L::SpawnFairy)
      .op("SpawnTotem", &L::SpawnTotem)
      .op("Win", &L::Win)
      .op("Lose", &L::Lose)
      .op("EarnRewards", &L::EarnRewards)
      .op("Next", &L::Next)
      .op("BonusHealth", &L::BonusHealth)
      .op("CONTINUE", &L::CONTINUE)
      .order(order::LevelManager);
}

// The unit names repeat those of LevelManager but stand for something else: here Archer1 is a Ref
// to a Button, there it is the Prefab to clone. HudShortcuts points at these same 28 button
// members, so changing the type of one here also breaks its table.
void register_ui_control(Registry& r) {
  using U = UIControl;
  r.add<U>("UIControl")
      .field("Archer1", &U::Archer1)
      .field("Archer2", &U::Archer2)
      .field("Archer3", &U::Archer3)
      .field("Archer4", &U::Archer4)
      .field("Warrior1", &U::Warrior1)
      .field("Warrior2", &U::Warrior2)
      .field("Warrior3", &U::Warrior3)
      .field("Warrior4", &U::Warrior4)
      .field("Mage1", &U::Mage1)
      .field("Mage2", &U::Mage2)
      .field("Mage3", &U::Mage3)
      .field("Mage4", &U::Mage4)
      .field("Fairy1", &U::Fairy1)
      .field("Fairy2", &U::Fairy2)
      .field("Fairy3", &U::Fairy3)
      .field("Fairy4", &U::Fairy4)
      .field("Assasin1", &U::Assasin1)
      .field("Assasin2", &U::Assasin2)
      .field("Assasin3", &U::Assasin3)
      .field("Assasin4", &U::Assasin4)
      .field("Commander1", &U::Commander1)
      .field("Commander2", &U::Commander2)
      .field("Commander3", &U::Commander3)
      .field("Commander4", &U::Commander4)
      .field("Totem1", &U::Totem1)
      .field("Totem2", &U::Totem2)
      .field("Totem3", &U::Totem3)
      .field("Totem4", &U::Totem4)
      .field("archerPrice", &U::archerPrice)
      .field("assasinPrice", &U::assasinPrice)
      .field("warriorPrice", &U::warriorPrice)
      .field("commanderPrice", &U::commanderPrice)
      .field("magePrice", &U::magePrice)
      .field("fairyPrice", &U::fairyPrice)
      .field("totemPrice", &U::totemPrice)
      .op("UIUPDATE", &U::UIUPDATE)
      .op("MAINMENU", &U::MAINMENU)
      .op("loadLevel", &U::loadLevel)
      .op("RESTARTLEVEL", &U::RESTARTLEVEL);
  // Player is added by its type name alone, with no fields, operations or order.
  r.add<Player>("Player");
}

// Both spawner types expose the same six names, but enemyNumber belongs to the object in one and
// to the class in the other, which is why the two chains differ in that entry.
void register_spawners(Registry& r) {
  // enemyCounter is the quota and enemyNumber the releases so far, which on_start sets back to 0.
  // fireRate is a rate and not a period: 4 puts 1 / 4 = 0.25 on the countdown after each release.
  // fireCountdown is also the delay before the first enemy, since nothing is released until it
  // falls to 0 or below.
  r.add<EnemySpawner>("EnemySpawner")
      .field("enemyCounter", &EnemySpawner::enemyCounter)
      .field("enemyNumber", &EnemySpawner::enemyNumber)
      .field("enemyPoint", &EnemySpawner::enemyPoint)
      .field("enemyPrefab", &EnemySpawner::enemyPrefab)
      .field("fireRate", &EnemySpawner::fireRate)
      .field("fireCountdown", &EnemySpawner::fireCountdown);
  // enemyNumber is static, so each Spawner compares its own quota with the releases of them all.
  // With quotas 3 and 5, the first stops once the shared count reaches 3 and the second goes on to
  // 5, which makes 5 enemies and not 8.
  r.add<Spawner>("Spawner")
      .field("enemyCounter", &Spawner::enemyCounter)
      .static_field("enemyNumber", &Spawner::enemyNumber)
      .field("enemyPoint", &Spawner::enemyPoint)
      .field("enemyPrefab", &Spawner::enemyPrefab)
      .field("fireRate", &Spawner::fireRate)
      .field("fireCountdown", &Spawner::fireCountdown);
}

// CoinsManager exposes fields only, with no operations. Like LevelManager it sets an explicit
// execution order; the other types added in this group leave theirs unset.
void register_coins_manager(Registry& r) {
  using C = CoinsManager;
  r.add<C>("CoinsManager")
      .field("kralselection", &C::kralselection)
      .field("myKing", &C::myKing)
      .field("k1", &C::k1)
      .field("k2", &C::k2)
      .field("k3", &C::k3)
      .field("k4", &C::k4)
      .field("k5", &C::k5)
      .field("k6", &C::k6)
      .field("k7", &C::k7)
      .field("k8", &C::k8)
      .field("k9", &C::k9)
      .field("animatedCoinPrefab", &C::animatedCoinPrefab)
      .field("target", &C::target)
      .field("maxCoins", &C::maxCoins)
      .field("coinsQueue", &C::coinsQueue)
      .field("minAnimDuration", &C::minAnimDuration)
      .field("maxAnimDuration", &C::maxAnimDuration)
      .field("easeType", &C::easeType)
      .field("spread", &C::spread)
      .field("targetPosition", &C::targetPosition)
      .order(order::CoinsManager);
}

}  // namespace

void register_battle_types(Registry& registry) {
  // No type is added by more than one helper, so a new battle type belongs in exactly one of them,
  // or in a new helper that is also called here.
  register_level_manager(registry);
  register_ui_control(registry);
  register_spawners(registry);
  register_coins_manager(registry);
}

}  // namespace lk
