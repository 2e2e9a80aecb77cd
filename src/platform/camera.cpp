/*
 * Converts points between screen pixels and world units around the camera's position, with one
 * scale for both axes; y is flipped because screen y grows downward.
 */
#include "platform/camera.h"

#include "platform/engine.h"

namespace lk {

float Camera::pixels_per_unit() const {
  // A 1080 pixel screen with orthographicSize 5.4 gives 1080 / 10.8 = 100; a size of zero or less
  // falls back to 100 instead of dividing by it.
  float h = static_cast<float>(engine().config().screen_height);
  return orthographicSize > 0 ? h / (2 * orthographicSize) : 100.0f;
}

Vec3 Camera::screen_to_world(Vec3 screen) const {
  const auto& cfg = engine().config();
  Vec3 c = game_object().position();
  float ppu = pixels_per_unit();
  return {c.x + (screen.x - cfg.screen_width * 0.5f) / ppu,
          c.y + (cfg.screen_height * 0.5f - screen.y) / ppu, c.z + screen.z};
}

Vec2 Camera::world_to_screen(Vec3 world) const {
  const auto& cfg = engine().config();
  Vec3 c = game_object().position();
  float ppu = pixels_per_unit();
  return {cfg.screen_width * 0.5f + (world.x - c.x) * ppu,
          cfg.screen_height * 0.5f - (world.y - c.y) * ppu};
}

}  // namespace lk
