// Feedback on presses: a deployment sounds and flashes; a press that its button turns away
// sounds a refusal and shakes the button, and leaves its interactable flag as it was.
#include "menus/refusal_feedback.h"

#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "battle/ui_control.h"
#include "content/game_world.h"
#include "platform/audio.h"
#include "progression/settings.h"

namespace lk::test {
namespace {

// Counts the entries in the audio record that carry exactly this name; each comparison adds 0 or
// 1. Nothing here clears the record, so counts run from the start of the Game: the level test
// expects 1 refusal, then 2.
int plays(Game& g, const std::string& name) {
  int n = 0;
  for (const SoundPlay& s : g.w->audio().plays()) n += s.name == name;
  return n;
}

constexpr const char* kArcher = "Battle/HUD/UnitBar/Archer/Level1";

TEST(Feedback, DeployingSoundsAndFlashesOnce) {
  Game g;
  g.w->start(1);
  g.w.frames(1);
  g.click(kArcher);
  EXPECT_EQ(LevelManager::Instance()->spawnedArchers, 1);
  EXPECT_EQ(plays(g, "Deploy"), 1);
  int flashes = 0;
  // Adds 1 for an object that has the name and is not already on its way out.
  for (GameObject* o : g.w->objects()) flashes += o->name() == "DeployEffect" && !o->destroying();
  EXPECT_EQ(flashes, 1);
  g.seconds(0.5f);
  flashes = 0;
  for (GameObject* o : g.w->objects()) flashes += o->name() == "DeployEffect" && !o->destroying();
  EXPECT_EQ(flashes, 0) << "the flash is short";
}

TEST(Feedback, AnUnaffordableUnitButtonRefusesAndShakesButStaysOff) {
  Game g;
  g.w->start(1);
  g.w.frames(1);
  // Gold is written straight into the field, so UIUPDATE is called by hand before the button's
  // flag is read.
  LevelManager::Instance()->myGold = 10;
  UIControl::Instance()->UIUPDATE();
  Button* button = g.get<Button>(kArcher);
  RectTransform* rect = g.get<RectTransform>(kArcher);
  // A copy, taken before the click, so the shaken position has something fixed to be compared
  // with.
  const Vec2 rest = rect->anchoredPosition;
  ASSERT_FALSE(button->interactable);
  g.click(kArcher);
  EXPECT_EQ(LevelManager::Instance()->spawnedArchers, 0);
  EXPECT_EQ(plays(g, "Refuse"), 1);
  EXPECT_FALSE(button->interactable);
  EXPECT_TRUE(g.get<RefusalFeedback>(kArcher)->shaking());
  g.w.frames(3);
  EXPECT_NE(rect->anchoredPosition.x, rest.x) << "it shakes";
  // With the 3 frames above, this outlasts the shake. The exact comparisons then demand that the
  // button is back at its rest position, with no drift left over.
  g.w.frames(RefusalFeedback::kShakeFrames);
  EXPECT_EQ(rect->anchoredPosition.x, rest.x);
  EXPECT_EQ(rect->anchoredPosition.y, rest.y);
  EXPECT_EQ(plays(g, "Deploy"), 0);
}

TEST(Feedback, APassedOrLockedLevelRefusesAndTheCurrentOneDoesNot) {
  Game g;
  // Set before the scene starts, so level 2 is the current one: level 1 is passed and level 3 is
  // locked.
  g.w->prefs().set_int("currentLVL", 2);
  g.w->start("MainMenu");
  g.seconds(0.5f);
  g.click("Menu/Pages/MainPage/Buttons/Play");
  g.seconds(0.5f);
  const std::string page = "Popups/LevelSelect/Card/lvlpanel1/";
  g.click(page + "Level1");
  EXPECT_EQ(plays(g, "Refuse"), 1) << "passed";
  g.click(page + "Level3");
  EXPECT_EQ(plays(g, "Refuse"), 2) << "locked";
  EXPECT_FALSE(g.get<Button>(page + "Level3")->interactable);
  g.click(page + "Level2");
  EXPECT_EQ(plays(g, "Refuse"), 2) << "the current level loads";
  g.seconds(0.5f);
  EXPECT_EQ(g.w->scene_name(), "Level2");
}

}  // namespace
}  // namespace lk::test
