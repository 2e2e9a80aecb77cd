// Deployment: slots filled in fixed order, counters, prices taken and the guards of each kind.
#include <gtest/gtest.h>

#include "battle_world.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Drives the spawn operations of the level manager and checks where units land, what the counters
// hold and how much gold is left. Most tests call the operations directly, which skips the button
// gates and shows the limits the operations keep themselves. One test goes through a real click
// instead. Gold is set by hand after the scene has started, so that its starting amount does not
// matter.
TEST(Deployment, ArchersAndMagesShareSlotsInOrder) {
  Battle b("Battle1", {{keys::TowerLevel, 3}});
  LevelManager& lm = b.lm();
  lm.myGold = 1000;
  lm.SpawnMage1();
  lm.SpawnArcher1();
  lm.SpawnMage1();
  // Mages and archers are found by separate names but fill one row of points in call order: mage
  // at 1, archer at 2, mage at 3.
  std::vector<GameObject*> mages = b.named("mage1");
  std::vector<GameObject*> archers = b.named("archer1");
  ASSERT_EQ(mages.size(), 2u);
  ASSERT_EQ(archers.size(), 1u);
  EXPECT_EQ(mages[0]->position(), position_of(b, "ArcherSpawnPoint1"));
  EXPECT_EQ(archers[0]->position(), position_of(b, "ArcherSpawnPoint2"));
  EXPECT_EQ(mages[1]->position(), position_of(b, "ArcherSpawnPoint3"));
  EXPECT_EQ(mages[0]->rotation(), Quat{});
  EXPECT_EQ(mages[0]->parent(), nullptr);
  // Mages count here too: one counter serves both kinds, and it is what fills the slots.
  EXPECT_EQ(lm.spawnedArchers, 3);
  EXPECT_EQ(lm.myGold, 1000 - 250 - 100 - 250);
  EXPECT_EQ(b.text("Canvas/Gold").text, "400");

  lm.SpawnArcher1();  // every slot is taken: nothing is deployed, no gold is taken
  EXPECT_EQ(b.named("archer1").size(), 1u);
  EXPECT_EQ(lm.spawnedArchers, 3);
  EXPECT_EQ(lm.myGold, 400);
  EXPECT_FALSE(b.button("Archer1").interactable);
  EXPECT_FALSE(b.button("Mage1").interactable);
}

TEST(Deployment, GoldEqualToThePriceDeploysThroughTheButtonAndLeavesZero) {
  Battle b("Battle1");
  LevelManager& lm = b.lm();
  lm.myGold = 100;
  // Writing myGold directly does not go through a spawn, so the HUD is refreshed by hand before
  // the button's state is read.
  b.hud().UIUPDATE();
  ASSERT_TRUE(b.button("Archer1").interactable);

  b.click("Canvas/Archer1");
  EXPECT_EQ(b.named("archer1").size(), 1u);
  EXPECT_EQ(lm.myGold, 0);
  EXPECT_EQ(b.text("Canvas/Gold").text, "0");
  for (const char* kind : {"Archer", "Warrior", "Mage", "Fairy", "Assasin", "Commander", "Totem"})
    EXPECT_FALSE(b.button(std::string(kind) + "1").interactable) << kind;
}

TEST(Deployment, TwoTotemSlotsWithTheEighthKing) {
  Battle b("Battle1", {{keys::kralselections, 8}});
  LevelManager& lm = b.lm();
  lm.myGold = 1000;
  lm.SpawnTotem();
  lm.SpawnTotem();
  lm.SpawnTotem();
  std::vector<GameObject*> totems = b.named("totem1");
  ASSERT_EQ(totems.size(), 2u);
  EXPECT_EQ(totems[0]->position(), position_of(b, "TotemSpawnPoint"));
  EXPECT_EQ(totems[1]->position(), position_of(b, "TotemSpawnPoint2"));
  EXPECT_EQ(lm.spawnedTotems, 2);
  // The third call found no free point and charged nothing: 1000 - 2 * 250 = 500.
  EXPECT_EQ(lm.myGold, 500);
}

TEST(Deployment, CommandersPastTheHudStopAtFour) {
  Battle b("Battle1");
  LevelManager& lm = b.lm();
  lm.myGold = 2000;
  // The HUD turns the commander button off after one, but the operation called directly goes on to
  // four. The last two calls are free: 2000 - 4 * 250 = 1000.
  for (int i = 0; i < 6; ++i) lm.SpawnCommander1();
  std::vector<GameObject*> commanders = b.named("commander1");
  ASSERT_EQ(commanders.size(), 4u);
  for (GameObject* c : commanders) EXPECT_EQ(c->position(), position_of(b, "CommanderSpawnPoint"));
  EXPECT_EQ(lm.spawnedCommander, 4);
  EXPECT_EQ(lm.myGold, 1000);
}

TEST(Deployment, UncappedKindsGoAsOftenAsCalledAtOnePlace) {
  Battle b("Battle1");
  LevelManager& lm = b.lm();
  lm.myGold = 0;  // the operations do not test the gold: the HUD does
  for (int i = 0; i < 3; ++i) {
    lm.SpawnWarrior();
    lm.SpawnAssasin();
    lm.SpawnFairy();
  }
  for (const char* unit : {"warrior1", "assasin1", "fairy1"}) {
    std::vector<GameObject*> all = b.named(unit);
    ASSERT_EQ(all.size(), 3u) << unit;
    EXPECT_EQ(all[0]->position(), all[2]->position()) << unit;
  }
  // Three rounds of 600 from zero give -1800, so gold may go below zero here and the label shows
  // the minus sign.
  EXPECT_EQ(lm.myGold, -3 * (200 + 150 + 250));
  EXPECT_EQ(b.text("Canvas/Gold").text, std::to_string(lm.myGold));
}

TEST(Deployment, SavedPricesAreCharged) {
  Battle b("Battle1", {{keys::Assainprice1, 90}, {keys::Warriorprice1, 120}});
  LevelManager& lm = b.lm();
  EXPECT_EQ(lm.Assasinprice1, 90);
  lm.SpawnAssasin();
  lm.SpawnWarrior();
  // A battle starts with 300 gold, and the saved prices replace the usual 150 and 200, which
  // leaves 90.
  EXPECT_EQ(lm.myGold, 300 - 90 - 120);
}

}  // namespace
}  // namespace lk::test
