// The battle's gold trigger.
#include "progression/gold_per_second.h"

#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "progression/menu_world.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Starts a battle scene and checks that one trigger adds the current rate to the level's gold and
// updates the labels and the unit button at once. The rate comes from the stored entry, or is 10
// without one.
Text& rate(MenuWorld& w) {
  return *w.at("Canvas/Rate").get_component<Text>();
}

TEST(GoldPerSecondTest, WithoutTheEntryEachTriggerAddsTenAndTheHudFollows) {
  MenuWorld w;
  w.prefs().set_int(keys::Archerprice1, 310);
  w->start(2);
  w.frames(1);
  EXPECT_EQ(rate(w).text, "+10");
  EXPECT_EQ(GoldPerSecond::goldpersecond, 10);
  Button* archer = w.at("Canvas/Archer1").get_component<Button>();
  // The level starts with 300 gold, ten short of the price; one trigger reaches 310 exactly, which
  // is enough.
  EXPECT_FALSE(archer->interactable);

  w.get<GoldPerSecond>().AddGold();
  EXPECT_EQ(LevelManager::Instance()->myGold, 310);
  EXPECT_EQ(w.at("Canvas/Gold").get_component<Text>()->text, "310");
  EXPECT_TRUE(archer->interactable);
  // The default rate is used without being written back.
  EXPECT_FALSE(w.prefs().has(keys::goldpersecond));
}

TEST(GoldPerSecondTest, StoredRateIsReadAgainAtEachTrigger) {
  MenuWorld w;
  w.prefs().set_int(keys::goldpersecond, 25);
  w->start(2);
  w.frames(1);
  EXPECT_EQ(rate(w).text, "+25");
  w.prefs().set_int(keys::goldpersecond, 3);
  GoldPerSecond& g = w.get<GoldPerSecond>();
  g.type().find_op("AddGold")->call(g, OpArg{});
  EXPECT_EQ(rate(w).text, "+3");
  EXPECT_EQ(LevelManager::Instance()->myGold, 303);
}

}  // namespace
}  // namespace lk::test
