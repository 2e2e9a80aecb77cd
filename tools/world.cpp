// Backgrounds: the battle lane, the tileable ground strip and the menu backdrop.
#include <cmath>

#include "catalogue.hpp"
#include "figure.hpp"

namespace lk::gen {

namespace {

// Maps a pair of integers to a repeatable value from 0 to 1, both ends included, so the scenery
// comes out the same on every run. Callers mostly pass the item index first and a fixed number per
// property second; reusing a pair would tie two properties together. The offset on b keeps the
// pair (0, 0) from hashing to plain zero.
float hash01(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 0x9e3779b1u ^
               (static_cast<uint32_t>(b) + 0x7f4a7c15u) * 0x85ebca6bu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  return static_cast<float>(h & 65535) / 65535.f;
}

// Four overlapping parts are united first, so the gradient runs over the cloud as one body without
// inner seams. The shadow is the same outline moved down by 0.12 s and must be filled before the
// body.
void cloud(Canvas& cv, Vec2 c, float s) {
  Shape body = rect(c + Vec2{0, s * 0.2f}, {s * 1.1f, s * 0.32f}, s * 0.3f);
  body = unite(std::move(body), circle(c + Vec2{-s * 0.45f, 0}, s * 0.42f));
  body = unite(std::move(body), circle(c + Vec2{s * 0.15f, -s * 0.2f}, s * 0.58f));
  body = unite(std::move(body), circle(c + Vec2{s * 0.7f, s * 0.05f}, s * 0.38f));
  cv.fill(moved(body, {0, s * 0.12f}), hex(0x9cc7e8, 0.6f));
  cv.fill(body, linear(hex(0xffffff), c - Vec2{0, s * 0.7f}, hex(0xe3f0fb), c + Vec2{0, s * 0.5f}));
}

// The base is the foot of the trunk and the canopy top lies 1.5 s above it, so s = 50 gives a tree
// 75 high. The canopy is drawn second to hide the trunk's upper end.
void tree(Canvas& cv, Vec2 base, float s, Color leaf) {
  cv.draw(rect(base - Vec2{0, s * 0.4f}, {s * 0.09f, s * 0.42f}, 2), hex(0x6e4424), kInk, 2);
  const Vec2 c = base - Vec2{0, s * 1.0f};
  const Shape crown =
      unite(circle(c, s * 0.5f), unite(circle(c + Vec2{-s * 0.32f, s * 0.2f}, s * 0.36f),
                                       circle(c + Vec2{s * 0.32f, s * 0.2f}, s * 0.36f)));
  cv.draw(crown,
          linear(lighter(leaf, 0.2f), c - Vec2{0, s * 0.5f}, darker(leaf, 0.25f),
                 c + Vec2{0, s * 0.5f}),
          kInk, 2.5f);
  cv.fill(ellipse(c + Vec2{-s * 0.15f, -s * 0.22f}, s * 0.16f, s * 0.1f),
          alpha(lighter(leaf, 0.5f), 0.6f));
}

// Rolling hills as a sum of sines; `k` picks the layer.
float hill(float x, float base, float amp, int k) {
  // The weights add up to 1, so the result stays within base - amp and base + amp: 620 and 60 give
  // 560 to 680. The bounds passed to terrain have to leave room for that range.
  return base -
         amp * (0.55f * std::sin(x * 0.0031f + k * 1.7f) + 0.3f * std::sin(x * 0.0077f + k * 0.6f) +
                0.15f * std::sin(x * 0.019f + k * 2.9f));
}

void sky(Canvas& cv, float w, float h, float horizon) {
  cv.fill(rect_ltrb(0, 0, w, h), linear(hex(0x3f8fe0), {0, 0}, hex(0xcdeeff), {0, horizon}));
  const Vec2 sun{w * 0.78f, h * 0.16f};
  cv.glow(circle(sun, h * 0.05f), hex(0xfff6c8, 0.8f), h * 0.12f);
  cv.fill(circle(sun, h * 0.05f), hex(0xfff8d8));
}

void lane(Canvas& cv) {
  // These are constexpr so that the capture-free lambdas below can read road; a plain const float
  // would have to be captured.
  constexpr float w = 2048, h = 1080, road = 720;
  sky(cv, w, h, road);
  for (int i = 0; i < 7; ++i)
    cloud(cv, {120 + i * 300 + 90 * hash01(i, 1), 90 + 170 * hash01(i, 2)}, 60 + 40 * hash01(i, 3));
  cv.fill(terrain([](float x) { return hill(x, 560, 80, 0); }, 0, w, 380, road + 20),
          hex(0x8fc7b0));
  cv.fill(terrain([](float x) { return hill(x, 620, 60, 1); }, 0, w, 500, road + 20),
          hex(0x6fb67a));
  for (int i = 0; i < 14; ++i) {
    const float x = 60 + i * 150 + 60 * hash01(i, 4);
    // Repeats the hill arguments of the layer just filled, so each tree follows that slope; the
    // extra 20 sinks its foot below the crest line. Change both calls together.
    tree(cv, {x, hill(x, 620, 60, 1) + 20}, 50 + 30 * hash01(i, 5), hex(0x3f9a4a));
  }
  cv.fill(terrain([](float x) { return hill(x, 690, 22, 2); }, 0, w, 600, road + 20),
          hex(0x58a852));
  // The lane: dirt with a grass lip, ruts and stones.
  cv.fill(terrain([](float x) { return road + 4 * std::sin(x * 0.05f) + 3 * std::sin(x * 0.13f); },
                  0, w, road - 10, h),
          linear(hex(0xc08a55), {0, road}, hex(0x8e6038), {0, h}));
  for (int i = 0; i < 5; ++i) {
    const float y = road + 90 + i * 60;
    for (int k = 0; k < 6; ++k) {
      const float x = 200 * k + 400 * hash01(i, k + 10) - 100;
      cv.fill(ellipse({x, y}, 90 + 80 * hash01(k, i), 5), hex(0x7a5030, 0.35f));
    }
  }
  for (int i = 0; i < 90; ++i) {
    // Places stone centres between y = 760 and 1070. The largest has a half-height of about 8, so
    // it still ends above the bottom edge at 1080.
    const Vec2 p{w * hash01(i, 20), road + 40 + (h - road - 50) * hash01(i, 21)};
    const float r = 4 + 9 * hash01(i, 22);
    const Color c = mix(hex(0x9a8f84), hex(0xc9beb0), hash01(i, 23));
    cv.draw(ellipse(p, r, r * 0.62f), shaded(c, p.y - r, p.y + r), alpha(kInk, 0.6f), 1.5f);
  }
  // Grass lip along the lane's top edge.
  cv.fill(terrain([](float x) { return road - 8 + 4 * std::sin(x * 0.05f); }, 0, w, road - 20,
                  road + 14),
          linear(hex(0x6cc35a), {0, road - 8}, hex(0x3f8f3c), {0, road + 14}));
  for (int i = 0; i < 260; ++i) {
    const float x = i * 8 + 6 * hash01(i, 30);
    // Follows the same sine as the grass lip but 2 units lower, so the blades stay rooted in it.
    const float y = road - 6 + 4 * std::sin(x * 0.05f);
    const float t = 8 + 10 * hash01(i, 31);
    cv.fill(polygon({{x - 3, y + 2}, {x + 4 * (hash01(i, 32) - 0.5f), y - t}, {x + 3, y + 2}}),
            hex(0x5cb84c));
  }
}

void ground(Canvas& cv) {
  const float w = 256, h = 64;
  // Only whole periods over 256 pixels so the strip tiles seamlessly.
  auto edge = [](float x) {
    return 12 + 2.5f * std::sin(x * 2 * kPi / 256 * 3) + 1.5f * std::sin(x * 2 * kPi / 256 * 7);
  };
  cv.fill(rect_ltrb(-1, 0, w + 1, h), linear(hex(0xc08a55), {0, 10}, hex(0x8e6038), {0, h}));
  for (int i = 0; i < 10; ++i) {
    const Vec2 p{w * hash01(i, 40), 26 + 32 * hash01(i, 41)};
    const float r = 2.5f + 4 * hash01(i, 42);
    // Each stone is drawn a full width to the left and right as well, so one cut by a border
    // continues on the opposite side: a stone at x = 254 with radius 5 also appears at -2 and
    // fills the first 3 pixels of the next tile.
    for (float dx : {-w, 0.f, w})
      cv.draw(ellipse(p + Vec2{dx, 0}, r, r * 0.62f), shaded(hex(0xb5aa9c), p.y - r, p.y + r),
              alpha(kInk, 0.6f), 1.2f);
  }
  cv.fill(rect_ltrb(-1, 0, w + 1, 4), hex(0x6cc35a));
  // The custom shape is negative above the wavy edge, which keeps the grass on the upper side. The
  // edge stays between y = 8 and 16.
  cv.fill(intersect(rect_ltrb(-1, 0, w + 1, 30),
                    Shape{[edge](Vec2 p) { return p.y - edge(p.x); }, {-1, 0, w + 1, 30}}),
          linear(hex(0x6cc35a), {0, 0}, hex(0x3f8f3c), {0, 16}));
  for (int i = 0; i < 32; ++i) {
    // Blades span x - 2 to x + 3, from 0 to 253 over the loop, so none crosses a border and no
    // wrapped copies are needed.
    const float x = i * 8.f + 2;
    const float y = edge(x);
    cv.fill(polygon({{x - 2, y}, {x + 1, y + 5 + 3 * hash01(i, 43)}, {x + 3, y}}), hex(0x3f8f3c));
  }
}

void menu_bg(Canvas& cv) {
  const float w = 1280, h = 720;
  sky(cv, w, h, h * 0.7f);
  for (int i = 0; i < 5; ++i)
    cloud(cv, {100 + i * 280 + 60 * hash01(i, 50), 80 + 120 * hash01(i, 51)},
          50 + 30 * hash01(i, 52));
  // A distant castle behind the far hill.
  const Color stone = hex(0x7c8fb0);
  const Vec2 k{w * 0.5f, 440};
  // The walls reach down to y = 560, while the hill filled next has its crest no lower than 540,
  // so the castle's foot is always covered.
  cv.fill(rect_ltrb(k.x - 120, k.y - 70, k.x + 120, k.y + 120), stone);
  for (float dx : {-150.f, -60.f, 60.f, 150.f}) {
    const float th = dx == -60.f || dx == 60.f ? 150.f : 110.f;
    cv.fill(rect_ltrb(k.x + dx - 26, k.y - th, k.x + dx + 26, k.y + 120), stone);
    cv.fill(
        polygon({{k.x + dx - 34, k.y - th}, {k.x + dx, k.y - th - 60}, {k.x + dx + 34, k.y - th}}),
        hex(0x4f6aa8));
  }
  for (float dx = -116; dx < 120; dx += 24)
    cv.fill(rect_ltrb(k.x + dx, k.y - 84, k.x + dx + 12, k.y - 68), stone);
  for (float dx : {-150.f, -60.f, 60.f, 150.f})
    cv.fill(unite(rect({k.x + dx, k.y - 70}, {6, 10}), circle({k.x + dx, k.y - 80}, 6)),
            hex(0x3d4f7a));
  cv.fill(terrain([](float x) { return hill(x * 1.6f, 470, 70, 3); }, 0, w, 300, 600),
          hex(0x8fc7b0));
  cv.fill(terrain([](float x) { return hill(x * 1.6f, 560, 45, 4); }, 0, w, 420, 680),
          hex(0x6fb67a));
  for (int i = 0; i < 9; ++i) {
    const float x = 40 + i * 150 + 50 * hash01(i, 53);
    // Leaves a gap of 140 units on each side of the centre so that trees do not stand before the
    // castle.
    if (std::abs(x - w * 0.5f) < 140) continue;
    tree(cv, {x, hill(x * 1.6f, 560, 45, 4) + 18}, 44 + 24 * hash01(i, 54), hex(0x3f9a4a));
  }
  cv.fill(terrain([](float x) { return hill(x * 1.6f, 650, 20, 5); }, 0, w, 560, h),
          linear(hex(0x5cb84c), {0, 620}, hex(0x3f8f3c), {0, h}));
  // Vignette to keep the menu panels readable.
  cv.fill(rect_ltrb(0, 0, w, h),
          radial(hex(0, 0), {w / 2, h / 2}, w * 0.75f, hex(0x0a1430, 0.45f)));
}

}  // namespace

void add_world_sprites(std::vector<SpriteJob>& out) {
  // The sizes must match the w and h constants inside each function, which draws in those units
  // without scaling.
  out.push_back({"world/lane", 2048, 1080, lane});
  out.push_back({"world/ground", 256, 64, ground});
  out.push_back({"world/menu_bg", 1280, 720, menu_bg});
}

}  // namespace lk::gen
