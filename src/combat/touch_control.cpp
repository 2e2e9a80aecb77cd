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
  // Under the mouse or under each finger that went down.
  in.each_pointer([&](const PointerState& p) {
    if (p.pressed)
      engine().clone(effect, cam->screen_to_world({p.position.x, p.position.y, 0}), Quat{});
  });
}

}  // namespace lk
