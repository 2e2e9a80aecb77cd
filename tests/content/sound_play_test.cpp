// Ordinary, impatient play on the shipped content never freezes the game, loses progress or pays
// twice: pauses over result panels, quick presses, battles started without the menu, balances
// near the top of the range, adverts answered after their scene is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "battle/level_manager.h"
#include "content/game_world.h"
#include "platform/ads.h"
#include "progression/settings.h"

namespace lk::test {
namespace {

constexpr const char* kWin = "Battle/Panels/WinPanel/Card/";
constexpr const char* kPlay = "Menu/Pages/MainPage/Buttons/Play";
constexpr const char* kPage1 = "Popups/LevelSelect/Card/lvlpanel1/";

// Level 1 with the win panel up for longer than a fresh panel's guard.
LevelManager& won_level_one(Game& g) {
  // The battle is started directly and Win() called instead of fighting, so a test must store its
  // prefs before calling this. The half second is 30 frames.
  g.w->start("Level1");
  g.w.frames(2);
  LevelManager& lm = *LevelManager::Instance();
  lm.Win();
  g.seconds(0.5f);
  return lm;
}

TEST(SoundPlay, PauseKeysDoNothingOverAResultPanelAndCollectLeavesTimeRunning) {
  for (const char* key : {"Escape", "P", "Space"}) {
    SCOPED_TRACE(key);
    Game g;
    LevelManager& lm = won_level_one(g);
    g.key(key);
    EXPECT_FALSE(lm.PAUSEPANEL->active_self());
    EXPECT_EQ(g.w->time_scale(), 1);
    g.click(std::string(kWin) + "Collect");
    g.w.frames(2);
    ASSERT_EQ(g.w->scene_name(), "MainMenu");
    EXPECT_EQ(g.w->time_scale(), 1);
    // A battle left with a time scale of 0 would leave the menu frozen although frames still run,
    // so the clock itself is compared across 30 frames.
    const double before = g.w->time();
    g.seconds(0.5f);
    EXPECT_GT(g.w->time(), before);
  }
}

TEST(SoundPlay, EveryWayOutOfABattleContinuesFirstAndThePausePanelDrawsOnTop) {
  Game g;
  g.w->start("Level1");
  g.w.frames(1);
  int exits = 0;
  for (Behaviour* behaviour : g.w->instances(*type_of<Button>())) {
    auto* b = static_cast<Button*>(behaviour);
    bool leaves = false;
    // The bindings are read as data and nothing is clicked, since a click on one of these buttons
    // would leave the scene being examined.
    for (const Binding& bind : b->onClick)
      if (bind.op && (bind.op->name == "MAINMENU" || bind.op->name == "RESTARTLEVEL" ||
                      bind.op->name == "loadLevel" || bind.op->name == "EarnRewards"))
        leaves = true;
    if (!leaves) continue;
    ++exits;
    ASSERT_FALSE(b->onClick.empty());
    // Position matters: CONTINUE has to stand ahead of the operation that leaves, so time runs
    // again before the scene is given up.
    EXPECT_EQ(b->onClick.front().op->name, "CONTINUE") << b->game_object().path();
  }
  // A lower bound, so that the loop cannot pass by finding no such button.
  EXPECT_GE(exits, 5);
  LevelManager& lm = *LevelManager::Instance();
  const auto& panels = lm.PAUSEPANEL->parent()->children();
  // Sibling order stands for draw order, a later child covering an earlier one. A panel that is
  // not a sibling yields end(), which no position exceeds, so the comparison then fails.
  auto index = [&](const GameObject* o) { return std::find(panels.begin(), panels.end(), o); };
  EXPECT_GT(index(lm.PAUSEPANEL.get()), index(lm.WINPANEL.get()));
  EXPECT_GT(index(lm.PAUSEPANEL.get()), index(lm.LOSEPANEL.get()));
}

TEST(SoundPlay, CollectingAnOldLevelNeverLowersTheNextLevel) {
  Game g;
  // Winning level 1 would by itself offer level 2. The stored 10 has to survive that.
  g.w->prefs().set_int("currentLVL", 10);
  won_level_one(g);
  g.click(std::string(kWin) + "Collect");
  g.w.frames(2);
  EXPECT_EQ(g.pref("currentLVL"), 10);
}

TEST(SoundPlay, APressOnAPassedOrLockedLevelLoadsNothingBeforeItsLookIsSet) {
  Game g;
  g.w->prefs().set_int("currentLVL", 10);
  g.w->start("MainMenu");
  g.seconds(0.5f);
  g.click(kPlay);
  // Inside the tenth of a second before the buttons take their look, as a bound press would.
  for (const char* level : {"Level1", "Level11"}) {
    // With currentLVL at 10, Level1 is passed and Level11 is still locked. The click on Play ran
    // one frame, so this is about a sixtieth of a second after the panel opened.
    Button* b = g.get<Button>(std::string(kPage1) + level);
    ASSERT_NE(b, nullptr);
    // Calls the button directly, without the pointer routing and the extra frame of g.click.
    b->click();
  }
  g.seconds(0.5f);
  EXPECT_EQ(g.w->scene_name(), "MainMenu");
  EXPECT_FALSE(g.shown("Popups/Loading"));
}

TEST(SoundPlay, ADoubleClickOnPlayStartsNoLevel) {
  Game g;
  g.w->start("MainMenu");
  g.seconds(0.5f);
  // Points of the level selection's fifth button, then one of them on Play's edge.
  g.click(kPlay);
  const std::string five = std::string(kPage1) + "Level5";
  Vec2 centre;
  ASSERT_TRUE(g.w->ui().screen_center(*g.at(five), centre));
  auto under = [&](Vec2 p, const std::string& path) {
    // The hit image may be a child of the button, so its path is compared by prefix.
    Image* img = g.w->ui().hit(p);
    return img && img->game_object().path().starts_with(path);
  };
  // The scan covers a square of 240 by 240 in steps of 4, 61 points a side. It must run while the
  // selection is open, because hit() answers for what is on screen now.
  std::vector<Vec2> on_five;
  for (float dx = -120; dx <= 120; dx += 4)
    for (float dy = -120; dy <= 120; dy += 4)
      if (under(centre + Vec2{dx, dy}, five)) on_five.push_back(centre + Vec2{dx, dy});
  // With the selection closed, the same points can be tested against Play underneath it.
  g.at("Popups/LevelSelect")->set_active(false);
  g.seconds(0.5f);
  auto edge_it =
      std::find_if(on_five.begin(), on_five.end(), [&](Vec2 p) { return under(p, kPlay); });
  ASSERT_NE(edge_it, on_five.end());
  const Vec2 edge = *edge_it;
  for (int press = 0; press < 2; ++press) {
    // Press carries a point instead of a path, so the same spot is pressed twice: first it meets
    // Play, then Level5, which has appeared there two frames later.
    g.w->input().add_event({g.w->frame() + 1, ScriptEvent::Kind::Press, "", "", edge, 0});
    g.w.frames(2);
  }
  g.seconds(0.5f);
  EXPECT_EQ(g.w->scene_name(), "MainMenu");
  EXPECT_TRUE(g.shown("Popups/LevelSelect"));
}

TEST(SoundPlay, ABattleStartedWithoutTheMenuAddsToTheSavedCurrency) {
  Game g;
  g.w->prefs().set_int("myCurrency", 5000);
  LevelManager& lm = won_level_one(g);
  // Copied before the click, because Collect replaces the battle scene and lm refers to an object
  // of that scene.
  const int reward = lm.reward;
  g.click(std::string(kWin) + "Collect");
  g.w.frames(2);
  EXPECT_EQ(g.pref("myCurrency"), 5000 + reward);
  EXPECT_EQ(Settings::myCurrency, 5000 + reward);
}

TEST(SoundPlay, PayoutsNearTheTopOfTheRangeSaturate) {
  Game g;
  // Leaves room for 10 more. A larger reward would overflow a plain int addition, and the balance
  // must stop at INT_MAX.
  g.w->prefs().set_int("myCurrency", INT_MAX - 10);
  won_level_one(g);
  g.click(std::string(kWin) + "Collect");
  g.w.frames(2);
  EXPECT_EQ(g.pref("myCurrency"), INT_MAX);
  g.seconds(0.5f);
  EXPECT_EQ(g.get<Text>("TopBar/Currency/Amount")->text, std::to_string(INT_MAX));
}

TEST(SoundPlay, DoubleRewardThenAQuickCollectDoublesAndTheMenuPaysNothing) {
  Game g;
  LevelManager& lm = won_level_one(g);
  const int reward = lm.reward;
  g.click(std::string(kWin) + "Double");
  g.w.frames(5);
  g.click(std::string(kWin) + "Collect");  // taken by the advert on screen
  // 90 frames, enough for an advert that answers after a second.
  g.seconds(1.5f);
  // Collect exists only in the battle, so it is pressed again only if the first press did not
  // already lead to the menu.
  if (g.w->scene_name() != "MainMenu") g.click(std::string(kWin) + "Collect");
  g.seconds(2);
  ASSERT_EQ(g.w->scene_name(), "MainMenu");
  // The profile starts with nothing earned, so the total tells the cases apart: one reward means
  // the doubling was lost, three that the menu paid as well.
  EXPECT_EQ(g.pref("myCurrency"), 2 * reward);
}

TEST(SoundPlay, ADoubleClickOnUpgradeBuysOneLevel) {
  Game g;
  g.w->prefs().set_int("myCurrency", 100000);
  g.w->start("MainMenu");
  g.seconds(0.5f);
  g.click("Menu/Pages/MainPage/Buttons/Market");
  g.seconds(0.5f);
  g.click("Menu/Pages/MarketPage/Archer/Open");
  g.seconds(0.5f);
  ASSERT_TRUE(g.shown("Menu/Pages/MarketPage/Details/b1"));
  g.click("Menu/Pages/MarketPage/Details/b1/Card/Upgrade");
  g.w.frames(2);
  ASSERT_TRUE(g.shown("Menu/Pages/MarketPage/Details/b2"));
  // This press comes three frames after the first and lands on the next level's card, which has
  // just replaced b1. It must not buy, so the level stays at 2.
  g.click("Menu/Pages/MarketPage/Details/b2/Card/Upgrade");
  EXPECT_EQ(g.pref("ArcherLevel"), 2);
  g.seconds(0.5f);
  g.click("Menu/Pages/MarketPage/Details/b2/Card/Upgrade");
  EXPECT_EQ(g.pref("ArcherLevel"), 3) << "a deliberate second press still buys";
}

}  // namespace
}  // namespace lk::test
