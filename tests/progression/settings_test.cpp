// The menu's economy: start-up entries, upgrades, tower levels, price reductions, volume, reset.
#include "progression/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/audio.h"
#include "progression/gold_per_second.h"
#include "progression/menu_world.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Runs the Settings component in the menu fixture and compares the places where the economy is
// held: store entries, the members and statics of Settings, and the currency label. Start-up loads
// the entries and fills in missing levels and prices; a sale then moves level or rank, price and
// balance together, while a refusal leaves the store as it was. This snapshot of the integer
// entries lets a test prove a refusal by comparing the whole store before and after. Balances
// changed directly in the store reach the static copy and the label a frame later.
std::map<std::string, int32_t> ints(PrefStore& p) {
  std::map<std::string, int32_t> out;
  for (const auto& [key, e] : p.entries())
    if (!e.is_float) out[key] = e.i;
  return out;
}

TEST(SettingsTest, FreshMenuStartWritesExactlyTheFreshInstallEntries) {
  MenuWorld w;
  w.start_menu();
  const std::map<std::string, int32_t> expected = {
      {"TowerLevel", 1},      {"commanderLevel", 1}, {"warriorLevel", 1},
      {"assasinLevel", 1},    {"ArcherLevel", 1},    {"totemLevel", 1},
      {"MageLevel", 1},       {"FairyLevel", 1},     {"Commanderprice1", 250},
      {"Warriorprice1", 200}, {"Assainprice1", 150}, {"Archerprice1", 100},
      {"Totemprice1", 270},   {"Mageprice1", 260},   {"Fairyprice1", 280},
      {"kralselections", 1}};
  // Comparing whole maps makes an unexpected extra entry fail just as a missing one does.
  EXPECT_EQ(ints(w.prefs()), expected);
  // The fixture's slider starts below 1, so setting it writes the volume too.
  ASSERT_EQ(w.prefs().entries().size(), expected.size() + 1);
  EXPECT_FLOAT_EQ(w.prefs().get_float(keys::MVolume, -1), 1.0f);
  EXPECT_FLOAT_EQ(w->audio().mixer_float("volume"), 1.0f);

  // Balance and current level get their starting values in memory only; neither has an entry in
  // the expected list.
  EXPECT_EQ(Settings::myCurrency, 0);
  EXPECT_EQ(Settings::currentLEVEL, 1);
  EXPECT_FLOAT_EQ(Settings::ArcherAttackSpeed, 0.8f);
  EXPECT_FLOAT_EQ(Settings::MeleeAttackSpeed, 0.8f);
  EXPECT_EQ(GoldPerSecond::goldpersecond, 10);
  EXPECT_EQ(w.at("Canvas/Currency").get_component<Text>()->text, "0");
}

TEST(SettingsTest, StoredValuesAreLoadedAndOnlyAZeroPriceIsReplaced) {
  MenuWorld w;
  PrefStore& p = w.prefs();
  p.set_int(keys::Archerprice1, 0);
  // Zero is what counts as no price. A negative one is kept, so -20 stays while the 0 above
  // becomes 100.
  p.set_int(keys::Warriorprice1, -20);
  p.set_int(keys::Mageprice1, 130);
  p.set_int(keys::commanderLevel, 3);
  p.set_int(keys::TowerLevel, 5);
  p.set_int(keys::myCurrency, 777);
  p.set_int(keys::currentLVL, 9);
  p.set_float(keys::ArcherAttackSpeed, 1.5f);
  w.start_menu();
  Settings& s = w.get<Settings>();
  EXPECT_EQ(p.get_int(keys::Archerprice1), 100);
  // The member has to hold the replaced price, not the 0 that was first read.
  EXPECT_EQ(s.BASEarcherPrice, 100);
  EXPECT_EQ(p.get_int(keys::Warriorprice1), -20);
  EXPECT_EQ(p.get_int(keys::Mageprice1), 130);
  EXPECT_EQ(s.BASEmagePrice, 130);
  EXPECT_EQ(s.commanderLevel, 3);
  EXPECT_EQ(s.towerLv, 5);
  EXPECT_EQ(Settings::currentLEVEL, 9);
  EXPECT_FLOAT_EQ(Settings::ArcherAttackSpeed, 1.5f);
  EXPECT_EQ(w.at("Canvas/Currency").get_component<Text>()->text, "777");
}

struct UnitKind {
  const char* op;
  const char* level_key;
  const char* price_key;
  // A pointer to member, so one test body can read each kind's own field as s.*kind.level.
  int32_t Settings::*level;
  int32_t cost;  // the fixture's upgrade cost field
};
const UnitKind kKinds[] = {
    {"archeryLevelUPGRADE", "ArcherLevel", "Archerprice1", &Settings::archeryLevel, 100},
    {"totemLevelUPGRADE", "totemLevel", "Totemprice1", &Settings::totemLevel, 220},
    {"fairyLevelUPGRADE", "FairyLevel", "Fairyprice1", &Settings::fairyLevel, 200},
    {"mageLevelUPGRADE", "MageLevel", "Mageprice1", &Settings::mageLevel, 180},
    {"commanderLevelUPGRADE", "commanderLevel", "Commanderprice1", &Settings::commanderLevel, 160},
    {"warriorLevelUPGRADE", "warriorLevel", "Warriorprice1", &Settings::warriorLevel, 140},
    {"assasinLevelUPGRADE", "assasinLevel", "Assainprice1", &Settings::assasinLevel, 120},
};

struct UpgradeCase {
  int32_t level;
  int64_t balance_times_cost;  // balance = this × cost + extra
  int32_t extra;
  bool sold;
};
// For the totem at cost 220, level 2 with 3x and -1 gives 659, one short of the 660 needed. Level
// 3 with 5x lacks a whole step, and level 4 with 100x has plenty, so only the level can be the
// reason for that refusal.
const UpgradeCase kUpgradeCases[] = {
    {1, 1, 0, true}, {1, 1, -1, false}, {2, 3, 0, true},    {2, 3, -1, false},
    {3, 6, 0, true}, {3, 5, 0, false},  {4, 100, 0, false},
};

TEST(SettingsTest, UpgradeCostsOneThreeSixTimesAndLevelFourIsRefused) {
  for (const UnitKind& kind : kKinds) {
    for (const UpgradeCase& c : kUpgradeCases) {
      SCOPED_TRACE(std::string(kind.op) + " from level " + std::to_string(c.level) + " with " +
                   std::to_string(c.balance_times_cost) + "x cost + " + std::to_string(c.extra));
      MenuWorld w;
      const int32_t balance = static_cast<int32_t>(c.balance_times_cost * kind.cost + c.extra);
      w.prefs().set_int(kind.level_key, c.level);
      w.prefs().set_int(kind.price_key, 300);
      w.prefs().set_int(keys::myCurrency, balance);
      w.start_menu();
      // Taken after start-up, which writes default entries of its own; an earlier snapshot would
      // differ even when the upgrade is refused.
      const auto before = ints(w.prefs());

      w.call<Settings>(kind.op, 50);

      Settings& s = w.get<Settings>();
      if (c.sold) {
        // The multiplier follows the level before the upgrade: at a cost of 100 the three steps
        // take 100, 300 and 600.
        const int32_t spent = kind.cost * (c.level == 1 ? 1 : c.level == 2 ? 3 : 6);
        EXPECT_EQ(w.prefs().get_int(kind.level_key), c.level + 1);
        EXPECT_EQ(s.*kind.level, c.level + 1);
        EXPECT_EQ(Settings::myCurrency, balance - spent);
        EXPECT_EQ(w.prefs().get_int(keys::myCurrency), balance - spent);
        // The operation's argument is added to the unit's price, so 300 becomes 350. It has no
        // part in what the upgrade costs.
        EXPECT_EQ(w.prefs().get_int(kind.price_key), 350);
        EXPECT_EQ(w.plays("PURCHASE"), 1);
        EXPECT_EQ(w.count("PURCHASEDCANVAS"), 1);
        EXPECT_EQ(w.count("PARANYOKCANVAS"), 0);
      } else {
        // One comparison covers level, price and balance, and also catches a write to any
        // unrelated integer entry.
        EXPECT_EQ(ints(w.prefs()), before);
        EXPECT_EQ(s.*kind.level, c.level);
        EXPECT_EQ(Settings::myCurrency, balance);
        EXPECT_EQ(w.plays("PURCHASE"), 0);
        EXPECT_EQ(w.count("PURCHASEDCANVAS"), 0);
        EXPECT_EQ(w.count("PARANYOKCANVAS"), 1);
      }
    }
  }
}

TEST(SettingsTest, NoticesAreClonedUnrotatedAtTheirPlaceAndNeverRemoved) {
  MenuWorld w;
  w.start_menu();
  // A fresh profile has no currency, so both calls are refused and each adds a clone of its own.
  w.get<Settings>().archeryLevelUPGRADE(10);
  w.get<Settings>().archeryLevelUPGRADE(10);
  w.frames(30);
  ASSERT_EQ(w.count("PARANYOKCANVAS"), 2);
  GameObject* notice = w.find("PARANYOKCANVAS");
  EXPECT_EQ(notice->position().x, -7);
  EXPECT_EQ(notice->position().y, 0);
  EXPECT_EQ(notice->rotation(), Quat{});
  // The clone hangs at the top of the scene, not under the object that made it.
  EXPECT_EQ(notice->parent(), nullptr);
}

TEST(SettingsTest, ArcherLogLineOnlyOnTheUpgradeFromLevelOne) {
  MenuWorld w;
  w.prefs().set_int(keys::myCurrency, 100000);
  w.start_menu();
  // Three of the four calls are sold and the fourth is refused at level 4. That takes 100 + 300 +
  // 600 = 1000, and the price rises three times by 10, from 100 to 130.
  for (int i = 0; i < 4; ++i) w.get<Settings>().archeryLevelUPGRADE(10);
  w.get<Settings>().warriorLevelUPGRADE(10);
  EXPECT_EQ(w.prefs().get_int(keys::ArcherLevel), 4);
  EXPECT_EQ(w.prefs().get_int(keys::Archerprice1), 130);
  // The warrior's upgrade also started from level 1 and adds no such line.
  EXPECT_EQ(w->log().count("ARCHERYUPGRADED"), 1);
  EXPECT_EQ(Settings::myCurrency, 100000 - 1000 - 140);
}

TEST(SettingsTest, TowerUpgradesToNineThenRefusesAndLogsTheLevelEachTime) {
  MenuWorld w;
  w.prefs().set_int(keys::TowerLevel, 8);
  w.prefs().set_int(keys::myCurrency, 1000);
  w.start_menu();
  Settings& s = w.get<Settings>();

  s.towerLevelUPGRADE(1001);  // short
  EXPECT_EQ(w.prefs().get_int(keys::TowerLevel), 8);
  EXPECT_EQ(w.count("PARANYOKCANVAS"), 1);
  // The line is written on a refusal too, with the level unchanged. After a sale it carries the
  // new level, which is why "9" appears once below and a second time after the last refusal.
  EXPECT_EQ(w->log().count("8"), 1);

  s.towerLevelUPGRADE(1000);
  EXPECT_EQ(w.prefs().get_int(keys::TowerLevel), 9);
  EXPECT_EQ(s.towerLv, 9);
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 0);
  EXPECT_EQ(w.count("PURCHASEDCANVAS"), 1);
  EXPECT_EQ(w.plays("PURCHASE"), 1);
  EXPECT_EQ(w->log().count("9"), 1);

  w.prefs().set_int(keys::myCurrency, 50000);
  // The frame brings the balance written straight to the store into the static copy and the label.
  w.frames(1);
  // A price of 0 against 50000 leaves the top level as the only possible reason to refuse.
  s.towerLevelUPGRADE(0);
  EXPECT_EQ(w.prefs().get_int(keys::TowerLevel), 9);
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 50000);
  EXPECT_EQ(w.count("PARANYOKCANVAS"), 2);
  EXPECT_EQ(w->log().count("9"), 2);
}

struct ReducibleKind {
  const char* op;
  const char* rank_key;
  const char* price_key;
  int32_t Settings::*rank;
  int32_t cost;  // the fixture's reduction cost field
};
const ReducibleKind kReducible[] = {
    {"lowerPriceArcher1", "archeryPriceRank", "Archerprice1", &Settings::archeryPriceRank, 100},
    {"lowerPriceCommander1", "commanderPriceRank", "Commanderprice1", &Settings::commanderPriceRank,
     150},
    {"lowerPriceWarrior1", "warriorPriceRank", "Warriorprice1", &Settings::warriorPriceRank, 130},
    {"lowerPriceAssasin1", "assasinPriceRank", "Assainprice1", &Settings::assasinPriceRank, 110},
};

TEST(SettingsTest, ReductionsClimbTheRankLadderAtOneTwoFourTimesThenStopSilently) {
  for (const ReducibleKind& kind : kReducible) {
    SCOPED_TRACE(kind.op);
    MenuWorld w;
    w.prefs().set_int(kind.price_key, 100);
    // The three steps cost 1 + 2 + 4 = 7 times the base, so the balance ends at exactly 0 and a
    // wrong multiplier at any step shows up.
    w.prefs().set_int(keys::myCurrency, 7 * kind.cost);
    w.start_menu();
    const int32_t multipliers[] = {1, 2, 4};
    int32_t balance = 7 * kind.cost;
    // Ranks count from 1 even though none is stored here, so the first sale leaves 2 and the third
    // leaves 4. The price falls from 100 to 90, 80 and 70.
    for (int rank = 1; rank <= 3; ++rank) {
      w.call<Settings>(kind.op, 10);
      balance -= multipliers[rank - 1] * kind.cost;
      EXPECT_EQ(w.get<Settings>().*kind.rank, rank + 1);
      EXPECT_EQ(w.prefs().get_int(kind.rank_key), rank + 1);
      EXPECT_EQ(w.prefs().get_int(kind.price_key), 100 - 10 * rank);
      EXPECT_EQ(w.prefs().get_int(keys::myCurrency), balance);
    }
    EXPECT_EQ(balance, 0);
    // With money to spare, the next call can be stopped only by the rank, and unlike a shortage
    // that stop gives no notice.
    w.prefs().set_int(keys::myCurrency, 100000);
    w.frames(1);
    const auto before = ints(w.prefs());
    w.call<Settings>(kind.op, 10);
    EXPECT_EQ(ints(w.prefs()), before);
    // These counts also cover the three sales above, so a successful reduction shows no notice and
    // plays no sound either.
    EXPECT_EQ(w.count("PARANYOKCANVAS") + w.count("PURCHASEDCANVAS"), 0);
    EXPECT_EQ(w.plays("PURCHASE"), 0);
  }
}

TEST(SettingsTest, ReductionWithTooLittleCurrencyIsRefusedWithTheNotice) {
  struct Case {
    int32_t rank;
    int32_t balance;
  };
  // Archer reduction cost 100: rank 2 costs 200.
  for (const Case c : {Case{1, 0}, Case{1, 99}, Case{2, 199}, Case{3, 399}, Case{1, -100}}) {
    SCOPED_TRACE("rank " + std::to_string(c.rank) + " balance " + std::to_string(c.balance));
    MenuWorld w;
    w.prefs().set_int(keys::archeryPriceRank, c.rank);
    w.prefs().set_int(keys::myCurrency, c.balance);
    w.start_menu();
    const auto before = ints(w.prefs());
    w.get<Settings>().lowerPriceArcher1(10);
    w.frames(1);
    EXPECT_EQ(ints(w.prefs()), before);
    EXPECT_EQ(w.get<Settings>().archeryPriceRank, c.rank);
    EXPECT_EQ(w.count("PARANYOKCANVAS"), 1);
    // A balance already below zero is kept and shown as it is.
    EXPECT_EQ(w.at("Canvas/Currency").get_component<Text>()->text, std::to_string(c.balance));
  }
}

TEST(SettingsTest, VolumeSliderStoresTheValueAndDrivesTheMixer) {
  MenuWorld w;
  w.start_menu();
  // Moving the slider is enough: its change reaches ChangeVol's two effects without a frame in
  // between. The direct call below checks the same effects without the slider.
  w.get<Settings>().volSlider->set_value(0.25f);
  EXPECT_FLOAT_EQ(w.prefs().get_float(keys::MVolume), 0.25f);
  EXPECT_FLOAT_EQ(w->audio().mixer_float("volume"), 0.25f);

  w.get<Settings>().ChangeVol(0.5f);
  EXPECT_FLOAT_EQ(w.prefs().get_float(keys::MVolume), 0.5f);
  EXPECT_FLOAT_EQ(w->audio().mixer_float("volume"), 0.5f);
}

TEST(SettingsTest, StoredVolumeSetsTheSliderAndTheMixerAtStart) {
  MenuWorld w;
  w.prefs().set_float(keys::MVolume, 0.3f);
  w.start_menu();
  EXPECT_FLOAT_EQ(w.get<Settings>().volSlider->value, 0.3f);
  EXPECT_FLOAT_EQ(w->audio().mixer_float("volume"), 0.3f);
}

TEST(SettingsTest, ChangesByOthersShowOnTheLabelNextFrame) {
  MenuWorld w;
  w.start_menu();
  // Written behind the component's back, so the new balance can only arrive by Settings reading
  // the store again during the next frame.
  w.prefs().set_int(keys::myCurrency, -250);
  w.frames(1);
  EXPECT_EQ(Settings::myCurrency, -250);
  EXPECT_EQ(w.at("Canvas/Currency").get_component<Text>()->text, "-250");
}

TEST(SettingsTest, ResetDeletesEverythingButKeepsTheLoadedCopiesUntilTheMenuReloads) {
  MenuWorld w;
  w.prefs().set_int(keys::myCurrency, 500);
  w.prefs().set_int(keys::currentLVL, 12);
  w.start_menu();
  w.get<Settings>().RESETPLAYERPREFS();
  EXPECT_TRUE(w.prefs().entries().empty());
  // The balance is read anew each frame and drops to 0, whereas the current level is loaded at
  // menu start and therefore keeps its 12.
  w.frames(1);
  EXPECT_EQ(w.at("Canvas/Currency").get_component<Text>()->text, "0");
  EXPECT_EQ(Settings::currentLEVEL, 12);

  // Loading scene 0 starts the menu again: the level falls back to 1 and the deleted default
  // entries are written anew, as on a first start.
  w.get<Settings>().LeveltoLOAD(0);
  w.frames(2);
  EXPECT_EQ(Settings::currentLEVEL, 1);
  EXPECT_EQ(w.prefs().get_int(keys::TowerLevel), 1);
}

TEST(SettingsTest, LevelLoadReplacesTheSceneNextFrameAndQuitAsksTheEngine) {
  MenuWorld w;
  w.start_menu();
  w.get<Settings>().LeveltoLOAD(1);
  // The call only requests the change. The old scene stays in place until the next frame, so code
  // after the call still runs against live objects.
  EXPECT_EQ(w->scene_index(), 0);
  w.frames(1);
  EXPECT_EQ(w->scene_name(), "Level1");
  EXPECT_FALSE(w->quit_requested());
  // Back to the menu first, because the Settings component used for quitting belongs to that
  // scene. Quitting merely raises a flag that can be read from the engine.
  w->start("MainMenu");
  w.get<Settings>().QUIT();
  EXPECT_TRUE(w->quit_requested());
}

}  // namespace
}  // namespace lk::test
