/*
 * Converts between screen pixels, where y grows downward, and world units, where y grows upward,
 * by measuring from the centre of the design rectangle, which shows the camera object's position.
 */
#include "platform/camera.h"

#include "platform/engine.h"

namespace lk {

PixelRect Camera::design_rect() const {
  const auto& cfg = engine().config();
  return fit_aspect(game_view(cfg.screen_width, cfg.screen_height), kDesignAspect, designAnchor);
}

float Camera::pixels_per_unit() const {
  // A size of 5.4 on a rectangle 1080 pixels tall gives 1080 / 10.8 = 100; the fallback avoids
  // dividing by zero.
  return orthographicSize > 0 ? design_rect().h / (2 * orthographicSize) : 100.0f;
}

Vec3 Camera::screen_to_world(Vec3 screen) const {
  const PixelRect d = design_rect();
  const Vec3 c = game_object().position();
  const float ppu = pixels_per_unit();
  return {c.x + (screen.x - (d.x + d.w * 0.5f)) / ppu, c.y + ((d.y + d.h * 0.5f) - screen.y) / ppu,
          c.z + screen.z};
}

Vec2 Camera::world_to_screen(Vec3 world) const {
  const PixelRect d = design_rect();
  const Vec3 c = game_object().position();
  const float ppu = pixels_per_unit();
  return {d.x + d.w * 0.5f + (world.x - c.x) * ppu, d.y + d.h * 0.5f - (world.y - c.y) * ppu};
}

}  // namespace lk
