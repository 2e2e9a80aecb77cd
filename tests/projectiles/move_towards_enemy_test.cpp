// Enemy projectiles: the arrow's distance hit and the tornado that passes through.
#include "projectiles/move_towards_enemy.h"

#include <gtest/gtest.h>

#include "combat/combat_world.h"
#include "combat/player_health.h"
#include "combat/text_popup.h"
#include "combat/warrior.h"
#include "projectiles/pools.h"

namespace lk::test {
namespace {

// The position is set before activation because the projectile aims, and may even hit, while it is
// being activated. The speed comes after and governs the flight that follows. A clone must be
// free: an exhausted pool hands out null, which this helper does not check.
template <class P>
GameObject* launch(Vec3 at, float speed) {
  GameObject* p = P::Instance()->GetPooledObject();
  p->set_position(at);
  p->set_active(true);
  p->template get_component<MoveTowardsEnemy>()->moveSpeed = speed;
  return p;
}

// With its Warrior switched off the unit keeps its place but can still be aimed at and damaged, so
// distances in the tests stay exact.
GameObject* standing_unit(Skirmish& b, Vec3 at) {
  GameObject* u = b.spawn("units/warrior", at);
  u->get_component<Warrior>()->set_enabled(false);
  return u;
}

int health(GameObject* o) {
  return o->get_component<playerHealth>()->currentHealth;
}

TEST(MoveTowardsEnemy, ArrowHitsWithinATenthSquaredAndIsAlwaysCriticalAtHundred) {
  struct Case {
    float gap;
    bool hits;
  };
  // The reach is compared as a squared distance: 0.4 gives 0.16 and misses, 0.3 gives 0.09 and
  // hits. No frame runs before the checks, so the hit happens inside the activation.
  for (Case c : {Case{0.4f, false}, Case{0.3f, true}}) {
    Skirmish b;
    GameObject* unit = standing_unit(b, {0, -6, 0});
    GameObject* arrow = ObjectPoolEnemy::Instance()->GetPooledObject();
    // The chance must be in place before activation, since the roll is made during the launch.
    arrow->get_component<MoveTowardsEnemy>()->critchange = 100;
    arrow->set_position({c.gap, -6, 0});
    arrow->set_active(true);
    auto* m = arrow->get_component<MoveTowardsEnemy>();
    EXPECT_EQ(health(unit) < 100, c.hits) << c.gap;
    EXPECT_EQ(arrow->position().x == 1000, c.hits) << c.gap;
    if (c.hits) {
      EXPECT_TRUE(m->crit);
      // The upper bound is excluded, so whole rolls of 4 to 6 double to 8, 10 or 12.
      EXPECT_GE(100 - health(unit), 8);  // bounds 4..7 doubled
      EXPECT_LT(100 - health(unit), 14);
      b.frames(1);
      GameObject* text = b.find("Warrior/DamageCanvas/Text");
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->get_component<Text>()->text, std::to_string(100 - health(unit)));
      EXPECT_EQ(text->local_scale(), Vec3(0.6f, 0.6f, 0.6f));
      b.seconds(0.12f);
      EXPECT_FALSE(arrow->active_self());
    }
  }
}

TEST(MoveTowardsEnemy, TornadoPassesThroughHittingEachUnitAndTheTower) {
  Skirmish b;
  GameObject* near = standing_unit(b, {-4, -6, 0});
  GameObject* next = standing_unit(b, {-8, -6, 0});
  GameObject* tower = b.find("Tower");
  // At 30 units a second, half a second covers about 15 units, which carries it past both units.
  GameObject* tornado = launch<ObjectPoolE1>({0, -6, 0}, 30);
  b.seconds(0.5f);
  EXPECT_TRUE(tornado->active_self());
  EXPECT_LT(tornado->position().x, -13);
  for (auto [who, full] : {std::pair{near, 100}, std::pair{next, 100}, std::pair{tower, 1000}}) {
    int dealt = full - health(who);
    // Two hits would deal at least 3 + 3 = 6, so staying below 6 also proves that the tornado
    // struck this target once.
    EXPECT_GE(dealt, 3) << who->name();  // bounds 3..6, never critical
    EXPECT_LT(dealt, 6) << who->name();
    GameObject* canvas = who->children().back();
    ASSERT_EQ(canvas->name(), "DamageCanvas");
    auto* text = canvas->find_child("Text");
    EXPECT_EQ(text->get_component<Text>()->text, std::to_string(dealt));
    EXPECT_FALSE(text->get_component<TextPopupArrowEnemy>()->shownCrit);
    EXPECT_EQ(text->local_scale(), Vec3(1, 1, 1));
  }
  EXPECT_FALSE(tornado->get_component<MoveTowardsEnemy>()->crit);
}

TEST(MoveTowardsEnemy, TornadoReturnsFiveSecondsAfterEveryLaunchAndIgnoresTheGround) {
  Skirmish b;
  // A target to aim at, yet far out of reach: five seconds at speed 0.5 cover 2.5 of the 30 units.
  standing_unit(b, {-30, -6, 0});
  // The second flight reuses the same clone and shows that the five seconds are counted afresh
  // from its launch.
  for (int flight = 0; flight < 2; ++flight) {
    GameObject* tornado = launch<ObjectPoolE1>({0, -9.2f, 0}, 0.5f);  // touching the ground
    EXPECT_EQ(tornado, ObjectPoolE1::Instance()->pooledObjects[0].get());
    b.seconds(4.9f);
    EXPECT_TRUE(tornado->active_self()) << "flight " << flight;
    b.seconds(0.2f);
    EXPECT_FALSE(tornado->active_self()) << "flight " << flight;
  }
}

TEST(MoveTowardsEnemy, ArrowReturnsAfterGroundContactAndAnUntaggedOneNeverDoes) {
  Skirmish b;
  // The unit lies below the ground, so the arrow flies down into it. In 0.4 s at speed 5 it covers
  // at most about 2 of the 5.2 units, so it can't have ended by a hit.
  GameObject* unit = standing_unit(b, {0, -14, 0});
  GameObject* arrow = launch<ObjectPoolEnemy>({0, -8.8f, 0}, 5);
  b.seconds(0.4f);
  EXPECT_FALSE(arrow->active_self());
  EXPECT_EQ(health(unit), 100);

  ObjectPoolEnemy* pool = ObjectPoolEnemy::Instance();
  GameObject* dud = b->clone(*b->content().prefab("projectiles/dud").root, {0, -8.8f, 0}, Quat{});
  dud->set_active(false);
  // Clones are handed out in list order, so putting the dud at the head makes the next launch use
  // it.
  pool->pooledObjects.insert(pool->pooledObjects.begin(), dud);
  // The gap of 0.2 is within reach, as 0.04 is below 0.1, yet the dud neither deals damage nor
  // returns.
  launch<ObjectPoolEnemy>({0, -14.2f, 0}, 0);  // on top of the unit and in the ground
  b.seconds(6);
  EXPECT_TRUE(dud->active_self());
  EXPECT_EQ(health(unit), 100);
}

}  // namespace
}  // namespace lk::test

namespace lk::test {
namespace {

TEST(MoveTowardsEnemy, LaunchedWithNothingToAimAtOnItsFirstFlightItReturnsAtOnce) {
  Skirmish b;
  // This switches off the tower along with the units, since both carry playerHealth.
  for (playerHealth* h : b->find_all<playerHealth>()) h->game_object().set_active(false);
  GameObject* arrow = launch<ObjectPoolEnemy>({0, -6, 0}, 5);
  EXPECT_FALSE(arrow->active_self());
  EXPECT_EQ(ObjectPoolEnemy::Instance()->GetPooledObject(), arrow);
}

}  // namespace
}  // namespace lk::test
