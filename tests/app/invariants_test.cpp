// The invariant checker: each invariant catches a state broken in exactly its way, and sound
// play breaks none.
#include "app/invariants.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

#include "app/known_amounts.h"
#include "battle/level_manager.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "projectiles/move_towards_enemy.h"
#include "projectiles/pools.h"
#include "support/probe.h"

namespace lk {
namespace {

// Breaks a live world on purpose and compares the invariants the checker names with the one
// expected. Each Case gives a scene, starting prefs and a breakage; the parameterised test demands
// a clean start, applies the breakage and runs on. broken_in_battle() serves breakages spread over
// the frames of one battle, while the known-amount tests call the arithmetic directly, with no
// world. Wherever a world runs, check() is called once before the first frame and again after each
// frame, so a change is judged against the state just before it.
struct Case {
  const char* name;
  int scene;  // 0 the menu, 1 the first battle
  std::vector<std::pair<const char*, int32_t>> prefs;
  std::function<void(Engine&)> breakage;
  int frames;            // run after the breakage
  const char* expected;  // the one invariant broken, or "" for none
};

// Keeps the low 32 bits, so a sum too large for int32_t comes out negative without the undefined
// behaviour of signed overflow: INT32_MAX + 50 becomes INT32_MIN + 49.
int32_t wrapped(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// A clone of the enemies' spell pool, launched and then left standing where it is.
void strand_a_projectile(Engine&) {
  ObjectPoolE1* pool = ObjectPoolE1::Instance();
  // A failed ASSERT leaves only this helper; the test that called it still runs its frames,
  // already marked as failed.
  ASSERT_NE(pool, nullptr);
  GameObject* clone = pool->GetPooledObject();
  ASSERT_NE(clone, nullptr);
  clone->set_active(true);
  // Only the mover is switched off. The clone itself stays active through the 60 * 21 = 1260
  // frames of its case, where the other cases need three at most.
  clone->get_component<MoveTowardsEnemy>()->set_enabled(false);
}

// The list is built on the first call, so the suite does not depend on the order of static
// initialisation. The lambdas run later, inside the test, when the scene has started: that is why
// they look up LevelManager::Instance() themselves, and why the cases that do so use scene 1.
const std::vector<Case>& cases() {
  static const std::vector<Case> kCases{
      {"TimeScaleZeroWithoutPausePanel",
       0,
       {},
       [](Engine& e) { e.set_time_scale(0); },
       3,
       "timeAdvances"},
      {"PausePanelExplainsAStillClock",
       1,
       {},
       [](Engine& e) {
         // Panel and clock change in the same breakage, so no check sees one without the other.
         LevelManager::Instance()->PAUSEPANEL->set_active(true);
         e.set_time_scale(0);
       },
       3,
       ""},
      {"PausePanelWithTheClockRunning",
       1,
       {},
       [](Engine&) { LevelManager::Instance()->PAUSEPANEL->set_active(true); },
       3,
       "timeStandsStillWhilePaused"},
      {"LevelGoesBack",
       0,
       {{"currentLVL", 10}},
       [](Engine& e) { e.prefs().set_int("currentLVL", 2); },
       1,
       "currentLevelNeverDecreases"},
      {"BestStarsGoBack",
       0,
       {{"stars3", 3}},
       [](Engine& e) { e.prefs().set_int("stars3", 1); },
       1,
       "bestStarsNeverDecrease"},
      {"BetterStarsAreProgress",
       0,
       {{"stars3", 1}},
       [](Engine& e) { e.prefs().set_int("stars3", 3); },
       1,
       ""},
      {"ResetMayLowerTheLevel",
       0,
       {{"currentLVL", 10}},
       [](Engine& e) { e.prefs().delete_all(); },
       1,
       ""},
      {"StaleCurrencyOverwritesTheSave",
       1,
       {{"myCurrency", 5000}},
       [](Engine& e) { e.prefs().set_int("myCurrency", 200); },
       1,
       "currencyChangesByKnownAmounts"},
      {"RewardWrapsTheCurrency",
       1,
       {{"myCurrency", INT32_MAX - 50}},
       [](Engine& e) {
         // Added in 64 bits so that the test itself does not overflow. A reward above 50 passes
         // INT32_MAX and wraps to a negative balance.
         e.prefs().set_int("myCurrency",
                           wrapped(int64_t{INT32_MAX} - 50 + LevelManager::Instance()->reward));
       },
       1,
       "currencyChangesByKnownAmounts"},
      {"RewardSaturates",
       1,
       {{"myCurrency", INT32_MAX - 50}},
       [](Engine& e) {
         // The win has to come first, or the rise would count as pay without a win, as in
         // RewardWithoutAWin. The balance then gains just 50, up to the int32_t maximum, and that
         // shortened payment must be accepted.
         LevelManager::Instance()->Win();
         e.prefs().set_int("myCurrency", INT32_MAX);
       },
       1,
       ""},
      {"RewardWithoutAWin",
       1,
       {{"myCurrency", 40}},
       [](Engine& e) { e.prefs().set_int("myCurrency", 40 + LevelManager::Instance()->reward); },
       1,
       "battlePaysAtMostOnceAfterWin"},
      {"GoldFromNowhere",
       1,
       {},
       [](Engine&) { LevelManager::Instance()->myGold += 7; },
       1,
       "battleGoldChangesByKnownAmounts"},
      {"GoldPerSecondIsKnown",
       1,
       {},
       [](Engine&) { LevelManager::Instance()->myGold += 10; },
       1,
       ""},
      {"DeploymentPaysItsPrice",
       1,
       {},
       [](Engine&) {
         LevelManager* lm = LevelManager::Instance();
         // The price is read from the running level, so the case holds whatever an archer costs
         // there.
         lm->myGold -= lm->Archerprice1;
       },
       1,
       ""},
      {"CommandersPastTheCap",
       1,
       {},
       [](Engine&) {
         LevelManager* lm = LevelManager::Instance();
         // One above the level's own cap is the smallest breach, whatever the cap is.
         lm->spawnedCommander = lm->maxCommanderAvailable + 1;
       },
       1,
       "deploymentsWithinCaps"},
      {"ProjectileNeverReturns", 1, {}, strand_a_projectile, 60 * 21, "poolClonesReturn"},
      {"EnemyCountBelowZero",
       1,
       {},
       [](Engine&) { LevelManager::enemyCOUNT = -1; },
       1,
       "enemyCountNotNegative"},
      {"ErrorLogged", 0, {}, [](Engine& e) { e.log().error("boom"); }, 1, "noErrorLogged"},
  };
  return kCases;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Invariant : public testing::TestWithParam<Case> {};

TEST_P(Invariant, CatchesExactlyItsBreakage) {
  const Case& c = GetParam();
  test::World w(LK_DEFAULT_ASSETS, 4);
  // Set before start(), so that the scene and the checker's first look both begin from these
  // values and do not take them for a change.
  for (auto& [key, value] : c.prefs) w->prefs().set_int(key, value);
  w->start(c.scene);
  InvariantChecker checker(4);
  checker.check(*w);
  for (int i = 0; i < 5; ++i) {
    w.frames(1);
    checker.check(*w);
  }
  // Without a clean start, a later violation could not be put down to the breakage. The detail is
  // read only on failure, when the list has at least one entry.
  ASSERT_TRUE(checker.violations().empty()) << checker.violations()[0].detail;
  c.breakage(*w);
  for (int i = 0; i < c.frames; ++i) {
    w.frames(1);
    checker.check(*w);
  }
  // A set, because a broken state may be reported on several frames. Comparing whole sets fails
  // both on a missing invariant and on an extra one.
  std::set<std::string> seen;
  for (const Violation& v : checker.violations()) {
    seen.insert(v.invariant);
    EXPECT_EQ(v.seed, 4u);
    // Five frames ran before the breakage, so anything it causes belongs to frame 6 or later.
    EXPECT_GT(v.frame, 5u);
  }
  std::set<std::string> want;
  // An empty name leaves the wanted set empty: the case then demands that nothing is reported.
  if (*c.expected) want.insert(c.expected);
  // Here the list may be empty on failure, when the expected violation never came, hence the test
  // before reading its first entry.
  EXPECT_EQ(seen, want) << (checker.violations().empty() ? "" : checker.violations()[0].detail);
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must not repeat in the table.
INSTANTIATE_TEST_SUITE_P(Checker, Invariant, testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A battle of the shipped game under the checker; `act` runs before each frame, with its number.
std::set<std::string> broken_in_battle(int frames, const std::function<void(Engine&, int)>& act) {
  test::World w(LK_DEFAULT_ASSETS, 4);
  w->prefs().set_int("myCurrency", 40);
  w->start(1);
  InvariantChecker checker(4);
  checker.check(*w);
  for (int f = 0; f < frames; ++f) {
    act(*w, f);
    w.frames(1);
    checker.check(*w);
  }
  std::set<std::string> seen;
  for (const Violation& v : checker.violations()) seen.insert(v.invariant);
  return seen;
}

// Writes the balance directly instead of going through the win panel, so a step can pay on any
// frame and as often as it likes.
void pay_reward(Engine& e) {
  e.prefs().set_int("myCurrency",
                    e.prefs().get_int("myCurrency") + LevelManager::Instance()->reward);
}

// The action runs before its frame, so frame() + 1 is the frame about to run.
void key(Engine& e, const char* name) {
  e.input().add_event({e.frame() + 1, ScriptEvent::Kind::Key, name, "", {}, 0});
}

TEST(Invariants, ABattlePaysAtMostOnceAndOnlyAfterAWin) {
  struct Step {
    const char* name;
    std::function<void(Engine&, int)> act;
    const char* expected;
  };
  const Step steps[] = {
      {"paid once after the win",
       [](Engine& e, int f) {
         if (f == 5) LevelManager::Instance()->Win();
         if (f == 30) pay_reward(e);
       },
       ""},
      {"paid again by a second press",
       [](Engine& e, int f) {
         if (f == 5) LevelManager::Instance()->Win();
         // Both payments are the same reward, a known amount each time, so only the count of
         // payments is at fault.
         if (f == 30 || f == 45) pay_reward(e);
       },
       "battlePaysAtMostOnceAfterWin"},
      {"paid before any win",
       [](Engine& e, int f) {
         if (f == 30) pay_reward(e);
       },
       "battlePaysAtMostOnceAfterWin"},
  };
  for (const Step& s : steps) {
    const std::set<std::string> seen = broken_in_battle(60, s.act);
    std::set<std::string> want;
    if (*s.expected) want.insert(s.expected);
    EXPECT_EQ(seen, want) << s.name;
  }
}

TEST(Invariants, GameTimeStandsStillWhileThePausePanelShows) {
  const std::set<std::string> none;
  EXPECT_EQ(broken_in_battle(60,
                             [](Engine& e, int f) {
                               if (f == 5) key(e, "P");
                               if (f == 40) key(e, "P");
                             }),
            none)
      << "paused and resumed";
  // Continue and P in one frame: the clock ran between them, with the panel down.
  EXPECT_EQ(broken_in_battle(60,
                             [](Engine& e, int f) {
                               if (f == 5) key(e, "P");
                               if (f != 40) return;
                               // Both events carry the same frame number. The panel shows at the
                               // checks before and after that frame, yet some game time may pass
                               // within it, and that must not be reported.
                               key(e, "P");
                               e.input().add_event({e.frame() + 1,
                                                    ScriptEvent::Kind::Click,
                                                    "",
                                                    "Battle/Panels/PausePanel/Card/Continue",
                                                    {},
                                                    0});
                             }),
            none)
      << "resumed and paused again in one frame";
  const std::set<std::string> running{"timeStandsStillWhilePaused"};
  EXPECT_EQ(broken_in_battle(60,
                             [](Engine& e, int f) {
                               if (f == 5) key(e, "P");
                               if (f == 20) e.set_time_scale(1);
                             }),
            running)
      << "the clock restarted under the panel";
}

TEST(Invariants, AWrapIsNamedAsOne) {
  KnownAmounts k{{100}, {}};
  std::string why;
  // The step from INT32_MAX - 50 is the known 100 if counted modulo 2^32, but the balance has
  // turned negative, so it must be refused and the reason must say why.
  EXPECT_FALSE(currency_change_known(INT32_MAX - 50, wrapped(int64_t{INT32_MAX} + 50), k, why));
  EXPECT_NE(why.find("wrapped"), std::string::npos) << why;
}

TEST(Invariants, EachDeathPaysOnce) {
  std::string why;
  EXPECT_TRUE(gold_change_known(100, 105, {5}, 10, {100}, why));
  // With 7 as the fourth argument, the gain of 10 equals no single amount given; only 5 + 5 makes
  // it up, and the list holds one 5.
  EXPECT_FALSE(gold_change_known(100, 110, {5}, 7, {100}, why));  // one death paid twice
  EXPECT_TRUE(gold_change_known(100, 115, {5, 10}, 7, {100}, why));
  // 300 + 5 - 100 = 205: gains and prices may fall in the same step.
  EXPECT_TRUE(gold_change_known(300, 205, {5}, 10, {100}, why));  // a kill and a deployment
}

TEST(Invariants, AFrozenClockIsReportedOncePerStandstill) {
  test::World w(LK_DEFAULT_ASSETS, 4);
  w->start(0);
  InvariantChecker checker(4);
  checker.check(*w);
  w->set_time_scale(0);
  for (int i = 0; i < 100; ++i) {
    w.frames(1);
    checker.check(*w);
  }
  // Counts the entries themselves, not the distinct names: 100 checks of a stopped clock must
  // leave a single one.
  EXPECT_EQ(checker.violations().size(), 1u);
}

}  // namespace
}  // namespace lk
