// The game in a real window under Xvfb: it opens, draws frames and quits on a scripted Escape.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

}  // namespace
