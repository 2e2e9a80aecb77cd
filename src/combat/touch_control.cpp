/*
 * On the frame Fire1 goes down, clones the effect at the world point under the pointer; without a
 * main camera or an effect nothing happens.
 */
#include "combat/touch_control.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace lk {

void TouchControl::on_update() {
  Input& in = engine().input();
  if (!in.get_button_down("Fire1")) return;
  Camera* cam = engine().main_camera();
  if (!cam || !effect) return;
  Vec2 p = in.mouse_position();
  engine().clone(effect, cam->screen_to_world({p.x, p.y, 0}), Quat{});
}

}  // namespace lk
