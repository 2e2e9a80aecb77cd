// The enemy bar's numbers: the enemies still to be killed out of the level's count.
#include "combat/enemy_count_label.h"

#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "content/game_world.h"

namespace lk::test {
namespace {

TEST(EnemyCountLabel, ShowsRemainingOfTheLevelsCountAndNeverBelowZero) {
  Game g;
  g.w->start(2);  // 8 grunts and 2 knights
  g.w.frames(2);
  Text* count = g.get<Text>("Battle/HUD/EnemyBar/Count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text, "10 / 10");
  LevelManager::enemyCOUNT = 7;
  g.w.frames(1);
  EXPECT_EQ(count->text, "7 / 10");
  LevelManager::enemyCOUNT = -2;  // an uncounted enemy died after the last counted one
  g.w.frames(1);
  EXPECT_EQ(count->text, "0 / 10");
}

}  // namespace
}  // namespace lk::test
