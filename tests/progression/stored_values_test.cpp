// Stored values out of range: the store is a file anyone can edit, so no value in it may wrap
// the game's arithmetic, pay gold for a deploy or lock every level. A value the game corrects is
// named in one warning; values the game already plays as they are stay as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "battle/battle_world.h"
#include "progression/gold_per_second.h"
#include "progression/menu_world.h"
#include "progression/settings.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Where the value is met: the menu (scene 0 of the menu fixture), the menu fixture's battle with
// the gold trigger (scene 2), or the battle fixture, which has units to deploy.
enum class Where { Menu, GoldBattle, Battle };

LevelManager& lm() {
  return *LevelManager::Instance();
}
Settings& settings(Engine& e) {
  return *e.find_first<Settings>();
}
void call(Engine& e, const char* op, int arg) {
  OpArg a;
  a.kind = ArgKind::Int;
  a.i = arg;
  Settings& s = settings(e);
  s.type().find_op(op)->call(s, a);
}

// A deploy of each kind from 100 gold.
template <void (LevelManager::*Spawn)()>
void deploy_from_100(Engine&) {
  lm().myGold = 100;
  (lm().*Spawn)();
}

struct BadValue {
  const char* key;
  int32_t value;
  Where where;
  void (*act)(Engine&);
  int64_t (*seen)(Engine&);
  int64_t expected;
  bool corrected;  // one warning names the key
};

int64_t gold(Engine&) {
  return lm().myGold;
}
int64_t stored_archer_price(Engine& e) {
  return e.prefs().get_int(keys::Archerprice1);
}
int64_t archer_price_label(Engine&) {
  return std::stoll(UIControl::Instance()->archerPrice->text);
}
int64_t stored_kral(Engine& e) {
  return e.prefs().get_int(keys::kralselections);
}
int64_t stored_tower(Engine& e) {
  return e.prefs().get_int(keys::TowerLevel);
}
int64_t next_level(Engine&) {
  return Settings::currentLEVEL;
}
int64_t currency_label(Engine& e) {
  return std::stoll(settings(e).myCurrencytext->text);
}
void nothing(Engine&) {}
void upgrade_archer(Engine& e) {
  e.prefs().set_int(keys::myCurrency, 1000);
  call(e, "archeryLevelUPGRADE", 50);
}
void reduce_archer(Engine& e) {
  e.prefs().set_int(keys::myCurrency, 1000);
  call(e, "lowerPriceArcher1", 50);
}
void two_triggers(Engine& e) {
  lm().myGold = 0;
  e.find_first<GoldPerSecond>()->AddGold();
  e.find_first<GoldPerSecond>()->AddGold();
}
void archer_from_debt(Engine&) {
  lm().myGold = -10;
  lm().SpawnArcher1();
}

const BadValue kBadValues[] = {
    // An upgrade adds to the price and a reduction takes from it: both stop at the int32 range.
    {keys::Archerprice1, kMax, Where::Menu, upgrade_archer, stored_archer_price, kMax, false},
    {keys::Archerprice1, kMin, Where::Menu, reduce_archer, stored_archer_price, kMin, false},
    // A price below 0 is charged as 0: a deploy never pays gold.
    {keys::Archerprice1, -40, Where::Battle, deploy_from_100<&LevelManager::SpawnArcher1>, gold,
     100, true},
    {keys::Archerprice1, -40, Where::Battle, nothing, archer_price_label, 0, true},
    {keys::Assainprice1, -1, Where::Battle, deploy_from_100<&LevelManager::SpawnAssasin>, gold, 100,
     true},
    {keys::Warriorprice1, kMin, Where::Battle, deploy_from_100<&LevelManager::SpawnWarrior>, gold,
     100, true},
    {keys::Commanderprice1, -250, Where::Battle, deploy_from_100<&LevelManager::SpawnCommander1>,
     gold, 100, true},
    {keys::Fairyprice1, -5, Where::Battle, deploy_from_100<&LevelManager::SpawnFairy>, gold, 100,
     true},
    {keys::Mageprice1, -5, Where::Battle, deploy_from_100<&LevelManager::SpawnMage1>, gold, 100,
     true},
    {keys::Totemprice1, -5, Where::Battle, deploy_from_100<&LevelManager::SpawnTotem>, gold, 100,
     true},
    // A deploy with too little gold still goes (the HUD is the gate), down to the int32 floor.
    {keys::Archerprice1, kMax, Where::Battle, archer_from_debt, gold, kMin, false},
    // The gold trigger adds the stored rate, up to the int32 range.
    {keys::goldpersecond, kMax, Where::GoldBattle, two_triggers, gold, kMax, false},
    {keys::goldpersecond, kMin, Where::GoldBattle, two_triggers, gold, kMin, false},
    // A next level below 1 would lock every level: it reads as 1.
    {keys::currentLVL, 0, Where::Menu, nothing, next_level, 1, true},
    {keys::currentLVL, -5, Where::Menu, nothing, next_level, 1, true},
    {keys::currentLVL, kMin, Where::Menu, nothing, next_level, 1, true},
    {keys::currentLVL, kMax, Where::Menu, nothing, next_level, kMax, false},
    // Values the game already plays as they are.
    {keys::myCurrency, -30, Where::Menu, nothing, currency_label, -30, false},
    {keys::myCurrency, kMin, Where::Menu, nothing, currency_label, kMin, false},
    {keys::kralselections, 12, Where::Battle, nothing, stored_kral, 12, false},
    {keys::TowerLevel, 99, Where::Menu, nothing, stored_tower, 99, false},
};

void PrintTo(const BadValue& c, std::ostream* os) {
  *os << c.key << " = " << c.value;
}

class StoredValuesTest : public ::testing::TestWithParam<BadValue> {};

int warnings_naming(const Log& log, const std::string& key) {
  int n = 0;
  for (const LogLine& l : log.lines())
    n += l.level == LogLevel::Warning && l.text.find("\"" + key + "\"") != std::string::npos;
  return n;
}

TEST_P(StoredValuesTest, StayInRangeAndACorrectedKeyIsNamedOnce) {
  const BadValue& c = GetParam();
  const bool battle_fixture = c.where == Where::Battle;
  World w(battle_fixture ? Battle::root() : std::string(LK_FIXTURES) + "/menu");
  w->log().echo = false;
  w->prefs().set_int(c.key, c.value);
  if (battle_fixture) {
    w->start("Battle1");
  } else {
    w->start(c.where == Where::Menu ? 0 : 2);
  }
  w.frames(1);
  c.act(*w);
  w.frames(1);
  EXPECT_EQ(c.seen(*w), c.expected);
  EXPECT_EQ(warnings_naming(w->log(), c.key), c.corrected ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, StoredValuesTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) {
                           std::string v = std::to_string(info.param.value);
                           for (char& ch : v)
                             if (ch == '-') ch = 'm';
                           return std::to_string(info.index) + "_" + info.param.key + "_" + v;
                         });

}  // namespace
}  // namespace lk::test
