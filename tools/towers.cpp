// The player's tower, levels 1..10: a log watchtower that becomes a stone keep, then a gilded
// one. Every level has a wooden deck on top for the archers; from level 4 a balcony below it.
#include <string>

#include "catalogue.hpp"
#include "figure.hpp"
#include "gear.hpp"

namespace lk::gen {

namespace {

// Sprite size, with y growing downwards. The tallest tower has to fit: at level 10 the turret's
// flag reaches to about 5 units below the top edge, so added height needs a check there.
constexpr float kW = 240, kH = 480;

// Repeatable per-brick variation.
float jitter(int a, int b) {
  // Hashes two integers with unsigned arithmetic, where overflow wraps by definition, and keeps
  // the low 10 bits as a value from 0 to 1 inclusive. The arguments are not interchangeable, so
  // swapping them gives a second, unrelated-looking value.
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 1023) / 1023.f;
}

// The palette for one level. logs also selects the wall pattern in masonry and leaves out the
// floor ledges.
struct Look {
  Color wall;
  Color mortar;
  Color trim;
  Color roof;
  Color banner;
  bool logs;
};

// Materials change in bands: logs for levels 1 and 2, grey stone for 3 to 6, pale stone with gold
// trim from 7. The banner colour changes separately, at 9.
Look look_for(int level) {
  Look l;
  l.logs = level <= 2;
  l.wall = level <= 2 ? hex(0xa86b3c) : (level <= 6 ? hex(0x9aa0aa) : hex(0xd9d6cf));
  l.mortar = level <= 2 ? hex(0x6e4424) : (level <= 6 ? hex(0x6b707a) : hex(0xa8a49b));
  l.trim = level >= 7 ? hex(0xf5c542) : (level >= 3 ? hex(0x7d828c) : hex(0x6e4424));
  l.roof = level >= 7 ? hex(0x2f5fd0) : hex(0x3a6fd8);
  l.banner = level >= 9 ? hex(0x6a35c0) : hex(0x2a62c9);
  return l;
}

// Lays tiles over the box b and clips them to body, so b must cover the shape even where its sides
// slope. The mortar fill goes first and shows through the gaps between tiles. The outline is
// stroked again at the end because the tiles paint over its inner half.
void masonry(Canvas& cv, const Shape& body, Box b, const Look& l, int seed) {
  cv.draw(body, l.mortar, kInk, 3);
  if (l.logs) {
    // Vertical logs with rounded ends.
    const float lw = 22;
    // Logs sit 22 apart and are drawn 20 wide, leaving a dark seam. The last may run past the box
    // and is clipped: at level 1 the wall is 140.8 wide and takes seven.
    for (int i = 0; b.x0 + i * lw < b.x1; ++i) {
      const float x = b.x0 + i * lw + lw / 2;
      const Color c = mix(l.wall, lighter(l.wall, 0.2f), jitter(i, seed));
      const Shape log =
          intersect(body, rect_ltrb(x - lw / 2 + 1, b.y0 - 8, x + lw / 2 - 1, b.y1 + 2, 8));
      cv.fill(log, linear(lighter(c, 0.25f), {x - lw / 2, 0}, darker(c, 0.3f), {x + lw / 2, 0}));
      // A short grain mark, shifted down by up to 31 units. Swapped jitter arguments keep its
      // position independent of the log's tint.
      cv.fill(intersect(body, capsule({x - 3, b.y0 + 20 + 31 * jitter(seed, i)},
                                      {x - 3, b.y0 + 44 + 31 * jitter(seed, i)}, 0.8f)),
              darker(c, 0.4f));
    }
  } else {
    const float bh = 19, bw = 38;
    int row = 0;
    // Courses are laid from the bottom up, so whole bricks rest on the ground line and any cut
    // course ends up at the top.
    for (float y = b.y1 - bh; y > b.y0 - bh; y -= bh, ++row) {
      // Odd rows shift by half a brick so that the vertical joints do not line up.
      const float off = row % 2 ? bw / 2 : 0;
      for (float x = b.x0 - off; x < b.x1; x += bw) {
        const float j = jitter(static_cast<int>(x) + seed, row);
        const Color c = mix(darker(l.wall, 0.08f), lighter(l.wall, 0.12f), j);
        const Shape brick =
            intersect(body, rect_ltrb(x + 1.5f, y + 1.5f, x + bw - 1.5f, y + bh - 1.5f, 3));
        cv.fill(brick, linear(lighter(c, 0.1f), {0, y}, darker(c, 0.12f), {0, y + bh}));
      }
    }
  }
  cv.stroke(body, kInk, 3);
}

// w and h are half sizes. The rectangle's top edge lies at 0.7 h above c, level with the circle's
// centre, so the two join into a round arch.
void window(Canvas& cv, Vec2 c, float w, float h, const Look& l) {
  const Shape s =
      unite(rect(c + Vec2{0, h * 0.15f}, {w, h * 0.85f}), circle(c - Vec2{0, h * 0.7f}, w));
  cv.draw(inflate(s, 3), l.trim, kInk, 2);
  cv.fill(s, linear(hex(0x1b2233), c - Vec2{0, h}, hex(0x3a4766), c + Vec2{0, h}));
  cv.fill(rect(c + Vec2{0, h * 0.1f}, {1.2f, h}), darker(l.trim, 0.3f));
}

// top is the middle of the upper edge and w half the width. The bottom edge is notched 12 units
// deep, and the rod is drawn last to cover the top of the cloth.
void banner_hanging(Canvas& cv, Vec2 top, float w, float h, const Look& l, int level) {
  const Shape s = polygon({top + Vec2{-w, 0}, top + Vec2{w, 0}, top + Vec2{w, h},
                           top + Vec2{0, h - 12}, top + Vec2{-w, h}});
  cv.draw(s, shaded(l.banner, top.y, top.y + h), kInk, 2.5f);
  cv.fill(intersect(s, rect_ltrb(top.x - w - 1, top.y, top.x + w + 1, top.y + 6)),
          level >= 7 ? hex(0xf5c542) : hex(0xd9b25a));
  cv.draw(star(top + Vec2{0, h * 0.42f}, w * 0.55f, w * 0.24f, 5),
          level >= 7 ? hex(0xffd84d) : hex(0xf2f2f2), kInk, 1.6f);
  cv.draw(capsule(top + Vec2{-w - 4, 0}, top + Vec2{w + 4, 0}, 2.5f), hex(0x6e4424), kInk, 2);
}

// y is the walking surface. The brackets lean towards the middle of the sprite, x = 120, so both
// brackets of the right-hand balcony point back at the wall, while those of the top deck point at
// each other.
void deck(Canvas& cv, float x0, float x1, float y, const Look& l, bool merlons) {
  // Brackets under the overhang.
  for (float x : {x0 + 14, x1 - 14})
    cv.draw(polygon({{x - 6, y + 8}, {x + 6, y + 8}, {x + (x > 120 ? -10.f : 10.f), y + 34}}),
            hex(0x7a4a27), kInk, 2);
  cv.draw(rect_ltrb(x0, y, x1, y + 12, 3), shaded(hex(0xa8703e), y, y + 12), kInk, 2.5f);
  for (float x = x0 + 16; x < x1 - 4; x += 18) cv.fill(rect({x, y + 6}, {0.8f, 5}), hex(0x6e4424));
  if (!merlons) {
    cv.draw(rect_ltrb(x0 + 2, y - 22, x0 + 8, y, 2), hex(0x8a5a2f), kInk, 2);
    cv.draw(rect_ltrb(x1 - 8, y - 22, x1 - 2, y, 2), hex(0x8a5a2f), kInk, 2);
    cv.draw(rect_ltrb(x0, y - 24, x1, y - 18, 2), hex(0x9a6436), kInk, 2);
    return;
  }
  const float mw = 22;
  // Merlons repeat every 37.4 units. The loop stops when less than half of one would fit, so the
  // last may overhang x1 by up to 11.
  for (float x = x0; x < x1 - mw * 0.5f; x += mw * 1.7f) {
    const Shape m = rect_ltrb(x, y - 22, x + mw, y + 1, 2);
    cv.draw(m, shaded(l.wall, y - 22, y), kInk, 2.5f);
    cv.fill(rect_ltrb(x, y - 22, x + mw, y - 18, 2), l.trim);
  }
}

void flag(Canvas& cv, Vec2 base, float h, Color c, Color trim) {
  cv.draw(capsule(base, base - Vec2{0, h}, 2.2f), hex(0x6e4424), kInk, 2);
  const Vec2 t = base - Vec2{0, h - 2};
  cv.draw(polygon({t, t + Vec2{34, 8}, t + Vec2{0, 18}}), shaded(c, t.y, t.y + 18), kInk, 2);
  cv.draw(circle(base - Vec2{0, h + 3}, 3.5f), trim, kInk, 1.5f);
}

// Paints from back to front, so the order of the blocks decides what hides what. The tower stands
// on a fixed ground line and grows upwards: top falls from 277 at level 1 to 124 at level 10,
// while half widens from 70.4 to 92.
void draw_tower(Canvas& cv, int level) {
  const Look l = look_for(level);
  const float ground = kH - 6;
  const float height = 214 + level * 17.f;
  const float top = ground - height + 34;
  const float half = 68 + level * 2.4f;
  const float cx = 112;
  // Integer division adds a floor at levels 2, 5 and 8, giving one floor at level 1 and four from
  // level 8.
  const int floors = 1 + (level + 1) / 3;

  // Back turret on high levels.
  if (level >= 8) {
    // The turret's wall runs 20 units below the main top, and the body drawn later hides that end.
    const float tx = cx - half * 0.55f, tt = top - 38;
    const Shape t = rect_ltrb(tx - 26, tt, tx + 26, top + 20, 2);
    masonry(cv, t, {tx - 26, tt, tx + 26, top + 20}, l, 7);
    const Shape cone = polygon({{tx - 34, tt + 2}, {tx, tt - 52}, {tx + 34, tt + 2}});
    cv.draw(cone, linear(lighter(l.roof, 0.25f), {tx - 34, 0}, darker(l.roof, 0.3f), {tx + 34, 0}),
            kInk, 3);
    for (int i = 1; i < 4; ++i)
      cv.fill(intersect(cone, rect({tx, tt + 2 - i * 15.f}, {40, 1.2f})), darker(l.roof, 0.35f));
    flag(cv, {tx, tt - 50}, 24, l.banner, l.trim);
  }

  // Foundation and body.
  const float base_h = level <= 1 ? 0 : 26;
  if (base_h > 0) {
    const Shape base = rect_ltrb(cx - half - 12, ground - base_h, cx + half + 12, ground, 4);
    // Level 2 has log walls on a stone base, so the base borrows the look of level 3.
    const Look stone = look_for(level <= 2 ? 3 : level);
    masonry(cv, base, {cx - half - 12, ground - base_h, cx + half + 12, ground}, stone, 3);
  }
  // The body reaches 2 units into the foundation so that no gap shows, and narrows by 8 on either
  // side towards the top.
  const Shape body = polygon({{cx - half, ground - base_h + 2},
                              {cx + half, ground - base_h + 2},
                              {cx + half - 8, top},
                              {cx - half + 8, top}});
  masonry(cv, body, {cx - half, top, cx + half, ground - base_h}, l, level);
  if (level == 1) {
    for (float x : {cx - half + 4, cx + half - 4})
      cv.draw(rect_ltrb(x - 5, top - 2, x + 5, ground, 3), shaded(hex(0x8a5a2f), top, ground), kInk,
              2);
    cv.draw(polyline({{cx - half + 8, ground - 20}, {cx + half - 8, top + 40}}, 3), hex(0x7a4a27),
            kInk, 1.5f);
    cv.draw(polyline({{cx + half - 8, ground - 20}, {cx - half + 8, top + 40}}, 3), hex(0x7a4a27),
            kInk, 1.5f);
  }

  // Floor ledges and windows.
  const float span = ground - base_h - top;
  for (int f = 1; f <= floors; ++f) {
    const float y = top + span * f / (floors + 1);
    // Follows the slope of the wall, from 8 at the top to 0 at the base, so ledges stick out
    // evenly by 6.
    const float inset = 8 * (1 - (y - top) / span);
    if (!l.logs)
      cv.draw(rect_ltrb(cx - half + inset - 6, y - 4, cx + half - inset + 6, y + 4, 2),
              shaded(l.trim, y - 4, y + 4), kInk, 2);
    // The lowest storey of stone towers is left free for the door. Level 1 has one floor, so
    // without the second test it would get no window.
    if (f < floors || level <= 2) {
      const float wy = y - span / (floors + 1) * 0.5f;
      window(cv, {cx + (f % 2 ? 22.f : -22.f), wy}, 9, 16, l);
      if (level >= 6) window(cv, {cx + (f % 2 ? -30.f : 30.f), wy + 6}, 7, 12, l);
    }
  }
  // The door.
  const float dh = 64;
  const Shape door = unite(rect_ltrb(cx - 22, ground - dh + 20, cx + 22, ground - 2),
                           circle({cx, ground - dh + 22}, 22));
  cv.draw(inflate(door, 4), level >= 7 ? l.trim : look_for(3).mortar, kInk, 2.5f);
  cv.fill(door, linear(hex(0x8a5a2f), {cx - 22, 0}, hex(0x5b3a1e), {cx + 22, 0}));
  for (float x : {cx - 11, cx, cx + 11})
    cv.fill(intersect(door, rect({x, ground - 30}, {0.9f, 40})), hex(0x3e2612));
  cv.fill(rect({cx, ground - 40}, {24, 2.5f}), hex(0x4a4f58));
  cv.fill(rect({cx, ground - 18}, {24, 2.5f}), hex(0x4a4f58));
  cv.draw(circle({cx + 12, ground - 28}, 2.8f), level >= 7 ? l.trim : hex(0xb0b4bb), kInk, 1.2f);

  if (level >= 3) {
    banner_hanging(cv, {cx - half * 0.52f, top + 30}, 13, 54 + level * 3, l, level);
    if (level >= 6) banner_hanging(cv, {cx + half * 0.52f, top + 30}, 13, 54 + level * 3, l, level);
  }
  if (level >= 4) {
    // The balcony hangs halfway down the right side, starting 30 units inside the wall line to
    // look attached. It has a rail instead of merlons.
    const float by = top + span * 0.5f;
    deck(cv, cx + half - 30, cx + half + 26, by, l, false);
  }
  deck(cv, cx - half - 10, cx + half + 20, top, l, level >= 3);
  if (level >= 5) flag(cv, {cx + half - 8, top - 20}, 50 + level * 2, l.banner, l.trim);
  if (level >= 7) {
    // A gilded crest over the door arch.
    const Vec2 crest{cx, ground - dh - 22};
    cv.draw(circle(crest, 14), radial(hex(0xfff1a8), crest - Vec2{4, 4}, 18, hex(0xe0a82a)), kInk,
            2.5f);
    cv.draw(star(crest, 9, 4, 5), hex(0xfff7d0), kInk, 1.5f);
  }
}

}  // namespace

void add_tower_sprites(std::vector<SpriteJob>& out) {
  // level is captured by value because the stored function outlives the loop variable.
  for (int level = 1; level <= 10; ++level)
    out.push_back({"towers/tower" + std::to_string(level), static_cast<int>(kW),
                   static_cast<int>(kH), [level](Canvas& cv) { draw_tower(cv, level); }});
}

}  // namespace lk::gen
