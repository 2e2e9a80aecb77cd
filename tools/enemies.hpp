// Enemy art, drawn facing +x in the 128 design space; the catalogue mirrors it to face left.
#pragma once

#include "figure.hpp"

namespace lk::gen {

constexpr Color kEnemyEye = hex(0xffe14a);

void draw_grunt(Canvas& cv, Frame f);
void draw_brute(Canvas& cv, Frame f);
void draw_enemy_knight(Canvas& cv, Frame f);
void draw_ogre(Canvas& cv, Frame f);
void draw_enemy_archer(Canvas& cv, Frame f);
// Casters 1..5; their orbs match projectiles/spell1..5.
void draw_caster(Canvas& cv, int kind, Frame f);
Color spell_color(int kind);

}  // namespace lk::gen
