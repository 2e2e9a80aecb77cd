// Interface symbols shared by icons and badges; `s` is the symbol's size in pixels.
#pragma once

#include "figure.hpp"

namespace lk::gen {

constexpr Color kUiInk = hex(0x1b1a2a);
constexpr Color kGold = hex(0xf5c542);
constexpr Color kUiBlue = hex(0x3d8bff);

void draw_coin(Canvas& cv, Vec2 c, float s);
void draw_lock(Canvas& cv, Vec2 c, float s, Color body);
void draw_check(Canvas& cv, Vec2 c, float s, Color fill);
void draw_star(Canvas& cv, Vec2 c, float s, Color fill);
// A raised round badge: rim, face and highlight.
void draw_badge(Canvas& cv, Vec2 c, float r, Color face, Color rim);

}  // namespace lk::gen
