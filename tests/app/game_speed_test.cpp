// Game speed: a faster battle is the same battle in fewer pictures. Frames keep the normal frame
// time, a picture of N frames takes the window's input in its first frame only, and the choice
// is kept and shown on the HUD.
#include "battle/game_speed.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/picture_group.h"
#include "battle/level_manager.h"
#include "content/game_world.h"
#include "platform/ads.h"

namespace lk::test {
namespace {

namespace fs = std::filesystem;

TEST(PictureGroup, PollsTheFirstAndPresentsTheLastFrameOfEachPicture) {
  struct Case {
    int speed;
    const char* polls;     // per game frame: 'p' polled, '.' not
    const char* presents;  // 'x' presented, '.' not
  };
  const Case cases[] = {{1, "pppppp", "xxxxxx"}, {2, "p.p.p.", ".x.x.x"}, {3, "p..p..", "..x..x"}};
  for (const Case& c : cases) {
    PictureGroup pacer;
    std::string polls, presents;
    for (int f = 0; f < 6; ++f) {
      polls += pacer.polls() ? 'p' : '.';
      presents += pacer.advance(c.speed) ? 'x' : '.';
    }
    EXPECT_EQ(polls, c.polls) << c.speed << "x";
    EXPECT_EQ(presents, c.presents) << c.speed << "x";
  }
}

TEST(PictureGroup, ASlowerSpeedEndsThePictureAtOnce) {
  PictureGroup pacer;
  EXPECT_FALSE(pacer.advance(3));
  EXPECT_TRUE(pacer.advance(1)) << "a battle at 3x left for the menu";
  EXPECT_TRUE(pacer.polls());
}

TEST(GameSpeed, TheMenuRunsAt1xAndOddEntriesRead1) {
  Game g;
  g.w->prefs().set_int("gameSpeed", 3);
  g.w->start("MainMenu");
  g.w.frames(1);
  EXPECT_EQ(speed::current(*g.w), 1);
  g.w->start(1);
  g.w.frames(1);
  EXPECT_EQ(speed::current(*g.w), 3);
  for (int odd : {0, 4, -1}) {
    g.w->prefs().set_int("gameSpeed", odd);
    EXPECT_EQ(speed::current(*g.w), 1) << odd;
  }
}

TEST(GameSpeed, ButtonAndKeyFCycleAndKeepTheChoice) {
  Game g;
  g.w->start(1);
  g.w.frames(2);
  Text* label = g.get<Text>("Battle/HUD/Speed/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "1x");
  g.click("Battle/HUD/Speed");
  EXPECT_EQ(g.pref("gameSpeed"), 2);
  EXPECT_EQ(label->text, "2x");
  g.key("F");
  EXPECT_EQ(g.pref("gameSpeed"), 3);
  g.key("F");
  EXPECT_EQ(g.pref("gameSpeed"), 1);
  EXPECT_EQ(label->text, "1x");
  EXPECT_EQ(g.w->time_scale(), 1) << "the speed never touches the time scale";
  g.w->prefs().set_int("gameSpeed", 2);
  g.w->start(2);
  g.w.frames(2);
  EXPECT_EQ(g.get<Text>("Battle/HUD/Speed/Label")->text, "2x") << "kept for every battle";
}

// The window loop at 3x with a real pointer: a press and a release polled once each reach one
// game frame each, so the archer is deployed once.
TEST(GameSpeed, OnePressAt3xDeploysOnce) {
  Game g;
  g.w->prefs().set_int("gameSpeed", 3);
  g.w->start(1);
  g.w.frames(1);
  LevelManager::Instance()->myGold = 5000;
  Vec2 at;
  ASSERT_TRUE(g.w->ui().screen_center(*g.at("Battle/HUD/UnitBar/Archer/Level1"), at));
  PictureGroup pacer;
  int pictures = 0;
  for (int frame = 0; frame < 12; ++frame) {
    if (pacer.polls()) {
      if (pictures == 0) g.w->input().feed({}, {at, true, false, false});
      if (pictures == 1) g.w->input().feed({}, {at, false, true, false});
      ++pictures;
    }
    pacer.advance(speed::current(*g.w));
    g.w.frames(1);
  }
  EXPECT_EQ(pictures, 4);
  EXPECT_EQ(LevelManager::Instance()->spawnedArchers, 1);
}

// The clocks a player reads as real time last the same wall time at every speed: at N x a
// picture stands for N game frames, so each runs N times as many frames.
TEST(GameSpeed, TheClickGuardLastsAQuarterSecondOfWallTime) {
  for (int speed = 1; speed <= speed::kMax; ++speed) {
    SCOPED_TRACE(std::to_string(speed) + "x");
    Game g;
    g.w->prefs().set_int("gameSpeed", speed);
    g.w->start(1);
    g.w.frames(1);
    g.click("Battle/HUD/Pause");
    Button* resume = g.get<Button>("Battle/Panels/PausePanel/Card/Continue");
    ASSERT_NE(resume, nullptr);
    int frames = 0;
    for (; frames < 200 && !g.w->ui().takes_click(*resume); ++frames) g.w.frames(1);
    EXPECT_EQ(frames, 15 * speed);
  }
}

struct Watcher : AdsListener {
  bool done = false;
  void on_ads_finished(const std::string&, AdResult) override { done = true; }
};

TEST(GameSpeed, TheTestAdvertCountsWallSeconds) {
  for (int speed = 1; speed <= speed::kMax; ++speed) {
    SCOPED_TRACE(std::to_string(speed) + "x");
    EngineConfig cfg;
    cfg.assets_root = cfg.fallback_root = LK_DEFAULT_ASSETS;
    cfg.log_echo = false;
    cfg.advert_countdown = true;
    Engine e(test_registry(), cfg);
    e.prefs().set_int("gameSpeed", speed);
    e.start(1);
    e.run_frame(1.0f / 60);
    Watcher watcher;
    ASSERT_TRUE(e.ads().is_ready("rewardedVideo"));
    e.ads().show("rewardedVideo", watcher);
    int frames = 0;
    for (; frames < 2000 && !watcher.done; ++frames) e.run_frame(1.0f / 60);
    EXPECT_NEAR(frames, 300 * speed, 2);
  }
}

nlohmann::json run_dump(const fs::path& dir, int speed) {
  const fs::path dump = dir / ("dump" + std::to_string(speed) + ".json");
  const std::string cmd = std::string(LK_LANEKEEP_BIN) +
                          " --headless --level 1 --seed 5 --seconds 20 --bot greedy"
                          " --pref gameSpeed=" +
                          std::to_string(speed) + " --dump " + dump.string() + " 2>/dev/null";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  nlohmann::json j = nlohmann::json::parse(std::ifstream(dump));
  // The speed shows only in its own entry and on its own label.
  j["prefs"].erase("gameSpeed");
  for (nlohmann::json& o : j["objects"])
    if (o["path"] == "Battle/HUD/Speed/Label") o.erase("components");
  return j;
}

TEST(GameSpeed, ABattleAt2xIsFrameForFrameTheBattleAt1x) {
  const fs::path dir = fs::temp_directory_path() / ("lk-speed-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const nlohmann::json one = run_dump(dir, 1);
  const nlohmann::json two = run_dump(dir, 2);
  EXPECT_EQ(one["frame"], 1200);
  EXPECT_EQ(two["frame"], 1200);
  EXPECT_TRUE(one == two) << "the dumps differ";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lk::test
