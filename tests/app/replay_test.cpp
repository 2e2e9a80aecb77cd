// Recordings through the real binary: the replay of a scripted run, of every built-in player's
// run and of a window run gives the identical state dump; a recording is also an input script;
// a replay keeps a load waiting to the frame it was recorded at.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct Tmp {
  fs::path dir =
      fs::temp_directory_path() / ("lk-replay-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Tmp() { fs::create_directories(dir); }
  ~Tmp() { fs::remove_all(dir); }
  std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

std::string slurp(const std::string& path) {
  std::stringstream ss;
  ss << std::ifstream(path).rdbuf();
  return ss.str();
}

// Runs the binary; on failure the message carries its stderr.
::testing::AssertionResult run(const std::string& args, const Tmp& tmp,
                               const std::string& env = "") {
  const std::string err = tmp / "err.txt";
  const std::string cmd = env + " " + LK_LANEKEEP_BIN + " " + args + " 2>" + err + " >/dev/null";
  int status = std::system(cmd.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << cmd << "\n" << slurp(err);
}

json load(const std::string& path) {
  return json::parse(std::ifstream(path));
}

// Records a run, replays the recording, and expects the two dumps to be the same.
void expect_replay_identical(const std::string& args, const Tmp& tmp, const std::string& env = "") {
  ASSERT_TRUE(
      run(args + " --record " + (tmp / "rec.json") + " --dump " + (tmp / "run.json"), tmp, env));
  ASSERT_TRUE(run("--replay " + (tmp / "rec.json") + " --dump " + (tmp / "replay.json"), tmp));
  const json ran = load(tmp / "run.json"), replayed = load(tmp / "replay.json");
  EXPECT_GT(ran["frame"].get<int>(), 0);
  EXPECT_TRUE(ran == replayed) << "the replay's dump differs; first frame " << ran["frame"]
                               << " vs " << replayed["frame"];
}

constexpr const char* kToLevelOne = R"([
  {"frame": 20, "click": "Menu/Pages/MainPage/Buttons/Play"},
  {"frame": 60, "click": "Popups/LevelSelect/Card/lvlpanel1/Level1"},
  {"frame": 200, "click": "Battle/HUD/UnitBar/Archer/Level1"},
  {"frame": 230, "press": [428, 652]},
  {"frame": 236, "release": [428, 652]},
  {"frame": 260, "click": "Battle/HUD/NoSuchButton"},
  {"frame": 300, "key": "Escape"}])";

TEST(Replay, AScriptedRunReplaysToTheSameDump) {
  Tmp tmp;
  std::ofstream(tmp / "in.json") << kToLevelOne;
  expect_replay_identical(
      "--headless --frames 400 --seed 3 --pref myCurrency=500 --input " + (tmp / "in.json"), tmp);
  // What the recording holds: the starting entry, the held press and its release, and the
  // click that found nothing kept as a click so that its warning comes again.
  const json rec = load(tmp / "rec.json");
  EXPECT_EQ(rec["seed"], 3);
  EXPECT_EQ(rec["size"], json::array({1280, 720}));
  EXPECT_EQ(rec["prefs"]["myCurrency"]["value"], 500);
  const json& ev = rec["events"];
  auto has = [&](const json& e) { return std::find(ev.begin(), ev.end(), e) != ev.end(); };
  EXPECT_TRUE(has({{"frame", 230}, {"press", {428.0, 652.0}}}));
  EXPECT_TRUE(has({{"frame", 236}, {"release", {428.0, 652.0}}}));
  EXPECT_TRUE(has({{"frame", 260}, {"click", "Battle/HUD/NoSuchButton"}}));
  EXPECT_TRUE(has({{"frame", 300}, {"key", "Escape"}}));
}

// Two thumbs on the unit bar, then the window called away and the battle resumed by Continue.
constexpr const char* kTouchSession = R"([
  {"frame": 20, "click": "Menu/Pages/MainPage/Buttons/Play"},
  {"frame": 60, "click": "Popups/LevelSelect/Card/lvlpanel1/Level1"},
  {"frame": 200, "touch": "down", "at": [322, 652], "finger": 1},
  {"frame": 203, "touch": "down", "at": [428, 652], "finger": 2},
  {"frame": 206, "touch": "up", "at": [322, 652], "finger": 1},
  {"frame": 207, "touch": "move", "at": [430, 650], "finger": 2},
  {"frame": 209, "touch": "up", "at": [430, 650], "finger": 2},
  {"frame": 240, "window": "focus_lost"},
  {"frame": 250, "window": "focus_gained"},
  {"frame": 300, "click": "Battle/Panels/PausePanel/Card/Continue"},
  {"frame": 330, "window": "resized", "size": [1024, 768]}])";

TEST(Replay, ATouchSessionReplaysToTheSameDump) {
  Tmp tmp;
  std::ofstream(tmp / "in.json") << kTouchSession;
  expect_replay_identical(
      "--headless --frames 340 --seed 3 --pref myCurrency=500 --input " + (tmp / "in.json"), tmp);
  const json ran = load(tmp / "run.json");
  int units = 0;
  for (const json& o : ran["objects"])
    units += o["parent"].is_null() && (o["name"] == "archer1" || o["name"] == "warrior1");
  EXPECT_EQ(units, 2) << "one unit for each thumb";
  EXPECT_EQ(ran["timeScale"], 1);
  EXPECT_EQ(ran["screen"]["size"], json::array({1024, 768}));
  const json rec = load(tmp / "rec.json");
  const json& ev = rec["events"];
  auto has = [&](const json& e) { return std::find(ev.begin(), ev.end(), e) != ev.end(); };
  EXPECT_TRUE(has({{"frame", 203}, {"touch", "down"}, {"at", {428.0, 652.0}}, {"finger", 2}}));
  EXPECT_TRUE(has({{"frame", 207}, {"touch", "move"}, {"at", {430.0, 650.0}}, {"finger", 2}}));
  EXPECT_TRUE(has({{"frame", 240}, {"window", "focus_lost"}}));
  EXPECT_TRUE(has({{"frame", 330}, {"window", "resized"}, {"size", {1024, 768}}}));
}

TEST(Replay, EveryBuiltInPlayersRunReplaysToTheSameDump) {
  for (const char* args : {"--level 1 --bot greedy --seconds 25", "--bot campaign --seconds 60",
                           "--bot monkey --seconds 30"}) {
    SCOPED_TRACE(args);
    Tmp tmp;
    expect_replay_identical(std::string("--headless --seed 11 ") + args, tmp);
    EXPECT_FALSE(load(tmp / "rec.json")["events"].empty()) << "the player's presses are recorded";
  }
}

TEST(Replay, ARecordingIsAlsoAnInputScript) {
  Tmp tmp;
  std::ofstream(tmp / "in.json") << kToLevelOne;
  const std::string common = " --headless --frames 400 --seed 3 --pref myCurrency=500";
  ASSERT_TRUE(run(common + " --input " + (tmp / "in.json") + " --record " + (tmp / "rec.json") +
                      " --dump " + (tmp / "a.json"),
                  tmp));
  ASSERT_TRUE(run(common + " --input " + (tmp / "rec.json") + " --dump " + (tmp / "b.json"), tmp));
  EXPECT_TRUE(load(tmp / "a.json") == load(tmp / "b.json"));
}

TEST(Replay, ALoadWaitsForTheFrameItWasRecordedAt) {
  Tmp tmp;
  std::ofstream(tmp / "in.json") << kToLevelOne;
  ASSERT_TRUE(run("--headless --frames 140 --input " + (tmp / "in.json") + " --record " +
                      (tmp / "rec.json") + " --dump " + (tmp / "a.json"),
                  tmp));
  json rec = load(tmp / "rec.json");
  ASSERT_EQ(rec["loads"].size(), 1u) << "the level selection loads its level in the background";
  EXPECT_EQ(load(tmp / "a.json")["scene"]["name"], "Level1");
  rec["loads"][0] = 150;  // as a slow machine's worker would have it
  std::ofstream(tmp / "slow.json") << rec.dump();
  ASSERT_TRUE(run("--replay " + (tmp / "slow.json") + " --dump " + (tmp / "b.json"), tmp));
  EXPECT_EQ(load(tmp / "b.json")["scene"]["name"], "MainMenu");
}

TEST(Replay, OptionsTheRecordingFixesAreRefused) {
  Tmp tmp;
  ASSERT_TRUE(run("--headless --frames 5 --record " + (tmp / "rec.json"), tmp));
  for (const char* extra : {"--seed 4", "--dt 0.02", "--bot greedy", "--pref a=1"}) {
    SCOPED_TRACE(extra);
    std::string cmd = std::string(LK_LANEKEEP_BIN) + " --replay " + (tmp / "rec.json") + " " +
                      extra + " 2>/dev/null";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
  }
  std::ofstream(tmp / "bad.json") << R"({"recording": 1, "seed": 1, "size": [1280]})";
  std::string cmd =
      std::string(LK_LANEKEEP_BIN) + " --replay " + (tmp / "bad.json") + " 2>" + (tmp / "err.txt");
  int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
  EXPECT_NE(slurp(tmp / "err.txt").find("/size"), std::string::npos) << slurp(tmp / "err.txt");
}

// --frames N (or --seconds) stops a replay after frame N of its recording: the state a run
// of N frames had; a frame past the recording's end is refused.
TEST(Replay, StopsAfterTheFrameAsked) {
  Tmp tmp;
  std::ofstream(tmp / "in.json") << kToLevelOne;
  const std::string common = "--headless --seed 3 --input " + (tmp / "in.json");
  ASSERT_TRUE(run(common + " --frames 400 --record " + (tmp / "rec.json"), tmp));
  ASSERT_TRUE(run(common + " --frames 250 --dump " + (tmp / "250.json"), tmp));
  for (const char* stop : {"--frames 250", "--seconds 4.16"}) {
    SCOPED_TRACE(stop);
    ASSERT_TRUE(run(
        "--replay " + (tmp / "rec.json") + " " + stop + " --dump " + (tmp / "replay.json"), tmp));
    EXPECT_TRUE(load(tmp / "250.json") == load(tmp / "replay.json"));
  }
  ASSERT_TRUE(run("--replay " + (tmp / "rec.json") + " --frames 400", tmp));
  for (const char* past : {"--frames 401", "--seconds 6.7"}) {
    SCOPED_TRACE(past);
    EXPECT_FALSE(run("--replay " + (tmp / "rec.json") + " " + past, tmp));
    const std::string err = slurp(tmp / "err.txt");
    EXPECT_NE(err.find("the recording has 400 frames"), std::string::npos) << err;
  }
}

// A window run: real frame times, a background load that finishes when its thread does.
TEST(Replay, AWindowRunReplaysHeadlessToTheSameDump) {
  if (!lk::test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
  lk::test::Xvfb x(200);
  Tmp tmp;
  std::ofstream(tmp / "in.json") << kToLevelOne;
  // The system's display libraries keep allocations past exit; under a sanitizer's leak checker
  // that is theirs, not ours.
  expect_replay_identical(
      "--prefs :memory: --frames 400 --input " + (tmp / "in.json"), tmp,
      "DISPLAY=" + x.display + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  const json rec = load(tmp / "rec.json");
  EXPECT_EQ(rec["frameTimes"].size(), 400u) << "a window's frame times are kept";
  EXPECT_EQ(rec["advertCountdown"], true);
  EXPECT_EQ(rec["loads"].size(), 1u);
}

}  // namespace
