#include "projectiles/deneme_spawner.h"

#include "projectiles/move_towards.h"
#include "projectiles/pools.h"

namespace lk {

namespace {
GameObject* free_arrow() {
  ObjectPool* pool = ObjectPool::Instance();
  return pool ? pool->GetPooledObject() : nullptr;
}
}  // namespace

// Sets the speed of the next free arrow without launching it, so it stays free.
void DenemeSpawner::prime() {
  if (GameObject* a = free_arrow())
    if (auto* m = a->get_component<MoveTowards>()) m->moveSpeed = static_cast<float>(arrowSPeed);
}

void DenemeSpawner::on_create() {
  prime();
}
void DenemeSpawner::on_start() {
  prime();
}

void DenemeSpawner::on_update() {
  GameObject* a = free_arrow();
  if (!a) return;
  if (GameObject* at = arrowPos1.get()) a->set_position(at->position());
  if (auto* m = a->get_component<MoveTowards>()) m->moveSpeed = static_cast<float>(arrowSPeed);
  a->set_active(true);
}

}  // namespace lk
