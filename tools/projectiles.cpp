// Projectiles. Everything that flies is drawn pointing +x about the image centre.
#include <string>

#include "catalogue.hpp"
#include "enemies.hpp"
#include "items.hpp"

namespace lk::gen {

namespace {

// Coordinates are fixed for a 64 by 16 image with the flight line at y = 8. Higher levels lengthen
// the feathers and enlarge the head, and level 3 adds a glow beneath everything.
void player_arrow(Canvas& cv, int level) {
  const Color head = level == 1 ? hex(0x9aa1ab) : (level == 2 ? hex(0xdfe7f0) : hex(0xffd447));
  const Color fletch = level == 1 ? hex(0xf2f2f2) : (level == 2 ? hex(0x3d8bff) : hex(0x8443cc));
  if (level == 3) cv.glow(capsule({8, 8}, {56, 8}, 1), alpha(hex(0x9ff3ff), 0.8f), 6);
  const float fl = 8 + level * 2.f;
  cv.draw(polygon({{3, 2.5f}, {3 + fl, 6.8f}, {3 + fl, 9.2f}, {3, 13.5f}, {6, 8}}), fletch, kInk,
          1.2f);
  cv.draw(capsule({5, 8}, {50, 8}, 1.1f), level == 3 ? hex(0xe8c48a) : hex(0xc89a5a), kInk, 1.2f);
  const float hw = 3.5f + level;
  // The tip stays at x = 61 and the head grows backwards: 11, 13 and 15 units long for levels 1 to
  // 3, with half widths of 4.5, 5.5 and 6.5.
  const float hl = 9 + level * 2.f;
  cv.draw(polygon({{61 - hl, 8 - hw}, {61, 8}, {61 - hl, 8 + hw}, {63 - hl, 8}}), head, kInk, 1.2f);
}

void enemy_arrow(Canvas& cv, int level) {
  const Color shaft = hex(0x2e2226);
  const Color fletch = level == 3 ? hex(0x8e2bd0) : hex(0xb3262e);
  cv.draw(polygon({{3, 2.5f}, {14, 6.8f}, {14, 9.2f}, {3, 13.5f}, {6, 8}}), fletch, kInk, 1.2f);
  cv.draw(capsule({5, 8}, {50, 8}, 1.1f), shaft, kInk, 1.0f);
  // Half width of the main barb, 4.3 at level 1 up to 5.9 at level 3; the second barb takes 0.8 of
  // it.
  const float hw = 3.5f + level * 0.8f;
  // Later levels add a second barb behind the head.
  cv.draw(polygon({{61, 8}, {50, 8 - hw}, {53, 8}, {50, 8 + hw}}), hex(0x4a4f58), kInk, 1.2f);
  if (level >= 2)
    cv.draw(polygon({{49, 8}, {43, 8 - hw * 0.8f}, {45, 8}, {43, 8 + hw * 0.8f}}), hex(0x4a4f58),
            kInk, 1.0f);
  // Unlike in player_arrow, the glow comes last here and lies over the head.
  if (level == 3) cv.glow(polygon({{61, 8}, {50, 8 - hw}, {50, 8 + hw}}), alpha(fletch, 0.8f), 5);
}

// All sizes are fractions of the image side s, so one drawing serves the 48 unit sprites and the
// 40 unit spell. For s = 48 the ball is centred at (29.76, 24) with radius 12, ahead of the middle
// to leave room for the tail.
void fireball(Canvas& cv, float s, bool hot) {
  const Color outer = hot ? hex(0x3aa0ff) : hex(0xff5a1a);
  const Color mid = hot ? hex(0x8fe0ff) : hex(0xffa52a);
  const Color core = hot ? hex(0xffffff) : hex(0xfff1a0);
  const Vec2 c{s * 0.62f, s * 0.5f};
  const float r = s * 0.25f;
  cv.glow(circle(c, r), alpha(outer, 0.7f), r * 0.9f);
  // The first taper starts with the full radius at c, so this shape holds the ball as well as
  // three tongues of flame. United before drawing, they share one outline.
  const Shape tail =
      unite(taper(c, r, {s * 0.06f, s * 0.5f}, 1.5f),
            unite(taper(c + Vec2{0, -r * 0.4f}, r * 0.6f, {s * 0.16f, s * 0.26f}, 1),
                  taper(c + Vec2{0, r * 0.4f}, r * 0.6f, {s * 0.16f, s * 0.74f}, 1)));
  cv.draw(tail, linear(outer, {s * 0.1f, 0}, mid, c), darker(outer, 0.45f), 1.5f);
  cv.fill(unite(circle(c, r * 0.85f), taper(c, r * 0.7f, {s * 0.25f, s * 0.5f}, 1)), mid);
  cv.fill(circle(c + Vec2{r * 0.15f, 0}, r * 0.5f), core);
}

void sparkle(Canvas& cv, float s, Color c, int points) {
  const Vec2 m{s / 2, s / 2};
  cv.glow(circle(m, s * 0.12f), alpha(c, 0.8f), s * 0.35f);
  // The first tip points up at -90 degrees. Fairy sprites pass 3 + level, so they get 4, 5 and 6
  // points.
  cv.draw(star(m, s * 0.44f, s * 0.12f, points, -90), lighter(c, 0.3f), darker(c, 0.5f), 1.2f);
  cv.fill(circle(m, s * 0.1f), hex(0xffffff));
}

void magic_orb(Canvas& cv, float s, Color c, int level) {
  const Vec2 m{s / 2, s / 2};
  // The ring lies outside the orb: for s = 40 its radius is 14.4, while the orb grows from 9.2 to
  // 11.6 over the levels. It is drawn first, so the orb's halo falls over it.
  if (level >= 2) cv.fill(ring(m, s * 0.36f, 2), alpha(lighter(c, 0.5f), 0.6f));
  orb(cv, m, s * (0.2f + level * 0.03f), c);
  // Four small stars sit on the ring at the diagonals, starting from 45 degrees.
  if (level == 3)
    for (int i = 0; i < 4; ++i)
      cv.fill(star(m + dir(45.f + i * 90) * (s * 0.36f), 3.5f, 1.2f, 4, 0), hex(0xffffff));
}

void bomb(Canvas& cv) {
  const Vec2 c{22, 28};
  cv.draw(circle(c, 15), radial(hex(0x5a5f6e), c - Vec2{6, 6}, 22, hex(0x15161c)), kInk, 2);
  cv.fill(ellipse(c - Vec2{6, 7}, 4, 2.5f), hex(0xffffff, 0.5f));
  // The cap straddles the rim, about 17 from the centre of a body of radius 15. That offset points
  // at roughly -50 degrees, and turning the cap by 40 lines its own upward axis up with it.
  cv.draw(rect({33, 15}, {4, 4}, 1, 40), hex(0x6b707a), kInk, 1.5f);
  cv.draw(polyline({{35, 12}, {39, 7}, {42, 8}}, 1.2f), hex(0xc8a060), kInk, 0.8f);
  cv.glow(circle({43, 6}, 1.5f), alpha(hex(0xffd040), 0.9f), 5);
  cv.fill(star({43, 6}, 5, 1.8f, 6, 0), hex(0xfff1a0));
}

void spell(Canvas& cv, int kind) {
  const float s = 40;
  const Vec2 m{s / 2, s / 2};
  const Color c = spell_color(kind);
  // Shared by all kinds and laid down before the switch, so it stays beneath the spell's own
  // shapes.
  cv.glow(circle(m, 9), alpha(c, 0.75f), 10);
  switch (kind) {
    // fireball picks its own colours, so for this kind spell_color affects just the glow above.
    case 1:
      fireball(cv, s, false);
      break;
    case 2:
      cv.draw(star(m, 15, 6, 4, -90), lighter(c, 0.3f), darker(c, 0.5f), 1.5f);
      // Turned 45 degrees against the larger star, so its four tips fall between the other's and
      // eight rays show.
      cv.draw(star(m, 10, 4, 4, -45), lighter(c, 0.6f), darker(c, 0.4f), 1.0f);
      break;
    case 3:
      cv.draw(circle(m + Vec2{2, 0}, 10),
              radial(lighter(c, 0.5f), m - Vec2{2, 4}, 14, darker(c, 0.3f)), darker(c, 0.6f), 1.5f);
      // Three small bubbles at negative x, trailing the main blob because the sprite flies toward
      // +x.
      for (const Vec2 b : {Vec2{-9, -6}, Vec2{-11, 5}, Vec2{-15, -1}})
        cv.draw(circle(m + b, 3), lighter(c, 0.2f), darker(c, 0.6f), 1.0f);
      cv.fill(circle(m + Vec2{-1, -4}, 2.5f), hex(0xffffff, 0.8f));
      break;
    case 4:
      cv.draw(polygon({m + Vec2{17, 0}, m + Vec2{0, -7}, m + Vec2{-15, -3}, m + Vec2{-11, 0},
                       m + Vec2{-15, 3}, m + Vec2{0, 7}}),
              linear(hex(0xffffff), m - Vec2{0, 7}, c, m + Vec2{0, 7}), darker(c, 0.5f), 1.5f);
      cv.fill(polyline({m + Vec2{-8, -1}, m + Vec2{12, 0}}, 0.8f), hex(0xffffff, 0.8f));
      break;
    // Kind 5 as registered below, and any other value too.
    default:
      cv.draw(star(m, 16, 8, 9, 0), darker(c, 0.2f), darker(c, 0.65f), 1.5f);
      cv.draw(circle(m, 8), radial(lighter(c, 0.4f), m, 9, hex(0x3a0a18)), darker(c, 0.7f), 1.2f);
      cv.fill(circle(m + Vec2{2, 0}, 3), hex(0xffe0e8));
      break;
  }
}

void tornado(Canvas& cv) {
  // Stacked tilted rings, narrow at the bottom, wide at the top.
  for (int i = 0; i < 8; ++i) {
    // t runs from 0 at the bottom ring to 1 at the top, and drives height (88 to 12), half width
    // (6 to 28) and colour. Drawing upward lets wider rings overlap narrower ones.
    const float t = i / 7.f;
    const float y = 88 - t * 76;
    const float rx = 6 + t * 22;
    // A sideways sway of at most 4 units. The top ring ends up centred near 29.2 and spans about
    // 1.2 to 57.2, within the 64 unit width.
    const float x = 32 + std::sin(t * 5.5f) * 4;
    const Color c = mix(hex(0x5e4f78), hex(0xb7a8d6), t);
    const float ry = 4 + t * 3;
    // The hole is smaller than the ring and shifted right and down, so the band is thicker at the
    // upper left.
    const Shape band =
        subtract(ellipse({x, y}, rx, ry), ellipse({x + 1, y + 1.5f}, rx * 0.55f, ry * 0.35f));
    cv.draw(band, alpha(c, 0.85f), alpha(darker(c, 0.5f), 0.9f), 1.5f);
    cv.fill(polyline(arc_points({x, y}, rx * 0.7f, 200, 330, 8), 1.2f),
            alpha(lighter(c, 0.5f), 0.9f));
  }
  for (int i = 0; i < 3; ++i)
    cv.fill(circle({14.f + i * 18, 20.f + i * 24}, 2), hex(0x8a7f70, 0.8f));
}

}  // namespace

// The sizes given here must agree with the numbers inside the drawing functions, such as 40 for
// spell and 64 by 96 for tornado.
void add_projectile_sprites(std::vector<SpriteJob>& out) {
  for (int l = 1; l <= 3; ++l) {
    // The level is captured by value because the stored function outlives this pass of the loop;
    // the colours below are copied out of their local arrays for the same reason.
    out.push_back({"projectiles/arrow" + std::to_string(l), 64, 16,
                   [l](Canvas& cv) { player_arrow(cv, l); }});
    out.push_back({"projectiles/enemy_arrow" + std::to_string(l), 64, 16,
                   [l](Canvas& cv) { enemy_arrow(cv, l); }});
    const Color fc[3] = {hex(0xfff27a), hex(0x8ff0ff), hex(0xff9cf0)};
    out.push_back({"projectiles/fairy" + std::to_string(l), 32, 32,
                   [l, c = fc[l - 1]](Canvas& cv) { sparkle(cv, 32, c, 3 + l); }});
    const Color mc[3] = {hex(0x69c8ff), hex(0x5ff0ff), hex(0xff7af0)};
    out.push_back({"projectiles/mage" + std::to_string(l), 40, 40,
                   [l, c = mc[l - 1]](Canvas& cv) { magic_orb(cv, 40, c, l); }});
  }
  out.push_back({"projectiles/fire1", 48, 48, [](Canvas& cv) { fireball(cv, 48, false); }});
  out.push_back({"projectiles/fire2", 48, 48, [](Canvas& cv) { fireball(cv, 48, true); }});
  out.push_back({"projectiles/bomb", 48, 48, bomb});
  for (int k = 1; k <= 5; ++k)
    out.push_back(
        {"projectiles/spell" + std::to_string(k), 40, 40, [k](Canvas& cv) { spell(cv, k); }});
  out.push_back({"projectiles/tornado", 64, 96, tornado});
}

}  // namespace lk::gen
