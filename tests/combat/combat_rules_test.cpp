/*
 * Checks the combat arithmetic: the critical test on a given roll, the damage roll over a range,
 * and a capped step toward a point. The critical test and the step get fixed inputs, while the
 * damage rolls run on a Skirmish's engine and are sampled many times to find their bounds.
 */
#include "combat/combat_rules.h"

#include <gtest/gtest.h>

#include "combat/combat_world.h"

namespace lk::test {
namespace {

struct CritCase {
  int32_t roll, critchange;
  bool critical;
};

TEST(CombatRules, CriticalRollIsTheTopCritchangePercent) {
  // A roll is critical when it exceeds 100 - critchange: with 30, 70 fails and 71 passes. Values
  // outside 0..100 act as never or always.
  const CritCase cases[] = {
      {100, 0, false}, {1, 0, false},  {1, 100, true},   {100, 100, true},
      {70, 30, false}, {71, 30, true}, {100, -5, false}, {1, 150, true},
  };
  for (const CritCase& c : cases)
    EXPECT_EQ(is_critical(c.roll, c.critchange), c.critical)
        << "roll " << c.roll << " critchange " << c.critchange;
}

TEST(CombatRules, DamageRollKeepsItsBoundsAndDoublesThemWhenCritical) {
  Skirmish b;
  int lo_seen = 1000, hi_seen = -1, crit_lo = 1000, crit_hi = -1;
  for (int i = 0; i < 2000; ++i) {
    HitRoll normal = roll_damage(*b, 50, 0, 10, 20);
    HitRoll critical = roll_damage(*b, 50, 100, 10, 20);
    ASSERT_FALSE(normal.crit);
    ASSERT_TRUE(critical.crit);
    lo_seen = std::min(lo_seen, normal.damage), hi_seen = std::max(hi_seen, normal.damage);
    crit_lo = std::min(crit_lo, critical.damage), crit_hi = std::max(crit_hi, critical.damage);
  }
  EXPECT_EQ(lo_seen, 10);
  EXPECT_EQ(hi_seen, 19);
  EXPECT_EQ(crit_lo, 20);
  // The upper bound is exclusive, and an odd 39 shows that the bounds are doubled to 20..40 before
  // drawing, not the drawn damage.
  EXPECT_EQ(crit_hi, 39);
  EXPECT_EQ(roll_damage(*b, 50, 0, 7, 7).damage, 7);
  EXPECT_EQ(roll_damage(*b, 50, 100, 7, 7).damage, 14);
  for (int i = 0; i < 500; ++i) {
    int32_t r = roll_crit(*b);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 100);
  }
}

TEST(CombatRules, StepTowardsNeverOvershoots) {
  Vec2 mid = step_towards({0, 0}, {3, 4}, 1);
  EXPECT_NEAR(mid.x, 0.6f, 1e-6);
  EXPECT_NEAR(mid.y, 0.8f, 1e-6);
  EXPECT_EQ(step_towards({0, 0}, {0.5f, 0}, 1), Vec2(0.5f, 0));
  EXPECT_EQ(step_towards({2, 2}, {2, 2}, 1), Vec2(2, 2));
}

}  // namespace
}  // namespace lk::test
