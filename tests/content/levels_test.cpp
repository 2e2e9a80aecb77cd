// Each of the thirty battles, run headless for a few seconds without input: its waves are
// counted and releasing, the HUD shows every kind's level-1 button with its price, the tower of
// a fresh profile stands and the pools are full.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/enemy_spawner.h"
#include "battle/level_manager.h"
#include "battle/ui_control.h"
#include "combat/enemy.h"
#include "combat/warrior.h"
#include "content/game_world.h"
#include "projectiles/pools.h"

namespace lk::test {
namespace {

class Levels : public ::testing::TestWithParam<int> {};

TEST_P(Levels, WavesReleaseAndTheHudIsSetUp) {
  const int level = GetParam();
  Game g(static_cast<uint64_t>(level));
  g.w->start(level);
  g.seconds(4);
  ASSERT_EQ(g.errors(), "");

  int quota = 0, released = 0;
  for (EnemySpawner* s : g.w->find_all<EnemySpawner>()) {
    quota += s->enemyCounter;
    released += s->enemyNumber;
  }
  int live = 0;
  for (Enemy* e : g.w->find_all<Enemy>()) live += e != nullptr;
  EXPECT_GT(quota, 0);
  EXPECT_GE(released, 1) << "the first wave starts within a few seconds";
  EXPECT_EQ(live, released) << "nothing is killed without defenders";
  EXPECT_EQ(LevelManager::enemyCOUNT, quota);

  LevelManager* lm = LevelManager::Instance();
  UIControl* hud = UIControl::Instance();
  ASSERT_TRUE(lm && hud);
  EXPECT_EQ(lm->myGoldText->text, std::to_string(lm->myGold));
  EXPECT_TRUE(lm->Tower1 && lm->Tower1->active_self());
  EXPECT_EQ(lm->maxArchersAvailable, 1);
  for (const Ref<Button>* b : {&hud->Archer1, &hud->Warrior1, &hud->Assasin1, &hud->Commander1,
                               &hud->Mage1, &hud->Fairy1, &hud->Totem1})
    EXPECT_TRUE(*b && (*b)->game_object().active_in_hierarchy());
  for (const Ref<Button>* b : {&hud->Archer2, &hud->Warrior4, &hud->Totem3})
    EXPECT_FALSE((*b)->game_object().active_in_hierarchy());
  for (const Ref<Text>* t :
       {&hud->archerPrice, &hud->warriorPrice, &hud->assasinPrice, &hud->commanderPrice,
        &hud->magePrice, &hud->fairyPrice, &hud->totemPrice})
    EXPECT_FALSE((*t)->text.empty());
  EXPECT_EQ(g.get<Text>("Battle/HUD/LevelTitle")->text, "Level " + std::to_string(level));

  EXPECT_EQ(ObjectPool::Instance()->pooledObjects.size(), 50u) << "a fresh profile has arrows";
  EXPECT_EQ(ObjectPoolEnemy::Instance()->pooledObjects.size(), 50u);
  EXPECT_GT(ObjectPoolE5::Instance()->pooledObjects.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(All, Levels, ::testing::Range(1, 31));

// Harder levels field more enemies, ranged ones from the middle of the campaign, a tornado caster
// late, and pay more.
TEST(LevelTable, DifficultyAndRewardGrow) {
  struct Row {
    int quota = 0, reward = 0;
    bool ranged = false, tornado = false;
  };
  std::vector<Row> rows;
  for (int level = 1; level <= 30; ++level) {
    Game g;
    g.w->start(level);
    Row r;
    r.reward = LevelManager::Instance()->reward;
    for (EnemySpawner* s : g.w->find_all<EnemySpawner>()) {
      if (s->enemyCounter <= 0 || !s->enemyPrefab) continue;
      r.quota += s->enemyCounter;
      const Enemy* e = s->enemyPrefab.root->get_component<Enemy>();
      r.ranged = r.ranged || !e->isGroundEnemy;
      r.tornado = r.tornado || (!e->isGroundEnemy && e->attackType == 5);
    }
    rows.push_back(r);
  }
  EXPECT_FALSE(rows[0].ranged);
  EXPECT_TRUE(rows[14].ranged && rows[29].ranged);
  EXPECT_FALSE(rows[9].tornado);
  EXPECT_TRUE(rows[29].tornado);
  EXPECT_GT(rows[29].quota, 3 * rows[0].quota);
  for (int i = 1; i < 30; ++i) EXPECT_GE(rows[i].quota, rows[0].quota) << "level " << i + 1;
  EXPECT_GT(rows[29].reward, 9 * rows[0].reward);  // the first win pays enough for a purchase
}

// From level 25 on casters stand beyond the reach of every archer and mage on the tower, so
// an army of the capped tower kinds alone cannot clear such a level; before 25 none does.
TEST(LevelTable, LateCastersOutrangeTheTowersShooters) {
  Game g;
  g.w->start("MainMenu");
  float tower_reach = 0;
  for (const char* kind : {"archer", "mage"})
    for (int level = 1; level <= 4; ++level) {
      Prefab unit = g.w->content().prefab("units/" + std::string(kind) + std::to_string(level));
      ASSERT_TRUE(unit);
      tower_reach = std::max(tower_reach, unit.root->get_component<Warrior>()->attackRange);
    }
  for (int level = 1; level <= 30; ++level) {
    Game battle;
    battle.w->start(level);
    float reach = 0;
    for (EnemySpawner* s : battle.w->find_all<EnemySpawner>())
      if (s->enemyCounter > 0 && s->enemyPrefab)
        reach = std::max(reach, s->enemyPrefab.root->get_component<Enemy>()->attackRange);
    if (level < 25) {
      EXPECT_LE(reach, tower_reach) << "level " << level;
    } else if (level == 25) {
      EXPECT_GT(reach, tower_reach);
    }
  }
}

}  // namespace
}  // namespace lk::test
