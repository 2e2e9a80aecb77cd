// Hand-held things drawn at a grip point and pointing along `deg` (0 = +x, -90 = up).
#pragma once

#include "figure.hpp"

namespace lk::gen {

Color blade_color(const Tier& t);
void sword(Canvas& cv, Vec2 grip, float deg, float len, const Tier& t);
void dagger(Canvas& cv, Vec2 grip, float deg, float len, const Tier& t);
// Round wooden buckler at level 1, iron-rimmed at 2, kite shields from 3.
void shield(Canvas& cv, Vec2 c, float size, const Tier& t, Color face);
// `pull` 0..1 draws the string back toward -x.
void bow(Canvas& cv, Vec2 grip, float deg, float size, Color wood, Color trim, float pull);
void arrow(Canvas& cv, Vec2 tail, float deg, float len, Color shaft, Color head, Color fletch);
void staff(Canvas& cv, Vec2 grip, float deg, float len, Color wood, Color orb, float orb_r);
void banner(Canvas& cv, Vec2 grip, float deg, float len, Color cloth, Color trim, Color emblem);
void club(Canvas& cv, Vec2 grip, float deg, float len, float thick, Color wood, bool spikes);
// A glowing orb: halo, body, highlight.
void orb(Canvas& cv, Vec2 c, float r, Color color);

}  // namespace lk::gen
