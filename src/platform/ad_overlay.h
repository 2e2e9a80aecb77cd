#pragma once
// The local service's test advert on screen: a full-screen card with a title, a countdown and a
// skip control. It is drawn above everything and takes every press while it shows; in a window
// its skip control ends the advert "skipped".
#include "platform/draw_list.h"
#include "platform/math.h"

namespace lk {

class Engine;

// How long the window's test advert runs before it gives its outcome.
inline constexpr double kTestAdvertSeconds = 5;

// The skip control's rectangle on a screen of this size (pixels, origin top left).
struct ScreenRect {
  Vec2 min, max;
  bool contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};
ScreenRect test_advert_skip_rect(int width, int height);

// A press on the skip control of a counting-down advert skips it.
void route_test_advert(Engine& engine);
// Appends the advert's card while one shows.
void draw_test_advert(Engine& engine, DrawList& out);

}  // namespace lk
