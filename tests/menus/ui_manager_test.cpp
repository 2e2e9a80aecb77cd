// Menu navigation: page slides with their sound, start-up, and the Escape rules.
#include "menus/ui_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "progression/menu_world.h"

namespace lk::test {
namespace {

// Reads the position through the manager's own reference, so it is the rect that the slides move.
Vec2 page_at(MenuWorld& w) {
  return w.get<UIManager>().mainMenu->anchoredPosition;
}
GameObject& market(MenuWorld& w) {
  return w.at("Canvas/MainMenu/Market");
}

// Stamps the key for the next frame and runs exactly that frame, so the press has been handled on
// return. The frame number is read anew on each call, so presses can be repeated.
void press_escape(MenuWorld& w) {
  w->input().add_event({w->frame() + 1, ScriptEvent::Kind::Key, "Escape", "", {}, 0});
  w.frames(1);
}

TEST(UIManagerTest, MenuStartSlidesHomeSilentlyAndClosesTheMarket) {
  MenuWorld w;
  w.start_menu();
  EXPECT_FALSE(market(w).active_self());
  // The two bounds together show a slide that has begun but not snapped home. Twelve frames later
  // it must be there exactly.
  EXPECT_GT(page_at(w).x, -1500);  // under way from the editor's place
  EXPECT_LT(page_at(w).x, -1000);
  w.frames(12);
  EXPECT_EQ(page_at(w).x, 0);
  EXPECT_EQ(page_at(w).y, 0);
  EXPECT_EQ(w.plays("SCIFIBUTTON"), 0);
}

TEST(UIManagerTest, EachPageOpensSlidesInAFifthOfASecondAndPlaysTheButtonSound) {
  struct Case {
    const char* op;
    const char* page;
    Vec2 target;
  };
  for (const Case& c : {Case{"marketmenu1OPEN", "Market", {-1500, 0}},
                        Case{"UPGRADEPANELOPEN", "Upgrades", {-1500, 875}},
                        Case{"AVATARSATINALPANEL", "Kings", {-1500, 1750}}}) {
    SCOPED_TRACE(c.op);
    MenuWorld w;
    w.start_menu();
    w.frames(12);
    GameObject& page = w.at(std::string("Canvas/MainMenu/") + c.page);
    // Switched off first, so that the active check below can pass only if the operation switches
    // the page on.
    page.set_active(false);
    UIManager& ui = w.get<UIManager>();
    // Goes through the type's table of operations by name; the tests below call the methods
    // directly.
    ui.type().find_op(c.op)->call(ui, OpArg{});
    EXPECT_TRUE(page.active_self());
    EXPECT_EQ(w.plays("SCIFIBUTTON"), 1);
    w.frames(6);  // half way: out-quad has covered three quarters, not snapped
    // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so Market stands near x -1125 and Kings
    // near y 1312.5.
    EXPECT_NEAR(page_at(w).x, 0.75f * c.target.x, 1.0f);
    EXPECT_NEAR(page_at(w).y, 0.75f * c.target.y, 1.0f);
    w.frames(6);
    EXPECT_EQ(page_at(w).x, c.target.x);
    EXPECT_EQ(page_at(w).y, c.target.y);
  }
}

// Both pages open before a frame runs, then the main page is asked for. Upgrades stays active, and
// the three sounds are the two openings and the return.
TEST(UIManagerTest, MainMenuButtonClosesOnlyTheMarket) {
  MenuWorld w;
  w.start_menu();
  UIManager& ui = w.get<UIManager>();
  ui.UPGRADEPANELOPEN();
  ui.marketmenu1OPEN();
  w.frames(12);
  ui.MainMenuOpen();
  w.frames(12);
  EXPECT_EQ(page_at(w).x, 0);
  EXPECT_EQ(page_at(w).y, 0);
  EXPECT_FALSE(market(w).active_self());
  EXPECT_TRUE(w.at("Canvas/MainMenu/Upgrades").active_self());
  EXPECT_EQ(w.plays("SCIFIBUTTON"), 3);
}

TEST(UIManagerTest, PanelsOpenWithoutSoundOrSlide) {
  MenuWorld w;
  w.start_menu();
  w.frames(12);
  w.get<UIManager>().SETTINGSOPEN();
  w.get<UIManager>().WORKINPROGRESS();
  w.frames(12);
  EXPECT_TRUE(w.at("Canvas/MainMenu/SettingsPanel").active_self());
  EXPECT_TRUE(w.at("Canvas/MainMenu/WorkInProgress").active_self());
  EXPECT_EQ(w.plays("SCIFIBUTTON"), 0);
  EXPECT_EQ(page_at(w).x, 0);
}

// The open market takes the key first: it closes and no quit is requested, although hidden buttons
// would otherwise allow one. The second sound comes with the close, and the page slides home.
TEST(UIManagerTest, EscapeClosesAnOpenMarketEvenWithTheButtonsHidden) {
  MenuWorld w;
  w.start_menu();
  w.get<UIManager>().marketmenu1OPEN();
  w.at("Canvas/MainMenu/Buttons").set_active(false);
  w.frames(12);
  press_escape(w);
  EXPECT_FALSE(market(w).active_self());
  EXPECT_FALSE(w->quit_requested());
  EXPECT_EQ(w.plays("SCIFIBUTTON"), 2);
  w.frames(12);
  EXPECT_EQ(page_at(w).x, 0);
}

TEST(UIManagerTest, EscapeOnTheMainPageQuitsOnlyWithTheButtonsHidden) {
  MenuWorld w;
  w.start_menu();
  press_escape(w);
  EXPECT_FALSE(w->quit_requested());
  w.at("Canvas/MainMenu/Buttons").set_active(false);
  w.frames(1);
  EXPECT_FALSE(w->quit_requested());  // no key, no quit
  press_escape(w);
  EXPECT_TRUE(w->quit_requested());
}

// Starts level 1 instead of the menu and wires the manager by hand. One rect serves as both main
// page and market, so a start-up slide would change its x and a start-up close would switch it
// off; after 20 frames neither has happened.
TEST(UIManagerTest, OutsideTheMenuStartUpDoesNothingButEscapeStillCounts) {
  MenuWorld w;
  w->start(1);
  GameObject* page = w->create_object("Page");
  auto* rect = page->add_component<RectTransform>();
  rect->anchoredPosition = {-1500, 0};
  GameObject* buttons = w->create_object("Buttons");
  auto* ui = w->create_object("UI")->add_component<UIManager>();
  ui->mainMenu = rect;
  ui->marketmenu1 = rect;
  ui->BUTONLAR = buttons;
  w.frames(20);
  EXPECT_EQ(rect->anchoredPosition.x, -1500);
  EXPECT_TRUE(page->active_self());

  // The same object is the market, so it must be inactive for Escape to reach the quit rule; the
  // hidden buttons meet the other half of it.
  page->set_active(false);
  buttons->set_active(false);
  press_escape(w);
  EXPECT_TRUE(w->quit_requested());
}

}  // namespace
}  // namespace lk::test
