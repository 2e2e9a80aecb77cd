// Interface icons: currencies, symbols, level badges and the HUD unit icons.
#include <string>

#include "catalogue.hpp"
#include "ui_shapes.hpp"
#include "units.hpp"

namespace lk::gen {

// Measures are fractions of s, so the coin keeps its proportions at any size. The darker disc sits
// slightly lower and shows as the coin's thickness: at s = 60 the radius is 26.4 and the shift
// 1.8.
void draw_coin(Canvas& cv, Vec2 c, float s) {
  const float r = s * 0.44f;
  cv.draw(circle(c + Vec2{0, s * 0.03f}, r), hex(0xb07a18), kUiInk, s * 0.04f);
  cv.fill(circle(c, r),
          radial(hex(0xffe98a), c - Vec2{r * 0.4f, r * 0.4f}, r * 1.6f, hex(0xe0a020)));
  cv.stroke(circle(c, r * 0.74f), hex(0xb07a18), s * 0.035f);
  cv.draw(star(c, r * 0.48f, r * 0.2f, 5), hex(0xfff2b0), hex(0xb07a18), s * 0.02f);
  cv.fill(ellipse(c + Vec2{-r * 0.45f, -r * 0.5f}, r * 0.22f, r * 0.12f), hex(0xffffff, 0.7f));
}

// The shackle is the upper half circle, since angles from 180 to 360 pass over the top when y
// grows downwards. Its ends stop just below the top of the body, which is drawn second to cover
// them.
void draw_lock(Canvas& cv, Vec2 c, float s, Color body) {
  cv.draw(polyline(arc_points(c + Vec2{0, -s * 0.08f}, s * 0.2f, 180, 360, 12), s * 0.055f),
          hex(0xb8bec8), kUiInk, s * 0.035f);
  cv.draw(rect_ltrb(c.x - s * 0.3f, c.y - s * 0.1f, c.x + s * 0.3f, c.y + s * 0.36f, s * 0.07f),
          shaded(body, c.y - s * 0.1f, c.y + s * 0.36f, 0.25f), kUiInk, s * 0.04f);
  cv.fill(unite(circle(c + Vec2{0, s * 0.08f}, s * 0.065f),
                rect(c + Vec2{0, s * 0.17f}, {s * 0.03f, s * 0.08f})),
          kUiInk);
}

void draw_check(Canvas& cv, Vec2 c, float s, Color fill) {
  // One bent line through three points, not two strokes, so the outline runs round the whole tick
  // without crossing at the corner.
  const Shape tick = polyline(
      {c + Vec2{-s * 0.3f, 0}, c + Vec2{-s * 0.08f, s * 0.22f}, c + Vec2{s * 0.32f, -s * 0.24f}},
      s * 0.08f);
  cv.draw(tick, fill, kUiInk, s * 0.045f);
}

void draw_star(Canvas& cv, Vec2 c, float s, Color fill) {
  cv.draw(star(c, s * 0.45f, s * 0.2f, 5), shaded(fill, c.y - s * 0.45f, c.y + s * 0.4f), kUiInk,
          s * 0.04f);
}

// Stacks a shadow disc, the rim, the face and a sheen. The face has 0.82 of the radius, so at r =
// 48 the rim shows about 8.6 wide. Code that clips artwork to the face has to use the same factor.
void draw_badge(Canvas& cv, Vec2 c, float r, Color face, Color rim) {
  cv.draw(circle(c + Vec2{0, r * 0.05f}, r), darker(rim, 0.35f), kUiInk, r * 0.06f);
  cv.fill(circle(c, r), shaded(rim, c.y - r, c.y + r, 0.3f));
  cv.fill(circle(c, r * 0.82f),
          radial(lighter(face, 0.3f), c - Vec2{0, r * 0.4f}, r * 1.3f, darker(face, 0.2f)));
  // Clipped to the face so that the highlight does not spill onto the rim.
  cv.fill(intersect(circle(c, r * 0.82f), ellipse(c - Vec2{0, r * 0.45f}, r * 0.65f, r * 0.35f)),
          hex(0xffffff, 0.18f));
}

namespace {

// The facets share corners with the silhouette and are painted over its gradient. The middle lower
// facet has no fill of its own, so the gradient shows there.
void gem(Canvas& cv) {
  const Shape g = polygon({{14, 24}, {22, 13}, {42, 13}, {50, 24}, {32, 54}});
  cv.draw(g, linear(hex(0x7ff0ff), {20, 14}, hex(0x2a8cd8), {40, 52}), kUiInk, 2.5f);
  cv.fill(polygon({{22, 13}, {27, 24}, {37, 24}, {42, 13}}), hex(0xc8fbff));
  cv.fill(polygon({{14, 24}, {27, 24}, {32, 54}}), hex(0x48b8f0));
  cv.fill(polygon({{37, 24}, {50, 24}, {32, 54}}), hex(0x2070c0));
  cv.stroke(polyline({{14, 24}, {50, 24}}, 0.1f), kUiInk, 1.2f);
  cv.fill(star({24, 19}, 4, 1.2f, 4, 0), hex(0xffffff));
}

void heart(Canvas& cv) {
  // The triangle's upper corners lie just inside the circles: at y = 30 the left circle reaches x
  // = 11.1 and the triangle starts at 11.5. Moving either part alone would leave a step in the
  // outline.
  const Shape h = unite(unite(circle({22, 25}, 12), circle({42, 25}, 12)),
                        polygon({{11.5f, 30}, {52.5f, 30}, {32, 54}}));
  cv.draw(h, linear(hex(0xff6b7a), {0, 12}, hex(0xd0203a), {0, 54}), kUiInk, 2.5f);
  cv.fill(ellipse({20, 21}, 5, 3.5f), hex(0xffffff, 0.6f));
}

void play_symbol(Canvas& cv, Vec2 c, float s, Color fill) {
  // The tip reaches further from c than the flat side, 0.32 s against 0.22 s, which puts the
  // triangle's centre of area close to c and makes it look centred.
  cv.draw(inflate(polygon({c + Vec2{-s * 0.22f, -s * 0.3f}, c + Vec2{s * 0.32f, 0},
                           c + Vec2{-s * 0.22f, s * 0.3f}}),
                  s * 0.04f),
          fill, kUiInk, s * 0.045f);
}

void pause_symbol(Canvas& cv) {
  for (float x : {23.f, 41.f}) cv.draw(rect({x, 32}, {6, 19}, 3), hex(0xffffff), kUiInk, 2.5f);
}

void close_symbol(Canvas& cv) {
  // The bars are merged before drawing; drawn one by one, the outline of the second would cut
  // across the first.
  const Shape x = unite(capsule({17, 17}, {47, 47}, 6), capsule({47, 17}, {17, 47}, 6));
  cv.draw(x, linear(hex(0xff7a6a), {0, 12}, hex(0xd83a2a), {0, 52}), kUiInk, 2.5f);
}

void arrow_left(Canvas& cv) {
  // The shaft starts 4 units inside the head so that the union has no seam.
  const Shape a = unite(polygon({{10, 32}, {32, 12}, {32, 52}}), rect_ltrb(28, 24, 54, 40, 3));
  cv.draw(inflate(a, 1), linear(hex(0xffffff), {0, 12}, hex(0xd8e2ee), {0, 52}), kUiInk, 2.5f);
}

void ad_icon(Canvas& cv) {
  // A film frame with a play triangle: "watch a clip".
  const Shape film = rect_ltrb(6, 14, 58, 50, 5);
  cv.draw(film, hex(0x2a2f3c), kUiInk, 2.5f);
  // Places five holes along each edge, at x = 11, 20, 29, 38 and 47; the next would be 56, where
  // the loop stops.
  for (float x = 11; x < 56; x += 9) {
    cv.fill(rect({x, 18.5f}, {2.5f, 2}, 0.8f), hex(0xe8ecf2));
    cv.fill(rect({x, 45.5f}, {2.5f, 2}, 0.8f), hex(0xe8ecf2));
  }
  cv.fill(rect_ltrb(10, 23, 54, 41, 2), hex(0x4a90e2));
  play_symbol(cv, {33, 32}, 26, hex(0xffd447));
}

// kind 0 is the active level and 1 a passed one; any other value draws the locked badge.
void level_badge(Canvas& cv, int kind) {
  const Vec2 c{64, 64};
  if (kind == 0) {
    // The glow comes first so that the badge covers its middle and only the halo shows.
    cv.glow(circle(c, 46), hex(0xffe27a, 0.85f), 18);
    draw_badge(cv, c, 48, hex(0x3d8bff), kGold);
    for (int i = 0; i < 3; ++i)
      draw_star(cv, c + Vec2{(i - 1) * 22.f, 40 + (i == 1 ? 4.f : 0.f)}, 20, kGold);
  } else if (kind == 1) {
    draw_badge(cv, c, 48, hex(0x3fbf5a), hex(0xe8d8a0));
    draw_check(cv, c + Vec2{24, 24}, 44, hex(0xffffff));
  } else {
    draw_badge(cv, c, 48, hex(0x7d828c), hex(0xa8acb4));
    draw_lock(cv, c + Vec2{0, 2}, 56, hex(0xc8ccd4));
  }
}

// Draws a unit figure inside a badge. The transforms apply to the figure in reverse order: its
// point (64, 68) moves to the origin, is scaled by fit, then lands on the badge centre. With fit
// 0.66, something 30 units right of that point ends up 19.8 right of the centre.
void unit_icon(Canvas& cv, void (*draw)(Canvas&, int, Frame), float fit) {
  const Vec2 c{48, 48};
  draw_badge(cv, c, 44, hex(0x2f74d6), kGold);
  // Saved after the badge is drawn, so the badge keeps its size, and restored below so the scaling
  // does not leak into later drawing.
  cv.push();
  cv.translate(c);
  cv.scale(fit);
  cv.translate({-64, -68});
  draw(cv, 2, Frame::Idle);
  cv.pop();
}

void tower_icon(Canvas& cv) {
  const Vec2 c{48, 48};
  draw_badge(cv, c, 44, hex(0x2f74d6), kGold);
  const Color stone = hex(0xc9ced8);
  const Shape body = polygon({{32, 76}, {64, 76}, {60, 36}, {36, 36}});
  cv.draw(body, shaded(stone, 36, 76), kUiInk, 2.2f);
  for (float y : {48.f, 60.f}) cv.fill(intersect(body, rect({48, y}, {20, 0.8f})), hex(0x8a909c));
  cv.draw(rect_ltrb(30, 28, 66, 38, 2), shaded(stone, 28, 38), kUiInk, 2.2f);
  // The merlons reach one unit into the parapet and are drawn after it, which hides the joint.
  for (float x : {30.f, 42.f, 54.f})
    cv.draw(rect_ltrb(x, 20, x + 8, 29, 1.5f), stone, kUiInk, 2.0f);
  cv.draw(unite(rect_ltrb(42, 64, 54, 76), circle({48, 64}, 6)), hex(0x7a4a27), kUiInk, 1.6f);
  cv.draw(capsule({60, 20}, {60, 6}, 1.2f), hex(0x6e4424), kUiInk, 1.0f);
  cv.draw(polygon({{60, 6}, {72, 10}, {60, 14}}), hex(0xe23b3b), kUiInk, 1.2f);
}

void king_mark(Canvas& cv) {
  const Vec2 c{80, 80};
  cv.glow(ring(c, 70, 6), hex(0xffe27a, 0.8f), 8);
  cv.draw(ring(c, 70, 8), linear(hex(0xfff1a8), {0, 10}, hex(0xe0a020), {0, 150}), kUiInk, 2);
  for (int i = 0; i < 4; ++i) {
    // Steps of 90 degrees from -90 put stars at the top, right, bottom and left of the ring.
    // Nothing is painted at the centre, which stays empty.
    const Vec2 p = c + dir(-90.f + i * 90) * 70;
    cv.draw(star(p, 11, 4.5f, 4, 0), hex(0xfff7d0), kUiInk, 1.5f);
  }
}

}  // namespace

void add_icon_sprites(std::vector<SpriteJob>& out) {
  // Prefixes the sprite name with its folder and moves the drawing function into the job, so both
  // plain functions and lambdas can be passed.
  auto add = [&](const std::string& name, int w, int h, std::function<void(Canvas&)> fn) {
    out.push_back({"ui/" + name, w, h, std::move(fn)});
  };
  add("coin", 64, 64, [](Canvas& cv) { draw_coin(cv, {32, 32}, 60); });
  add("gem", 64, 64, gem);
  add("heart", 64, 64, heart);
  // Centred at y = 34 because the lock reaches further below its centre than above it.
  add("lock", 64, 64, [](Canvas& cv) { draw_lock(cv, {32, 34}, 64, kGold); });
  add("check", 64, 64, [](Canvas& cv) { draw_check(cv, {32, 32}, 60, hex(0x4cd964)); });
  add("pause", 64, 64, pause_symbol);
  add("play", 64, 64, [](Canvas& cv) { play_symbol(cv, {32, 32}, 56, hex(0xffffff)); });
  add("close", 64, 64, close_symbol);
  add("arrow_left", 64, 64, arrow_left);
  add("ad", 64, 64, ad_icon);
  add("level_active", 128, 128, [](Canvas& cv) { level_badge(cv, 0); });
  add("level_passed", 128, 128, [](Canvas& cv) { level_badge(cv, 1); });
  add("level_locked", 128, 128, [](Canvas& cv) { level_badge(cv, 2); });
  add("king_mark", 160, 160, king_mark);
  // fit is set per unit and is passed on to unit_icon as the figure's scale.
  struct Icon {
    const char* name;
    void (*draw)(Canvas&, int, Frame);
    float fit;
  };
  const Icon icons[] = {{"archer", draw_archer, 0.66f},    {"warrior", draw_warrior, 0.64f},
                        {"assasin", draw_assassin, 0.66f}, {"commander", draw_commander, 0.6f},
                        {"mage", draw_mage, 0.62f},        {"fairy", draw_fairy, 0.8f},
                        {"totem", draw_totem, 0.68f}};
  // The lambda copies the entry. The array is local, so a reference to it would dangle once this
  // function returns.
  for (const Icon& i : icons)
    add(std::string("icon_") + i.name, 96, 96, [i](Canvas& cv) { unit_icon(cv, i.draw, i.fit); });
  add("icon_tower", 96, 96, tower_icon);
}

}  // namespace lk::gen
