#pragma once
// The main camera: orthographic, with screen-to-world conversion. It shows the whole design view
// (16:9, 2 x orthographicSize tall) on every screen shape, as large as the game's view allows;
// where that view has room to spare, the camera shows more of the world beside or above it.
#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/screen_fit.h"

namespace lk {

class Camera : public Behaviour {
 public:
  float orthographicSize = 5.4f;  // half the design view's height, in world units
  Color background{0.35f, 0.55f, 0.8f, 1};
  // Where the design view sits in a view of another shape (0..1 per axis: 0 left or bottom, 1
  // right or top), so the extra world shows on the side the picture extends to.
  Vec2 designAnchor{0.5f, 0.5f};

  // Screen pixels (origin top left) plus depth to a world point; depth 0 lies at the camera.
  Vec3 screen_to_world(Vec3 screen) const;
  Vec2 world_to_screen(Vec3 world) const;
  float pixels_per_unit() const;  // screen pixels per world unit
  // The design view on the screen, in pixels.
  PixelRect design_rect() const;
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
