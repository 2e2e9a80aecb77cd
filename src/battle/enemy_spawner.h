#pragma once
// Enemy waves: a spawner releases clones of one enemy template at a steady rate until its quota
// is reached, then stays idle. EnemySpawner quotas make up the battle's enemy count; Spawner
// objects share one release count and are not counted.
#include <cstdint>

#include "shared/singleton.h"

namespace lk {

class EnemySpawner : public Singleton<EnemySpawner> {
 public:
  int32_t enemyCounter = 0;
  int32_t enemyNumber = 0;
  Ref<GameObject> enemyPoint;
  Prefab enemyPrefab;
  float fireRate = 1;
  float fireCountdown = 0;

  void on_start() override;
  void on_update() override;

 private:
  void Shoot();
};

class Spawner : public Behaviour {
 public:
  int32_t enemyCounter = 0;
  static inline int32_t enemyNumber = 0;
  Ref<GameObject> enemyPoint;
  Prefab enemyPrefab;
  float fireRate = 1;
  float fireCountdown = 0;

  void on_start() override;
  void on_update() override;

 private:
  void Shoot();
};

}  // namespace lk
