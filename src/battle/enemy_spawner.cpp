#include "battle/enemy_spawner.h"

namespace lk {

// The countdown restarts at a full period after a release and falls by whole frames, so a long
// frame releases one enemy at most and the time it skipped is not made up.

void EnemySpawner::on_start() {
  enemyNumber = 0;
}

void EnemySpawner::on_update() {
  if (fireCountdown <= 0 && enemyNumber < enemyCounter) {
    Shoot();
    fireCountdown = 1 / fireRate;
  }
  fireCountdown -= engine().delta_time();
}

void EnemySpawner::Shoot() {
  ++enemyNumber;
  float x = enemyPoint ? enemyPoint->position().x : 0;
  Vec3 at{x, engine().random_float(-8, -4), 0};
  engine().clone(enemyPrefab, at, game_object().rotation());
}

void Spawner::on_start() {
  enemyNumber = 0;
}

void Spawner::on_update() {
  if (fireCountdown <= 0 && enemyNumber < enemyCounter) {
    Shoot();
    fireCountdown = 1 / fireRate;
  }
  fireCountdown -= engine().delta_time();
}

void Spawner::Shoot() {
  Vec3 at = enemyPoint ? enemyPoint->position() : Vec3{};
  at.z = 0;
  engine().clone(enemyPrefab, at, game_object().rotation());
  ++enemyNumber;
}

}  // namespace lk
