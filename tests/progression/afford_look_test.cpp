// The market's buy buttons show what the balance can buy: above it the disabled look, yet the
// button stays pressable and a press still gets the refusal notice.
#include "progression/afford_look.h"

#include <gtest/gtest.h>

#include "content/game_world.h"
#include "progression/settings.h"

namespace lk::test {
namespace {

const std::string kKings = "Menu/Pages/KingsPage/";

std::string look(Game& g, const std::string& path) {
  Image* image = g.get<Image>(path);
  return image && image->sprite ? image->sprite.asset->name : "";
}

TEST(AffordLook, PricesAboveTheBalanceLookDisabledButStayPressable) {
  Game g;
  g.w->prefs().set_int("myCurrency", 1000);
  g.w->start("MainMenu");
  g.seconds(0.3f);
  g.at(kKings.substr(0, kKings.size() - 1))->set_active(true);
  g.w.frames(1);
  EXPECT_EQ(look(g, kKings + "King3/Buy"), "ui/button") << "900 of 1000";
  EXPECT_EQ(look(g, kKings + "King2/Buy"), "ui/button_disabled") << "1800 of 1000";
  Button* dear = g.get<Button>(kKings + "King2/Buy");
  ASSERT_NE(dear, nullptr);
  EXPECT_TRUE(dear->interactable);
  dear->click();  // the page sits off screen until the menu slides to it
  g.w.frames(1);
  EXPECT_EQ(g.pref("myCurrency"), 1000) << "refused, not paid";
  int notices = 0;
  for (GameObject* o : g.w->objects()) notices += o->name().rfind("NotEnough", 0) == 0;
  EXPECT_GE(notices, 1) << "the refusal notice shows";

  g.w->prefs().set_int("myCurrency", 2000);
  g.w.frames(2);  // the menu reloads the balance every frame
  EXPECT_EQ(look(g, kKings + "King2/Buy"), "ui/button");
  Settings::myCurrency = 0;
}

// A reduction's price doubles with each one bought, and its button's look follows.
TEST(AffordLook, AReductionLooksAtItsNextPrice) {
  Game g;
  g.w->prefs().set_int("myCurrency", 800);
  g.w->start("MainMenu");
  g.seconds(0.3f);
  const std::string detail = "Menu/Pages/MarketPage/Details/w1";
  const std::string reduce = detail + "/Card/Reduce";
  g.click("Menu/Pages/MainPage/Buttons/Market");
  g.at(detail)->set_active(true);
  g.w.frames(1);
  ASSERT_TRUE(g.shown(reduce));
  EXPECT_EQ(look(g, reduce), "ui/button") << "500 of 800";
  g.get<Button>(reduce)->click();
  g.w.frames(1);
  ASSERT_EQ(g.pref("myCurrency"), 300) << "the first reduction is paid";
  ASSERT_EQ(g.pref("warriorPriceRank"), 2);
  g.at(detail)->set_active(true);
  g.w.frames(1);
  EXPECT_EQ(look(g, reduce), "ui/button_disabled") << "1000 of 300";
  EXPECT_TRUE(g.get<Button>(reduce)->interactable);
  Settings::myCurrency = 0;
}

}  // namespace
}  // namespace lk::test
