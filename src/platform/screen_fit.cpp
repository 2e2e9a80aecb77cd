/*
 * Tests rectangles against each other in screen pixels and cuts the game's drawing area out of the
 * screen by fitting a limiting aspect into it.
 */
#include "platform/screen_fit.h"

#include <algorithm>

namespace lk {

bool PixelRect::contains(const PixelRect& o) const {
  // A quarter pixel of slack: layouts land on fractions of a pixel.
  constexpr float kSlack = 0.25f;
  return o.x >= x - kSlack && o.y >= y - kSlack && o.x + o.w <= x + w + kSlack &&
         o.y + o.h <= y + h + kSlack;
}

bool PixelRect::overlaps(const PixelRect& o) const {
  // Strict comparisons, so rectangles that only share an edge do not overlap.
  return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

PixelRect fit_aspect(const PixelRect& outer, float aspect, Vec2 anchor) {
  if (outer.w <= 0 || outer.h <= 0 || aspect <= 0) return outer;
  float w = std::min(outer.w, outer.h * aspect);
  float h = std::min(outer.h, outer.w / aspect);
  // The anchor counts up from the bottom but pixel y counts down, hence 1 - anchor.y. A 600 by 800
  // screen at 4:3 gives 600 by 450, centred at y 175.
  return {outer.x + (outer.w - w) * anchor.x, outer.y + (outer.h - h) * (1 - anchor.y), w, h};
}

PixelRect game_view(int screen_width, int screen_height) {
  const PixelRect screen{0, 0, static_cast<float>(std::max(screen_width, 1)),
                         static_cast<float>(std::max(screen_height, 1))};
  const float aspect = screen.w / screen.h;
  if (aspect < kNarrowestView) return fit_aspect(screen, kNarrowestView);
  if (aspect > kWidestView) return fit_aspect(screen, kWidestView);
  return screen;
}

}  // namespace lk
