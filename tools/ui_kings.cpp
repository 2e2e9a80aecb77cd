// The nine kings: front-facing portraits told apart by skin, hair, beard, headwear and robe.
#include <string>

#include "catalogue.hpp"
#include "gear.hpp"
#include "ui_shapes.hpp"

namespace lk::gen {

namespace {

// None also suppresses the moustache, while Moustache draws nothing else.
enum class Beard { None, Short, Long, Moustache, Forked, Braided };
enum class Hat { Crown, Tall, Spiky, Circlet, Laurel, Turban, FurHat, Helm, Horned };

// Plain data for one portrait. A bald king still needs a hair colour, because the beard and
// eyebrows use it.
struct King {
  Color skin;
  Color hair;
  Beard beard;
  Hat hat;
  Color robe;
  Color backdrop;
  bool bald;
};

// The position in the table is the king's number: the first entry becomes ui/king1. Reordering
// rows therefore swaps faces between existing sprite names.
const King kKings[9] = {
    {hex(0xf3c49b), hex(0x7a4a27), Beard::Short, Hat::Crown, hex(0x2a62c9), hex(0x8fc4ff), false},
    {hex(0xf0c8a8), hex(0xf2f2f2), Beard::Long, Hat::Tall, hex(0x7a35c8), hex(0xd6b8ff), true},
    {hex(0xe8b48a), hex(0x1e1a1e), Beard::Moustache, Hat::Spiky, hex(0x2f9e57), hex(0xa8e6b0),
     false},
    {hex(0xf6c9a4), hex(0xd2662a), Beard::Forked, Hat::Horned, hex(0xb3262e), hex(0xffb0a0), false},
    {hex(0xd9a074), hex(0xa8a8b0), Beard::Short, Hat::Circlet, hex(0x1fa3a0), hex(0x9fe8e0), true},
    {hex(0xf8d2b0), hex(0xffd65a), Beard::None, Hat::Laurel, hex(0xe8e2d4), hex(0xfff1b0), false},
    {hex(0x8a5a3c), hex(0x1e1414), Beard::Short, Hat::Turban, hex(0xe07a1f), hex(0xffd08a), false},
    {hex(0xeab896), hex(0x9a9aa4), Beard::Moustache, Hat::FurHat, hex(0x1f3a7a), hex(0x9cb4e8),
     false},
    {hex(0xc98e66), hex(0x2a1e1a), Beard::Braided, Hat::Helm, hex(0x6a1f2a), hex(0xe0a0a8), false},
};

// c is the centre of the head and r its radius. Headwear is placed from the brow line, 0.55 r
// above the centre: for the portrait's head at y = 76 with r = 30 that is y = 59.5. Some small
// ornaments use fixed sizes, so a different r would not scale them.
void hat(Canvas& cv, const King& k, Vec2 c, float r) {
  const float brow = c.y - r * 0.55f;
  switch (k.hat) {
    case Hat::Crown:
      crown(cv, {c.x, brow}, r * 1.5f, r * 0.75f, kGold, hex(0xe23b3b));
      break;
    case Hat::Tall:
      cv.draw(rect_ltrb(c.x - r * 0.7f, brow - r * 1.1f, c.x + r * 0.7f, brow, 6),
              shaded(hex(0x8a45d8), brow - r, brow), kUiInk, 2.5f);
      // Drawn after the hat so that the crown wraps round its lower edge.
      crown(cv, {c.x, brow + 2}, r * 1.6f, r * 0.7f, kGold, hex(0x45c8ff));
      break;
    case Hat::Spiky: {
      std::vector<Vec2> pts = {{c.x - r * 0.85f, brow + 2}};
      // Seven points zigzag between the two base corners. Even ones are tall and odd ones low,
      // giving four spikes with three notches. Six steps of 0.283 r add up to 1.7 r, the full
      // width, so changing the count means changing the step.
      for (int i = 0; i <= 6; ++i)
        pts.push_back({c.x - r * 0.85f + i * r * 0.283f, brow - (i % 2 ? r * 0.35f : r * 0.95f)});
      pts.push_back({c.x + r * 0.85f, brow + 2});
      cv.draw(polygon(pts), shaded(hex(0xc8ccd4), brow - r, brow), kUiInk, 2.5f);
      cv.draw(circle({c.x, brow - r * 0.15f}, r * 0.13f), hex(0x45e07a), kUiInk, 1.5f);
      break;
    }
    case Hat::Circlet:
      cv.draw(rect({c.x, brow + r * 0.1f}, {r * 0.98f, r * 0.1f}, 3), kGold, kUiInk, 2);
      cv.draw(polygon({{c.x - 7, brow + 1}, {c.x, brow - 12}, {c.x + 7, brow + 1}}), kGold, kUiInk,
              2);
      cv.draw(circle({c.x, brow - 3}, 3.5f), hex(0x45c8ff), kUiInk, 1.2f);
      break;
    case Hat::Laurel:
      for (float side : {-1.f, 1.f})
        for (int i = 0; i < 5; ++i) {
          // Leaves start 30 degrees from the top and continue every 22 degrees down either side,
          // leaving the front of the wreath open. side mirrors the angle: the first leaf is at -60
          // degrees for -1 and at -120 for 1.
          const Vec2 p = c + dir(-90 - side * (30.f + i * 22)) * (r * 0.98f);
          // Turning the leaf by its own angle plus 90 degrees lays its long axis along the head
          // instead of pointing outwards.
          cv.draw(rotated(ellipse(p, 7, 3.5f), p, -90 - side * (30.f + i * 22) + 90), hex(0x5cb84c),
                  kUiInk, 1.5f);
        }
      break;
    case Hat::Turban:
      cv.draw(ellipse({c.x, brow - r * 0.2f}, r * 1.05f, r * 0.62f),
              shaded(hex(0xf4f1ea), brow - r, brow + 6), kUiInk, 2.5f);
      for (float dy : {-8.f, 2.f})
        cv.fill(polyline(arc_points({c.x, brow + dy + 22}, r * 0.98f, -150, -30, 10), 1.2f),
                hex(0xcfc8b8));
      cv.draw(circle({c.x, brow - 4}, 6), hex(0xe23b3b), kUiInk, 1.5f);
      cv.draw(polygon({{c.x - 3, brow - 9}, {c.x + 2, brow - 28}, {c.x + 5, brow - 8}}),
              hex(0xffffff), kUiInk, 1.2f);
      break;
    case Hat::FurHat:
      cv.draw(rect_ltrb(c.x - r * 0.8f, brow - r * 0.95f, c.x + r * 0.8f, brow, 10),
              shaded(hex(0xb3262e), brow - r, brow), kUiInk, 2.5f);
      // The fur band is wider than the cap and drawn over its lower edge; the dark spots then go
      // on top of the fur.
      cv.draw(rect_ltrb(c.x - r * 1.0f, brow - 8, c.x + r * 1.0f, brow + 6, 7), hex(0xf4f1ea),
              kUiInk, 2.5f);
      for (float dx : {-18.f, -4.f, 10.f, 22.f})
        cv.fill(ellipse({c.x + dx, brow - 1}, 1.8f, 2.6f), hex(0x1e1a1e));
      cv.draw(circle({c.x, brow - r * 0.95f}, 5), kGold, kUiInk, 1.5f);
      break;
    case Hat::Helm:
      // A circle cut off below the brow makes the dome. Its radius is 3 more than the head's,
      // enough to cover the hair, which stands out by only 1.
      cv.draw(
          intersect(circle(c, r + 3), rect_ltrb(c.x - r - 4, c.y - r - 4, c.x + r + 4, brow + 4)),
          shaded(hex(0xb8c0cc), c.y - r, brow), kUiInk, 2.5f);
      cv.draw(rect({c.x, brow + 3}, {r + 3, 3}, 2), kGold, kUiInk, 1.8f);
      crown(cv, {c.x, c.y - r * 0.95f}, r * 0.9f, r * 0.45f, kGold, hex(0xe23b3b));
      break;
    case Hat::Horned:
      // The horns are painted before the dome, which hides their roots.
      for (float side : {-1.f, 1.f})
        cv.draw(taper({c.x + side * r * 0.75f, brow - 2}, 5.5f,
                      {c.x + side * r * 1.35f, brow - r * 0.85f}, 1.5f),
                hex(0xf3ead2), kUiInk, 2);
      cv.draw(
          intersect(circle(c, r + 2), rect_ltrb(c.x - r - 4, c.y - r - 4, c.x + r + 4, brow + 3)),
          shaded(hex(0x9aa3ad), c.y - r, brow), kUiInk, 2.5f);
      crown(cv, {c.x, c.y - r * 0.9f}, r * 0.8f, r * 0.4f, kGold, hex(0x45c8ff));
      break;
  }
}

// Draws the beard proper in the switch, then a moustache over it. The None case returns, so it
// skips the moustache; the others break and reach it.
void beard(Canvas& cv, const King& k, Vec2 c, float r) {
  const Color b = k.hair;
  const Vec2 chin = c + Vec2{0, r * 0.55f};
  switch (k.beard) {
    case Beard::None:
      return;
    case Beard::Short:
      // The smaller ellipse, set 10 units higher, is cut away to leave the area round the mouth
      // free.
      cv.draw(subtract(ellipse(chin + Vec2{0, 2}, r * 0.8f, r * 0.55f),
                       ellipse(chin + Vec2{0, -8}, r * 0.45f, r * 0.3f)),
              shaded(b, chin.y - 10, chin.y + 18), kUiInk, 2);
      break;
    case Beard::Long:
      // The tip hangs 1.5 r below the chin. With the portrait's sizes that is y = 137.5, just
      // inside the badge face, which ends near 140.7; a longer beard would run onto the rim.
      cv.draw(polygon({chin + Vec2{-r * 0.85f, -r * 0.35f}, chin + Vec2{r * 0.85f, -r * 0.35f},
                       chin + Vec2{r * 0.4f, r * 1.2f}, chin + Vec2{0, r * 1.5f},
                       chin + Vec2{-r * 0.4f, r * 1.2f}}),
              shaded(b, chin.y, chin.y + r * 1.5f, 0.12f), kUiInk, 2);
      break;
    case Beard::Forked:
      // Two outer points reach r below the chin, and the edge between them rises back to 0.55 r to
      // form the fork.
      cv.draw(polygon({chin + Vec2{-r * 0.85f, -r * 0.35f}, chin + Vec2{r * 0.85f, -r * 0.35f},
                       chin + Vec2{r * 0.45f, r * 1.0f}, chin + Vec2{r * 0.1f, r * 0.55f},
                       chin + Vec2{-r * 0.1f, r * 0.55f}, chin + Vec2{-r * 0.45f, r * 1.0f}}),
              shaded(b, chin.y, chin.y + r, 0.18f), kUiInk, 2);
      break;
    case Beard::Braided:
      cv.draw(ellipse(chin + Vec2{0, 2}, r * 0.75f, r * 0.45f), shaded(b, chin.y - 8, chin.y + 12),
              kUiInk, 2);
      // Three beads 7 units apart shrink from 4.5 to 3.3 in radius, and the gold clasp closes the
      // braid just below the last one.
      for (int i = 0; i < 3; ++i)
        cv.draw(circle(chin + Vec2{0, r * 0.5f + i * 7.f}, 4.5f - i * 0.6f), b, kUiInk, 1.5f);
      cv.draw(rect(chin + Vec2{0, r * 0.5f + 20}, {3, 2}, 1), kGold, kUiInk, 1.2f);
      break;
    case Beard::Moustache:
      break;
  }
  // Every bearded king but the clean-shaven one has a moustache over the mouth.
  const Vec2 m = c + Vec2{0, r * 0.38f};
  for (float side : {-1.f, 1.f})
    cv.draw(taper(m, 4.5f, m + Vec2{side * r * 0.5f, r * 0.06f}, 2), b, kUiInk, 1.5f);
}

// Paints from back to front: badge, robe, neck, back hair, ears, head, face, beard and hat. Moving
// a step changes what is hidden.
void portrait(Canvas& cv, const King& k) {
  const Vec2 c{80, 80};
  draw_badge(cv, c, 74, k.backdrop, kGold);
  // Matches the 0.82 that draw_badge uses for its face, so the clothes stop where the rim begins.
  // The two factors have to change together.
  const Shape face_clip = circle(c, 74 * 0.82f);
  // The head sits 4 units above the badge centre, which leaves more room for the beard and collar.
  const Vec2 h{80, 76};
  const float r = 30;
  // Robe, ermine collar and neck, kept inside the badge.
  cv.draw(intersect(ellipse({80, 150}, 58, 40), face_clip), shaded(k.robe, 112, 160), kUiInk, 2.5f);
  cv.draw(intersect(ellipse({80, 124}, 42, 12), face_clip), hex(0xf4f1ea), kUiInk, 2);
  for (float dx : {-26.f, -9.f, 9.f, 26.f})
    cv.fill(ellipse({80 + dx, 124}, 1.6f, 2.6f), hex(0x1e1a1e));
  cv.draw(rect({80, 110}, {11, 8}, 3), darker(k.skin, 0.1f), kUiInk, 2);
  // Long hair falls behind the head.
  if (!k.bald && k.beard != Beard::Braided)
    cv.draw(rect_ltrb(h.x - r - 3, h.y - r * 0.6f, h.x + r + 3, h.y + r * 0.55f, 10),
            shaded(k.hair, h.y - r, h.y + r), kUiInk, 2);
  // The ears come after the back hair and before the head, so they stand out from the hair while
  // the head covers their inner halves.
  for (float side : {-1.f, 1.f}) cv.draw(ellipse(h + Vec2{side * r, 2}, 6, 8), k.skin, kUiInk, 2);
  cv.draw(circle(h, r), shaded(k.skin, h.y - r, h.y + r, 0.14f), kUiInk, 2.5f);
  // The fringe is a slice of a circle one unit larger than the head, cut at half a radius above
  // the centre, so it follows the skull and ends above the eyes.
  if (!k.bald)
    cv.draw(intersect(circle(h, r + 1),
                      rect_ltrb(h.x - r - 2, h.y - r - 2, h.x + r + 2, h.y - r * 0.5f)),
            shaded(k.hair, h.y - r, h.y - r * 0.5f), kUiInk, 2);
  for (float side : {-1.f, 1.f}) {
    const Vec2 e = h + Vec2{side * r * 0.38f, -r * 0.05f};
    cv.draw(ellipse(e, 5, 5.5f), hex(0xffffff), kUiInk, 1.5f);
    cv.fill(circle(e + Vec2{0, 0.8f}, 2.6f), hex(0x2a2030));
    // Both highlights shift up and to the left, not mirrored, so the eyes appear lit from the same
    // side.
    cv.fill(circle(e + Vec2{-0.8f, -0.5f}, 0.9f), hex(0xffffff));
    // side flips the sign of the tilt, which makes the eyebrows mirror each other.
    cv.fill(rotated(rect(e + Vec2{0, -8.5f}, {6, 1.6f}, 1.5f), e, side * -8), darker(k.hair, 0.1f));
  }
  cv.draw(ellipse(h + Vec2{0, r * 0.18f}, 4.5f, 5.5f), darker(k.skin, 0.08f), kUiInk, 1.5f);
  // Angles from 40 to 140 degrees run through the lowest point of the circle, so the mouth curves
  // into a smile.
  cv.fill(polyline(arc_points(h + Vec2{0, r * 0.25f}, r * 0.3f, 40, 140, 8), 1.3f),
          darker(k.skin, 0.55f));
  for (float side : {-1.f, 1.f})
    cv.fill(circle(h + Vec2{side * r * 0.55f, r * 0.3f}, 4), hex(0xff7a7a, 0.3f));
  // The beard must follow the mouth and cheeks it partly covers, and the hat goes last to hide the
  // top of the fringe.
  beard(cv, k, h, r);
  hat(cv, k, h, r);
}

}  // namespace

void add_king_sprites(std::vector<SpriteJob>& out) {
  // i is captured by value because the loop variable is gone when the job runs; the table itself
  // is static and can be read later. The count must match the table's size.
  for (int i = 0; i < 9; ++i)
    out.push_back({"ui/king" + std::to_string(i + 1), 160, 160,
                   [i](Canvas& cv) { portrait(cv, kKings[i]); }});
}

}  // namespace lk::gen
