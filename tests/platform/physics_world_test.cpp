/*
 * Drives a PhysicsWorld through small scenes and checks two kinds of answer: which trigger pairs
 * begin in a step, and which shapes a circle query finds. Fixture helpers create bodies and shapes
 * tagged with user numbers, and the expected results are written in those numbers rather than in
 * ids. A move request waits for the next step while a teleport acts at once, so the order of
 * moves, steps and queries is part of what each test states. The last test replays a pseudo-random
 * run and compares complete logs.
 */
#include "platform/physics_world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace lk {
namespace {

using Pairs = std::vector<std::pair<uint64_t, uint64_t>>;
using BodyId = PhysicsWorld::BodyId;
using ShapeId = PhysicsWorld::ShapeId;

// gtest builds a new fixture object for each test, so every test has its own world and no contacts
// or ids carry over. Unless told otherwise, a body is kinematic with a rigidbody and a shape is a
// solid circle of radius 0.5 on layer 0.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  BodyId body(Vec2 p, BodyType type = BodyType::Kinematic, bool has_rigidbody = true,
              float angle = 0) {
    BodyDesc d;
    d.type = type;
    d.has_rigidbody = has_rigidbody;
    d.position = p;
    d.angle_degrees = angle;
    return world->create_body(d);
  }
  ShapeId circle(BodyId b, uint64_t user, bool trigger = false, int layer = 0, float r = 0.5f,
                 Vec2 offset = {}) {
    ShapeDesc s;
    s.radius = r;
    s.offset = offset;
    s.is_trigger = trigger;
    s.layer = layer;
    s.user = user;
    return world->add_shape(b, s);
  }
  ShapeId box(BodyId b, uint64_t user, Vec2 size, Vec2 offset = {}) {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Box;
    s.size = size;
    s.offset = offset;
    s.user = user;
    return world->add_shape(b, s);
  }
  // Advances one 60 Hz frame and returns the begins of that step alone; a contact that merely
  // continues is absent. Within a pair the smaller user number comes first.
  Pairs step() {
    world->step(1.0f / 60.0f);
    Pairs out;
    for (const TriggerBegin& t : world->trigger_begins()) out.emplace_back(t.a, t.b);
    return out;
  }
  std::vector<uint64_t> overlap(Vec2 c, float r) {
    std::vector<uint64_t> out{999};  // the query replaces what the buffer held
    world->overlap_circle(c, r, out);
    return out;
  }

  std::unique_ptr<PhysicsWorld> world = PhysicsWorld::create();
};

struct Side {
  BodyType type;
  bool has_rigidbody;
  bool trigger;
};
struct PairCase {
  const char* name;
  Side a, b;
  // Whether an overlap of the two sides is to be reported as a trigger begin.
  bool reports;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of PairCase. A
// failing case then prints its name instead of its raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.name;
}

class TriggerPairTest : public PhysicsWorldTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, BeginsOncePerOverlapStart) {
  const PairCase& c = GetParam();
  const BodyId a = body({0, 0}, c.a.type, c.a.has_rigidbody);
  const BodyId b = body({5, 0}, c.b.type, c.b.has_rigidbody);
  // The first body gets the larger number, so the expected {3, 7} shows that a pair is ordered by
  // user number and not by creation.
  circle(a, 7, c.a.trigger);
  circle(b, 3, c.b.trigger);
  const Pairs once = c.reports ? Pairs{{3, 7}} : Pairs{};
  EXPECT_EQ(step(), Pairs{});
  for (int i = 0; i < 30; ++i) step();  // A has long been left alone when B arrives

  // Both radii are 0.5, so the circles overlap while their centres are less than 1 apart: 0.9
  // enters, (0.5, 0.2) at about 0.54 stays inside, and 1.2 leaves a gap of 0.2. The step at 1.2
  // ends the contact, which lets the return to 0.8 count as a new begin.
  world->move_position(b, {0.9f, 0});
  EXPECT_EQ(step(), once);
  EXPECT_EQ(step(), Pairs{}) << "still overlapping";
  world->move_position(b, {0.5f, 0.2f});
  EXPECT_EQ(step(), Pairs{}) << "moving inside the overlap";
  world->move_position(b, {1.2f, 0});
  EXPECT_EQ(step(), Pairs{}) << "separated, AABBs still close";
  world->teleport(b, {0.8f, 0});
  EXPECT_EQ(step(), once) << "re-entered";
  world->move_position(b, {20, 0});
  EXPECT_EQ(step(), Pairs{});
  world->move_position(a, {20.5f, 0});
  EXPECT_EQ(step(), once) << "the other side moves in";
}

constexpr Side kKinematic{BodyType::Kinematic, true, false};
constexpr Side kKinematicTrigger{BodyType::Kinematic, true, true};
constexpr Side kDynamic{BodyType::Dynamic, true, false};
constexpr Side kDynamicTrigger{BodyType::Dynamic, true, true};
constexpr Side kStatic{BodyType::Static, true, false};
constexpr Side kStaticTrigger{BodyType::Static, true, true};
constexpr Side kSceneCollider{BodyType::Static, false, false};
constexpr Side kSceneTrigger{BodyType::Static, false, true};

// A pair reports when at least one side is a trigger and at least one side has a rigidbody. The
// body type does not decide it: two static bodies with rigidbodies still report. "Pairs" here is
// the prefix of the test names, not the type alias, and the lambda supplies the suffix, which must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(PairCase{"KinematicKinematic", kKinematicTrigger, kKinematic, true},
                      PairCase{"DynamicStatic", kDynamic, kStaticTrigger, true},
                      PairCase{"StaticStatic", kStaticTrigger, kStatic, true},
                      PairCase{"DynamicSceneCollider", kDynamicTrigger, kSceneCollider, true},
                      PairCase{"SceneTriggerKinematic", kSceneTrigger, kKinematic, true},
                      PairCase{"TriggerTrigger", kDynamicTrigger, kKinematicTrigger, true},
                      PairCase{"NoTrigger", kDynamic, kKinematic, false},
                      PairCase{"NoRigidbody", kSceneTrigger, kSceneTrigger, false},
                      PairCase{"NoRigidbodyNoTrigger", kSceneCollider, kSceneCollider, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, ShapesOfOneBodyNeverReportEachOther) {
  const BodyId a = body({0, 0});
  circle(a, 1, true);
  circle(a, 2, false);
  circle(a, 3, true, 0, 0.5f, {0.3f, 0});
  EXPECT_EQ(step(), Pairs{});
  const BodyId b = body({0.5f, 0});
  circle(b, 4);
  // Shape 2 overlaps 4 as well, but neither is a trigger, so that pair is missing from the result.
  EXPECT_EQ(step(), (Pairs{{1, 4}, {3, 4}})) << "a shape added in place begins next step";
}

TEST_F(PhysicsWorldTest, BeginsAreSortedByUserIds) {
  const BodyId t = body({0, 0});
  circle(t, 50, true, 0, 2);
  circle(t, 5, true, 0, 2);
  // The small circles are created out of order and sit at x = 0.2 to 1.4, inside both triggers of
  // radius 2. They overlap one another too, but being solid they add no pairs. Sorting is by the
  // first number and then the second, which puts {10, 50} after {5, 70}.
  for (uint64_t user : {40, 10, 70, 30}) circle(body({0.02f * user, 0}), user);
  EXPECT_EQ(step(),
            (Pairs{{5, 10}, {5, 30}, {5, 40}, {5, 70}, {10, 50}, {30, 50}, {40, 50}, {50, 70}}));
}

TEST_F(PhysicsWorldTest, IgnoredLayerPairNeverMeets) {
  const BodyId a = body({0, 0});
  const BodyId b = body({0.5f, 0});
  const BodyId c = body({-0.5f, 0});
  circle(a, 1, true, 8);
  circle(b, 2, false, 9);
  circle(c, 3, false, 8);
  world->set_layers_ignore(9, 8, true);
  EXPECT_EQ(step(), (Pairs{{1, 3}})) << "8/8 still meets";

  // The layers are given in the opposite order from the call that ignored them, so the setting has
  // to be symmetric. Pair {1, 3} is not reported again because it has stayed in contact.
  world->set_layers_ignore(8, 9, false);
  EXPECT_EQ(step(), (Pairs{{1, 2}})) << "the pair meets again, already overlapping";
  world->set_layers_ignore(8, 8, true);
  world->teleport(c, {-5, 0});
  world->teleport(c, {-0.5f, 0});
  EXPECT_EQ(step(), Pairs{});
  EXPECT_EQ(overlap({0, 0}, 0.1f), (std::vector<uint64_t>{1, 2, 3})) << "queries ignore layers";
}

TEST_F(PhysicsWorldTest, LatestMoveRequestWinsAndPositionsAreExact) {
  const BodyId trigger = body({5, 5});
  circle(trigger, 1, true, 0, 0.25f);
  const BodyId mover = body({0, 0}, BodyType::Kinematic, true, 30);
  circle(mover, 2, false, 0, 0.25f, {0.37f, -0.11f});
  // With its offset turned by 30 degrees, the shape would land about 0.2 from the trigger's
  // centre, within the summed radii of 0.5. Had this request been applied on the way to the later
  // one, a begin would show.
  world->move_position(mover, {5 - 0.37f, 5 + 0.11f});
  world->move_position(mover, {-3.3f, 7.7f});
  EXPECT_EQ(world->position(mover), Vec2(0, 0)) << "a request waits for the step";
  EXPECT_EQ(step(), Pairs{}) << "an overridden request never takes effect";
  EXPECT_EQ(world->position(mover), Vec2(-3.3f, 7.7f));

  Vec2 p{0.1f, -0.7f};
  for (int i = 0; i < 200; ++i) {
    p = p + Vec2(0.0137f, 0.0291f);
    world->move_position(mover, p);
    step();
    // Compared without a tolerance after every step: the body must land on the requested position
    // itself, so errors cannot build up over 200 moves.
    ASSERT_EQ(world->position(mover), p) << "step " << i;
  }
  const float angle = 30 * 3.14159265f / 180;
  // The offset (0.37, -0.11) rotated by the body's angle: x = 0.37 cos + 0.11 sin, y = 0.37 sin -
  // 0.11 cos. The offset is about 0.39 long, more than 0.25 + 0.05, so the query around the body's
  // own origin finds nothing.
  const Vec2 centre = p + Vec2(0.37f * std::cos(angle) + 0.11f * std::sin(angle),
                               0.37f * std::sin(angle) - 0.11f * std::cos(angle));
  EXPECT_EQ(overlap(centre, 0.2f), std::vector<uint64_t>{2}) << "the shape follows its body";
  EXPECT_EQ(overlap(p, 0.05f), std::vector<uint64_t>{});
}

TEST_F(PhysicsWorldTest, TeleportMovesAtOnceAndCancelsEarlierRequest) {
  const BodyId trigger = body({4, 0}, BodyType::Static);
  circle(trigger, 1, true);
  const BodyId b = body({0, 0});
  circle(b, 2);
  // This target is the trigger's own centre, so a request that outlived the teleport would show up
  // as a begin in the next step.
  world->move_position(b, {4, 0});
  world->teleport(b, {-4, 0});
  EXPECT_EQ(world->position(b), Vec2(-4, 0));
  EXPECT_EQ(overlap({-4, 0}, 0.1f), std::vector<uint64_t>{2}) << "found before any step";
  EXPECT_EQ(step(), Pairs{});
  EXPECT_EQ(world->position(b), Vec2(-4, 0));

  world->teleport(b, {8, 0});
  world->move_position(b, {4.5f, 0});
  EXPECT_EQ(step(), (Pairs{{1, 2}})) << "a request after the teleport still applies";
  EXPECT_EQ(world->position(b), Vec2(4.5f, 0));
}

TEST_F(PhysicsWorldTest, OverlapIsExactAndSorted) {
  box(body({2, 2}, BodyType::Static, false), 30, {2, 2});      // corner at (1, 1)
  box(body({3, 0}, BodyType::Static, false, 45), 20, {2, 2});  // corner at (3 - sqrt 2, 0)
  const BodyId two = body({0, -2});
  circle(two, 41, false, 0, 0.5f, {0, 0.9f});  // reaches y = -0.6
  circle(two, 40, true, 5, 0.5f, {0, -0.9f});
  const BodyId off = body({0, 1});
  // Its lower edge is at y = 0.5, so the very first query would find it if disabled bodies were
  // searched.
  circle(off, 10, true, 0, 0.5f);
  world->set_enabled(off, false);

  EXPECT_EQ(overlap({0, 0}, 0.59f), std::vector<uint64_t>{});
  EXPECT_EQ(overlap({0, 0}, 0.61f), std::vector<uint64_t>{41});
  EXPECT_EQ(overlap({0, 0}, 1.405f), std::vector<uint64_t>{41}) << "box corners just outside";
  // The query radii bracket each nearest point: 0.6 for circle 41, sqrt 2 = 1.414 for the corner
  // of box 30, and 3 - 1.414 = 1.586 for the corner of box 20. A test against bounding boxes would
  // find box 20 too early, since its box starts at the same x but shapes are told apart at the
  // corner of box 30.
  EXPECT_EQ(overlap({0, 0}, 1.425f), (std::vector<uint64_t>{30, 41}));
  EXPECT_EQ(overlap({0, 0}, 1.6f), (std::vector<uint64_t>{20, 30, 41}));
  EXPECT_EQ(overlap({0, -2}, 0.5f), (std::vector<uint64_t>{40, 41}))
      << "one entry per shape, triggers included";
}

TEST_F(PhysicsWorldTest, DisabledBodyLeavesTheWorld) {
  const BodyId trigger = body({0, 0}, BodyType::Static);
  circle(trigger, 1, true);
  const BodyId b = body({0.8f, 0});
  circle(b, 2);
  EXPECT_EQ(step(), (Pairs{{1, 2}}));

  world->set_enabled(b, false);
  EXPECT_EQ(step(), Pairs{});
  EXPECT_EQ(overlap({1.1f, 0}, 0.1f), std::vector<uint64_t>{});
  // A disabled body still takes move requests: the step brings it to 0.6 without any contact, and
  // enabling it later makes it collide from there.
  world->move_position(b, {0.6f, 0});
  EXPECT_EQ(step(), Pairs{}) << "a disabled body has no contacts";
  EXPECT_EQ(world->position(b), Vec2(0.6f, 0));

  world->set_enabled(b, true);
  EXPECT_EQ(overlap({0.9f, 0}, 0.1f), std::vector<uint64_t>{2});
  EXPECT_EQ(step(), (Pairs{{1, 2}})) << "the old contact ended, so this is a new begin";
  EXPECT_EQ(step(), Pairs{});
}

TEST_F(PhysicsWorldTest, TriggerFlagChangesWhileOverlapping) {
  const BodyId a = body({0, 0});
  const BodyId b = body({0.5f, 0});
  const ShapeId sa = circle(a, 1);
  circle(b, 2);
  EXPECT_EQ(step(), Pairs{});
  // The overlap already exists, so it is the change of flag that begins it. Clearing the flag
  // reports nothing, and setting it again gives a second begin although neither body has moved.
  world->set_shape_trigger(sa, true);
  EXPECT_EQ(step(), (Pairs{{1, 2}}));
  world->set_shape_trigger(sa, false);
  EXPECT_EQ(step(), Pairs{});
  world->set_shape_trigger(sa, true);
  EXPECT_EQ(step(), (Pairs{{1, 2}}));
}

TEST_F(PhysicsWorldTest, DestroyedIdsGoStale) {
  const BodyId trigger = body({0, 0});
  circle(trigger, 1, true);
  const BodyId old = body({0.5f, 0});
  const ShapeId old_shape = circle(old, 2);
  const ShapeId removed = circle(trigger, 3, true, 0, 0.5f, {0, 3});
  world->remove_shape(removed);
  EXPECT_EQ(overlap({0, 3}, 0.1f), std::vector<uint64_t>{});
  world->destroy_body(old);
  EXPECT_EQ(overlap({0.5f, 0}, 0.1f), std::vector<uint64_t>{1});

  const BodyId fresh = body({9, 9});
  const ShapeId fresh_shape = circle(fresh, 4);
  // New ids must differ from the destroyed ones even if storage is reused. The calls below with
  // old ids must do nothing: if one reached the new body, it would be moved to the origin, lose
  // its shape or vanish. Adding a shape to a destroyed body returns 0.
  EXPECT_NE(fresh, old);
  EXPECT_NE(fresh_shape, old_shape);
  world->teleport(old, {0, 0});
  world->remove_shape(old_shape);
  world->destroy_body(old);
  EXPECT_EQ(world->position(fresh), Vec2(9, 9));
  EXPECT_EQ(overlap({9, 9}, 0.1f), std::vector<uint64_t>{4});
  EXPECT_EQ(world->add_shape(old, ShapeDesc{}), 0u);
  EXPECT_EQ(step(), Pairs{});
}

// Projectiles of both sides parked on one spot: each pair across the sides meets, none within a
// side, however the pile changes; a shape that leaves and comes back meets the others again.
TEST_F(PhysicsWorldTest, PileMeetsAcrossSidesOnly) {
  world->set_layers_ignore(8, 8, true);
  world->set_layers_ignore(9, 9, true);
  std::vector<BodyId> left, right;
  for (uint64_t user = 1; user <= 6; ++user) {
    left.push_back(body({0, 0}));
    circle(left.back(), user, true, 8, 0.1f);
  }
  for (uint64_t user = 11; user <= 15; ++user) {
    right.push_back(body({0.05f, 0}));
    circle(right.back(), user, true, 9, 0.1f);
  }
  // Builds the pairs in the order the world reports them, which works because every left number is
  // smaller than every right one.
  auto across = [](std::vector<uint64_t> as, std::vector<uint64_t> bs) {
    Pairs out;
    for (uint64_t a : as)
      for (uint64_t b : bs) out.emplace_back(a, b);
    return out;
  };
  EXPECT_EQ(step(), across({1, 2, 3, 4, 5, 6}, {11, 12, 13, 14, 15}));
  EXPECT_EQ(step(), Pairs{});

  // left[2] is user 3 and right[1] is user 12. When 3 returns, 14 has been teleported away before
  // the same step, so 3 meets only 11, 13 and 15. That step also ends the contacts of 14, which is
  // why it meets all six on its return.
  world->set_enabled(left[2], false);
  world->destroy_body(right[1]);
  EXPECT_EQ(step(), Pairs{});
  world->set_enabled(left[2], true);
  world->teleport(right[3], {40, 0});
  EXPECT_EQ(step(), across({3}, {11, 13, 15}));
  world->teleport(right[3], {0.05f, 0});
  EXPECT_EQ(step(), across({1, 2, 3, 4, 5, 6}, {14}));

  const BodyId late = body({0.05f, 0.05f});
  circle(late, 20, true, 9, 0.1f);
  EXPECT_EQ(step(), across({1, 2, 3, 4, 5, 6}, {20}));
  EXPECT_EQ(overlap({0, 0}, 0.01f), (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 11, 13, 14, 15, 20}));
}

// Shapes leave a pile in every order (first, middle and last of each other's contacts): the
// contacts left behind are still the pile's, so a shape that comes back meets each side again.
TEST_F(PhysicsWorldTest, ContactsSurviveShapesLeavingInAnyOrder) {
  const BodyId hub = body({0, 0});
  circle(hub, 1, true);
  std::vector<ShapeId> spokes;
  std::vector<BodyId> bodies;
  for (uint64_t user = 2; user <= 9; ++user) {
    bodies.push_back(body({0.1f * static_cast<float>(user), 0}));
    spokes.push_back(circle(bodies.back(), user, true));
  }
  // All nine shapes lie within 0.9 of each other and are triggers, so this step puts every one in
  // contact with every other. Its begins are not checked; it sets up the contacts that the
  // removals then take apart.
  step();
  // Indices 0, 7, 3 and 4 are users 2, 9, 5 and 6, which leaves 3, 4, 7 and 8 to meet the hub
  // again.
  for (std::size_t i : {0u, 7u, 3u, 4u}) world->remove_shape(spokes[i]);
  world->teleport(hub, {30, 0});
  EXPECT_EQ(step(), Pairs{});
  world->teleport(hub, {0, 0});
  EXPECT_EQ(step(), (Pairs{{1, 3}, {1, 4}, {1, 7}, {1, 8}}));
  world->destroy_body(hub);
  // bodies[1] is user 3. It goes away and returns with no step in between, so its contacts are not
  // ended.
  world->teleport(bodies[1], {30, 0});
  world->teleport(bodies[1], {0.3f, 0});
  EXPECT_EQ(step(), Pairs{}) << "its pairs with 4, 7 and 8 held: they never parted";
}

// The same calls give the same begins and query results.
TEST(PhysicsWorldDeterminism, SameCallsSameResults) {
  auto run = [] {
    auto world = PhysicsWorld::create();
    world->set_layers_ignore(8, 8, true);
    uint32_t seed = 12345;
    auto rnd = [&seed](float lo, float hi) {
      // The unsigned product wraps, which is well defined. Dropping the low 8 bits leaves 24,
      // which a float holds exactly, and dividing by 2^24 gives a fraction from 0 up to but not
      // including 1.
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    std::vector<BodyId> bodies;
    for (uint64_t i = 1; i <= 120; ++i) {
      BodyDesc d;
      // Every third body is a dynamic trigger on layer 9; the others are kinematic solids on layer
      // 8, which ignore each other. The begins therefore come from pairs with at least one
      // trigger.
      d.type = i % 3 ? BodyType::Kinematic : BodyType::Dynamic;
      d.position = {rnd(0, 20), rnd(0, 6)};
      bodies.push_back(world->create_body(d));
      ShapeDesc s;
      s.kind = i % 4 ? ShapeDesc::Kind::Circle : ShapeDesc::Kind::Box;
      s.radius = rnd(0.2f, 0.6f);
      s.is_trigger = i % 3 == 0;
      s.layer = s.is_trigger ? 9 : 8;
      s.user = i;
      world->add_shape(bodies.back(), s);
    }
    std::vector<uint64_t> log, hits;
    for (int frame = 0; frame < 120; ++frame) {
      for (BodyId b : bodies)
        world->move_position(b, world->position(b) + Vec2(rnd(-0.2f, 0.2f), 0));
      world->step(1.0f / 60.0f);
      // Begins and query hits go into one flat list in the order given, so a mere change of order
      // between the runs fails the comparison too.
      for (const TriggerBegin& t : world->trigger_begins()) log.insert(log.end(), {t.a, t.b});
      world->overlap_circle({rnd(0, 20), rnd(0, 6)}, 1.5f, hits);
      log.insert(log.end(), hits.begin(), hits.end());
    }
    return log;
  };
  const std::vector<uint64_t> first = run();
  // Guards against two empty or nearly empty logs passing as equal.
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace lk
