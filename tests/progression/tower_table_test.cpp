// The tower page marks the level the player owns, by a pointer and a word, and follows a purchase.
#include "progression/tower_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "content/game_world.h"

namespace lk::test {
namespace {

// Splits at line breaks. A last line without a break still counts, so the three-level sample gives
// three entries.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) out.push_back(l);
  return out;
}

// The owned line gets the pointer in front and the word behind. Levels 0 and 9 match no line, so
// the text comes back unchanged.
TEST(TowerTable, MarksOnlyTheOwnedLine) {
  const std::string plain = "Level 1: a\nLevel 2: b\nLevel 3: c";
  EXPECT_EQ(TowerTable::mark(plain, 2), "Level 1: a\n\u25B6 Level 2: b  (yours)\nLevel 3: c");
  EXPECT_EQ(TowerTable::mark(plain, 0), plain);
  EXPECT_EQ(TowerTable::mark(plain, 9), plain);
}

TEST(TowerTable, TheMenusTablesMarkFollowsTheOwnedLevel) {
  Game g;
  g.w->prefs().set_int("TowerLevel", 3);
  g.w->start("MainMenu");
  g.seconds(0.3f);
  g.click("Menu/Pages/MainPage/Buttons/Market");
  g.seconds(0.5f);
  g.click("Menu/Pages/MarketPage/Tower/Open");
  g.seconds(0.5f);
  ASSERT_TRUE(g.shown("Menu/Pages/UpgradesPage/Table"));
  Text* rows = g.get<Text>("Menu/Pages/UpgradesPage/Table/Rows");
  ASSERT_TRUE(rows);
  std::vector<std::string> l = lines(rows->text);
  ASSERT_EQ(l.size(), 9u);
  // Searching from position 0 for a match at 0 tests how the line begins. Index 2 holds level 3.
  EXPECT_EQ(l[2].rfind("\u25B6 Level 3:", 0), 0u) << l[2];
  for (size_t i : {0u, 1u, 3u}) EXPECT_EQ(l[i].find("yours"), std::string::npos) << l[i];
  // Nothing but the saved level changes here, so the open table has to notice it by itself within
  // one frame.
  g.w->prefs().set_int("TowerLevel", 4);  // as a purchase leaves it
  g.w.frames(1);
  l = lines(rows->text);
  EXPECT_EQ(l[2].find("yours"), std::string::npos);
  EXPECT_NE(l[3].find("yours"), std::string::npos);
}

}  // namespace
}  // namespace lk::test
