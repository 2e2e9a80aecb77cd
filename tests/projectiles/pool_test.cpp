// The projectile pools: filling, template choice, free clones and reuse order.
#include <gtest/gtest.h>

#include "combat/combat_world.h"
#include "combat/enemy.h"
#include "platform/prefs.h"
#include "projectiles/deneme_spawner.h"
#include "projectiles/move_towards.h"
#include "projectiles/pools.h"

namespace lk::test {
namespace {

// Lists template names in pool order, with "(gone)" for a clone that has been destroyed, so that a
// lost entry shows up in the comparison.
template <class P>
std::vector<std::string> names(P* pool) {
  std::vector<std::string> out;
  for (auto& r : pool->pooledObjects) out.push_back(r ? r->name() : "(gone)");
  return out;
}

TEST(Pool, FreeClonesAreHandedOutFromTheHeadAndReusedInListOrder) {
  Skirmish b;
  // Something to aim at, out of reach: a launch with nothing to aim at goes straight back.
  b.spawn("enemies/grunt", {9, -6, 0})->get_component<Enemy>()->set_enabled(false);
  ObjectPool* pool = ObjectPool::Instance();
  ASSERT_EQ(pool->pooledObjects.size(), 4u);
  GameObject* first = pool->GetPooledObject();
  EXPECT_EQ(first, pool->pooledObjects[0].get());
  // Since a request reserves nothing, a caller has to activate the clone before asking for the
  // next one.
  EXPECT_EQ(pool->GetPooledObject(), first);  // a request takes nothing
  for (auto& r : pool->pooledObjects) r->set_active(true);
  EXPECT_EQ(pool->GetPooledObject(), nullptr);
  // Freed in the order 2, then 1, so the result shows that list position decides and not the time
  // of release.
  pool->pooledObjects[2]->set_active(false);
  pool->pooledObjects[1]->set_active(false);
  EXPECT_EQ(pool->GetPooledObject(), pool->pooledObjects[1].get());
}

TEST(Pool, SavedLevelOrSelectorChoosesTheTemplate) {
  struct Case {
    int archer_level;
    std::vector<std::string> archer_pool;
  };
  const std::vector<std::string> none;
  // A form like {4, "Arrow1"} means four copies, because 4 can't become a string. Archer level 4
  // has no template, so that pool stays empty.
  const Case cases[] = {{1, {4, "Arrow1"}}, {2, {4, "Arrow2"}}, {3, {4, "Arrow3"}}, {4, none}};
  for (const Case& c : cases) {
    Skirmish b("Lane", 1, [&](Engine& e) { e.prefs().set_int("ArcherLevel", c.archer_level); });
    EXPECT_EQ(names(ObjectPool::Instance()), c.archer_pool) << c.archer_level;
  }
  Skirmish b("Lane", 1, [](Engine& e) {
    e.prefs().set_int("FairyLevel", 0);
    e.prefs().set_int("MageLevel", 5);
  });
  // Levels 0 and 5 choose no template for these pools either. They remain empty, and a request
  // must give null and not fail.
  EXPECT_TRUE(ObjectPool3::Instance()->pooledObjects.empty());
  EXPECT_TRUE(ObjectPool6::Instance()->pooledObjects.empty());
  EXPECT_EQ(ObjectPool6::Instance()->GetPooledObject(), nullptr);
  EXPECT_EQ(names(ObjectPoolEnemy::Instance()), std::vector<std::string>(4, "EnemyArrow"));
  EXPECT_EQ(names(ObjectPoolE1::Instance()), std::vector<std::string>(4, "Tornado"));
}

TEST(Pool, ObjectPoolFillsOnEveryActivationOthersOnce) {
  Skirmish b;
  GameObject* pools = b.find("Pools");
  // ObjectPool and ObjectPoolEnemy fill again on reactivation, so 4 + 4 = 8. ObjectPool2 and
  // ObjectPoolE3 fill once and stay at 4.
  pools->set_active(false);
  pools->set_active(true);
  b.frames(1);
  EXPECT_EQ(ObjectPool::Instance()->pooledObjects.size(), 8u);
  EXPECT_EQ(ObjectPoolEnemy::Instance()->pooledObjects.size(), 8u);
  EXPECT_EQ(ObjectPool2::Instance()->pooledObjects.size(), 4u);
  EXPECT_EQ(ObjectPoolE3::Instance()->pooledObjects.size(), 4u);
}

TEST(Pool, EveryCloneStartsFreeAndMarkedAsStarted) {
  Skirmish b;
  for (auto& r : ObjectPool2::Instance()->pooledObjects) {
    EXPECT_FALSE(r->active_self());
    EXPECT_EQ(r->get_component<MoveTowards>()->start, 1);
  }
}

TEST(Pool, ClassDefaultsAndAnEmptyPool) {
  // The pools are built outside a world, so these are the amounts of the classes and not the 4
  // that the test lane sets.
  EXPECT_EQ(ObjectPool().amountToPool, 50);
  EXPECT_EQ(ObjectPool2().amountToPool, 3);
  EXPECT_EQ(ObjectPool3().amountToPool, 50);
  EXPECT_EQ(ObjectPool4().amountToPool, 30);
  EXPECT_EQ(ObjectPool6().amountToPool, 30);
  EXPECT_EQ(ObjectPool7().amountToPool, 20);
  EXPECT_EQ(ObjectPool8().amountToPool, 3);
  EXPECT_EQ(ObjectPool9().amountToPool, 3);
  EXPECT_EQ(ObjectPoolE2().amountToPool, 60);
  EXPECT_EQ(ObjectPoolE3().amountToPool, 70);
  EXPECT_EQ(ObjectPoolE5().amountToPool, 20);
  EXPECT_EQ(ObjectPoolEnemy().amountToPool, 50);

  Skirmish b;
  auto* empty = b->create_object("Empty Pool")->add_component<ObjectPool9>();
  empty->fire2 = b->content().prefab("projectiles/bomb");
  // The amount is set before the first frame, when filling takes place. A template is present, so
  // the emptiness comes from the 0 alone.
  empty->amountToPool = 0;
  b.frames(1);
  EXPECT_TRUE(empty->pooledObjects.empty());
  EXPECT_EQ(empty->GetPooledObject(), nullptr);
}

TEST(Pool, TestLauncherFiresAFreeArrowEveryFrame) {
  Skirmish b;
  // The grunt stands 14 units from the launcher, which gives the arrows an aim but no hit during
  // the few frames run here.
  b.spawn("enemies/grunt", {9, -6, 0})->get_component<Enemy>()->set_enabled(false);
  GameObject* host = b->create_object("Launcher");
  host->set_position({-5, -6, 0});
  auto* launcher = host->add_component<DenemeSpawner>();
  launcher->arrowPos1 = host;
  launcher->arrowSPeed = 3;
  b.frames(1);
  ObjectPool* pool = ObjectPool::Instance();
  int flying = 0;
  for (auto& r : pool->pooledObjects)
    if (r->active_self()) {
      ++flying;
      EXPECT_FLOAT_EQ(r->get_component<MoveTowards>()->moveSpeed, 3);
      // In the frame of its launch the arrow has not yet moved from the launch point.
      EXPECT_EQ(r->position(), host->position());
    }
  EXPECT_EQ(flying, 1);
  // Six frames in total ask for six arrows from a pool of four, so the launcher must also cope
  // with getting null.
  b.frames(5);
  EXPECT_EQ(pool->GetPooledObject(), nullptr);
}

}  // namespace
}  // namespace lk::test
