// Whole battles in the siege fixture: a wave of six enemies against what the player deploys.
#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "combat/combat_world.h"
#include "combat/enemy.h"
#include "combat/warrior.h"
#include "progression/coins_manager.h"

namespace lk::test {
namespace {

// Two complete battles are run frame by frame until a result panel shows, and the gold, the static
// enemy count and the enemies left in the scene must then agree. Units are deployed before the
// fight starts, and nothing is added later, so gold changes during the fight only through kills.
constexpr int kWave = 6;
constexpr int kBounty = 10;

bool shown(Skirmish& b, const char* panel) {
  return b.find(panel)->active_self();
}

// Runs until a panel shows, for at most `limit` seconds.
void fight(Skirmish& b, float limit) {
  // A limit of 90 s is 5400 frames. Running out of time returns without a failure, so callers must
  // assert the panel they expect.
  for (int f = 0; f < static_cast<int>(limit * 60); ++f) {
    if (shown(b, "Canvas/WinPanel") || shown(b, "Canvas/LosePanel")) return;
    b.frames(1);
  }
}

int count_alive_enemies(Engine& e) {
  int n = 0;
  // A beaten enemy can still be in the scene with its component disabled, so only enabled ones
  // count.
  for (Enemy* en : e.find_all<Enemy>()) n += en->enabled();
  return n;
}

TEST(WholeBattle, DeployedUnitsWinAndEveryKillIsPaid) {
  Skirmish b("Siege", 7);
  LevelManager* lm = LevelManager::Instance();
  ASSERT_EQ(LevelManager::enemyCOUNT, kWave);
  lm->SpawnArcher1();
  lm->SpawnWarrior();
  lm->SpawnWarrior();
  // 500 - 100 - 200 - 200 = 0, so the gold at the end is bounty alone: 6 * 10 = 60.
  ASSERT_EQ(lm->myGold, 0);
  fight(b, 90);
  ASSERT_TRUE(shown(b, "Canvas/WinPanel"));
  EXPECT_FALSE(shown(b, "Canvas/LosePanel"));
  EXPECT_EQ(LevelManager::enemyCOUNT, 0);
  EXPECT_EQ(lm->myGold, kWave * kBounty);
  EXPECT_EQ(lm->myGoldText->text, std::to_string(kWave * kBounty));
  EXPECT_EQ(b.find("Canvas/Reward")->get_component<Text>()->text, "+50");
  EXPECT_EQ(count_alive_enemies(*b), 0);
  EXPECT_GT(b.plays("ArrowRelease"), 0);
  EXPECT_GT(b.plays("WarriorAttack"), 0);
}

TEST(WholeBattle, AnUndefendedTowerFallsAndTheUnitsLeaveTheLane) {
  Skirmish b("Siege", 11);
  LevelManager* lm = LevelManager::Instance();
  lm->SpawnWarrior();
  fight(b, 120);
  ASSERT_TRUE(shown(b, "Canvas/LosePanel"));
  EXPECT_FALSE(shown(b, "Canvas/WinPanel"));
  int kills = kWave - LevelManager::enemyCOUNT;
  EXPECT_GE(kills, 0);
  EXPECT_LT(kills, kWave);
  // With two kills, for example, this is 500 - 200 + 20 = 320.
  EXPECT_EQ(lm->myGold, 500 - 200 + kills * kBounty);
  EXPECT_EQ(count_alive_enemies(*b), kWave - kills);
  EXPECT_EQ(b->find_first<Warrior>(), nullptr);
  // The tower may outlast the panel for a moment, so it is looked up only after another second.
  b.seconds(1);
  EXPECT_EQ(b.find("Tower"), nullptr);
  EXPECT_GT(b.plays("EnemyAttack"), 0);
}

}  // namespace
}  // namespace lk::test
