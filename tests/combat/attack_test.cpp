// Attacks of units and enemies: melee hits, launches from the pools, sounds and king bonuses.
#include <gtest/gtest.h>

#include "combat/combat_rules.h"
#include "combat/combat_world.h"
#include "combat/enemy.h"
#include "combat/enemy_health.h"
#include "combat/player_health.h"
#include "combat/warrior.h"
#include "platform/prefs.h"
#include "projectiles/move_towards.h"
#include "projectiles/move_towards_enemy.h"
#include "projectiles/pools.h"

namespace lk::test {
namespace {

// Attackers are placed in a Skirmish and Attack is called directly, so no test waits for an
// animation or a timer. A melee attack hits the target found by an earlier search, while a ranged
// one takes a projectile from the pool that matches its attackType. Pooled projectiles exist
// before they are launched, so this helper counts only the active ones. Saved choices such as the
// king are set in the Skirmish callback, ahead of spawning, because units take their bonuses when
// they appear.
template <class Mover>
int flying(Engine& e) {
  int n = 0;
  for (Mover* m : e.find_all<Mover>()) n += m->is_active_and_enabled();
  return n;
}

void king(Engine& e, int n) {
  e.prefs().set_int("kralselections", n);
}

TEST(Attack, MeleeHitDamagesTintsAndShowsItsText) {
  Skirmish b;
  GameObject* unit = b.spawn("units/warrior", {0, -6, 0});
  GameObject* enemy = b.spawn("enemies/grunt", {1, -6, 0});
  auto* w = unit->get_component<Warrior>();
  // Stores the target that Attack will hit. Without this call the attack only plays its sound, as
  // the next test shows.
  w->FindClosestEnemyAI();
  w->Attack();
  // 30 is the grunt's starting health, so the difference is what the hit really took, to be
  // compared with the damage the unit rolled.
  int dealt = 30 - enemy->get_component<EnemyHealth>()->currentHealth;
  EXPECT_EQ(dealt, w->playerDamage);
  EXPECT_GE(w->critvalue, 1);
  EXPECT_LE(w->critvalue, 100);
  // Worked out again from the recorded roll, so the check holds whether or not this hit was
  // critical.
  EXPECT_EQ(w->crit, is_critical(w->critvalue, w->critchange));
  EXPECT_EQ(enemy->get_component<SpriteRenderer>()->color, kHitTint);
  EXPECT_EQ(b.plays("WarriorAttack"), 1);
  ASSERT_NE(b.find("Warrior/DamageCanvas"), nullptr);  // the text rides on the attacker
}

TEST(Attack, MeleeWithoutTargetOnlyPlaysItsSound) {
  Skirmish b;
  auto* w = b.spawn("units/warrior", {0, -6, 0})->get_component<Warrior>();
  auto* e = b.spawn("enemies/grunt", {9, -6, 0})->get_component<Enemy>();
  w->Attack();
  e->Attack();
  EXPECT_EQ(b.plays("WarriorAttack"), 1);
  EXPECT_EQ(b.plays("EnemyAttack"), 1);
  EXPECT_EQ(b.find("Warrior/DamageCanvas"), nullptr);
  EXPECT_EQ(b.find("Grunt/DamageCanvas"), nullptr);
}

TEST(Attack, ArcherLaunchesFromItsPoolWithSoundAndSkipsWhenEmpty) {
  struct Case {
    int archer_level;  // 4 leaves the archer pool empty
    int attack_type;
    int launched, sounds;
  };
  // Only the first case launches. When nothing can be launched the whole attack is skipped, its
  // sound included.
  const Case cases[] = {{1, 1, 1, 1}, {4, 1, 0, 0}, {1, 4, 0, 0}, {1, 5, 0, 0}, {1, 7, 0, 0}};
  for (const Case& c : cases) {
    // The archer level has to be saved before the scene is set up, because it decides whether the
    // archer pool gets filled.
    Skirmish b("Lane", 1, [&](Engine& e) { e.prefs().set_int("ArcherLevel", c.archer_level); });
    GameObject* unit = b.spawn("units/archer", {0, -6, 0});
    b.spawn("enemies/grunt", {10, -6, 0});
    auto* w = unit->get_component<Warrior>();
    w->attackType = c.attack_type;
    w->Attack();
    EXPECT_EQ(flying<MoveTowards>(*b), c.launched) << c.archer_level << "/" << c.attack_type;
    EXPECT_EQ(b.plays("ArrowRelease"), c.sounds);
  }
}

TEST(Attack, LaunchedProjectileLeavesTheShotPointWithTheUnitsSpeed) {
  Skirmish b;
  GameObject* unit = b.spawn("units/archer", {0, -6, 0});
  b.spawn("enemies/grunt", {10, -6, 0});
  unit->get_component<Warrior>()->Attack();
  // The pool hands out its first free object, so the first launch must be the one at index 0.
  GameObject* arrow = ObjectPool::Instance()->pooledObjects[0].get();
  ASSERT_TRUE(arrow->active_in_hierarchy());
  EXPECT_EQ(arrow->position(), b.find("Archer/Shot")->position());
  auto* m = arrow->get_component<MoveTowards>();
  EXPECT_FLOAT_EQ(m->moveSpeed, 10);
  // The target stands to the right at the unit's own height, so the direction is almost purely
  // along x. The tolerance leaves room for a small vertical part.
  EXPECT_NEAR(m->movement.x, 1, 1e-3);
}

TEST(Attack, RangedEnemyLaunchesOnlyFromThePoolOfItsKind) {
  Skirmish b;
  b.spawn("units/warrior", {-6, -6, 0});
  auto* bowman = b.spawn("enemies/bowman", {0, -6, 0})->get_component<Enemy>();
  bowman->Attack();
  // GetPooledObject returns the first free entry. Index 1 here means that index 0 is in flight,
  // while the other pool still offers its index 0.
  EXPECT_EQ(ObjectPoolEnemy::Instance()->GetPooledObject(),
            ObjectPoolEnemy::Instance()->pooledObjects[1].get());
  EXPECT_EQ(ObjectPoolE1::Instance()->GetPooledObject(),
            ObjectPoolE1::Instance()->pooledObjects[0].get());
  bowman->attackType = 1;
  bowman->Attack();
  EXPECT_EQ(ObjectPoolE1::Instance()->GetPooledObject(),
            ObjectPoolE1::Instance()->pooledObjects[1].get());
  // This type launches nothing, so the two projectiles counted below are those of the earlier
  // attacks.
  bowman->attackType = 6;
  bowman->Attack();
  EXPECT_EQ(flying<MoveTowardsEnemy>(*b), 2);
  EXPECT_EQ(b.plays("EnemyAttack"), 0);
}

TEST(Attack, CriticalChanceZeroNeverAndHundredAlwaysCrits) {
  // Rolls run from 1 to 100, so a chance of 0 lies below every roll and 100 covers the highest.
  // The forty rounds are there to catch a comparison that is off by one.
  for (int chance : {0, 100}) {
    Skirmish b;
    auto* w = b.spawn("units/warrior", {0, -6, 0})->get_component<Warrior>();
    GameObject* grunt = b.spawn("enemies/grunt", {1, -6, 0});
    auto* e = grunt->get_component<Enemy>();
    // Enough to outlast forty hits of at most 39, so the unit keeps a living target.
    grunt->get_component<EnemyHealth>()->currentHealth = 100000;
    w->critchange = chance;
    e->critchange = chance;
    for (int i = 0; i < 40; ++i) {
      w->FindClosestEnemyAI();
      w->Attack();
      e->FindClosestPlayerAI();
      e->Attack();
      ASSERT_EQ(w->crit, chance == 100);
      ASSERT_EQ(e->crit, chance == 100);
      // Ordinary damage is 10 to 19 and critical damage 20 to 39. The ranges do not overlap, so a
      // critical flag without the raised damage fails.
      ASSERT_GE(w->playerDamage, chance == 100 ? 20 : 10);
      ASSERT_LT(w->playerDamage, chance == 100 ? 40 : 20);
    }
  }
}

TEST(Attack, KingsRaiseDamageBoundsCritChanceAndAttackSpeed) {
  struct Case {
    int king, lo, hi, crit;
    int want_lo, want_hi, want_crit;
    float melee, ranged;
  };
  // King 6 raises the bounds by a fifth and drops the fraction: 4 becomes 4.8 and then 4, 9
  // becomes 10.8 and then 10. King 7 doubles the critical chance, kings 1 and 2 speed up melee and
  // ranged attacks by a tenth, and king 5 changes none of these values.
  const Case cases[] = {
      {6, 4, 9, 15, 4, 10, 15, 0.8f, 0.8f},     {6, 10, 20, 15, 12, 24, 15, 0.8f, 0.8f},
      {7, 10, 20, 15, 10, 20, 30, 0.8f, 0.8f},  {1, 10, 20, 15, 10, 20, 15, 0.88f, 0.8f},
      {2, 10, 20, 15, 10, 20, 15, 0.8f, 0.88f}, {5, 10, 20, 15, 10, 20, 15, 0.8f, 0.8f},
  };
  for (const Case& c : cases) {
    Skirmish b("Lane", 1, [&](Engine& e) { king(e, c.king); });
    for (const char* prefab : {"units/warrior", "units/archer"}) {
      // The prefab is edited rather than the spawned unit, so that the bonus is applied to these
      // numbers at spawning.
      auto* t = b->content().prefab(prefab).root->get_component<Warrior>();
      t->damageminvalue = c.lo;
      t->damagemaxvalue = c.hi;
      t->critchange = c.crit;
    }
    GameObject* melee = b.spawn("units/warrior", {0, -6, 0});
    GameObject* ranged = b.spawn("units/archer", {0, -6, 0});
    auto* w = melee->get_component<Warrior>();
    EXPECT_EQ(w->damageminvalue, c.want_lo) << "king " << c.king;
    EXPECT_EQ(w->damagemaxvalue, c.want_hi) << "king " << c.king;
    EXPECT_EQ(w->critchange, c.want_crit) << "king " << c.king;
    EXPECT_FLOAT_EQ(melee->get_component<Animator>()->get_float("meleMultiplier"), c.melee);
    EXPECT_FLOAT_EQ(ranged->get_component<Animator>()->get_float("runMultiplier"), c.ranged);
  }
}

TEST(Attack, CommanderGrantsBonusHealthToThePlayersSide) {
  Skirmish b;
  GameObject* unit = b.spawn("units/warrior", {0, -6, 0});
  // Spawned after the warrior, so the bonus has to reach a unit already in the lane. The commander
  // ends at the same 130, so it shares in its own bonus.
  GameObject* commander = b.spawn("units/commander", {-2, -6, 0});
  EXPECT_EQ(b.find("Tower")->get_component<playerHealth>()->currentHealth, 1030);
  EXPECT_EQ(unit->get_component<playerHealth>()->currentHealth, 130);
  EXPECT_EQ(commander->get_component<playerHealth>()->currentHealth, 130);
  EXPECT_EQ(b.plays("Commander"), 1);
}

}  // namespace
}  // namespace lk::test
