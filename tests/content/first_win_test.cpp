// A new player's first session, by real clicks: the menu of a fresh profile, the level selection,
// the loading screen, a first battle won by deploying through the HUD, the reward collected, and
// the level selection that now offers level 2.
#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "content/game_world.h"
#include "progression/settings.h"

namespace lk::test {
namespace {

constexpr const char* kUnits = "Battle/HUD/UnitBar/";

TEST(FirstWin, FreshProfileWinsLevelOneAndIsOfferedLevelTwo) {
  Game g;
  g.w->start("MainMenu");
  g.seconds(0.5f);
  for (const char* key : {"TowerLevel", "ArcherLevel", "warriorLevel", "kralselections"})
    EXPECT_EQ(g.pref(key), 1) << key;
  EXPECT_EQ(g.pref("Archerprice1"), 100);
  EXPECT_EQ(g.pref("myCurrency"), -999) << "nothing earned yet";

  g.click("Menu/Pages/MainPage/Buttons/Play");
  g.seconds(0.3f);
  ASSERT_TRUE(g.shown("Popups/LevelSelect/Card/lvlpanel1"));
  g.click("Popups/LevelSelect/Card/lvlpanel1/Level1");
  EXPECT_TRUE(g.shown("Popups/Loading"));
  g.seconds(0.2f);
  ASSERT_EQ(g.w->scene_name(), "Level1");

  // An archer on the tower and warriors on the lane, as the gold allows.
  g.click(std::string(kUnits) + "Archer/Level1");
  g.click(std::string(kUnits) + "Warrior/Level1");
  LevelManager* lm = LevelManager::Instance();
  ASSERT_NE(lm, nullptr);
  EXPECT_EQ(lm->spawnedArchers, 1);
  for (int second = 0; second < 180 && !lm->WINPANEL->active_in_hierarchy(); ++second) {
    if (second % 4 == 0) g.click(std::string(kUnits) + "Warrior/Level1");
    g.seconds(1);
  }
  ASSERT_TRUE(lm->WINPANEL->active_in_hierarchy()) << "level 1 is won";
  EXPECT_FALSE(lm->LOSEPANEL->active_in_hierarchy());
  const int reward = lm->reward;
  EXPECT_EQ(g.get<Text>("Battle/Panels/WinPanel/Card/Reward/Amount")->text,
            std::string("+").append(std::to_string(reward)));

  g.click("Battle/Panels/WinPanel/Card/Collect");
  g.w.frames(2);
  ASSERT_EQ(g.w->scene_name(), "MainMenu");
  EXPECT_EQ(g.pref("myCurrency"), reward);
  EXPECT_EQ(g.pref("currentLVL"), 2);
  EXPECT_EQ(Settings::currentLEVEL, 2);

  g.seconds(0.2f);
  g.click("Menu/Pages/MainPage/Buttons/Play");
  g.seconds(0.3f);
  Button* one = g.get<Button>("Popups/LevelSelect/Card/lvlpanel1/Level1");
  Button* two = g.get<Button>("Popups/LevelSelect/Card/lvlpanel1/Level2");
  ASSERT_TRUE(one && two);
  EXPECT_FALSE(one->interactable) << "a passed level is not played again";
  EXPECT_TRUE(two->interactable);
  EXPECT_EQ(g.get<Image>("Popups/LevelSelect/Card/lvlpanel1/Level2")->sprite.asset->name,
            "ui/level_active");
  g.click("Popups/LevelSelect/Card/lvlpanel1/Level2");
  g.seconds(0.2f);
  EXPECT_EQ(g.w->scene_name(), "Level2");
}

}  // namespace
}  // namespace lk::test
