// The keyboard shortcuts of the battle HUD, in the shipped first level: digits press the shown
// unit button of their kind only when a pointer could, Space and P pause like Escape.
#include "battle/hud_shortcuts.h"

#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "battle/ui_control.h"
#include "combat/warrior.h"
#include "content/game_world.h"
#include "menus/refusal_feedback.h"
#include "platform/audio.h"

namespace lk::test {
namespace {

// The first level with this much gold, and what the keys did.
struct Level1Hud {
  void start(int gold) {
    g.w->start("Level1");
    g.w.frames(1);
    lm().myGold = gold;
    UIControl::Instance()->UIUPDATE();
  }
  LevelManager& lm() { return *LevelManager::Instance(); }
  size_t refusal_sounds() {
    size_t n = 0;
    for (const SoundPlay& s : g.w->audio().plays()) n += s.name == "Refuse";
    return n;
  }
  int units() {
    int n = 0;
    for (Warrior* w : g.w->find_all<Warrior>()) n += w != nullptr;
    return n;
  }
  Game g;
};

struct Shortcuts : ::testing::Test, Level1Hud {};

struct KeyCase {
  const char* key;
  int32_t LevelManager::*price;
};

class EachKind : public Shortcuts, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EachKind, DigitDeploysItsKindAndPaysItsPrice) {
  start(1000);
  const int32_t price = lm().*GetParam().price;
  g.key(GetParam().key);
  EXPECT_EQ(units(), 1);
  EXPECT_EQ(lm().myGold, 1000 - price);
}

INSTANTIATE_TEST_SUITE_P(HudOrder, EachKind,
                         ::testing::Values(KeyCase{"1", &LevelManager::Archerprice1},
                                           KeyCase{"2", &LevelManager::Warriorprice1},
                                           KeyCase{"3", &LevelManager::Assasinprice1},
                                           KeyCase{"4", &LevelManager::Commanderprice1},
                                           KeyCase{"5", &LevelManager::Mageprice1},
                                           KeyCase{"6", &LevelManager::Fairyprice1},
                                           KeyCase{"7", &LevelManager::Totemprice1}));

TEST_F(Shortcuts, DigitOfAButtonThatCannotBePressedDoesNothing) {
  start(1000);
  g.key("1");
  ASSERT_EQ(lm().spawnedArchers, 1);
  g.key("1");  // the only archer slot of the first tower is taken
  g.key("5");  // mages share it
  EXPECT_EQ(lm().spawnedArchers, 1);
  EXPECT_EQ(units(), 1);

  lm().myGold = 50;
  UIControl::Instance()->UIUPDATE();
  g.key("2");
  EXPECT_EQ(units(), 1) << "too little gold";
  EXPECT_EQ(lm().myGold, 50);
}

// A digit on a button a press would turn away gets the press's answer: the refusal sound and
// the shake, and still no unit.
TEST(ShortcutRefusal, DigitOfARefusingButtonSoundsAndShakesAsAPressDoes) {
  struct Case {
    const char* name;
    int32_t gold;
    int archers_first;  // archers deployed before, filling the slot
  };
  for (const Case c : {Case{"too little gold", 10, 0}, Case{"no free slot", 1000, 1}}) {
    SCOPED_TRACE(c.name);
    Level1Hud s;
    s.start(c.gold);
    for (int i = 0; i < c.archers_first; ++i) s.g.key("1");
    const int before = s.units();
    const size_t refusals = s.refusal_sounds();
    s.g.key("1");
    EXPECT_EQ(s.units(), before);
    EXPECT_EQ(s.refusal_sounds(), refusals + 1);
    EXPECT_TRUE(s.g.get<RefusalFeedback>("Battle/HUD/UnitBar/Archer/Level1")->shaking());
  }
}

TEST_F(Shortcuts, ShownButtonFollowsTheSavedLevel) {
  g.w->prefs().set_int("warriorLevel", 3);
  start(1000);
  Button* b = HudShortcuts::shown_button(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b, UIControl::Instance()->Warrior3.get());
  g.key("2");
  EXPECT_EQ(units(), 1);
  EXPECT_EQ(HudShortcuts::shown_button(7), nullptr);
}

TEST_F(Shortcuts, SpaceAndPTogglePauseAndKeysWaitBehindThePanel) {
  start(1000);
  for (const char* key : {"Space", "P"}) {
    g.key(key);
    EXPECT_TRUE(lm().PAUSEPANEL->active_in_hierarchy()) << key;
    EXPECT_EQ(g.w->time_scale(), 0) << key;
    g.key("2");
    EXPECT_EQ(units(), 0) << "the pause panel covers the unit buttons";
    EXPECT_EQ(g.w->time_scale(), 0);
    g.key(key);  // a second press resumes, as Continue does
    EXPECT_FALSE(lm().PAUSEPANEL->active_in_hierarchy()) << key;
    EXPECT_EQ(g.w->time_scale(), 1) << key;
  }
  g.key("Escape");
  g.key("P");
  EXPECT_EQ(g.w->time_scale(), 1) << "P resumes a pause Escape made";
}

TEST_F(Shortcuts, PausingKeysDoNothingOverAResultPanel) {
  start(1000);
  lm().Win();
  g.key("P");
  EXPECT_FALSE(lm().PAUSEPANEL->active_in_hierarchy());
  EXPECT_EQ(g.w->time_scale(), 1);
}

TEST_F(Shortcuts, HudPauseButtonTakesTheSamePath) {
  start(1000);
  g.click("Battle/HUD/Pause");
  EXPECT_TRUE(lm().PAUSEPANEL->active_in_hierarchy());
  EXPECT_EQ(g.w->time_scale(), 0);
  g.click("Battle/Panels/PausePanel/Card/Continue");  // too soon after it opened: ignored
  EXPECT_TRUE(lm().PAUSEPANEL->active_in_hierarchy());
  g.w.frames(15);
  g.click("Battle/Panels/PausePanel/Card/Continue");
  EXPECT_FALSE(lm().PAUSEPANEL->active_in_hierarchy());
  EXPECT_EQ(g.w->time_scale(), 1);
}

// A pause key in the frame that the pause panel's way out is released: the way out wins and the
// next scene runs, in every pair of key and button.
TEST(ShortcutRace, APauseKeyWithMenuOrRestartLeavesARunningScene) {
  struct Case {
    const char* key;
    const char* button;
    const char* scene;
  };
  for (const Case c : {Case{"P", "Menu", "MainMenu"}, Case{"Space", "Menu", "MainMenu"},
                       Case{"Escape", "Menu", "MainMenu"}, Case{"P", "Restart", "Level1"},
                       Case{"Space", "Restart", "Level1"}, Case{"Escape", "Restart", "Level1"}}) {
    SCOPED_TRACE(std::string(c.key) + " with " + c.button);
    Game g;
    g.w->start("Level1");
    g.w.frames(1);
    g.key("Escape");
    g.w.frames(15);
    g.w->input().add_event({g.w->frame() + 1,
                            ScriptEvent::Kind::Click,
                            "",
                            std::string("Battle/Panels/PausePanel/Card/") + c.button,
                            {},
                            0});
    g.key(c.key);  // the same frame
    g.w.frames(2);
    EXPECT_EQ(g.w->scene_name(), c.scene);
    EXPECT_EQ(g.w->time_scale(), 1);
    EXPECT_FALSE(g.shown("Battle/Panels/PausePanel"));
    const double t = g.w->time();
    g.w.frames(1);
    EXPECT_GT(g.w->time(), t) << "the next scene runs";
  }
}

// A pause key in the frame of the final kill opens the pause panel over the victory panel (the
// keys are read before the kill lands); the pause keys and Continue still resume.
TEST(ShortcutRace, APauseOverTheVictoryPanelResumes) {
  for (const char* pause : {"P", "Escape"})
    for (const char* resume : {"P", "Space", "Continue"}) {
      SCOPED_TRACE(std::string(pause) + " then " + resume);
      Game g;
      g.w->start("Level1");
      g.w.frames(1);
      LevelManager& lm = *LevelManager::Instance();
      g.key(pause);
      lm.Win();  // the last enemy falls later in that frame
      ASSERT_TRUE(g.shown("Battle/Panels/PausePanel"));
      ASSERT_TRUE(lm.result_shown());
      g.w.frames(15);
      if (std::string(resume) == "Continue")
        g.click("Battle/Panels/PausePanel/Card/Continue");
      else
        g.key(resume);
      EXPECT_FALSE(g.shown("Battle/Panels/PausePanel"));
      EXPECT_EQ(g.w->time_scale(), 1);
      EXPECT_TRUE(lm.result_shown());
      g.key("P");  // over the victory panel alone nothing pauses
      EXPECT_FALSE(g.shown("Battle/Panels/PausePanel"));
      EXPECT_EQ(g.w->time_scale(), 1);
    }
}

// The one rule for every way of pausing: never under a shown panel or on the way to another
// scene.
TEST_F(Shortcuts, ABattleMayPauseOnlyWithNoPanelAndNoSceneChangePending) {
  start(1000);
  EXPECT_TRUE(lm().may_pause());
  lm().PAUSEPANEL->set_active(true);
  EXPECT_FALSE(lm().may_pause()) << "already paused";
  lm().CONTINUE();
  lm().Lose();
  EXPECT_FALSE(lm().may_pause()) << "a result panel";
  start(1000);
  ASSERT_TRUE(lm().may_pause());
  g.w->load_scene("MainMenu");
  EXPECT_FALSE(lm().may_pause()) << "a scene change pending";
  lm().pause();
  EXPECT_EQ(g.w->time_scale(), 1);
  EXPECT_FALSE(lm().PAUSEPANEL->active_in_hierarchy());
}

// Leaving a paused battle through its panel resumes time first, so the next scene runs.
TEST_F(Shortcuts, MenuFromThePausePanelDoesNotOpenFrozen) {
  start(1000);
  g.key("Space");
  g.w.frames(15);
  g.click("Battle/Panels/PausePanel/Card/Menu");
  g.w.frames(2);
  EXPECT_EQ(g.w->scene_name(), "MainMenu");
  EXPECT_EQ(g.w->time_scale(), 1);
}

}  // namespace
}  // namespace lk::test
