// Target search, reach and facing of units and enemies.
#include <gtest/gtest.h>

#include <functional>

#include "combat/combat_world.h"
#include "combat/enemy.h"
#include "combat/enemy_health.h"
#include "combat/player_health.h"
#include "combat/warrior.h"

namespace lk::test {
namespace {

// One side's searcher and the health of the candidates it judges.
struct Side {
  const char* name;
  const char* searcher;
  const char* candidate;
  // These three functions hide the differing component types and field names, so one test body can
  // drive both sides. The search and target functions take the searcher, set_health takes a
  // candidate.
  std::function<void(GameObject&)> search;
  std::function<GameObject*(GameObject&)> target;
  std::function<void(GameObject&, int)> set_health;
};

const Side kSides[] = {
    {"unit", "units/warrior", "enemies/grunt",
     [](GameObject& o) { o.get_component<Warrior>()->FindClosestEnemyAI(); },
     [](GameObject& o) { return o.get_component<Warrior>()->currentEnemytoAttack.get(); },
     [](GameObject& o, int h) { o.get_component<EnemyHealth>()->currentHealth = h; }},
    {"enemy", "enemies/grunt", "units/warrior",
     [](GameObject& o) { o.get_component<Enemy>()->FindClosestPlayerAI(); },
     [](GameObject& o) { return o.get_component<Enemy>()->currentPlayertoAttack.get(); },
     [](GameObject& o, int h) { o.get_component<playerHealth>()->currentHealth = h; }},
};

// Healths are set after spawning and decide eligibility; the positions stay the same in every
// case.
struct SearchCase {
  int tied_first, tied_second, closer;  // healths of the three candidates
  int expected;                         // index of the target, -1 for none
};

TEST(Targeting, ClosestLivingCandidateFirstInOrderWinsTies) {
  // Candidates 0 and 1 are tied at distance 2, candidate 2 is closer at distance 1.
  const SearchCase cases[] = {
      {30, 30, -1, 0},  // a candidate below 0 is skipped; the earlier of a tie wins
      {30, 30, 0, 2},   // exactly 0 is still eligible
      {-1, 30, -1, 1},
      {-1, -5, -1, -1},
  };
  for (const Side& side : kSides)
    for (const SearchCase& c : cases) {
      Skirmish b;
      GameObject* me = b.spawn(side.searcher, {0, -6, 0});
      GameObject* cand[3] = {b.spawn(side.candidate, {2, -6, 0}),
                             b.spawn(side.candidate, {-2, -6, 0}),
                             b.spawn(side.candidate, {0, -5, 0})};
      side.set_health(*cand[0], c.tied_first);
      side.set_health(*cand[1], c.tied_second);
      side.set_health(*cand[2], c.closer);
      // Enemies also consider the tower a target. Putting it below 0 removes it, otherwise the
      // case with no living candidate would find the tower instead of nothing.
      if (std::string(side.name) == "enemy")
        b.find("Tower")->get_component<playerHealth>()->currentHealth = -1;
      // The search is called directly, before any frame has run since the spawns, so the distances
      // are still exactly those placed.
      side.search(*me);
      GameObject* want = c.expected < 0 ? nullptr : cand[c.expected];
      EXPECT_EQ(side.target(*me), want) << side.name << " case " << c.expected;
    }
}

TEST(Targeting, NoQualifyingCandidateKeepsThePreviousTarget) {
  Skirmish b;
  GameObject* unit = b.spawn("units/warrior", {0, -6, 0});
  GameObject* enemy = b.spawn("enemies/grunt", {3, -6, 0});
  auto* w = unit->get_component<Warrior>();
  w->FindClosestEnemyAI();
  ASSERT_EQ(w->currentEnemies.get(), enemy);
  // The only candidate now fails the health test. The search leaves both target fields as they
  // were instead of clearing them, so a set target does not prove that its object still qualifies.
  enemy->get_component<EnemyHealth>()->currentHealth = -1;
  w->FindClosestEnemyAI();
  EXPECT_EQ(w->currentEnemies.get(), enemy);
  EXPECT_EQ(w->currentEnemytoAttack.get(), enemy);
}

// Keeps animation events from striking, so the cue stays readable.
void quiet(GameObject* o) {
  // A trigger set while the animator is off also stays set, so tests can read it several frames
  // later.
  o->get_component<Animator>()->set_enabled(false);
}

struct ReachCase {
  const char* unit;
  float range;
  float gap;  // distance to the enemy along x
  bool attacks, walks, moves;
};

TEST(Targeting, UnitsAttackAtExactlyTheirRangeAndWalkBeyondIt) {
  // At a gap equal to the reach the unit attacks and stands still; 2 beyond it, warriors and
  // fairies walk. The archer is the exception: at 22 it neither attacks nor walks.
  const ReachCase cases[] = {
      {"units/warrior", 1, 1, true, false, false},  {"units/fairy", 3, 3, true, false, false},
      {"units/archer", 20, 20, true, false, false}, {"units/warrior", 1, 3, false, true, true},
      {"units/fairy", 3, 5, false, true, true},     {"units/archer", 20, 22, false, false, false},
  };
  for (const ReachCase& c : cases) {
    Skirmish b;
    GameObject* unit = b.spawn(c.unit, {0, -6, 0});
    GameObject* enemy = b.spawn("enemies/grunt", {c.gap, -6, 0});
    // A disabled enemy does not walk toward the unit, so the gap stays as placed and any change
    // comes from the unit.
    enemy->get_component<Enemy>()->set_enabled(false);
    quiet(unit);
    b.frames(3);
    auto* anim = unit->get_component<Animator>();
    EXPECT_EQ(anim->trigger_set("Attack"), c.attacks) << c.unit << " at " << c.gap;
    EXPECT_EQ(anim->trigger_set("IsWalking"), c.walks) << c.unit << " at " << c.gap;
    EXPECT_EQ(unit->position().x > 0.01f, c.moves) << c.unit << " at " << c.gap;
    EXPECT_FLOAT_EQ(unit->position().y, -6);
  }
}

TEST(Targeting, GroundUnitStepsAtItsSpeedAndFairyWithBothFlagsMovesOnce) {
  Skirmish b;
  GameObject* unit = b.spawn("units/warrior", {0, -6, 0});
  // The warrior now counts as both a ground unit and a fairy. If each kind moved it in the same
  // step, it would cover about 2 units instead of 1.
  unit->get_component<Warrior>()->isFairy = true;
  b.spawn("enemies/grunt", {10, -6, 0})->get_component<Enemy>()->set_enabled(false);
  quiet(unit);
  // Thirty frames are 0.5 s, which holds 25 steps of 0.02 s. Each covers 2 * 0.02 = 0.04, so the
  // total is 1.0, and the tolerance allows about one step more or less.
  b.frames(30);  // 25 physics steps of 0.02 s at speed 2
  EXPECT_NEAR(unit->position().x, 1.0f, 0.05f);
}

TEST(Targeting, EnemyReachIsMeasuredAlongXOnly) {
  struct Case {
    float dx, dy;
    bool attacks;
  };
  // The first case is more than 10 away in a straight line but only 3 along x, so a reach of 4
  // still attacks. At exactly 4 it attacks, at 4.5 it walks.
  const Case cases[] = {{3, 10, true}, {4, 0, true}, {4.5f, 0, false}};
  for (const Case& c : cases) {
    Skirmish b;
    GameObject* enemy = b.spawn("enemies/grunt", {0, -6, 0});
    auto* e = enemy->get_component<Enemy>();
    e->attackRange = 4;
    // The unit stands to the left, so an enemy that walks toward it gets a negative x.
    GameObject* unit = b.spawn("units/warrior", {-c.dx, -6 + c.dy, 0});
    unit->get_component<Warrior>()->set_enabled(false);
    quiet(enemy);
    b.frames(3);
    EXPECT_EQ(enemy->get_component<Animator>()->trigger_set("Attack"), c.attacks) << c.dx;
    EXPECT_EQ(enemy->position().x < -0.01f, !c.attacks) << c.dx;
  }
}

TEST(Targeting, RangedEnemyWalksUntilWithinReachThenStands) {
  Skirmish b;
  GameObject* enemy = b.spawn("enemies/bowman", {0, -6, 0});  // reach 8
  GameObject* unit = b.spawn("units/warrior", {-10, -6, 0});
  unit->get_component<Warrior>()->set_enabled(false);
  quiet(enemy);
  b.seconds(3);
  // The target at -10 comes within a reach of 8 when the enemy stands at -2.
  EXPECT_NEAR(enemy->position().x, -2, 0.05f);
  EXPECT_TRUE(enemy->get_component<Animator>()->trigger_set("Attack"));
}

TEST(Targeting, FacingTurnsTowardTheTargetSideAndKeepsItAtEqualX) {
  struct Step {
    float target_x;
    bool flipped;
  };
  // The order matters, because each step starts from the facing the last one left. The target at 0
  // keeps the flip made at 5, and -1 turns it back.
  const Step steps[] = {{-5, false}, {5, true}, {0, true}, {3, true}, {-1, false}};
  for (const char* prefab : {"units/warrior", "enemies/grunt"}) {
    Skirmish b;
    GameObject* me = b.spawn(prefab, {0, -6, 0});
    // An archer serves as target for both searchers. The target field is assigned directly, so its
    // side does not matter.
    GameObject* target = b.spawn("units/archer", {0, -6, 0});
    auto* w = me->get_component<Warrior>();
    auto* e = me->get_component<Enemy>();
    for (const Step& s : steps) {
      target->set_position({s.target_x, -6, 0});
      // Each prefab carries just one of the two components, so the null one tells which side is
      // being turned.
      if (w) {
        w->currentEnemies = target;
        w->LookAtPlayer();
      } else {
        e->currentPlayers = target;
        e->LookAtPlayer();
      }
      bool flipped = w ? w->isFlipped : e->isFlipped;
      EXPECT_EQ(flipped, s.flipped) << prefab << " target at " << s.target_x;
      // Turning changes both the scale and the rotation: z scale becomes -1 and the object makes a
      // half turn. Both must return when it faces left again.
      EXPECT_FLOAT_EQ(me->local_scale().z, s.flipped ? -1 : 1);
      // A turned object's forward x points the other way.
      EXPECT_NEAR(me->rotation().rotate({1, 0, 0}).x, s.flipped ? -1 : 1, 1e-5);
    }
  }
}

}  // namespace
}  // namespace lk::test
