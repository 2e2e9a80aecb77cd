// The battle HUD: the shown button and price of each kind, the interactable gates and the scene
// operations.
#include <gtest/gtest.h>

#include "battle_world.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Checks that the battle HUD shows one button per kind by saved level, that gold and deployment
// counts decide which buttons can be pressed, and that restarting or leaving loads the right
// scene. The gate tests write gold and counters straight into the level manager and then call
// UIUPDATE, which recomputes the buttons from them. The order of this array matters: the gate test
// pairs each entry by index with a letter of its initials string.
const char* const kKinds[] = {"Archer",  "Warrior",   "Mage", "Fairy",
                              "Assasin", "Commander", "Totem"};

TEST(Hud, ShowsTheButtonOfTheSavedLevelWithItsPrice) {
  Battle b("Battle1", {{keys::warriorLevel, 3},
                       {keys::Warriorprice1, 175},
                       {keys::MageLevel, 4},
                       {keys::totemLevel, 7},
                       {keys::Totemprice1, 90}});
  for (const char* kind : kKinds) {
    // Kinds with no saved level show their level 1 button.
    int shown = std::string(kind) == "Warrior" ? 3 : std::string(kind) == "Mage" ? 4 : 1;
    if (std::string(kind) == "Totem") shown = 0;  // a level outside 1..4 shows none
    for (int level = 1; level <= 4; ++level) {
      std::string name = kind + std::to_string(level);
      EXPECT_EQ(b.at("Canvas/" + name)->active_self(), level == shown) << name;
    }
  }
  EXPECT_EQ(b.text("Canvas/WarriorPrice").text, "175");
  EXPECT_EQ(b.text("Canvas/MagePrice").text, "250");
  // A price of 90 is saved for the totem, yet the label keeps its dash because no totem button is
  // shown at level 7.
  EXPECT_EQ(b.text("Canvas/TotemPrice").text, "-");  // left as the scene made it
}

struct GateCase {
  const char* name;
  int32_t gold;
  int32_t archers, commanders, totems;  // deployed so far
  const char* on;                       // initials of the kinds whose buttons are interactable
};

class HudGates : public ::testing::TestWithParam<GateCase> {};

// Kind initials: a archer, w warrior, m mage, f fairy, s assassin, c commander, t totem.
TEST_P(HudGates, FollowGoldAndCaps) {
  const GateCase& c = GetParam();
  Battle b("Battle1");
  LevelManager& lm = b.lm();
  lm.myGold = c.gold;
  lm.spawnedArchers = c.archers;
  lm.spawnedCommander = c.commanders;
  lm.spawnedTotems = c.totems;
  b.hud().UIUPDATE();
  // Same order as kKinds, so letter k stands for the kind at index k; reordering one means
  // reordering the other.
  const std::string initials = "awmfsct";
  for (int k = 0; k < 7; ++k) {
    bool expected = std::string(c.on).find(initials[k]) != std::string::npos;
    for (int level = 1; level <= 4; ++level) {  // hidden buttons are gated too
      std::string name = kKinds[k] + std::to_string(level);
      EXPECT_EQ(b.button(name).interactable, expected) << name;
    }
  }
}

// Prices here are archer 100, assassin 150, warrior 200 and the other four 250. A price is met at
// equality, so 249 gives a, s and w, and 250 gives all seven. One archer fills the only slot at
// the default tower level, which turns the mage off as well, while a commander or totem at its cap
// turns off just its own kind.
INSTANTIATE_TEST_SUITE_P(Hud, HudGates,
                         ::testing::Values(GateCase{"Gold99", 99, 0, 0, 0, ""},
                                           GateCase{"Gold100", 100, 0, 0, 0, "a"},
                                           GateCase{"Gold150", 150, 0, 0, 0, "as"},
                                           GateCase{"Gold249", 249, 0, 0, 0, "asw"},
                                           GateCase{"Gold250", 250, 0, 0, 0, "awmfsct"},
                                           GateCase{"ArcherSlotsTaken", 1000, 1, 0, 0, "wfsct"},
                                           GateCase{"CommanderCapReached", 1000, 0, 1, 0, "awmfst"},
                                           GateCase{"TotemCapReached", 1000, 0, 0, 1, "awmfsc"},
                                           GateCase{"NegativeGold", -5, 0, 0, 0, ""}),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                           return info.param.name;
                         });

TEST(Hud, AKillThatPaysTurnsButtonsOnThroughTheRefresh) {
  Battle b("Battle1");
  LevelManager& lm = b.lm();
  lm.myGold = 95;
  b.hud().UIUPDATE();
  ASSERT_FALSE(b.button("Archer1").interactable);
  // 95 + 5 lands exactly on the archer's price, which is enough. The button is read only after
  // UIUPDATE has run.
  LevelManager::Instance()->myGold += 5;
  UIControl::Instance()->UIUPDATE();
  EXPECT_TRUE(b.button("Archer1").interactable);
}

TEST(Hud, RestartRebuildsTheBattleAndKeepsTheTimeScale) {
  Battle b("Battle1");
  // Spends gold and fills a slot first, so that the 300 gold and zero archers below can only come
  // from a rebuilt battle.
  b.lm().SpawnArcher1();
  b.w->set_time_scale(0);
  b.hud().RESTARTLEVEL();
  // The scene change is checked after a frame has run, not straight after the call.
  b.w.frames(1);
  EXPECT_EQ(b.w->scene_name(), "Battle1");
  EXPECT_EQ(b.lm().myGold, 300);
  EXPECT_EQ(b.lm().spawnedArchers, 0);
  EXPECT_TRUE(b.named("archer1").empty());
  // The count is static and outlives any one manager, so it has to be back at its full 25 after
  // the restart.
  EXPECT_EQ(LevelManager::enemyCOUNT, 25);
  EXPECT_EQ(b.w->time_scale(), 0);
}

TEST(Hud, SceneOperationsLoadByNameAndIndex) {
  Battle b("Battle1");
  b.hud().loadLevel(3);
  b.w.frames(1);
  EXPECT_EQ(b.w->scene_name(), "Battle3");
  b.hud().MAINMENU();
  b.w.frames(1);
  EXPECT_EQ(b.w->scene_index(), 0);
  // -999 is the fallback of pref(), so this means the key has no entry.
  EXPECT_EQ(b.pref(keys::currentLVL), -999);  // leaving pays and records nothing
}

}  // namespace
}  // namespace lk::test
