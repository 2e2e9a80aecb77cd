// --paths lists what a script can click or slide, as --input names it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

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

}  // namespace
