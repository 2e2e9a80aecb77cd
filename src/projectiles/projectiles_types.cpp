/*
 * Registers the pools, both projectile movers and the test launcher, giving each type and its
 * listed members a name. Pools go through add_pool, which adds the two members they share and
 * returns the builder, so that each call can chain its own template fields. The names are plain
 * strings beside member pointers, and the compiler does not check that they agree: renaming a
 * member leaves its string as it was.
 */
#include "projectiles/projectiles_types.h"

#include "combat/enemy.h"
#include "projectiles/deneme_spawner.h"
#include "projectiles/move_towards.h"
#include "projectiles/move_towards_enemy.h"
#include "projectiles/pools.h"

namespace lk {

namespace {
// P has to derive from Pool<P>, where both members below are declared.
template <class P>
TypeBuilder<P> add_pool(Registry& r, const char* name) {
  return r.add<P>(name)
      .field("pooledObjects", &P::pooledObjects)
      .field("amountToPool", &P::amountToPool);
}
}  // namespace

// A new pool class needs an entry here as well as its definition, or it has no registered name.
void register_projectiles_types(Registry& r) {
  add_pool<ObjectPool>(r, "ObjectPool")
      .field("arrow1", &ObjectPool::arrow1)
      .field("arrow2", &ObjectPool::arrow2)
      .field("arrow3", &ObjectPool::arrow3);
  add_pool<ObjectPool2>(r, "ObjectPool2").field("fire1", &ObjectPool2::fire1);
  add_pool<ObjectPool3>(r, "ObjectPool3")
      .field("fairy1", &ObjectPool3::fairy1)
      .field("fairy2", &ObjectPool3::fairy2)
      .field("fairy3", &ObjectPool3::fairy3);
  // The same field name as in ObjectPool3 is no clash, since each is added to the builder of its
  // own class.
  add_pool<ObjectPool4>(r, "ObjectPool4").field("fairy2", &ObjectPool4::fairy2);
  add_pool<ObjectPool5>(r, "ObjectPool5").field("fairy3", &ObjectPool5::fairy3);
  add_pool<ObjectPool6>(r, "ObjectPool6")
      .field("mage1", &ObjectPool6::mage1)
      .field("mage2", &ObjectPool6::mage2)
      .field("mage3", &ObjectPool6::mage3);
  add_pool<ObjectPool7>(r, "ObjectPool7").field("mage2", &ObjectPool7::mage2);
  add_pool<ObjectPool8>(r, "ObjectPool8").field("mage3", &ObjectPool8::mage3);
  add_pool<ObjectPool9>(r, "ObjectPool9").field("fire2", &ObjectPool9::fire2);
  add_pool<ObjectPoolE1>(r, "ObjectPoolE1").field("spell1", &ObjectPoolE1::spell1);
  add_pool<ObjectPoolE2>(r, "ObjectPoolE2").field("spell2", &ObjectPoolE2::spell2);
  add_pool<ObjectPoolE3>(r, "ObjectPoolE3").field("spell3", &ObjectPoolE3::spell3);
  add_pool<ObjectPoolE4>(r, "ObjectPoolE4").field("spell4", &ObjectPoolE4::spell4);
  add_pool<ObjectPoolE5>(r, "ObjectPoolE5").field("spell5", &ObjectPoolE5::spell5);
  // This pool registers its selector too; the other pools with several templates read theirs from
  // the preference store.
  add_pool<ObjectPoolEnemy>(r, "ObjectPoolEnemy")
      .field("enemyArcherlevel", &ObjectPoolEnemy::enemyArcherlevel)
      .field("arrow1", &ObjectPoolEnemy::arrow1)
      .field("arrow2", &ObjectPoolEnemy::arrow2)
      .field("arrow3", &ObjectPoolEnemy::arrow3);

  // The list mixes settings such as moveSpeed with working state such as movement and the target
  // refs. The value of start matters: an object that begins with 1 instead of 0 would aim on its
  // very first activation. The two ops have to be public, because their addresses are taken
  // outside the class.
  r.add<MoveTowards>("MoveTowards")
      .field("moveSpeed", &MoveTowards::moveSpeed)
      .field("rb", &MoveTowards::rb)
      .field("movement", &MoveTowards::movement)
      .field("currentEnemies", &MoveTowards::currentEnemies)
      .field("currentEnemytoAttack", &MoveTowards::currentEnemytoAttack)
      .field("start", &MoveTowards::start)
      .field("isBomb", &MoveTowards::isBomb)
      .field("SplashRange", &MoveTowards::SplashRange)
      .field("explosion", &MoveTowards::explosion)
      .field("critvalue", &MoveTowards::critvalue)
      .field("critchange", &MoveTowards::critchange)
      .field("damageminvalue", &MoveTowards::damageminvalue)
      .field("damagemaxvalue", &MoveTowards::damagemaxvalue)
      .field("playerDamage", &MoveTowards::playerDamage)
      .field("damageCanvas", &MoveTowards::damageCanvas)
      .field("crit", &MoveTowards::crit)
      .op("FindClosestEnemyAI", &MoveTowards::FindClosestEnemyAI)
      .op("Attack", &MoveTowards::Attack);

  // The same names as for MoveTowards, less isBomb, SplashRange and explosion. The pointers have
  // to name this class, as neither mover derives from the other.
  r.add<MoveTowardsEnemy>("MoveTowardsEnemy")
      .field("moveSpeed", &MoveTowardsEnemy::moveSpeed)
      .field("rb", &MoveTowardsEnemy::rb)
      .field("movement", &MoveTowardsEnemy::movement)
      .field("currentEnemies", &MoveTowardsEnemy::currentEnemies)
      .field("currentEnemytoAttack", &MoveTowardsEnemy::currentEnemytoAttack)
      .field("start", &MoveTowardsEnemy::start)
      .field("critvalue", &MoveTowardsEnemy::critvalue)
      .field("critchange", &MoveTowardsEnemy::critchange)
      .field("damageminvalue", &MoveTowardsEnemy::damageminvalue)
      .field("damagemaxvalue", &MoveTowardsEnemy::damagemaxvalue)
      .field("playerDamage", &MoveTowardsEnemy::playerDamage)
      .field("damageCanvas", &MoveTowardsEnemy::damageCanvas)
      .field("crit", &MoveTowardsEnemy::crit)
      .op("FindClosestEnemyAI", &MoveTowardsEnemy::FindClosestEnemyAI)
      .op("Attack", &MoveTowardsEnemy::Attack);

  // arrowSPeed begins at 0, which would leave the launched arrows standing still, so a working
  // launcher needs it set from outside.
  r.add<DenemeSpawner>("DenemeSpawner")
      .field("arrowPos1", &DenemeSpawner::arrowPos1)
      .field("arrowSPeed", &DenemeSpawner::arrowSPeed);
}

}  // namespace lk
