// The battle manager's creation and set-up: saved levels to templates, tower level to caps, king
// bonuses, spawn points and the enemy count.
#include <gtest/gtest.h>

#include "battle/enemy_spawner.h"
#include "battle_world.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Each test builds a Battle from a scene name and optional saved values, then compares what
// LevelManager holds after set-up with the scene's objects, labels, log and saved keys. The saved
// values go in through the constructor, so they are in place when set-up reads them. Two of the
// tests go on to deploy units, which shows that the templates and positions recorded at set-up are
// the ones a deployment uses. The enemy count is static and outlives a battle, so it is read
// through the class.
TEST(LevelManagerSetup, FreshProfileFirstBattle) {
  Battle b("Battle1");
  LevelManager& lm = b.lm();
  // With nothing saved, set-up writes 1 under each level key, so later readers find a stored
  // value.
  for (const char* key :
       {keys::ArcherLevel, keys::TowerLevel, keys::FairyLevel, keys::MageLevel, keys::totemLevel,
        keys::assasinLevel, keys::warriorLevel, keys::commanderLevel})
    EXPECT_EQ(b.pref(key), 1) << key;
  // Prices live only in the manager's fields. Asking has() instead of reading the value tells a
  // missing key from one stored as 0.
  for (const char* key : {keys::Archerprice1, keys::Assainprice1, keys::Warriorprice1})
    EXPECT_FALSE(b.w->prefs().has(key)) << key;

  EXPECT_EQ(lm.Archer1.path, "units/archer1");
  EXPECT_EQ(lm.Warrior1.path, "units/warrior1");
  EXPECT_EQ(lm.Commander1.path, "units/commander1");
  EXPECT_TRUE(b.at("Towers/Tower1")->active_self());
  for (int t = 2; t <= 10; ++t)
    EXPECT_FALSE(b.at("Towers/Tower" + std::to_string(t))->active_self());
  EXPECT_EQ(lm.maxArchersAvailable, 1);
  EXPECT_EQ(lm.maxCommanderAvailable, 1);
  EXPECT_EQ(lm.maxTotemAvailable, 1);

  EXPECT_EQ(lm.Archerprice1, 100);
  EXPECT_EQ(lm.Assasinprice1, 150);
  EXPECT_EQ(lm.Warriorprice1, 200);
  EXPECT_EQ(lm.Commanderprice1, 250);
  EXPECT_EQ(lm.Fairyprice1, 250);
  EXPECT_EQ(lm.Mageprice1, 250);
  EXPECT_EQ(lm.Totemprice1, 250);
  // The HUD shows the very prices the manager charges.
  EXPECT_EQ(b.text("Canvas/ArcherPrice").text, "100");
  EXPECT_EQ(b.text("Canvas/AssasinPrice").text, "150");
  EXPECT_EQ(b.text("Canvas/WarriorPrice").text, "200");
  for (const char* label : {"CommanderPrice", "FairyPrice", "MagePrice", "TotemPrice"})
    EXPECT_EQ(b.text(std::string("Canvas/") + label).text, "250") << label;

  EXPECT_FALSE(b.at("Canvas/WinPanel")->active_self());
  EXPECT_FALSE(b.at("Canvas/PausePanel")->active_self());
  EXPECT_EQ(b.text("Canvas/Gold").text, "300");
  // Set-up keeps both the scene object and a copy of its position. The next line compares
  // pointers, so a different object at the same place would fail.
  EXPECT_EQ(lm.FirstArcher, position_of(b, "ArcherSpawnPoint1"));
  EXPECT_EQ(lm.ArcherSpawnPoint1.get(), b.w.find("Points/ArcherSpawnPoint1"));
  EXPECT_FALSE(lm.ArcherSpawnPoint2);  // only the open slots are looked up
  EXPECT_FALSE(lm.TotemSpawnPoint2);
  // The first totem point carries no number in its name; the second one is TotemSpawnPoint2.
  EXPECT_EQ(lm.FirstTotem, position_of(b, "TotemSpawnPoint"));
  EXPECT_EQ(lm.FirstWarrior, position_of(b, "WarriorSpawnPoint"));
  EXPECT_EQ(lm.FirstAssasin, position_of(b, "AssasinSpawnPoint"));
  EXPECT_EQ(lm.FirstCommander, position_of(b, "CommanderSpawnPoint"));
  EXPECT_EQ(lm.FirstFairy, position_of(b, "FairySpawnPoint"));
}

struct TowerCase {
  int level;
  int archers, commanders;  // -1: left at the constructor's value
};

class TowerLevels : public ::testing::TestWithParam<TowerCase> {};

TEST_P(TowerLevels, ShowTheTowerAndSetTheCaps) {
  const TowerCase& c = GetParam();
  Battle b("Battle1", {{keys::TowerLevel, c.level}});
  LevelManager& lm = b.lm();
  // At most one tower may show. For levels 0 and 11 the comparison is false for every t, so all
  // ten must be hidden.
  for (int t = 1; t <= 10; ++t)
    EXPECT_EQ(b.at("Towers/Tower" + std::to_string(t))->active_self(), t == c.level) << t;
  // The -1 in the table is a marker and is never compared: for levels 0 and 11 known is false and
  // both caps are expected to be 0.
  bool known = c.level >= 1 && c.level <= 10;
  EXPECT_EQ(lm.maxArchersAvailable, known ? c.archers : 0);
  EXPECT_EQ(lm.maxCommanderAvailable, known ? c.commanders : 0);
  EXPECT_EQ(lm.maxTotemAvailable, 1);
  // An out-of-range level is not corrected in the profile: a saved 0 or 11 is still there after
  // set-up.
  EXPECT_EQ(b.pref(keys::TowerLevel), c.level);
  // Every open slot has its position; the first closed one was never looked up.
  const std::vector<Vec3> slots = {lm.FirstArcher,   lm.SecondArcher, lm.ThirdArcher,
                                   lm.FourthArcher,  lm.FifthArcher,  lm.SixthArcher,
                                   lm.SeventhArcher, lm.EightArcher};
  int open = known ? c.archers : 0;
  // At level 5 the cap is 4, so slots 0 to 3 must equal their points and slots 4 to 7 must differ.
  // This needs every archer point in the scene to lie away from the value an unset slot holds.
  for (int k = 0; k < 8; ++k) {
    std::string point = "ArcherSpawnPoint" + std::to_string(k + 1);
    EXPECT_EQ(slots[k] == position_of(b, point), k < open) << point;
  }
}

// Levels 4 and 9 leave the archer cap at 3 and 7 and raise the commander cap instead, to 2 and 3.
// The last two cases sit just outside the range 1 to 10.
INSTANTIATE_TEST_SUITE_P(LevelManagerSetup, TowerLevels,
                         ::testing::Values(TowerCase{1, 1, 1}, TowerCase{2, 2, 1},
                                           TowerCase{3, 3, 1}, TowerCase{4, 3, 2},
                                           TowerCase{5, 4, 2}, TowerCase{6, 5, 2},
                                           TowerCase{7, 6, 2}, TowerCase{8, 7, 2},
                                           TowerCase{9, 7, 3}, TowerCase{10, 8, 3},
                                           TowerCase{0, -1, -1}, TowerCase{11, -1, -1}));

TEST(LevelManagerSetup, FourthKingAddsStartingGold) {
  Battle b("Battle1", {{keys::kralselections, 4}});
  // The usual 300 plus this king's 250. The label is checked too, so the bonus has to be added
  // before the gold is shown or the text refreshed after it.
  EXPECT_EQ(b.lm().myGold, 550);
  EXPECT_EQ(b.text("Canvas/Gold").text, "550");
  EXPECT_EQ(b.lm().maxTotemAvailable, 1);
}

TEST(LevelManagerSetup, EighthKingOpensTheSecondTotemSlot) {
  // Tower level 6 alone leaves the totem cap at 1, as the parameterised test shows, so the second
  // slot here comes from the king.
  Battle b("Battle1", {{keys::kralselections, 8}, {keys::TowerLevel, 6}});
  LevelManager& lm = b.lm();
  EXPECT_EQ(lm.myGold, 300);
  EXPECT_EQ(lm.maxTotemAvailable, 2);
  EXPECT_EQ(lm.FirstTotem, position_of(b, "TotemSpawnPoint"));
  EXPECT_EQ(lm.SecondTotem, position_of(b, "TotemSpawnPoint2"));
  // This matches part of the log text, so a change in the number of decimals fails here even if
  // the position is unchanged.
  EXPECT_TRUE(b.w->log().contains("(-8.00, -7.50, 0.00)"));
}

TEST(LevelManagerSetup, SavedUnitLevelsPickTheirTemplates) {
  Battle b("Battle1", {{keys::ArcherLevel, 3},
                       {keys::warriorLevel, 2},
                       {keys::assasinLevel, 4},
                       {keys::commanderLevel, 3},
                       {keys::FairyLevel, 2},
                       {keys::MageLevel, 4},
                       {keys::totemLevel, 5}});
  LevelManager& lm = b.lm();
  EXPECT_EQ(lm.Archer1.path, "units/archer3");
  EXPECT_EQ(lm.Warrior1.path, "units/warrior2");
  EXPECT_EQ(lm.Assasin1.path, "units/assasin4");
  EXPECT_EQ(lm.Commander1.path, "units/commander3");
  EXPECT_EQ(lm.Fairy1.path, "units/fairy2");
  EXPECT_EQ(lm.Mage1.path, "units/mage4");
  EXPECT_EQ(lm.Totem1.path, "units/totem1");  // outside 2..4: the level-1 template
  EXPECT_EQ(lm.Archer3.path, "units/archer3");
  EXPECT_EQ(b.pref(keys::ArcherLevel), 3);  // only a missing or 1-valued key is written
  EXPECT_EQ(b.pref(keys::totemLevel), 5);

  // The clone is named after its template, which proves that deployment uses the template chosen
  // at set-up.
  lm.SpawnArcher1();
  EXPECT_EQ(b.named("archer3").size(), 1u);
  EXPECT_TRUE(b.named("archer1").empty());
}

TEST(LevelManagerSetup, EnemyCountIsTheSumOfEnemySpawnerQuotas) {
  Battle b("Battle1");
  // The total comes from the quotas stored in the Battle1 scene; changing one there changes this
  // number.
  EXPECT_EQ(LevelManager::enemyCOUNT, 25);
  EXPECT_TRUE(b.w->log().contains("25"));
}

TEST(LevelManagerSetup, SharedSpawnersAreNotCounted) {
  LevelManager::enemyCOUNT = 9;  // a previous battle's count is reset on creation
  Battle b("Battle2");
  EXPECT_EQ(LevelManager::enemyCOUNT, 0);
  // Guards the zero above: the scene does contain a shared spawner, so the count is not 0 merely
  // for want of one.
  EXPECT_NE(b.w->find_first<Spawner>(), nullptr);
}

TEST(LevelManagerSetup, MissingSpawnPointsAreLoggedAndSetUpGoesOn) {
  // Level 2 opens a second archer slot. At level 1 ArcherSpawnPoint2 would not be looked up, and
  // no line would be logged for it.
  Battle b("Sparse", {{keys::TowerLevel, 2}});
  for (const char* point : {"ArcherSpawnPoint2", "TotemSpawnPoint", "AssasinSpawnPoint",
                            "CommanderSpawnPoint", "FairySpawnPoint"}) {
    std::string line = std::string("LevelManager: no active spawn point \"") + point + "\"";
    EXPECT_EQ(b.w->log().count(line), 1) << point;
  }
  EXPECT_FALSE(b.errors_mention("ArcherSpawnPoint1"));
  EXPECT_FALSE(b.errors_mention("WarriorSpawnPoint"));
  EXPECT_EQ(b.text("Canvas/Gold").text, "300");
  EXPECT_EQ(LevelManager::enemyCOUNT, 7);

  LevelManager& lm = b.lm();
  // The four deployments below would cost 100 + 100 + 150 + 200 = 550, so a refusal cannot come
  // from a lack of gold.
  lm.myGold = 1000;
  lm.SpawnArcher1();  // slot 1 exists
  lm.SpawnArcher1();  // slot 2 is missing
  lm.SpawnAssasin();
  lm.SpawnWarrior();
  EXPECT_EQ(b.named("archer1").size(), 1u);
  // A deployment without a spawn point is neither counted nor charged: only the first archer and
  // the warrior are paid for, leaving 700.
  EXPECT_EQ(lm.spawnedArchers, 1);
  EXPECT_TRUE(b.named("assasin1").empty());
  ASSERT_EQ(b.named("warrior1").size(), 1u);
  EXPECT_EQ(b.named("warrior1")[0]->position(), (Vec3{-7, -5, 0}));
  EXPECT_EQ(lm.myGold, 1000 - 100 - 200);
  EXPECT_EQ(b.text("Canvas/Gold").text, "700");
}

}  // namespace
}  // namespace lk::test
