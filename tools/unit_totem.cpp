// Totem: a carved pole of stacked faces; it hops rather than walks and pulses when it acts.
#include "gear.hpp"
#include "items.hpp"
#include "units.hpp"

namespace lk::gen {

namespace {

// Builds one block around c with half-extents w and h, so it spans c.x - w to c.x + w. Eyes and
// mouth sit 2 units right of centre and the last polygon juts past the right edge, which turns the
// face toward +x. Style 0 gives flatter eyes and a slot mouth, any other value rounder eyes and an
// oval one.
void face(Canvas& cv, Vec2 c, float w, float h, Color wood, Color paint, Color eyes, bool glowing,
          int style) {
  const Shape block = rect(c, {w, h}, 4);
  cv.draw(block, linear(lighter(wood, 0.2f), {c.x - w, 0}, darker(wood, 0.3f), {c.x + w, 0}), kInk,
          kLine);
  for (float dx : {-w * 0.55f, w * 0.55f})
    cv.fill(capsule({c.x + dx, c.y - h + 3}, {c.x + dx, c.y + h - 3}, 0.7f),
            alpha(darker(wood, 0.4f), 0.5f));
  // Brows and a painted band give each block its own expression.
  const float ey = c.y - h * 0.25f;
  for (float dx : {-w * 0.42f, w * 0.42f}) {
    const Vec2 e{c.x + dx + 2, ey};
    if (glowing) cv.glow(circle(e, 2.5f), alpha(eyes, 0.9f), 6);
    cv.draw(ellipse(e, 3.6f, style == 0 ? 2.6f : 3.4f), glowing ? eyes : hex(0x2a1c14), kInk, 1.2f);
    cv.fill(polygon({e + Vec2{-5, style == 0 ? -6.f : -4.f}, e + Vec2{5, style == 0 ? -4.f : -6.f},
                     e + Vec2{5, -4.5f}, e + Vec2{-5, -4.5f}}),
            darker(wood, 0.5f));
  }
  const Vec2 m{c.x + 2, c.y + h * 0.45f};
  if (style == 0)
    cv.draw(rect(m, {w * 0.5f, 3}, 2), hex(0x3a1f14), kInk, 1.2f);
  else
    cv.draw(ellipse(m, w * 0.28f, 4.5f), hex(0x3a1f14), kInk, 1.2f);
  // The band is cut 2 units too wide on each side, and the intersection trims it to the block's
  // rounded outline. Being filled after the mouth, it covers the mouth's upper edge.
  cv.fill(intersect(block, rect({c.x, c.y + h * 0.12f}, {w + 2, 1.6f})), paint);
  cv.draw(polygon({{c.x + w - 1, c.y - 2}, {c.x + w + 5, c.y + 1}, {c.x + w - 1, c.y + 4}}), wood,
          kInk, 1.2f);
}

void draw_pole(Canvas& cv, int level, Frame f) {
  const Tier t = tier(level);
  const Color wood = level == 4 ? hex(0x8a5430) : hex(0xa0673a);
  const Color paint = level == 4 ? hex(0x8a47d6) : (level >= 2 ? hex(0x2bb3a0) : hex(0x4aa35a));
  const Color eyes = level == 4 ? hex(0xff7df0) : hex(0x8dff9a);
  const bool glowing = f == Frame::Attack0 || f == Frame::Attack1 || level == 4;
  const int blocks = level >= 2 ? 3 : 2;
  const float bw = 15 + level, bh = 11;
  const float ground = 114;
  cv.draw(rect({64, ground - 4}, {bw + 8, 5}, 3), shaded(hex(0x8c8f99), ground - 9, ground + 1),
          kInk, kLine);
  if (f == Frame::Attack0) cv.glow(ellipse({64, 72}, bw, 36), alpha(eyes, 0.5f), 20);
  // Centre of the lowest block: 114 - 9 - 11 = 94, so its bottom edge rests at 105, the top of the
  // base slab. Each pass climbs 23 units, a block plus a 1-unit seam: 94, 71, 48.
  float y = ground - 9 - bh;
  for (int i = 0; i < blocks; ++i) {
    face(cv, {64, y}, bw - i, bh, i % 2 ? lighter(wood, 0.08f) : wood,
         i == blocks - 1 ? t.trim : paint, eyes, glowing, i % 2);
    if (level >= 3) cv.draw(rect({64, y + bh + 0.5f}, {bw + 1 - i, 1.8f}, 1), t.trim, kInk, 1.0f);
    y -= 2 * bh + 1;
  }
  // The crest: a beak and spread wings on top.
  const Vec2 top{64, y + bh - 2};
  const float span = 16 + level * 5;
  // Mirrors one outline through the sign of side. Both wings come before the head block, which
  // hides their roots at 6 units from the centre.
  for (float side : {-1.f, 1.f}) {
    const Shape wing =
        polygon({top + Vec2{side * 6, 4}, top + Vec2{side * span, -8},
                 top + Vec2{side * span * 0.95f, -1}, top + Vec2{side * span * 0.7f, 1},
                 top + Vec2{side * span * 0.6f, 6}, top + Vec2{side * 6, 9}});
    cv.draw(wing,
            level >= 3 ? shaded(paint, top.y - 8, top.y + 8) : shaded(wood, top.y - 8, top.y + 8),
            kInk, kLine);
  }
  cv.draw(rect(top + Vec2{0, 0}, {bw - 4, 9}, 6), shaded(wood, top.y - 9, top.y + 9), kInk, kLine);
  cv.draw(polygon({top + Vec2{6, -3}, top + Vec2{18, 2}, top + Vec2{6, 5}}),
          t.level >= 3 ? t.trim : hex(0xe0a93a), kInk, kLine);
  cv.draw(circle(top + Vec2{2, -2}, 2.2f), glowing ? eyes : kInk, kInk, 0.8f);
  if (level >= 3) crown(cv, top + Vec2{0, -8}, 12, 7, t.trim, t.gem);
  if (f == Frame::Attack1) {
    cv.draw(ring({64, 70}, 50, 4), alpha(eyes, 0.8f), alpha(darker(eyes, 0.3f), 0.5f), 1);
    cv.fill(ring({64, 70}, 40, 2), alpha(lighter(eyes, 0.4f), 0.5f));
  }
}

}  // namespace

void draw_totem(Canvas& cv, int level, Frame f) {
  // The push and pop confine the frame's tilt or fall to this unit and give the caller back its
  // own transform. Each pivot lies at y = 114, the pole's ground line.
  cv.push();
  switch (f) {
    case Frame::Walk0:
      cv.translate({0, -4});
      cv.rotate_about({64, 114}, -5);
      break;
    case Frame::Walk1:
      cv.rotate_about({64, 114}, 4);
      break;
    case Frame::Death:
      cv.translate({36, 0});
      cv.rotate_about({48, 114}, -80);
      break;
    default:
      break;
  }
  if (level == 4 && f != Frame::Death) cv.glow(rect({64, 70}, {22, 40}, 10), kRoyalGlow, 16);
  draw_pole(cv, level, f);
  cv.pop();
  if (f == Frame::Death) cv.desaturate(0.75f, 0.28f);
}

}  // namespace lk::gen
