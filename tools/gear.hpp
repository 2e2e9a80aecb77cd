// Worn things: helmets, hoods, armour, belts, capes, crowns.
#pragma once

#include "figure.hpp"

namespace lk::gen {

// Leather cap (1), iron helm (2), steel helm with plume (3), royal crowned helm (4).
void helmet(Canvas& cv, Vec2 c, float r, const Tier& t, Color plume);
// A hood over the head, open at the face; `peak` lengthens the point at the back.
void hood(Canvas& cv, Vec2 c, float r, Color cloth, float peak);
void hair(Canvas& cv, Vec2 c, float r, Color color);
void chest_plate(Canvas& cv, const Body& b, const Joints& j, const Tier& t);
void pauldron(Canvas& cv, Vec2 shoulder, float size, const Tier& t);
void belt(Canvas& cv, const Body& b, const Joints& j, Color strap, Color buckle);
// A cape hanging from the neck behind the body; `sway` tilts its hem backwards.
void cape(Canvas& cv, const Joints& j, float len, float width, Color cloth, Color lining,
          float sway);
void crown(Canvas& cv, Vec2 base, float w, float h, Color gold, Color gem);

}  // namespace lk::gen
