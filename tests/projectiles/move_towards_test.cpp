// Player projectiles: aiming, the distance hit, parking and return, ground contact and the bomb.
#include "projectiles/move_towards.h"

#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "combat/combat_rules.h"
#include "combat/combat_world.h"
#include "combat/enemy.h"
#include "combat/enemy_health.h"
#include "combat/text_popup.h"
#include "platform/prefs.h"
#include "projectiles/pools.h"

namespace lk::test {
namespace {

// Launches the pool's next free projectile from `at`, as a shooter does.
template <class P>
GameObject* launch(Vec3 at, float speed = 5) {
  // The position is set before activation because the projectile aims, and may already strike,
  // while it is being activated. The speed comes last, so it governs the flight but not that first
  // strike. The pool's answer is used unchecked, so a test must leave a projectile free.
  GameObject* p = P::Instance()->GetPooledObject();
  p->set_position(at);
  p->set_active(true);
  p->template get_component<MoveTowards>()->moveSpeed = speed;
  return p;
}

int health(GameObject* enemy) {
  return enemy->get_component<EnemyHealth>()->currentHealth;
}

TEST(MoveTowards, HitsWithinReachDuringItsLaunch) {
  Skirmish b;
  GameObject* enemy = b.spawn("enemies/grunt", {0, -6, 0});
  GameObject* arrow = launch<ObjectPool>({0.4f, -6, 0});  // squared distance 0.16
  auto* m = arrow->get_component<MoveTowards>();
  // No frame has run since the launch, so this damage was dealt inside it. The roll stays readable
  // in playerDamage: 10 to 19 from 30 health leaves the grunt alive with 11 to 20.
  EXPECT_EQ(health(enemy), 30 - m->playerDamage);
  EXPECT_GE(m->playerDamage, 10);
  EXPECT_LT(m->playerDamage, 20);
  EXPECT_EQ(enemy->get_component<SpriteRenderer>()->color, kHitTint);
  EXPECT_EQ(arrow->position(), kParkingPosition);
  b.frames(1);
  GameObject* text = b.find("Grunt/DamageCanvas/Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_component<Text>()->text, std::to_string(m->playerDamage));
}

TEST(MoveTowards, AfterAHitItWaitsHiddenAtTheParkingPlaceThenIsFreeAgain) {
  Skirmish b;
  GameObject* enemy = b.spawn("enemies/grunt", {0, -6, 0});
  // Only the Enemy component is switched off, so its behaviour cannot disturb the flight;
  // EnemyHealth still takes the hit.
  enemy->get_component<Enemy>()->set_enabled(false);
  GameObject* arrow = launch<ObjectPool>({2, -6, 0}, 10);
  // Parking lies near x = 1000, so passing 500 means the hit has happened. The gap of 2 at speed
  // 10 takes about 0.2 s, well inside the cap of 60 frames.
  int frames = 0;
  while (arrow->position().x < 500 && frames++ < 60) b.frames(1);
  // A loop ended by the cap leaves frames at 61, so an arrow that never hit fails here.
  ASSERT_LT(frames, 60);
  EXPECT_NEAR(arrow->position().x, 1000, 0.5f);  // it flies on from there
  EXPECT_EQ(arrow->position().z, 1111);
  EXPECT_FALSE(arrow->get_component<SpriteRenderer>()->visible);
  EXPECT_LT(health(enemy), 30);
  // The two waits bracket the return: still active after 0.08 s, back in the pool by 0.12 s.
  b.seconds(0.08f);
  EXPECT_TRUE(arrow->active_self());
  b.seconds(0.04f);
  EXPECT_FALSE(arrow->active_self());
  EXPECT_EQ(ObjectPool::Instance()->GetPooledObject(), arrow);
}

TEST(MoveTowards, ParkedItMeetsNothingAndOnceBackFromThePoolItMeetsTheGroundAgain) {
  Skirmish b;
  GameObject* enemy = b.spawn("enemies/grunt", {0, -6, 0});
  GameObject* arrow = launch<ObjectPool>({0.4f, -6, 0});
  ASSERT_EQ(arrow->position(), kParkingPosition);
  b.frames(1);
  // The position is read afresh because a parked arrow keeps moving; the circle has to be centred
  // on where it is now.
  const Vec3 at = arrow->position();
  EXPECT_TRUE(b->physics().overlap_circle_all({at.x, at.y}, 1).empty());
  b.seconds(0.15f);
  ASSERT_FALSE(arrow->active_self());
  // Launched again just above the ground, with its enemy far below.
  enemy->set_position({0, -14, 0});
  enemy->get_component<Enemy>()->set_enabled(false);
  // The pool must hand out the same arrow, or the test would watch one that had never been parked.
  ASSERT_EQ(launch<ObjectPool>({0, -8.8f, 0}), arrow);
  // At speed 5 the arrow falls 0.5 in this wait and 1.75 by the end of the next. The enemy, 5.2
  // below, is over a second away, so only the ground can have ended the flight.
  b.seconds(0.1f);
  EXPECT_TRUE(arrow->active_self());
  b.seconds(0.25f);
  EXPECT_FALSE(arrow->active_self());
}

TEST(MoveTowards, AimsOnceAndFliesStraightAtItsSpeed) {
  Skirmish b;
  GameObject* enemy = b.spawn("enemies/grunt", {6, -2, 0});
  enemy->get_component<Enemy>()->set_enabled(false);
  GameObject* arrow = launch<ObjectPool>({0, -6, 0}, 10);
  auto* m = arrow->get_component<MoveTowards>();
  // The enemy is 6 across and 4 up, a distance of 7.2111: 6 / 7.2111 = 0.83205, 4 / 7.2111 =
  // 0.5547, and the angle of that slope is 33.69 degrees.
  EXPECT_NEAR(m->movement.x, 0.8320503f, 1e-5);
  EXPECT_NEAR(m->movement.y, 0.5547002f, 1e-5);
  EXPECT_NEAR(arrow->rotation().to_euler().z, 33.69f, 0.01f);
  enemy->set_position({6, -9, 0});  // it does not steer
  b.seconds(0.5f);
  Vec3 p = arrow->position();
  // The slope is still that of the first aim, 4 / 6, although the enemy now stands below the
  // launch point.
  EXPECT_NEAR((p.y + 6) / p.x, 4.0f / 6.0f, 1e-4);
  // Half a second at speed 10 is 5 units; the slack of 0.21 covers one frame of travel, 0.167 at
  // 60 frames a second.
  EXPECT_NEAR(Vec3(p.x, p.y + 6, 0).length(), 5, 0.21f);
}

TEST(MoveTowards, GroundContactReturnsItWithoutDamage) {
  Skirmish b;
  GameObject* enemy = b.spawn("enemies/grunt", {0, -14, 0});
  enemy->get_component<Enemy>()->set_enabled(false);
  GameObject* arrow = launch<ObjectPool>({0, -8.8f, 0});
  b.seconds(0.1f);
  EXPECT_TRUE(arrow->active_self());
  EXPECT_TRUE(arrow->get_component<SpriteRenderer>()->visible);
  b.seconds(0.25f);
  EXPECT_FALSE(arrow->active_self());
  // Full health tells a ground contact from a hit, since both end with the arrow inactive.
  EXPECT_EQ(health(enemy), 30);
}

TEST(MoveTowards, BombSplashesEveryEnemyInRangeWithItsOwnRollAndText) {
  Skirmish b;
  GameObject* hit[3] = {b.spawn("enemies/grunt", {0, -6, 0}), b.spawn("enemies/grunt", {1, -6, 0}),
                        b.spawn("enemies/grunt", {-1, -6, 0})};
  GameObject* far = b.spawn("enemies/grunt", {5, -6, 0});
  for (GameObject* e : hit) e->get_component<EnemyHealth>()->currentHealth = 100;
  // At x = 0.3 the bomb is 0.3, 0.7 and 1.3 from the three grunts and 4.7 from the far one, which
  // keeps its own 30 health.
  launch<ObjectPool2>({0.3f, -6, 0});  // the bomb, bounds 5..9
  b.frames(1);
  // Explosions are counted rather than looked up, so one made for each struck enemy would show as
  // 3.
  int explosions = 0;
  for (GameObject* o : b->objects()) explosions += o->name() == "Explosion";
  EXPECT_EQ(explosions, 1);
  EXPECT_EQ(b.plays("Bomb"), 1);
  EXPECT_EQ(health(far), 30);
  for (GameObject* e : hit) {
    int dealt = 100 - health(e);
    EXPECT_GE(dealt, 5);
    EXPECT_LT(dealt, 9);
    ASSERT_EQ(e->children().size(), 3u);  // bar, shot point and one damage text
    // The newest child comes last, so back() is the damage text's canvas.
    GameObject* text = e->children().back()->find_child("Text");
    EXPECT_EQ(text->get_component<Text>()->text, std::to_string(dealt));
    EXPECT_FALSE(text->get_component<TextPopupArrow>()->shownCrit);
  }
}

TEST(MoveTowards, CriticalChanceAndTheSixthKingShapeItsRolls) {
  struct Case {
    int king, chance;
    int lo, hi;  // the damage dealt lies in [lo, hi)
  };
  // The plain roll is 10 to 20 with the top excluded. A critical hit doubles both bounds to 20 and
  // 40; the sixth king raises them by a fifth, to 12 and 24.
  const Case cases[] = {{1, 0, 10, 20}, {1, 100, 20, 40}, {6, 0, 12, 24}};
  for (const Case& c : cases) {
    Skirmish b("Lane", 1, [&](Engine& e) { e.prefs().set_int("kralselections", c.king); });
    GameObject* enemy = b.spawn("enemies/grunt", {0, -6, 0});
    enemy->get_component<Enemy>()->set_enabled(false);
    // Every pooled arrow gets the chance, so it does not matter which one a launch receives.
    for (auto& r : ObjectPool::Instance()->pooledObjects)
      r->get_component<MoveTowards>()->critchange = c.chance;
    for (int flight = 0; flight < 12; ++flight) {
      // Refilled before each flight, so 1000 minus the health left is this hit alone and the grunt
      // outlives all twelve.
      enemy->get_component<EnemyHealth>()->currentHealth = 1000;
      GameObject* arrow = launch<ObjectPool>({0.2f, -6, 0});
      auto* m = arrow->get_component<MoveTowards>();
      int dealt = 1000 - health(enemy);
      ASSERT_GE(dealt, c.lo) << "king " << c.king << " chance " << c.chance;
      ASSERT_LT(dealt, c.hi);
      ASSERT_EQ(m->crit, c.chance == 100);
      b.seconds(0.15f);  // back in the pool; the raised bounds stay raised
      // Arrows are reused, so a raise applied at each launch would compound: 12 would become 14.4
      // on the second flight. The lower bound has to stay at 12.
      if (c.king == 6) {
        ASSERT_EQ(m->damageminvalue, 12);
      }
    }
  }
}

TEST(MoveTowards, EnemiesBelowZeroHealthAreNotTargeted) {
  Skirmish b;
  GameObject* dying = b.spawn("enemies/grunt", {0, -6, 0});
  dying->get_component<EnemyHealth>()->currentHealth = -1;
  GameObject* arrow = launch<ObjectPool>({0.1f, -6, 0});
  EXPECT_FALSE(arrow->get_component<MoveTowards>()->currentEnemies);
  EXPECT_FALSE(arrow->active_self()) << "nothing to aim at: straight back to its pool";
  EXPECT_EQ(dying->get_component<EnemyHealth>()->currentHealth, -1);
  dying->get_component<EnemyHealth>()->currentHealth = 0;  // 0 is still alive
  // The strike destroys the grunt, so the raw pointer must not be used afterwards; the Ref turns
  // false instead.
  Ref<GameObject> target(dying);
  arrow = launch<ObjectPool>({0.1f, -6, 0});
  b.frames(1);
  EXPECT_GT(arrow->position().x, 500);
  EXPECT_FALSE(target);  // struck and killed
  EXPECT_EQ(LevelManager::enemyCOUNT, -1);
}

}  // namespace
}  // namespace lk::test

namespace lk::test {
namespace {

// A launch that finds nothing to aim at and would fly nowhere, or on unseen, goes straight back.
TEST(MoveTowards, LaunchedWithNothingToAimAtWhileStillOrHiddenItReturnsAtOnce) {
  Skirmish b;
  GameObject* first = launch<ObjectPool>({0, -6, 0});  // first flight, no enemy at all
  EXPECT_FALSE(first->active_self());
  EXPECT_EQ(ObjectPool::Instance()->GetPooledObject(), first);

  GameObject* enemy = b.spawn("enemies/grunt", {0, -6, 0});
  enemy->get_component<Enemy>()->set_enabled(false);
  // This flight ends in a hit, which leaves the arrow hidden; that is the state the second half
  // needs.
  GameObject* arrow = launch<ObjectPool>({2, -6, 0}, 10);
  for (int frames = 0; arrow->position().x < 500 && frames < 60; ++frames) b.frames(1);
  ASSERT_FALSE(arrow->get_component<SpriteRenderer>()->visible);
  // Longer than the parking wait, so the arrow is free before its target is removed.
  b.seconds(0.2f);
  ASSERT_FALSE(arrow->active_self());
  b->destroy(enemy);
  // The frame lets the removal finish, so the relaunch finds no enemy to aim at.
  b.frames(1);
  GameObject* again = launch<ObjectPool>({0, -6, 0});  // hidden, its target gone
  EXPECT_EQ(again, arrow);
  EXPECT_FALSE(again->active_self());
}

// One that flew visibly before keeps its old direction, as before; the borders end it.
TEST(MoveTowards, AVisibleRelaunchWithNoTargetFliesOnUntilABorder) {
  Skirmish b;
  GameObject* enemy = b.spawn("enemies/grunt", {-6, -8.5f, 0});
  enemy->get_component<Enemy>()->set_enabled(false);
  GameObject* arrow = launch<ObjectPool>({0, -8.5f, 0}, 1);
  // At speed 1 the arrow covers about 0.1 of the 6 units, so it has a direction but has hit
  // nothing and is still visible.
  b.seconds(0.1f);
  b->destroy(enemy);
  b.frames(1);
  // Switching it off and on repeats the launch in place, without asking the pool for a projectile.
  arrow->set_active(false);
  arrow->set_active(true);
  EXPECT_TRUE(arrow->active_self());
  EXPECT_LT(arrow->get_component<MoveTowards>()->movement.x, 0);
}

}  // namespace
}  // namespace lk::test
