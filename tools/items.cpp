/*
 * Draws hand-held gear on a Canvas as stacks of simple shapes, where a later call paints over an
 * earlier one, so the order of calls decides what hides what. Items with an angle go through at(),
 * which puts the origin at the grip and +x along the item, so their coordinates are plain local
 * numbers. shield and orb take no angle and draw in the caller's frame, which lets staff call orb
 * from inside its own. Where a Tier is passed, its level picks proportions and extra parts as well
 * as colours.
 */
#include "items.hpp"

namespace lk::gen {

namespace {

// Draw `fn` in a frame with the grip at the origin and +x along `deg`.
template <class F>
void at(Canvas& cv, Vec2 grip, float deg, F&& fn) {
  // The translation comes before the rotation so that grip is read in the caller's frame; the
  // other way round, the grip itself would swing about the old origin.
  cv.push();
  cv.translate(grip);
  cv.rotate(deg);
  fn();
  cv.pop();
}

}  // namespace

Color blade_color(const Tier& t) {
  switch (t.level) {
    case 1:
      return hex(0xaab0b8);
    case 2:
      return hex(0xcfd6df);
    case 3:
      return hex(0xf0f5fa);
    // Level 4 lands here, and so does any value outside 1 to 3.
    default:
      return hex(0xd9f4ff);
  }
}

void sword(Canvas& cv, Vec2 grip, float deg, float len, const Tier& t) {
  at(cv, grip, deg, [&] {
    const float w = 3.2f + t.level * 0.4f;
    const Color guard = t.level >= 3 ? t.trim : hex(0x6b6f78);
    if (t.level == 4)
      cv.glow(polygon({{4, -w}, {len - 6, -w}, {len, 0}, {len - 6, w}, {4, w}}),
              alpha(hex(0x8fe8ff), 0.8f), 7);
    cv.draw(rect_ltrb(-9, -2.2f, 1, 2.2f, 1.5f), hex(0x6b3f22), kInk, kLine);
    cv.draw(circle({-10, 0}, 2.6f), guard, kInk, kLine * 0.8f);
    // The shoulders sit 7 units short of the tip and the base is at 3, so len has to exceed 10 or
    // the outline folds over itself.
    const Shape blade = polygon({{3, -w}, {len - 7, -w}, {len, 0}, {len - 7, w}, {3, w}});
    cv.draw(blade,
            linear(lighter(blade_color(t), 0.4f), {0, -w}, darker(blade_color(t), 0.2f), {0, w}),
            kInk, kLine);
    cv.fill(capsule({6, -0.3f}, {len - 9, -0.3f}, 0.6f),
            alpha(darker(blade_color(t), 0.35f), 0.7f));
    // Half the guard's span, since rect takes half extents: 7.2 at level 1, 10.8 at level 4. Drawn
    // after grip and blade, it covers the joint between them.
    const float gw = 6 + t.level * 1.2f;
    cv.draw(rect({2, 0}, {2.2f, gw}, 1.5f), shaded(guard, -gw, gw), kInk, kLine);
    if (t.level >= 3) cv.draw(circle({2, 0}, 2.2f), t.gem, kInk, 1.2f);
  });
}

void dagger(Canvas& cv, Vec2 grip, float deg, float len, const Tier& t) {
  at(cv, grip, deg, [&] {
    const float w = 2.4f + t.level * 0.25f;
    if (t.level == 4) cv.glow(polygon({{2, -w}, {len, 0}, {2, w}}), alpha(hex(0x9cffd9), 0.8f), 6);
    cv.draw(rect_ltrb(-6, -1.8f, 1, 1.8f, 1), hex(0x3b2a22), kInk, kLine * 0.8f);
    // Lopsided on purpose of shape: the -y edge bends at 70% of the length, while the +y edge runs
    // straight to the tip.
    cv.draw(polygon({{2, -w}, {len * 0.7f, -w * 0.8f}, {len, 0}, {2, w}}),
            linear(lighter(blade_color(t), 0.4f), {0, -w}, darker(blade_color(t), 0.25f), {0, w}),
            kInk, kLine * 0.9f);
    cv.draw(rect({1.5f, 0}, {1.6f, 3.5f + t.level * 0.5f}, 1),
            t.level >= 3 ? t.trim : hex(0x5e636b), kInk, kLine * 0.8f);
  });
}

void shield(Canvas& cv, Vec2 c, float size, const Tier& t, Color face) {
  const float s = size;
  if (t.level <= 2) {
    const Color wood = hex(0x9a6436);
    cv.draw(circle(c, s), shaded(t.level == 1 ? wood : face, c.y - s, c.y + s), kInk, kLine);
    if (t.level == 1) {
      for (float dx : {-s * 0.35f, s * 0.35f})
        cv.fill(intersect(circle(c, s - 1), rect({c.x + dx, c.y}, {0.6f, s})), darker(wood, 0.4f));
    } else {
      // The band is centred on radius s - 2.2 and 3.2 wide, so it covers s - 3.8 to s - 0.6 and
      // stays just inside the rim.
      cv.fill(ring(c, s - 2.2f, 3.2f), t.metal);
      cv.stroke(ring(c, s - 2.2f, 3.2f), kInk, 0.8f);
    }
    cv.draw(circle(c, s * 0.28f), t.metal, kInk, kLine * 0.8f);
    return;
  }
  // A rounded block from c.y - s to c.y + 0.3s, joined to a triangle that ends at c.y + 1.15s.
  // Uniting them first gives one outline with no seam where they overlap.
  const Shape kite = unite(rect({c.x, c.y - s * 0.35f}, {s * 0.85f, s * 0.65f}, s * 0.35f),
                           polygon({{c.x - s * 0.85f, c.y - s * 0.1f},
                                    {c.x + s * 0.85f, c.y - s * 0.1f},
                                    {c.x, c.y + s * 1.15f}}));
  cv.draw(kite, shaded(t.level == 3 ? face : t.metal, c.y - s, c.y + s), kInk, kLine);
  cv.stroke(inflate(kite, -2.2f), t.trim, 2.6f);
  const Shape cross = unite(rect({c.x, c.y - s * 0.05f}, {1.8f, s * 0.7f}),
                            rect({c.x, c.y - s * 0.35f}, {s * 0.5f, 1.8f}));
  cv.draw(cross, t.trim, kInk, 1.1f);
  if (t.level == 4) cv.draw(circle({c.x, c.y - s * 0.35f}, 3), t.gem, kInk, 1.1f);
}

void bow(Canvas& cv, Vec2 grip, float deg, float size, Color wood, Color trim, float pull) {
  at(cv, grip, deg, [&] {
    // The bow's limbs curve toward +x, the string runs behind on the -x side.
    const Vec2 top{-size * 0.35f, -size}, bot{-size * 0.35f, size};
    std::vector<Vec2> limbs;
    for (int i = 0; i <= 16; ++i) {
      const float v = -1 + i / 8.f;
      // A parabola in v, from -1 at one tip to 1 at the other. For size 20 the middle lies at x =
      // 7.9 and the tips at -5.5, close to the string's ends at -7.
      limbs.push_back({size * 0.32f * (1 - v * v) - size * 0.35f * v * v + 1.5f, v * size});
    }
    // With pull 0 the nock is level with both tips and the string is straight; for size 20 it
    // moves from x = -7 to -18 at pull 1.
    const Vec2 nock{-size * 0.35f - pull * size * 0.55f, 0};
    cv.fill(polyline({top, nock, bot}, 0.7f), hex(0xf2ead6));
    cv.draw(polyline(limbs, 2.4f), shaded(wood, -size, size), kInk, kLine * 0.9f);
    cv.draw(rect({1.5f, 0}, {2.6f, 4.5f}, 1.5f), trim, kInk, kLine * 0.8f);
    for (const Vec2& tip : {top, bot}) cv.draw(circle(tip, 1.8f), trim, kInk, 1.0f);
  });
}

void arrow(Canvas& cv, Vec2 tail, float deg, float len, Color shaft, Color head, Color fletch) {
  at(cv, tail, deg, [&] {
    cv.draw(polygon({{0, -3}, {7, -0.8f}, {7, 0.8f}, {0, 3}, {2, 0}}), fletch, kInk, 1.2f);
    // The shaft goes down before the head, which then hides its front end: the shaft stops near
    // len - 4, past the head's rear notch at len - 5.5.
    cv.draw(capsule({1, 0}, {len - 5, 0}, 0.9f), shaft, kInk, 1.2f);
    cv.draw(polygon({{len - 7, -3}, {len, 0}, {len - 7, 3}, {len - 5.5f, 0}}), head, kInk, 1.2f);
  });
}

void orb(Canvas& cv, Vec2 c, float r, Color color) {
  cv.glow(circle(c, r), alpha(color, 0.7f), r * 1.6f);
  // The gradient starts up and left of the centre. The far rim is about 1.42r from there, beyond
  // the 1.3r radius, so it reaches the full dark colour.
  cv.draw(
      circle(c, r),
      radial(lighter(color, 0.75f), c - Vec2{r * 0.3f, r * 0.3f}, r * 1.3f, darker(color, 0.15f)),
      darker(color, 0.6f), kLine * 0.8f);
  cv.fill(ellipse(c - Vec2{r * 0.35f, r * 0.4f}, r * 0.3f, r * 0.2f), hex(0xffffff, 0.85f));
}

void staff(Canvas& cv, Vec2 grip, float deg, float len, Color wood, Color orb_color, float orb_r) {
  at(cv, grip, deg, [&] {
    cv.draw(taper({-len * 0.35f, 0}, 1.8f, {len * 0.65f, 0}, 2.4f), shaded(wood, -3, 3), kInk,
            kLine);
    const Vec2 head{len * 0.65f + orb_r * 0.7f, 0};
    // The arc goes past 360 to pass through the +x direction without a break. It spans 260 degrees
    // and leaves a gap from 40 to 140, on the +y side.
    cv.draw(polyline(arc_points(head, orb_r + 1.5f, 140, 400, 10), 1.6f), wood, kInk, kLine * 0.8f);
    orb(cv, head, orb_r, orb_color);
  });
}

void banner(Canvas& cv, Vec2 grip, float deg, float len, Color cloth, Color trim, Color emblem) {
  at(cv, grip, deg, [&] {
    cv.draw(capsule({-len * 0.25f, 0}, {len * 0.75f, 0}, 1.8f), hex(0x7a4b28), kInk, kLine);
    // The flag hangs from the top of the pole toward -y in pole space, i.e. behind the bearer.
    const float f0 = len * 0.42f, f1 = len * 0.74f, depth = len * 0.36f;
    // depth is positive, so the cloth lies on the pole's +y side. For len 100 it covers 42 to 74
    // along the pole and hangs 36 deep, with the swallowtail notch at about 28.
    const Shape flag =
        polygon({{f0, 0}, {f1, 0}, {f1, depth}, {(f0 + f1) / 2, depth * 0.78f}, {f0, depth}});
    cv.draw(flag, shaded(cloth, 0, depth), kInk, kLine);
    // The strip is cut to the flag's outline, so its one unit of overshoot at either side never
    // shows.
    cv.fill(intersect(flag, rect_ltrb(f0 - 1, 0, f1 + 1, 3.5f)), trim);
    cv.draw(star({(f0 + f1) / 2, depth * 0.42f}, (f1 - f0) * 0.26f, (f1 - f0) * 0.11f, 5, 0),
            emblem, kInk, 1.0f);
    cv.draw(circle({len * 0.77f, 0}, 3), trim, kInk, kLine * 0.8f);
  });
}

void club(Canvas& cv, Vec2 grip, float deg, float len, float thick, Color wood, bool spikes) {
  at(cv, grip, deg, [&] {
    const Shape body = taper({-5, 0}, thick * 0.35f, {len - thick * 0.6f, 0}, thick * 0.6f);
    if (spikes) {
      for (int i = 0; i < 5; ++i) {
        const float x = len * (0.5f + 0.11f * i);
        // Roughly the body's radius at x, from 0.475 to 0.585 of thick. Spike bases start at 0.7
        // of it, inside the wood, and the body drawn afterwards hides them; the points stick out 5
        // units.
        const float r = thick * (0.35f + 0.25f * (x / len));
        for (float side : {-1.f, 1.f})
          cv.draw(
              polygon(
                  {{x - 2.5f, side * r * 0.7f}, {x, side * (r + 5)}, {x + 2.5f, side * r * 0.7f}}),
              hex(0xc9ccd2), kInk, 1.1f);
      }
    }
    cv.draw(body, shaded(wood, -thick, thick), kInk, kLine);
    cv.fill(capsule({len * 0.35f, -thick * 0.1f}, {len * 0.6f, -thick * 0.2f}, 0.8f),
            darker(wood, 0.35f));
  });
}

}  // namespace lk::gen
