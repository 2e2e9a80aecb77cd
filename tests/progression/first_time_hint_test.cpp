// First-time hints of a fresh profile: each shows once, until what it points at is done.
#include "progression/first_time_hint.h"

#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "content/game_world.h"
#include "progression/settings.h"

namespace lk::test {
namespace {

// Starts scenes in a game world and checks when the hint objects show, depending on saved progress
// and on a click on the button each one points at. What has been seen is kept in the hintsSeen
// preference, so starting the same scene again within one Game no longer shows its hint. The last
// test compares the screen positions of arrows and buttons.
TEST(FirstTimeHint, TheFirstBattlePointsAtTheArcherUntilADeployment) {
  Game g;
  g.w->start(1);
  g.w.frames(2);
  EXPECT_TRUE(g.shown("Battle/HUD/DeployHint"));
  g.click("Battle/HUD/UnitBar/Archer/Level1");
  g.w.frames(1);
  EXPECT_FALSE(g.shown("Battle/HUD/DeployHint"));
  EXPECT_EQ(g.pref("hintsSeen"), 1);
  g.w->start(1);
  g.w.frames(2);
  EXPECT_FALSE(g.shown("Battle/HUD/DeployHint")) << "shown once";
  g.w->start(2);
  g.w.frames(2);
  EXPECT_FALSE(g.shown("Battle/HUD/DeployHint")) << "only the first level";
}

TEST(FirstTimeHint, AfterTheFirstWinTheMenuPointsAtTheMarketUntilItOpens) {
  Game g;
  g.w->start("MainMenu");
  g.seconds(0.3f);
  EXPECT_FALSE(g.shown("Menu/Pages/MainPage/Buttons/MarketHint")) << "nothing won yet";
  g.w->prefs().set_int("currentLVL", 2);
  g.w->start("MainMenu");
  g.seconds(0.3f);
  EXPECT_TRUE(g.shown("Menu/Pages/MainPage/Buttons/MarketHint"));
  g.click("Menu/Pages/MainPage/Buttons/Market");
  g.w.frames(1);
  EXPECT_FALSE(g.shown("Menu/Pages/MainPage/Buttons/MarketHint"));
  // Not a count: this is the only hint seen in this profile, yet the value is 2, where the
  // archer's hint left 1.
  EXPECT_EQ(g.pref("hintsSeen"), 2);
  g.w->start("MainMenu");
  g.seconds(0.3f);
  EXPECT_FALSE(g.shown("Menu/Pages/MainPage/Buttons/MarketHint")) << "shown once";
  // This static value outlives the Game, so it is put back to 1 for the tests that follow.
  Settings::currentLEVEL = 1;
}

// The arrow of each hint stands over the middle of the button it names, not beside it.
TEST(FirstTimeHint, EachArrowStandsOverTheButtonItNames) {
  struct Case {
    int scene;
    const char* arrow;
    const char* button;
  };
  const Case cases[] = {
      {1, "Battle/HUD/DeployHint/Arrow", "Battle/HUD/UnitBar/Archer/Level1"},
      {0, "Menu/Pages/MainPage/Buttons/MarketHint/Arrow", "Menu/Pages/MainPage/Buttons/Market"},
  };
  for (const Case& c : cases) {
    Game g;
    // The market hint needs a first win, which level 2 stands for; the battle's hint shows in
    // scene 1 all the same.
    g.w->prefs().set_int("currentLVL", 2);
    g.w->start(c.scene);
    g.seconds(0.3f);
    GameObject* arrow = g.at(c.arrow);
    GameObject* button = g.at(c.button);
    ASSERT_NE(arrow, nullptr) << c.arrow;
    ASSERT_NE(button, nullptr) << c.button;
    Vec2 a, b;
    ASSERT_TRUE(g.w->ui().screen_center(*arrow, a)) << c.arrow;
    ASSERT_TRUE(g.w->ui().screen_center(*button, b)) << c.button;
    EXPECT_NEAR(a.x, b.x, 12) << c.arrow;
    // Screen y grows downwards, so the smaller y is the higher place.
    EXPECT_LT(a.y, b.y) << c.arrow << " above";
    Settings::currentLEVEL = 1;
  }
}

}  // namespace
}  // namespace lk::test
