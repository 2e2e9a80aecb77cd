#pragma once
// The main camera: orthographic, with screen-to-world conversion.
#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"

namespace lk {

class Camera : public Behaviour {
 public:
  float orthographicSize = 5.4f;  // half the visible height, in world units
  Color background{0.35f, 0.55f, 0.8f, 1};

  // Screen pixels (origin top left) plus depth to a world point; depth 0 lies at the camera.
  Vec3 screen_to_world(Vec3 screen) const;
  Vec2 world_to_screen(Vec3 world) const;
  float pixels_per_unit() const;  // screen pixels per world unit
};

class SpriteRenderer : public Behaviour {
 public:
  Sprite sprite;
  Color color;
  int order = 0;
  bool flipX = false;
  bool visible = true;  // the renderer's own "enabled" for hiding without deactivating
};

}  // namespace lk
