// The game in a real window under Xvfb: it opens, draws frames and quits on a scripted Escape;
// resized by hand in the middle of a battle, it re-fits to the window's new shape.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;

TEST(Window, OpensDrawsAndQuitsOnEscape) {
  if (!lk::test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
  auto xvfb = std::make_unique<lk::test::Xvfb>(140);
  const std::string display = xvfb->display;
  fs::path tmp = fs::temp_directory_path() / ("lk-window-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  std::ofstream(tmp / "input.json") << R"([{"frame": 30, "key": "Escape"}])";
  // The system's display libraries (dbus, the GL driver) keep allocations past exit; under the
  // leak checker of sanitizer builds that is theirs, not ours.
  std::string cmd = "DISPLAY=" + display + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                    LK_LANEKEEP_BIN + " --verbose --assets " + LK_FIXTURES +
                    "/window --prefs :memory: --input " + (tmp / "input.json").string() +
                    " --dump " + (tmp / "dump.json").string() + " 2>" + (tmp / "err.txt").string();
  int status = std::system(cmd.c_str());
  xvfb.reset();
  std::stringstream err;
  err << std::ifstream(tmp / "err.txt").rdbuf();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err.str();
  EXPECT_NE(err.str().find("in a window, quit"), std::string::npos) << err.str();
  nlohmann::json dump = nlohmann::json::parse(std::ifstream(tmp / "dump.json"));
  EXPECT_EQ(dump["frame"], 30);
  EXPECT_EQ(dump["quit"], true);
  fs::remove_all(tmp);
}

TEST(Window, AResizeByHandReFitsTheBattleAtOnce) {
  if (!lk::test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
  if (!fs::exists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
  auto xvfb = std::make_unique<lk::test::Xvfb>(190);
  fs::path tmp = fs::temp_directory_path() / ("lk-resize-" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  const std::string env = "DISPLAY=" + xvfb->display + " ";
  // The game runs five seconds of battle; the window is turned to 4:3 once it has opened.
  std::string cmd = "(" + env + "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                    LK_LANEKEEP_BIN + " --level 25 --prefs :memory: --seconds 5 --dump " +
                    (tmp / "dump.json").string() + " 2>" + (tmp / "err.txt").string() +
                    " & game=$!; " + env +
                    "xdotool search --sync --name '^lanekeep$' >/dev/null; " + "sleep 0.5; " + env +
                    "xdotool search --name '^lanekeep$' windowsize %1 1024 768; wait $game)";
  int status = std::system(cmd.c_str());
  xvfb.reset();
  std::stringstream err;
  err << std::ifstream(tmp / "err.txt").rdbuf();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err.str();
  nlohmann::json dump = nlohmann::json::parse(std::ifstream(tmp / "dump.json"));
  EXPECT_EQ(dump["screen"]["size"], nlohmann::json::array({1024, 768}));
  // The HUD keeps its margins to the new edges (0.8 of the 1280x720 layout); the tower is whole.
  std::map<std::string, nlohmann::json> rects;
  for (const auto& o : dump["objects"])
    if (o.contains("screenRect")) rects[o["path"]] = o["screenRect"];
  ASSERT_TRUE(rects.count("Battle/HUD/Pause") && rects.count("Battle/World/Tower1/Art"));
  const auto& pause = rects["Battle/HUD/Pause"];
  EXPECT_NEAR(pause[0].get<double>() + pause[2].get<double>(), 1024 - 14 * 0.8, 0.5);
  EXPECT_NEAR(pause[1].get<double>(), 12 * 0.8, 0.5);
  const auto& tower = rects["Battle/World/Tower1/Art"];
  EXPECT_GE(tower[0].get<double>(), 0);
  EXPECT_LE(tower[1].get<double>() + tower[3].get<double>(), 768);
  fs::remove_all(tmp);
}

}  // namespace
