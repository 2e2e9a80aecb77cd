// Interface widgets: panels, buttons, sliders, bars and the title emblem. Labels are drawn by
// the game with its font, so the faces stay plain in the middle.
#include <algorithm>

#include "catalogue.hpp"
#include "gear.hpp"
#include "items.hpp"
#include "ui_shapes.hpp"

namespace lk::gen {

namespace {

// Plain fill with no outline or antialiased border, so the whole 8 x 8 sprite is one solid white.
void white(Canvas& cv) {
  cv.fill(rect_ltrb(0, 0, 8, 8), hex(0xffffff));
}

// Painted back to front: wooden frame, plank seams, paper, then corner studs. The paper covers 18
// to 238, so the seams show only in the wooden border around it.
void panel(Canvas& cv) {
  const Shape frame = rect_ltrb(4, 4, 252, 252, 26);
  cv.draw(frame, linear(hex(0xb27840), {0, 4}, hex(0x7a4a24), {0, 252}), kUiInk, 3);
  // Seams fall at y = 22, 48 and so on to 230; the next step, 256, ends the loop. The bars are
  // wider than the frame, and the intersection trims them to its rounded outline.
  for (float y = 22; y < 250; y += 26)
    cv.fill(intersect(frame, rect({128, y}, {130, 0.8f})), hex(0x6a3f1e, 0.5f));
  const Shape paper = rect_ltrb(18, 18, 238, 238, 16);
  cv.draw(paper, linear(hex(0xfbf0d4), {0, 18}, hex(0xecd9ab), {0, 238}), hex(0x5a3416), 2);
  cv.stroke(inflate(paper, -6), hex(0xd9c08a), 1.5f);
  // The studs come last because they sit over the paper's corners. Each gradient is centred 2 px
  // up and left of its stud, which puts the light at the top left.
  for (const Vec2 p : {Vec2{16, 16}, Vec2{240, 16}, Vec2{16, 240}, Vec2{240, 240}}) {
    cv.draw(circle(p, 6), radial(hex(0xfff1a8), p - Vec2{2, 2}, 7, hex(0xd09a20)), kUiInk, 1.5f);
  }
}

// `opacity` applies to the top of the gradient, and the bottom is 0.06 denser. The clamp matters
// for the card: 0.97 + 0.06 would pass 1, while 0.82 simply becomes 0.88.
void panel_dark(Canvas& cv, float opacity) {
  const Shape s = rect_ltrb(3, 3, 253, 253, 22);
  cv.fill(s, linear(hex(0x1a2440, opacity), {0, 0}, hex(0x0c1020, std::min(1.f, opacity + 0.06f)),
                    {0, 256}));
  cv.stroke(inflate(s, -1.5f), hex(0xffffff, 0.28f), 2);
  cv.stroke(inflate(s, -6), hex(0x7fb0ff, 0.18f), 1.5f);
}

enum class Face { Up, Pressed, Disabled };

// `outer` is the dark base and `b` the box the coloured face is cut from, so both must describe
// the same area. The face is painted over the base, and whatever it leaves uncovered reads as the
// button's thickness.
void button_face(Canvas& cv, const Shape& outer, Box b, float radius, Face face) {
  // With b.y1 = 92, a raised face stops 7.36 px short of the bottom and leaves a dark lip there. A
  // pressed one has no lip and starts 4.6 px lower, so the dark strip appears along its top
  // instead.
  const float lip = face == Face::Up ? b.y1 * 0.08f : 0;
  const float drop = face == Face::Pressed ? b.y1 * 0.05f : 0;
  // Disabled is a flat grey plate: it returns before the base, gloss and inner edge are drawn.
  if (face == Face::Disabled) {
    cv.draw(outer, linear(hex(0xb4b7bd), {0, b.y0}, hex(0x8e9299), {0, b.y1}), hex(0x55585f), 2.5f);
    return;
  }
  const Color top = face == Face::Up ? hex(0x64c2ff) : hex(0x3f8fe0);
  const Color bottom = face == Face::Up ? hex(0x2a74d8) : hex(0x1f56ad);
  cv.draw(outer, hex(0x1a3f80), kUiInk, 2.5f);
  const Shape inner = rect_ltrb(b.x0, b.y0 + drop, b.x1, b.y1 - lip + drop * 0.3f, radius);
  cv.fill(inner, linear(top, {0, b.y0}, bottom, {0, b.y1 - lip}));
  if (face == Face::Up) {
    // Middle of the visible face, not of the box: (4 + 92 - 7.36) / 2 = 44.32. The gloss ends
    // there.
    const float mid = (b.y0 + b.y1 - lip) / 2;
    cv.fill(intersect(inner, rect_ltrb(b.x0, b.y0, b.x1, mid, 0)), hex(0xffffff, 0.18f));
    cv.stroke(inflate(inner, -2.5f), hex(0xffffff, 0.35f), 1.5f);
  } else {
    cv.stroke(inflate(inner, -2), hex(0x0a1e44, 0.35f), 3);
  }
}

void button(Canvas& cv, Face face) {
  // The 4 px margin inside the 256 x 96 sprite leaves room for the outline. The corner radius is
  // given twice, for base and face, and the two should stay equal.
  const Box b{4, 4, 252, 92};
  button_face(cv, rect_ltrb(b.x0, b.y0, b.x1, b.y1, 24), b, 24, face);
}

void button_round(Canvas& cv) {
  const Vec2 c{48, 48};
  // The face is 3 px smaller in radius and 3 px higher than this base, so their tops meet at y = 5
  // and a 6 px lip shows only at the bottom.
  cv.draw(circle(c, 43), hex(0x1a3f80), kUiInk, 2.5f);
  cv.fill(circle(c - Vec2{0, 3}, 40), linear(hex(0x64c2ff), {0, 8}, hex(0x2a74d8), {0, 84}));
  cv.fill(intersect(circle(c - Vec2{0, 3}, 40), rect_ltrb(0, 0, 96, 42)), hex(0xffffff, 0.18f));
  cv.stroke(circle(c - Vec2{0, 3}, 37.5f), hex(0xffffff, 0.35f), 1.5f);
}

void track(Canvas& cv, float w, float h, bool fill) {
  // The radius is half the inset height, which makes the ends full semicircles: 14 for a 32 px
  // track. Groove and fill share this shape so that they line up when overlaid.
  const Shape s = rect_ltrb(2, 2, w - 2, h - 2, (h - 4) / 2);
  if (fill) {
    cv.draw(s, linear(hex(0x8ef06a), {0, 2}, hex(0x2fae3c), {0, h - 2}), hex(0x1c5a24), 2);
    cv.fill(intersect(s, rect_ltrb(0, 0, w, h * 0.45f)), hex(0xffffff, 0.25f));
  } else {
    cv.draw(s, linear(hex(0x141a2c), {0, 2}, hex(0x2e3650), {0, h - 2}), kUiInk, 2);
    cv.stroke(inflate(s, -2), hex(0x000000, 0.35f), 2);
  }
}

void knob(Canvas& cv) {
  const Vec2 c{24, 24};
  // The darker disc sits 1.5 px lower than the face of the same radius, leaving a thin shaded edge
  // underneath.
  cv.draw(circle(c + Vec2{0, 1.5f}, 19), hex(0xb07a18), kUiInk, 2.5f);
  cv.fill(circle(c, 19), radial(hex(0xfff1a8), c - Vec2{6, 6}, 24, hex(0xe0a020)));
  cv.stroke(circle(c, 12), hex(0xb07a18, 0.7f), 1.5f);
}

void bar(Canvas& cv, bool fill) {
  const Shape s = rect_ltrb(1, 1, 127, 23, 10);
  if (fill) {
    // Near-white so the game can tint it to any colour.
    cv.fill(s, linear(hex(0xffffff), {0, 1}, hex(0xdedede), {0, 23}));
    cv.fill(intersect(s, rect_ltrb(0, 3, 128, 9)), hex(0xffffff, 0.9f));
  } else {
    // Pulled in by 1 px to make room for the outline, which the fill does without.
    cv.draw(inflate(s, -1), hex(0x1a1d2a, 0.85f), kUiInk, 1.5f);
  }
}

// The crest: a shield bearing a tower under a crown, crossed swords behind it; in the logo's
// pixels (centre of the shield's top at 256, 78).
void crest(Canvas& cv) {
  const Tier steel{3, hex(0xdfe7f0), kGold, hex(0x45c8ff), 1};
  // The swords go first so the shield hides where they cross. They mirror each other about x =
  // 256: both are 86 px from it, and -140 is -40 reflected.
  sword(cv, {170, 140}, -40, 170, steel);
  sword(cv, {342, 140}, -140, 170, steel);
  const Vec2 c{256, 78};
  // A rounded block from y = 20 to 104 joined to a triangle that runs from y = 78 down to its tip
  // at 156. Insetting the union by 7 below leaves an even gold border.
  const Shape crest = unite(rect({c.x, c.y - 16}, {44, 42}, 14),
                            polygon({{c.x - 44, c.y}, {c.x + 44, c.y}, {c.x, c.y + 78}}));
  cv.draw(crest, linear(hex(0xfff1a8), {0, 20}, hex(0xd8a020), {0, 150}), kUiInk, 3.5f);
  const Shape field = inflate(crest, -7);
  cv.fill(field, linear(hex(0x3a7ae0), {0, 30}, hex(0x1d4aa0), {0, 150}));
  const Color stone = hex(0xe8ecf2);
  const Shape tower = unite(
      polygon(
          {{c.x - 16, c.y + 40}, {c.x + 16, c.y + 40}, {c.x + 13, c.y - 8}, {c.x - 13, c.y - 8}}),
      rect_ltrb(c.x - 19, c.y - 18, c.x + 19, c.y - 6, 2));
  cv.draw(tower, shaded(stone, c.y - 18, c.y + 40), kUiInk, 2.2f);
  // Three 10 px battlements with 4 px gaps, flush with the slab's ends at -19 and 19. They reach 1
  // px into the slab, so no gap opens between them.
  for (float dx : {-19.f, -5.f, 9.f})
    cv.draw(rect_ltrb(c.x + dx, c.y - 28, c.x + dx + 10, c.y - 17, 1.5f), stone, kUiInk, 2);
  cv.draw(unite(rect_ltrb(c.x - 6, c.y + 26, c.x + 6, c.y + 40), circle({c.x, c.y + 26}, 6)),
          hex(0x7a4a27), kUiInk, 1.6f);
  crown(cv, c + Vec2{0, -40}, 40, 22, kGold, hex(0xe23b3b));
}

void logo(Canvas& cv) {
  // A ribbon plate with the crest.
  const Color blue = hex(0x2a62c9);
  for (float side : {-1.f, 1.f}) {
    // `side` mirrors the ribbon tail. On the left it runs from x = 106 to 6 with its notch at 28.
    // The inner end lies under the plate, which starts at 96, so the tails must be drawn before
    // it.
    const float x0 = 256 + side * 150, x1 = 256 + side * 250;
    cv.draw(polygon({{x0, 58}, {x1, 58}, {x1 - side * 22, 86}, {x1, 114}, {x0, 114}}),
            shaded(hex(0x1f4fa8), 58, 114), kUiInk, 3);
  }
  const Shape plate = rect_ltrb(96, 44, 416, 124, 18);
  cv.draw(plate, linear(hex(0x4f8fe8), {0, 44}, blue, {0, 124}), kUiInk, 3);
  cv.stroke(inflate(plate, -6), kGold, 3);
  crest(cv);
  for (const Vec2 p : {Vec2{128, 84}, Vec2{384, 84}}) cv.draw(star(p, 12, 5, 5), kGold, kUiInk, 2);
}

// The page's icon: the crest on the sky of the menu. `fill` is the share of the side the crest
// spans; a maskable icon keeps it inside the circle every launcher's mask leaves.
void app_icon(Canvas& cv, int size, float fill) {
  const float s = static_cast<float>(size);
  // The background fills the square to its corners, with no rounding, so a launcher's mask always
  // cuts through sky.
  cv.fill(rect_ltrb(0, 0, s, s), linear(hex(0x7ec4ff), {0, 0}, hex(0x2f74d6), {0, s}));
  cv.fill(circle({s / 2, s * 0.56f}, s * 0.42f),
          radial(hex(0xffffff, 0.35f), {s / 2, s * 0.5f}, s * 0.42f, hex(0xffffff, 0)));
  // The crest spans about 200 x 148 logo pixels around (256, 84).
  const float k = s * fill / 200;
  // The last transform set applies first to the crest's points: (256, 84) moves to the origin, is
  // scaled, then lands at the icon's centre. For 512 px and a fill of 0.66, k is 1.6896 and the
  // crest spans about 338 px.
  cv.push();
  cv.translate({s / 2, s / 2});
  cv.scale(k);
  cv.translate({-256, -84});
  crest(cv);
  cv.pop();
}

}  // namespace

// Only queues jobs; no painting happens here. The painters use fixed coordinates, so a job's width
// and height must change together with its painter. The lambdas capture nothing and just supply
// the extra arguments.
void add_widget_sprites(std::vector<SpriteJob>& out) {
  out.push_back({"ui/white", 8, 8, white});
  out.push_back({"ui/panel", 256, 256, panel});
  out.push_back({"ui/panel_dark", 256, 256, [](Canvas& cv) { panel_dark(cv, 0.82f); }});
  // A popup's card: the page behind must not show through it.
  out.push_back({"ui/panel_card", 256, 256, [](Canvas& cv) { panel_dark(cv, 0.97f); }});
  out.push_back({"ui/button", 256, 96, [](Canvas& cv) { button(cv, Face::Up); }});
  out.push_back({"ui/button_pressed", 256, 96, [](Canvas& cv) { button(cv, Face::Pressed); }});
  out.push_back({"ui/button_disabled", 256, 96, [](Canvas& cv) { button(cv, Face::Disabled); }});
  out.push_back({"ui/button_round", 96, 96, button_round});
  out.push_back({"ui/slider_bg", 256, 32, [](Canvas& cv) { track(cv, 256, 32, false); }});
  out.push_back({"ui/slider_fill", 256, 32, [](Canvas& cv) { track(cv, 256, 32, true); }});
  out.push_back({"ui/slider_knob", 48, 48, knob});
  out.push_back({"ui/bar_bg", 128, 24, [](Canvas& cv) { bar(cv, false); }});
  out.push_back({"ui/bar_fill", 128, 24, [](Canvas& cv) { bar(cv, true); }});
  out.push_back({"ui/logo", 512, 160, logo});
}

void add_app_icons(std::vector<SpriteJob>& out) {
  // The size appears both in the job and in the painter's argument, and the two must agree or the
  // art will not fit its canvas.
  out.push_back({"icons/icon-192", 192, 192, [](Canvas& cv) { app_icon(cv, 192, 0.86f); }});
  out.push_back({"icons/icon-512", 512, 512, [](Canvas& cv) { app_icon(cv, 512, 0.86f); }});
  out.push_back(
      {"icons/icon-maskable-512", 512, 512, [](Canvas& cv) { app_icon(cv, 512, 0.66f); }});
}

}  // namespace lk::gen
