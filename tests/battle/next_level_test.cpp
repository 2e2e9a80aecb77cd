// The victory panel's Next: pays and stores as Collect does, then plays the following level, or
// returns to the menu after the last one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "battle/level_manager.h"
#include "content/game_world.h"
#include "platform/audio.h"
#include "progression/settings.h"

namespace lk::test {
namespace {

struct Outcome {
  std::string scene;
  int32_t currency, level;
  size_t clicks;
};

// Wins build index `level` from a profile holding 40 currency and leaves by `button`.
Outcome leave_won_level(int level, const std::string& button) {
  Game g;
  g.w->prefs().set_int("myCurrency", 40);
  g.w->start(level);
  g.w.frames(2);
  LevelManager* lm = LevelManager::Instance();
  const int32_t reward = lm->reward;
  lm->Win();
  g.seconds(0.3f);
  g.click("Battle/Panels/WinPanel/Card/" + button);
  EXPECT_EQ(g.w->time_scale(), 1);
  size_t clicks = 0;
  for (const SoundPlay& s : g.w->audio().plays()) clicks += s.name == "SCIFIBUTTON";
  g.w.frames(1);
  Outcome out{g.w->scene_name(), g.pref("myCurrency") - 40 - reward, g.pref("currentLVL"), clicks};
  Settings::myCurrency = 0;
  return out;
}

TEST(NextLevel, PaysLikeCollectAndPlaysTheFollowingLevel) {
  const Outcome collect = leave_won_level(3, "Collect");
  const Outcome next = leave_won_level(3, "Next");
  EXPECT_EQ(collect.scene, "MainMenu");
  EXPECT_EQ(next.scene, "Level4") << "no menu frame between";
  EXPECT_EQ(next.currency, 0) << "the reward is paid once";
  EXPECT_EQ(collect.currency, 0);
  EXPECT_EQ(next.level, 4);
  EXPECT_EQ(collect.level, 4);
  EXPECT_EQ(next.clicks, 1u);
  EXPECT_EQ(collect.clicks, 1u);
}

TEST(NextLevel, AfterTheLastLevelReturnsToTheMenu) {
  const Outcome next = leave_won_level(30, "Next");
  EXPECT_EQ(next.scene, "MainMenu");
  EXPECT_EQ(next.level, 31);
  EXPECT_EQ(next.currency, 0);
}

// The level after the won one cannot be read: the victory panel stays, and neither more presses
// of Next nor a later Collect pay again.
TEST(NextLevel, AWinPaysOnceWhenTheNextLevelFailsToLoad) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("lk-next-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes" / "Level4.json") << "{";
  World w(root.string());
  auto click = [&](const std::string& button) {
    w->input().add_event({w->frame() + 1,
                          ScriptEvent::Kind::Click,
                          "",
                          "Battle/Panels/WinPanel/Card/" + button,
                          {},
                          0});
    w.frames(2);
  };
  w->prefs().set_int("myCurrency", 40);
  w->start(3);
  w.frames(2);
  LevelManager* lm = LevelManager::Instance();
  const int32_t reward = lm->reward;
  ASSERT_GT(reward, 0);
  lm->Win();
  w.frames(18);
  for (int press = 0; press < 5; ++press) click("Next");
  EXPECT_EQ(w->scene_name(), "Level3");
  EXPECT_EQ(w->prefs().get_int("myCurrency"), 40 + reward);
  EXPECT_EQ(w->prefs().get_int("currentLVL"), 4);
  click("Collect");
  EXPECT_EQ(w->scene_name(), "MainMenu");
  EXPECT_EQ(w->prefs().get_int("myCurrency"), 40 + reward);
  Settings::myCurrency = 0;
  fs::remove_all(root);
}

}  // namespace
}  // namespace lk::test
