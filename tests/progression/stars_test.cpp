// Star ratings: thresholds by the tower's share of its starting health, the best rating kept,
// and the labels of the victory panel, the level selection and the menu.
#include "progression/stars.h"

#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "combat/player_health.h"
#include "content/game_world.h"
#include "progression/settings.h"

namespace lk::test {
namespace {

TEST(Stars, RatingByTheTowersShareOfItsStartingHealth) {
  struct Case {
    int64_t now, start;
    int stars;
  };
  const Case cases[] = {
      {300, 300, 3}, {200, 300, 3}, {199, 300, 2}, {100, 300, 2}, {99, 300, 1},
      {1, 300, 1},   {0, 300, 1},   {-5, 300, 1},  {450, 300, 3},  // share capped at 1
      {2, 3, 3},     {1, 3, 2},     {10, 0, 3},  // no starting health counts as unharmed
  };
  for (const Case& c : cases)
    EXPECT_EQ(stars::rating(c.now, c.start), c.stars) << c.now << " of " << c.start;
}

TEST(Stars, TheBestRatingIsKeptAndNeverLowered) {
  World w(LK_DEFAULT_ASSETS, 7);
  PrefStore& prefs = w->prefs();
  stars::keep_best(prefs, 4, 2);
  EXPECT_EQ(prefs.get_int("stars4"), 2);
  stars::keep_best(prefs, 4, 1);
  EXPECT_EQ(prefs.get_int("stars4"), 2);
  stars::keep_best(prefs, 4, 3);
  EXPECT_EQ(prefs.get_int("stars4"), 3);
  stars::keep_best(prefs, 2, 1);
  EXPECT_EQ(stars::total(prefs, 30), 4);
  EXPECT_EQ(stars::text(2), "\u2605\u2605\u2606");
}

// Level 1 won with the tower at `share_percent` of its starting health, then collected.
void win_level_one(Game& g, int share_percent) {
  g.w->start(1);
  g.w.frames(2);
  LevelManager* lm = LevelManager::Instance();
  ASSERT_NE(lm, nullptr);
  playerHealth* tower = g.get<playerHealth>("Battle/World/Tower1");
  ASSERT_NE(tower, nullptr);
  tower->currentHealth = tower->currentHealth * share_percent / 100;
  lm->Win();
  g.seconds(0.3f);
}

TEST(Stars, TheVictoryPanelShowsTheStarsAndCollectingKeepsTheBest) {
  Game g;
  win_level_one(g, 50);
  EXPECT_EQ(g.get<Text>("Battle/Panels/WinPanel/Card/Stars")->text, stars::text(2));
  g.click("Battle/Panels/WinPanel/Card/Collect");
  g.w.frames(2);
  EXPECT_EQ(g.pref("stars1"), 2);

  win_level_one(g, 10);
  EXPECT_EQ(g.get<Text>("Battle/Panels/WinPanel/Card/Stars")->text, stars::text(1));
  g.click("Battle/Panels/WinPanel/Card/Collect");
  g.w.frames(2);
  EXPECT_EQ(g.pref("stars1"), 2) << "a worse win keeps the best";

  ASSERT_EQ(g.w->scene_name(), "MainMenu");
  g.seconds(0.5f);
  EXPECT_EQ(g.get<Text>("TopBar/Stars/Amount")->text, "\u2605 2 / 90");
  g.click("Menu/Pages/MainPage/Buttons/Play");
  g.seconds(0.3f);
  EXPECT_EQ(g.get<Text>("Popups/LevelSelect/Card/lvlpanel1/Level1/Stars")->text, stars::text(2));
  EXPECT_EQ(g.get<Text>("Popups/LevelSelect/Card/lvlpanel1/Level2/Stars")->text, "")
      << "the current level has no rating yet";
  Settings::myCurrency = 0;
}

TEST(Stars, AnUnharmedTowerWithAKingsBonusEarnsThree) {
  Game g;
  g.w->prefs().set_int("kralselections", 3);  // the king that adds 50 to the tower
  win_level_one(g, 100);
  EXPECT_EQ(LevelManager::Instance()->earned_stars(), 3);
}

}  // namespace
}  // namespace lk::test
