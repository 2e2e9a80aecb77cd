// --paths lists what a script can click or slide, as --input names it: what a pointer reaches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the game binary through a shell with the given arguments, reads its standard output to the
// end and returns it as one string for the tests to search. Standard error is dropped, so only the
// listing itself can match.
std::string run_stdout(const std::string& args) {
  std::string cmd = std::string(LK_LANEKEEP_BIN) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

// Input scripts in files of their own, removed with the test.
struct Scripts {
  std::vector<std::filesystem::path> files;
  ~Scripts() {
    for (const auto& f : files) std::filesystem::remove(f);
  }
  // The path to give --input.
  std::string operator()(const std::string& text) {
    files.push_back(
        std::filesystem::temp_directory_path() /
        ("lk-paths-" + std::to_string(::getpid()) + "-" + std::to_string(files.size()) + ".json"));
    std::ofstream(files.back()) << text;
    return files.back().string();
  }
};

TEST(Paths, ListsTheMenusButtonsAndSlidersAsInputEvents) {
  std::string out = run_stdout("--headless --frames 5 --paths");
  for (const char* line :
       {"click Menu/Pages/MainPage/Buttons/Play\n", "click Menu/Pages/MainPage/Buttons/Market\n"})
    EXPECT_NE(out.find(line), std::string::npos) << out;
  // No line may start a click in the battle, since this run ends in the menu; the whole output is
  // printed on failure.
  EXPECT_EQ(out.find("click Battle/"), std::string::npos) << out;
}

TEST(Paths, FollowTheSceneTheRunEndsIn) {
  std::string out = run_stdout("--headless --level 1 --frames 5 --paths");
  EXPECT_NE(out.find("click Battle/HUD/UnitBar/Archer/Level1\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Menu/Pages"), std::string::npos) << out;
}

// What a pointer can reach: an open panel covers the buttons under it, and a page slid off the
// screen takes no press.
TEST(Paths, LeaveOutWhatAnOpenPanelCovers) {
  struct Case {
    std::string args;
    std::vector<std::string> listed, covered;
  };
  Scripts script;
  const std::vector<Case> cases = {
      {"--frames 80 --input " + script(R"([{"frame": 20, "key": "Escape"}])") + " --level 1",
       {"click Battle/Panels/PausePanel/Card/Continue\n"},
       {"click Battle/HUD/UnitBar/Archer/Level1\n", "click Battle/HUD/Speed\n"}},
      {"--frames 80 --input " +
           script(R"([{"frame": 20, "click": "Menu/Pages/MainPage/Buttons/Settings"}])"),
       {"click Popups/SettingsPanel/Card/Done\n", "slide Popups/SettingsPanel/Card/Volume\n"},
       {"click Menu/Pages/MainPage/Buttons/Play\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string out = run_stdout("--headless --paths " + c.args);
    for (const std::string& line : c.listed) EXPECT_NE(out.find(line), std::string::npos) << out;
    for (const std::string& line : c.covered) EXPECT_EQ(out.find(line), std::string::npos) << out;
  }
}

}  // namespace
