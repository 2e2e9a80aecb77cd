/*
 * Schedules its object's removal once at start; effects are also moved to z 0 whenever enabled.
 */
#include "combat/destroy_gameobject.h"

#include "platform/engine.h"

namespace lk {

void DestroyGameobject::on_enable() {
  if (!isEffect) return;
  Vec3 p = game_object().position();
  game_object().set_position({p.x, p.y, 0});
}

void DestroyGameobject::on_start() {
  engine().destroy(&game_object(), destroyTimer);
}

}  // namespace lk
