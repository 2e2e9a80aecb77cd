// One-shot effects: the four explosion frames, the touch ring, the hit spark and the heal cross;
// and the ring that marks the player's units.
#include <string>

#include "catalogue.hpp"
#include "figure.hpp"

namespace lk::gen {

namespace {

float hash01(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 2654435761u + static_cast<uint32_t>(b) * 40503u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return static_cast<float>(h & 4095) / 4095.f;
}

// A lumpy ball: a circle plus bumps around its rim.
Shape puff(Vec2 c, float r, int seed, int bumps) {
  Shape s = circle(c, r);
  for (int i = 0; i < bumps; ++i) {
    const float a = 360.f * i / bumps + 20 * hash01(seed, i);
    s = unite(std::move(s), circle(c + dir(a) * (r * 0.85f), r * (0.3f + 0.2f * hash01(i, seed))));
  }
  return s;
}

void explosion(Canvas& cv, int frame) {
  const Vec2 c{64, 64};
  const float grow[4] = {0.35f, 0.6f, 0.82f, 0.95f};
  const float r = 60 * grow[frame];
  if (frame <= 2)
    cv.glow(circle(c, r * 0.6f), alpha(hex(0xffb030), 0.7f - frame * 0.15f), r * 0.6f);
  if (frame >= 1) {
    // Smoke builds up from the second frame on and thins out at the end.
    const bool last = frame == 3;
    const float a = last ? 0.45f : 0.85f;
    for (int i = 0; i < 6; ++i) {
      const Vec2 p = c + dir(i * 60.f + 15) * (r * (last ? 0.7f : 0.62f));
      const Color smoke = mix(hex(0x5a5560), hex(0x9a96a0), hash01(i, frame));
      cv.draw(puff(p, r * (last ? 0.24f : 0.3f), i + frame * 7, 5),
              alpha(last ? lighter(smoke, 0.3f) : smoke, a), alpha(kInk, last ? 0.2f : a), 2);
    }
  }
  if (frame <= 2) {
    const float fr = r * (frame == 2 ? 0.55f : 0.8f);
    cv.draw(star(c, fr * 1.25f, fr * 0.75f, 10, 8.f * frame), hex(0xff5a1a),
            darker(hex(0xff5a1a), 0.5f), 2);
    cv.fill(puff(c, fr * 0.65f, 3 + frame, 7), hex(0xffa52a));
    cv.fill(circle(c, fr * 0.45f), hex(0xfff1a0));
    if (frame == 0) cv.fill(circle(c, fr * 0.3f), hex(0xffffff));
  } else {
    cv.fill(ring(c, r * 0.9f, 5), alpha(hex(0xffd27a), 0.45f));
  }
  // Flying sparks and debris.
  for (int i = 0; i < 8; ++i) {
    const float a = i * 45.f + 22.5f * hash01(i, 1);
    const Vec2 p = c + dir(a) * (r * (0.95f + 0.1f * hash01(i, 2)));
    if (frame < 3)
      cv.fill(capsule(p, p - dir(a) * (6 + frame * 3.f), 1.6f),
              alpha(hex(0xffe27a), 1 - frame * 0.25f));
    else
      cv.draw(rect(p, {2.5f, 2.5f}, 0.5f, a), hex(0x4a4048, 0.7f), alpha(kInk, 0.6f), 1);
  }
}

void touch(Canvas& cv) {
  const Vec2 c{48, 48};
  cv.glow(ring(c, 30, 4), hex(0xffffff, 0.6f), 8);
  cv.draw(ring(c, 30, 5), hex(0xffffff, 0.95f), hex(0x7fd3ff, 0.9f), 1.5f);
  cv.fill(ring(c, 20, 2), hex(0xbfeaff, 0.7f));
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = c + dir(-45.f + i * 90) * 38;
    cv.draw(star(p, 7, 2.2f, 4, 0), hex(0xfffbe0), hex(0xffc940), 1.2f);
  }
}

void hit(Canvas& cv) {
  const Vec2 c{32, 32};
  cv.glow(circle(c, 8), hex(0xffd040, 0.8f), 14);
  cv.draw(star(c, 28, 8, 8, -90), hex(0xfff3a8), hex(0xff8a1a), 1.8f);
  cv.draw(star(c, 15, 5, 4, -45), hex(0xffffff), hex(0xffc940), 1.0f);
}

void heal(Canvas& cv) {
  const Vec2 c{32, 32};
  const Color g = hex(0x46d66a);
  const Shape plus = unite(rect(c, {8, 22}, 3), rect(c, {22, 8}, 3));
  cv.glow(plus, alpha(g, 0.7f), 8);
  cv.draw(plus, linear(lighter(g, 0.45f), c - Vec2{0, 22}, darker(g, 0.2f), c + Vec2{0, 22}),
          darker(g, 0.6f), 2.2f);
  cv.fill(rect(c + Vec2{-3, -12}, {2, 6}, 1.5f), hex(0xffffff, 0.7f));
}

// The ring under every unit of the player's side: a shape, not only a colour, so a struck unit's
// red tint never makes it read as an enemy.
void ally_ring(Canvas& cv) {
  const Vec2 c{48, 18};
  const Shape band = subtract(ellipse(c, 42, 14), ellipse(c, 33, 9));
  cv.glow(band, hex(0x7fd3ff, 0.5f), 4);
  cv.draw(band, linear(hex(0xbff0ff), c - Vec2{0, 14}, hex(0x2f9fe0), c + Vec2{0, 14}),
          hex(0x0d3a5c, 0.9f), 1.4f);
  for (float x : {-24.f, 0.f, 24.f})
    cv.draw(star(c + Vec2{x, 10}, 4.5f, 1.8f, 4, 0), hex(0xffffff), hex(0x2f9fe0), 0.8f);
}

}  // namespace

void add_effect_sprites(std::vector<SpriteJob>& out) {
  for (int f = 0; f < 4; ++f)
    out.push_back({"effects/explosion_" + std::to_string(f), 128, 128,
                   [f](Canvas& cv) { explosion(cv, f); }});
  out.push_back({"effects/touch", 96, 96, touch});
  out.push_back({"effects/hit", 64, 64, hit});
  out.push_back({"effects/heal", 64, 64, heal});
  out.push_back({"effects/ally_ring", 96, 36, ally_ring});
}

}  // namespace lk::gen
