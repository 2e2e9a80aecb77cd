// Archer: green ranger with a bow and a quiver; the bow grows and gilds with the level.
#include "gear.hpp"
#include "items.hpp"
#include "units.hpp"

namespace lk::gen {

namespace {

// Draws the archer for one level and frame. draw_archer picks colours from the level, then hands
// figure a pose function and a painting callback that works from the resulting joints. The
// callback refers to the function's locals, so it is valid only during that call. It paints from
// the far side to the near side, except that the string arm goes last while aiming.
Pose archer_pose(Frame f) {
  Pose p = base_pose(f);
  switch (f) {
    case Frame::Attack0:
    case Frame::Attack1:
      p.arm_f = 84;
      p.elbow_f = 0;
      p.item_f = -4;
      p.lean = f == Frame::Attack0 ? -4 : 2;
      break;
    // The arm angle is added to the base pose, keeping that frame's own arm position, while elbow
    // and bow are set outright.
    default:
      p.arm_f += 22;
      p.elbow_f = 35;
      p.item_f = -12;
      break;
  }
  return p;
}

void quiver(Canvas& cv, const Joints& j, const Tier& t) {
  const Vec2 top = j.neck + Vec2{-10, -2};
  const Vec2 bot = j.hip + Vec2{-12, -4};
  for (int i = 0; i < 3; ++i) {
    // The tips fan out 3 pixels apart, with the middle one 2 lower. They are painted before the
    // tube so that it stays in front.
    const Vec2 tip = top + Vec2{-3.f + i * 3.f, -7.f + (i % 2) * 2.f};
    cv.draw(polygon({tip + Vec2{-2.2f, 0}, tip + Vec2{0, -4}, tip + Vec2{2.2f, 0}}),
            t.level >= 3 ? hex(0xffffff) : hex(0xe6ddc8), kInk, 1.0f);
  }
  cv.draw(taper(top, 5, bot, 4), shaded(t.level >= 3 ? hex(0x5b3a1e) : kLeather, top.y, bot.y),
          kInk, kLine);
  cv.fill(intersect(taper(top, 5, bot, 4), rect(top + Vec2{0, 3}, {8, 1.6f})), t.trim);
}

}  // namespace

void draw_archer(Canvas& cv, int level, Frame f) {
  const Tier t = tier(level);
  Body b;
  const Color tunic = level == 4 ? hex(0x2f9e57) : hex(0x3fa54b);
  const Color hood_c = level == 4 ? hex(0x7b3fc4) : (level == 3 ? hex(0x2e7d3a) : hex(0x2f8a3b));
  const Color pants = hex(0x5a4630);
  const Color wood = level >= 3 ? hex(0x9b5b2a) : hex(0x8a5a2b);
  figure(
      cv, b, f, archer_pose,
      [&](Canvas& c, const Joints& j, Frame fr) {
        const bool aiming = fr == Frame::Attack0 || fr == Frame::Attack1;
        const float pull = fr == Frame::Attack0 ? 1.f : 0.f;
        // The bow and the string hand's distance both depend on this size; changing only one would
        // part the hand from the string.
        const float size = 16.f + 2.5f * level;
        quiver(c, j, t);
        leg(c, b, j.hip + Vec2{-3, 0}, j.foot_b, darker(pants, 0.2f), darker(kLeather, 0.2f));
        Vec2 hand_b = j.hand_b;
        Vec2 elbow_b = j.elbow_b;
        if (aiming) {
          const Vec2 aim = dir(j.pose.item_f);
          // The string hand lies behind the bow hand along the aim. At level 4 the size is 26, so
          // a full draw puts it 9.1 + 14.3 + 1 = 24.4 back.
          hand_b = j.hand_f - aim * (size * 0.35f + pull * size * 0.55f + 1) + Vec2{0, 1};
          // After the release the hand flies back beside the shoulder, replacing the position just
          // computed.
          if (fr == Frame::Attack1) hand_b = j.shoulder_b + Vec2{-9, -3};
          // The hand has left its posed place, so the elbow has to be solved again to match.
          elbow_b = elbow_for(j.shoulder_b, hand_b, b.arm_len, -1);
        }
        if (!aiming) arm(c, b, j.shoulder_b, elbow_b, hand_b, darker(tunic, 0.2f), kSkin);
        torso(c, b, j, tunic);
        if (level >= 2) chest_plate(c, b, j, t);
        belt(c, b, j, kLeather, level >= 3 ? t.trim : hex(0xb9b1a0));
        leg(c, b, j.hip + Vec2{2, 0}, j.foot_f, pants, kLeather);
        head(c, j, b.head_r, kSkin);
        hood(c, j.head, b.head_r, hood_c, 6 + level);
        if (level >= 3)
          c.stroke(ring(j.head + Vec2{-b.head_r * 0.1f, 0}, b.head_r + 1.5f, 0.1f), t.trim, 1.4f);
        if (level == 4) crown(c, j.head + Vec2{0, -b.head_r * 0.85f}, 11, 6, t.trim, t.gem);
        if (level >= 2) pauldron(c, j.shoulder_f, 5.5f + level, t);
        arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, tunic, level == 1 ? kSkin : kLeather);
        bow(c, j.hand_f, j.pose.item_f, size, wood, t.trim, pull);
        if (fr == Frame::Attack0) {
          const Vec2 aim = dir(j.pose.item_f);
          const float len = 30 * t.weapon;
          // The glow goes down before the arrow, which would otherwise be washed over. Both start
          // at the string hand.
          if (level == 4)
            c.glow(capsule(hand_b, hand_b + aim * len, 1), alpha(hex(0x9ff3ff), 0.9f), 5);
          arrow(c, hand_b, j.pose.item_f, len, hex(0xc89a5a), blade_color(t),
                level >= 3 ? hex(0xffffff) : hex(0xd94c3c));
        }
        // Painted last so that the drawing arm crosses in front of chest and bow; at rest it was
        // already painted behind the torso.
        if (aiming) arm(c, b, j.shoulder_b, elbow_b, hand_b, darker(tunic, 0.1f), kSkin);
      },
      level == 4 ? kRoyalGlow : Color{0, 0, 0, 0});
}

}  // namespace lk::gen
