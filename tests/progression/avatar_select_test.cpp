// The king panel: ownership on the buttons, the saved selection, buying and selecting.
#include "progression/avatar_select.h"

#include <gtest/gtest.h>

#include <string>

#include "progression/menu_world.h"
#include "progression/settings.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Drives AvatarSelect in a started menu scene and reads the outcome in three places: the
// preference store, the buttons' interactable flags and the mark objects. Store entries go in
// before start_menu, because start-up reads them while it runs the first frame; a test then buys
// or selects through an operation and looks again. The helpers build an object path from this
// prefix and a king's number and look the object up at every call, so they still work after the
// scene has been reloaded.
const std::string kKings = "Canvas/MainMenu/Kings/";

bool selectable(MenuWorld& w, int n) {
  return w.at(kKings + "Select" + std::to_string(n)).get_component<Button>()->interactable;
}
bool buyable(MenuWorld& w, int n) {
  return w.at(kKings + "Buy" + std::to_string(n)).get_component<Button>()->interactable;
}
// Kings whose selection mark is shown, as digits ("1", "46", ...).
std::string marks(MenuWorld& w) {
  std::string shown;
  // Counting upwards gives the digits a fixed order, so two shown marks read "46" and never "64".
  // Single digits also keep the string unambiguous.
  for (int n = 1; n <= 9; ++n)
    if (w.at(kKings + "Mark" + std::to_string(n)).active_self()) shown += std::to_string(n);
  return shown;
}

TEST(AvatarSelectTest, FreshStartOwnsOnlyTheFirstKingAndSelectsIt) {
  MenuWorld w;
  w.start_menu();
  EXPECT_TRUE(selectable(w, 1));
  for (int n = 2; n <= 9; ++n) {
    EXPECT_FALSE(selectable(w, n)) << n;
    EXPECT_TRUE(buyable(w, n)) << n;
  }
  EXPECT_EQ(marks(w), "1");
  // Nothing was stored beforehand, so this 1 was written by start-up itself and not merely assumed
  // for display.
  EXPECT_EQ(w.prefs().get_int(keys::kralselections), 1);
}

TEST(AvatarSelectTest, OwnershipEntriesDecideTheButtons) {
  MenuWorld w;
  w.prefs().set_int("kral3", 1);
  w.prefs().set_int("kral5", 7);  // neither owned nor not: left as made
  w.start_menu();
  EXPECT_TRUE(selectable(w, 3));
  EXPECT_FALSE(buyable(w, 3));
  EXPECT_TRUE(selectable(w, 5));
  // Both buttons being pressable shows that neither branch ran for king 5: the owned branch turns
  // Buy off, as for king 3, and the unowned branch turns Select off, as for king 4, which has no
  // entry.
  EXPECT_TRUE(buyable(w, 5));
  EXPECT_FALSE(selectable(w, 4));
}

TEST(AvatarSelectTest, SavedSelectionShowsItsMark) {
  // A stored 0 is treated like a missing entry and replaced by 1. Other values are left in the
  // store, even 12 and -3, which match no king.
  struct Case {
    int32_t stored;
    std::string marks;
    int32_t after;
  };
  // 12 names no king: the marks stay as made (all shown in the fixture).
  for (const Case& c : {Case{0, "1", 1}, Case{1, "1", 1}, Case{4, "4", 4}, Case{9, "9", 9},
                        Case{12, "123456789", 12}, Case{-3, "123456789", -3}}) {
    SCOPED_TRACE(c.stored);
    MenuWorld w;
    w.prefs().set_int(keys::kralselections, c.stored);
    w.start_menu();
    EXPECT_EQ(marks(w), c.marks);
    EXPECT_EQ(w.prefs().get_int(keys::kralselections), c.after);
  }
}

TEST(AvatarSelectTest, BuyingAtExactlyThePriceAndOneShort) {
  {
    MenuWorld w;
    w.prefs().set_int(keys::myCurrency, 500);
    w.start_menu();
    // The price arrives as the operation's argument. 500 against a balance of 500 leaves 0 and is
    // sold; the same 500 against 499 is refused below.
    w.call<AvatarSelect>("PurchaseKRAL4", 500);
    EXPECT_EQ(Settings::myCurrency, 0);
    EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 0);
    EXPECT_EQ(w.prefs().get_int("kral4"), 1);
    EXPECT_TRUE(selectable(w, 4));
    EXPECT_FALSE(buyable(w, 4));
    EXPECT_EQ(w.count("PURCHASEDCANVAS"), 1);
    EXPECT_EQ(w.count("PARANYOKCANVAS"), 0);
    EXPECT_EQ(w.plays("PURCHASE"), 1);
    EXPECT_EQ(marks(w), "1");  // buying does not select
  }
  {
    MenuWorld w;
    w.prefs().set_int(keys::myCurrency, 499);
    w.start_menu();
    w.call<AvatarSelect>("PurchaseKRAL4", 500);
    EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 499);
    // Asking for presence is stricter than reading the value: a refusal must not even write a 0
    // for the king.
    EXPECT_FALSE(w.prefs().has("kral4"));
    EXPECT_FALSE(selectable(w, 4));
    EXPECT_TRUE(buyable(w, 4));
    EXPECT_EQ(w.count("PURCHASEDCANVAS"), 0);
    EXPECT_EQ(w.count("PARANYOKCANVAS"), 1);
    EXPECT_EQ(w.plays("PURCHASE"), 0);
  }
}

TEST(AvatarSelectTest, EveryKingIsSoldAndSelectedByItsOwnOperations) {
  MenuWorld w;
  // Eight kings at 1000 each use up exactly 8000, so a king charged twice or not at all would
  // spoil either a later sale or the final 0.
  w.prefs().set_int(keys::myCurrency, 8000);
  w.start_menu();
  for (int n = 2; n <= 9; ++n) {
    w.call<AvatarSelect>("PurchaseKRAL" + std::to_string(n), 1000);
    EXPECT_EQ(w.prefs().get_int(keys::kral[n]), 1) << n;
    EXPECT_TRUE(selectable(w, n)) << n;
  }
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 0);
  AvatarSelect& a = w.get<AvatarSelect>();
  for (int n = 1; n <= 9; ++n) {
    // The selecting operations take no argument, hence the empty OpArg. Finding them by name also
    // checks that each is registered under its king's number.
    a.type().find_op("KRAL" + std::to_string(n) + "SEC")->call(a, OpArg{});
    EXPECT_EQ(w.prefs().get_int(keys::kralselections), n);
    // Equality with a single digit also proves that the previous king's mark was taken away.
    EXPECT_EQ(marks(w), std::to_string(n));
  }
}

TEST(AvatarSelectTest, SelectionIsWrittenAtOnceAndSurvivesAMenuReload) {
  MenuWorld w;
  w.start_menu();
  w.get<AvatarSelect>().KRAL6SEC();
  EXPECT_EQ(w.prefs().get_int(keys::kralselections), 6);
  EXPECT_EQ(marks(w), "6");
  // The reload builds new components, so the mark can only come back from the stored entry. Two
  // frames leave time for the scene to be replaced and for the new menu to start.
  w->load_scene(0);
  w.frames(2);
  EXPECT_EQ(marks(w), "6");
}

TEST(AvatarSelectTest, PanelOperationsActivateTheirArgument) {
  MenuWorld w;
  w.start_menu();
  GameObject& wip = w.at("Canvas/MainMenu/WorkInProgress");
  w.get<AvatarSelect>().OpenPurchasePanel(&wip);
  EXPECT_TRUE(wip.active_self());
  // Switched off again so that the last check depends on AvatarPANEL alone.
  wip.set_active(false);
  w.get<AvatarSelect>().AvatarPANEL(&wip);
  EXPECT_TRUE(wip.active_self());
}

}  // namespace
}  // namespace lk::test
