// Player unit art: one function per kind, drawn in the 128 design space facing +x.
#pragma once

#include "figure.hpp"

namespace lk::gen {

// Player colours shared by the kinds.
constexpr Color kSkin = hex(0xf3c49b);
constexpr Color kLeather = hex(0x7a4a27);

void draw_archer(Canvas& cv, int level, Frame f);
void draw_warrior(Canvas& cv, int level, Frame f);
void draw_assassin(Canvas& cv, int level, Frame f);
void draw_commander(Canvas& cv, int level, Frame f);
void draw_mage(Canvas& cv, int level, Frame f);
void draw_fairy(Canvas& cv, int level, Frame f);
void draw_totem(Canvas& cv, int level, Frame f);

// The level-4 halo colour of the player side.
constexpr Color kRoyalGlow = hex(0xffe27a, 0.9f);

}  // namespace lk::gen
