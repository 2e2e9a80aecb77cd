// The built-in players: they win through the real buttons, deterministically, and press only
// what a person could press.
#include "app/bot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "battle/level_manager.h"
#include "battle/ui_control.h"
#include "platform/prefs.h"
#include "support/probe.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

std::string capture(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

TEST(Bot, GreedyWinsLevelOneOnAFreshProfileAndCollects) {
  std::string dump =
      (fs::temp_directory_path() / ("lk-bot-" + std::to_string(::getpid()) + ".json")).string();
  std::string cmd = std::string(LK_LANEKEEP_BIN) +
                    " --headless --level 1 --bot greedy --seed 5 --seconds 600 --dump " + dump +
                    " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  nlohmann::json d = nlohmann::json::parse(std::ifstream(dump));
  fs::remove(dump);
  EXPECT_EQ(d["quit"], true);  // the bot stops once its win is collected
  EXPECT_EQ(d["prefs"]["currentLVL"]["value"], 2);
  EXPECT_GT(d["prefs"]["myCurrency"]["value"].get<int>(), 0);
}

TEST(Bot, SameSeedGivesAByteIdenticalReport) {
  std::string cmd =
      std::string(LK_LANEKEEP_BIN) + " sim --level 2 --runs 2 --jobs 2 --seed 7 2>/dev/null";
  std::string a = capture(cmd), b = capture(cmd);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  nlohmann::json r = nlohmann::json::parse(a);
  EXPECT_EQ(r["runs"], 2);
  EXPECT_EQ(r["levels"]["2"]["battles"].get<int>(), 2);
}

TEST(Bot, PressesOnlyInteractableButtons) {
  test::World w(LK_DEFAULT_ASSETS, 3);
  w->start(1);
  w.frames(1);
  LevelManager* lm = LevelManager::Instance();
  ASSERT_NE(lm, nullptr);
  lm->myGold = 0;
  UIControl::Instance()->UIUPDATE();  // whoever changes the gold refreshes the HUD
  std::string why;
  auto bot = make_bot("greedy", why);
  int deployed_with_too_little_gold = 0, deployed = 0;
  for (int f = 0; f < 60 * 40; ++f) {
    int gold = lm->myGold;
    int before = lm->spawnedArchers;
    bot->before_frame(*w);
    w->run_frame(1.0f / 60);
    if (lm->spawnedArchers > before) {
      ++deployed;
      if (gold < lm->Archerprice1) ++deployed_with_too_little_gold;
    }
    if (bot->finished(*w)) break;
  }
  EXPECT_GE(deployed, 1);  // the gold trigger pays for one in time
  EXPECT_EQ(deployed_with_too_little_gold, 0);
  EXPECT_EQ(lm->spawnedArchers, 1);  // tower level 1: one slot, the button stays off after it
}

}  // namespace
}  // namespace lk
