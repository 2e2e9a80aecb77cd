// Without a display a person can see, the game says so in one line and runs headless for its
// default length, on a throw-away preference store.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::stringstream ss;
  ss << std::ifstream(p).rdbuf();
  return ss.str();
}

TEST(DisplayFallback, RunsHeadlessForTheDefaultLengthWithAThrowAwayStore) {
  struct Case {
    const char* what;
    const char* env;
  } cases[] = {
      {"no display variables", "-u DISPLAY -u WAYLAND_DISPLAY"},
      // SDL would fall back to its offscreen driver and draw where nobody sees.
      {"a display nobody answers", "-u WAYLAND_DISPLAY DISPLAY=:59999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path tmp = fs::temp_directory_path() / ("lk-nodisplay-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    std::string cmd = std::string("env -u SDL_VIDEODRIVER ") + c.env + " HOME=" + tmp.string() +
                      " XDG_DATA_HOME=" + (tmp / "data").string() +
                      " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + LK_LANEKEEP_BIN +
                      " --assets " + LK_FIXTURES + "/cli --dump " + (tmp / "dump.json").string() +
                      " 2>" + (tmp / "err.txt").string();
    int status = std::system(cmd.c_str());
    std::string err = read(tmp / "err.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("; running headless\n"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    nlohmann::json dump = nlohmann::json::parse(read(tmp / "dump.json"));
    EXPECT_EQ(dump["frame"], 600);
    EXPECT_FALSE(fs::exists(tmp / "data")) << "the player's store was opened";
    EXPECT_FALSE(fs::exists(tmp / ".local")) << "the player's store was opened";
    fs::remove_all(tmp);
  }
}

}  // namespace
