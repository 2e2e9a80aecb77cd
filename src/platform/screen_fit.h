#pragma once
// Where the landscape game goes on a screen of any shape. From 4:3 to 21:9 it uses the whole
// screen; a narrower screen (a phone held upright) gets a 4:3 band fitted to its width, a wider
// one a 21:9 band fitted to its height, with bars beside the band.
#include "platform/math.h"

namespace lk {

inline constexpr float kDesignAspect = 16.0f / 9.0f;  // the view every scene is laid out for
inline constexpr float kNarrowestView = 4.0f / 3.0f;
inline constexpr float kWidestView = 21.0f / 9.0f;

// A rectangle in screen pixels, origin top left.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(const PixelRect& o) const;
  bool overlaps(const PixelRect& o) const;
};

// The part of a screen of this size the game draws on.
PixelRect game_view(int screen_width, int screen_height);

// The largest rectangle of `aspect` (width over height) inside `outer`, placed by `anchor`
// (0..1 per axis: 0 left or bottom, 0.5 centred, 1 right or top).
PixelRect fit_aspect(const PixelRect& outer, float aspect, Vec2 anchor = {0.5f, 0.5f});

// Shown in the bar above the game on a phone held upright.
inline constexpr const char* kTurnPhoneHint = "turn your phone";

// A screen held upright: taller than it is wide.
inline bool is_portrait(int screen_width, int screen_height) {
  return screen_height > screen_width;
}

}  // namespace lk
