#pragma once
// The launch protocol every shooter follows: take a free clone from the pool of a kind, put it at
// the shot point, activate it (it aims there), then hand it the shooter's speed.
#include <cstdint>

#include "platform/engine.h"
#include "shared/play_sound.h"

namespace lk {

// Nothing happens when the pool gives nothing or `kind` is not the shooter's `attackType`; the
// sound, if any, plays only for a real launch.
template <class PoolT, class Mover>
void launch_pooled(int32_t attackType, int32_t kind, const Ref<GameObject>& shot, int32_t speed,
                   const char* sound = nullptr) {
  PoolT* pool = PoolT::Instance();
  GameObject* projectile = pool ? pool->GetPooledObject() : nullptr;
  if (!projectile || attackType != kind) return;
  if (sound) play_sound(projectile->engine(), sound);
  if (GameObject* at = shot.get()) projectile->set_position(at->position());
  projectile->set_active(true);
  if (auto* m = projectile->get_component<Mover>()) m->moveSpeed = static_cast<float>(speed);
}

}  // namespace lk
