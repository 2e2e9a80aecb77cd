// The market's detail panels, the back operations and the level selection's pages and buttons.
#include "progression/market_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/activate_level.h"
#include "progression/menu_world.h"
#include "progression/settings.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Runs the MARKETCONTROL operations in a started menu and checks which panels are active
// afterwards. A buy operation chooses a detail panel from the stored level, the back operations
// close panels, and the level selection chooses a page from Settings::currentLEVEL, after which
// the buttons on that page settle their own looks a little later. Panels are found by names made
// of a prefix and a number, so the helpers can compare the complete list of open ones.
const std::string kMarket = "Canvas/MainMenu/Market/";

// Gives 30 names: seven kinds with three levels, then nine tower panels. The order matters,
// because shown_panels keeps it and the expected lists are compared element by element.
std::vector<std::string> detail_panels() {
  std::vector<std::string> names;
  for (const char* k : {"w", "a", "b", "c", "f", "m", "to"})
    for (int i = 1; i <= 3; ++i) names.push_back(k + std::to_string(i));
  for (int i = 1; i <= 9; ++i) names.push_back(std::string("t") + std::to_string(i));
  return names;
}

std::vector<std::string> shown_panels(MenuWorld& w) {
  std::vector<std::string> shown;
  for (const std::string& name : detail_panels())
    if (w.at(kMarket + name).active_self()) shown.push_back(name);
  return shown;
}

void call(MenuWorld& w, const std::string& op) {
  MARKETCONTROL& m = w.get<MARKETCONTROL>();
  m.type().find_op(op)->call(m, OpArg{});
}

TEST(MarketControlTest, EachKindOpensThePanelOfItsStoredLevelOnly) {
  struct Kind {
    const char* op;
    const char* key;
    const char* prefix;
  };
  const Kind kinds[] = {
      {"BUYWARRIOR", "warriorLevel", "w"}, {"BUYASSASIN", "assasinLevel", "a"},
      {"BUYARCHER", "ArcherLevel", "b"},   {"BUYCOMMANDER", "commanderLevel", "c"},
      {"BUYFAIRY", "FairyLevel", "f"},     {"BUYMAGE", "MageLevel", "m"},
      {"BUYTOTEM", "totemLevel", "to"}};
  for (const Kind& k : kinds) {
    // Level 4 is what the last upgrade leaves, and it has no panel: a warrior at levels 1 to 3
    // opens w1 to w3, at level 4 nothing.
    for (int level = 1; level <= 4; ++level) {
      SCOPED_TRACE(std::string(k.op) + " at level " + std::to_string(level));
      MenuWorld w;
      w.prefs().set_int(k.key, level);
      w.start_menu();
      call(w, k.op);
      const std::vector<std::string> expected =
          level <= 3 ? std::vector<std::string>{k.prefix + std::to_string(level)}
                     : std::vector<std::string>{};
      EXPECT_EQ(shown_panels(w), expected);
    }
  }
}

TEST(MarketControlTest, MissingLevelOpensNothingAndTheTowerPanelFollowsItsLevel) {
  MenuWorld w;
  // start_menu would also run the first frame, in which start-up writes level 1, and the archer
  // operation would then open b1.
  w->start("MainMenu");  // before the first frame: no level entry yet
  call(w, "BUYARCHER");
  EXPECT_TRUE(shown_panels(w).empty());

  for (int level : {1, 4, 9, 10}) {
    SCOPED_TRACE(level);
    MenuWorld t;
    t.prefs().set_int(keys::TowerLevel, level);
    t.start_menu();
    call(t, "BUYTOWER");
    const std::vector<std::string> expected =
        level <= 9 ? std::vector<std::string>{std::string("t") + std::to_string(level)}
                   : std::vector<std::string>{};
    EXPECT_EQ(shown_panels(t), expected);
    // The operation logs the level it read exactly once, also at level 10, where no panel opens.
    EXPECT_EQ(t->log().count(std::to_string(level)), 1);
  }
}

TEST(MarketControlTest, OpenPanelKeepsItsLevelUntilClosedAfterAnUpgrade) {
  MenuWorld w;
  w.prefs().set_int(keys::ArcherLevel, 2);
  w.prefs().set_int(keys::myCurrency, 1000);
  w.start_menu();
  call(w, "BUYARCHER");
  w.get<Settings>().archeryLevelUPGRADE(10);
  // The panel is chosen when the buy operation runs, so an upgrade from 2 to 3 does not swap the
  // one already open. Going back closes b2, and the next press reads level 3 and opens b3 alone.
  EXPECT_EQ(shown_panels(w), std::vector<std::string>{"b2"});
  call(w, "BACKTOMARKET");
  call(w, "BUYARCHER");
  EXPECT_EQ(shown_panels(w), std::vector<std::string>{"b3"});
}

TEST(MarketControlTest, BackOperationsCloseEverythingButTheHigherTowerPanels) {
  for (const char* op : {"BACKTOMARKET", "BACKTOMAINMENU"}) {
    SCOPED_TRACE(op);
    MenuWorld w;
    w.start_menu();
    // Everything is opened first, so whatever is still open at the end is exactly what the back
    // operation does not touch.
    for (const std::string& name : detail_panels()) w.at(kMarket + name).set_active(true);
    call(w, "EARNGOLDPANELOPEN");
    EXPECT_TRUE(w.at(kMarket + "EarnGold").active_self());
    call(w, op);
    EXPECT_EQ(shown_panels(w), (std::vector<std::string>{"t4", "t5", "t6", "t7", "t8", "t9"}));
    EXPECT_FALSE(w.at(kMarket + "EarnGold").active_self());
    EXPECT_FALSE(w.at(kMarket + "MarketPanel").active_self());
  }
}

TEST(MarketControlTest, EarnGoldPanelAndClosePanel) {
  MenuWorld w;
  w.start_menu();
  MARKETCONTROL& m = w.get<MARKETCONTROL>();
  m.EARNGOLDPANELOPEN();
  EXPECT_TRUE(w.at(kMarket + "EarnGold").active_self());
  m.BACKTOMENUFROMAD();
  EXPECT_FALSE(w.at(kMarket + "EarnGold").active_self());
  w.at(kMarket + "t7").set_active(true);
  // The panel to close is passed in, so this also reaches t7, which the back operations leave
  // open.
  m.closePanel(&w.at(kMarket + "t7"));
  EXPECT_FALSE(w.at(kMarket + "t7").active_self());
}

TEST(MarketControlTest, LevelSelectionOpensThePageHoldingTheNextLevel) {
  struct Case {
    int level;
    int page;  // 0: no page touched
  };
  // The levels sit on both sides of each page boundary: 16 is the last on page 1 and 17 the first
  // on page 2, and so on up to 65 and 66. 200 still falls on page 6, and -1 chooses no page.
  const Case cases[] = {{0, 1},  {16, 1}, {17, 2}, {29, 2}, {30, 3},  {40, 3}, {41, 4},
                        {52, 4}, {53, 5}, {65, 5}, {66, 6}, {200, 6}, {-1, 0}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.level);
    MenuWorld w;
    w.start_menu();
    const std::string pages = "Canvas/LevelSelect/Page";
    w.at(pages + "3").set_active(true);  // an earlier choice, kept when nothing is chosen
    // Set after start_menu, because start-up loads this static from the store and would overwrite
    // it.
    Settings::currentLEVEL = c.level;
    w.get<MARKETCONTROL>().Levelselection1panel();
    EXPECT_TRUE(w.at("Canvas/LevelSelect").active_self());
    for (int p = 1; p <= 6; ++p) {
      // Level 17 must show page 2 and also close page 3, which was opened above; with -1 page 3
      // has to stay as it was.
      const bool shown = c.page == 0 ? p == 3 : p == c.page;
      EXPECT_EQ(w.at(pages + std::to_string(p)).active_self(), shown) << "page " << p;
    }
  }
}

TEST(MarketControlTest, LevelButtonsShowCurrentPassedAndLockedAfterATenthOfASecond) {
  MenuWorld w;
  w.prefs().set_int(keys::currentLVL, 5);
  w.start_menu();
  w.get<MARKETCONTROL>().Levelselection1panel();
  const std::string page = "Canvas/LevelSelect/Page1/Level";
  auto look = [&](int n) { return w.at(page + std::to_string(n)).get_component<Image>(); };
  auto pressable = [&](int n) {
    return w.at(page + std::to_string(n)).get_component<Button>()->interactable;
  };
  auto gate_open = [&](int n) {
    return w.at(page + std::to_string(n)).get_component<Button>()->gate_open();
  };
  // Five frames stay short of the tenth of a second; the four further down go past it.
  w.frames(5);
  EXPECT_FALSE(look(5)->sprite);  // not decided yet
  EXPECT_TRUE(pressable(3));
  // The look waits, the rule does not: only the current level's press goes through.
  EXPECT_TRUE(gate_open(5));
  EXPECT_FALSE(gate_open(3));
  EXPECT_FALSE(gate_open(7));
  w.frames(4);
  const activateLEVEL& button = *w.at(page + "5").get_component<activateLEVEL>();
  EXPECT_EQ(look(5)->sprite, button.activeLevel);
  EXPECT_EQ(look(3)->sprite, button.passedLvl);
  EXPECT_EQ(look(7)->sprite, button.highLevel);
  EXPECT_TRUE(pressable(5));
  EXPECT_FALSE(pressable(3));
  EXPECT_FALSE(pressable(7));
  // Guards the sprite checks above: if both looks were the same image, they would pass without
  // telling the states apart.
  EXPECT_NE(button.activeLevel, button.passedLvl);
}

}  // namespace
}  // namespace lk::test
