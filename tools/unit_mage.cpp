// Mage: long robe, pointed hat and a staff whose orb grows and brightens with the level.
#include "gear.hpp"
#include "items.hpp"
#include "units.hpp"

namespace lk::gen {

namespace {

// Draws the mage, whose pose comes entirely from the shared staff-casting helper. draw_mage
// derives robe, orb and trim from the level, and figure passes the posed joints to the painting
// callback. Legs go first so the robe hides them, the hat follows the head and beard, and the
// staff is painted after the near arm, with the casting flash on top.
Pose mage_pose(Frame f) {
  return staff_cast_pose(f, 60, 80);
}

void wizard_hat(Canvas& cv, Vec2 c, float r, Color cloth, const Tier& t) {
  // The hat grows with the level, from 1.62 head radii at level 1 to 1.98 at level 4. Half of this
  // also shifts the point backwards, so a taller hat leans further.
  const float tip = r * (1.5f + t.level * 0.12f);
  const Shape cone = polygon({{c.x - r * 0.85f, c.y - r * 0.45f},
                              {c.x - r * 0.35f - tip * 0.5f, c.y - r * 0.6f - tip},
                              {c.x + r * 0.85f, c.y - r * 0.45f}});
  cv.draw(cone, shaded(cloth, c.y - r - tip, c.y - r * 0.4f), kInk, kLine);
  cv.draw(ellipse({c.x, c.y - r * 0.45f}, r * 1.35f, r * 0.28f),
          shaded(cloth, c.y - r * 0.7f, c.y - r * 0.2f), kInk, kLine);
  // Clipping to the cone gives the band slanted ends. It is painted after the brim because its
  // lower edge overlaps the brim's top.
  cv.fill(intersect(cone, rect_ltrb(c.x - r * 2, c.y - r * 0.95f, c.x + r * 2, c.y - r * 0.62f)),
          t.trim);
  if (t.level >= 2)
    cv.draw(star({c.x - r * 0.05f, c.y - r * 1.25f}, r * 0.25f, r * 0.1f, 5),
            t.level >= 3 ? t.trim : hex(0xe8eef5), kInk, 0.9f);
}

}  // namespace

void draw_mage(Canvas& cv, int level, Frame f) {
  const Tier t = tier(level);
  Body b;
  b.hip_w = 14;
  b.scale = 1.04f;
  const Color robe_c = level == 4 ? hex(0x6c34b8) : (level == 3 ? hex(0x2446b5) : hex(0x3560d8));
  const Color trim = level == 1 ? hex(0x9fc4ff) : t.trim;
  const Color orb_c = level == 4 ? hex(0xff7af0) : (level == 3 ? hex(0x5ff0ff) : hex(0x69c8ff));
  const float orb_r = 4.5f + level * 1.1f;
  figure(
      cv, b, f, mage_pose,
      [&](Canvas& c, const Joints& j, Frame fr) {
        leg(c, b, j.hip, j.foot_b, darker(robe_c, 0.4f), hex(0x4b3326));
        leg(c, b, j.hip, j.foot_f, darker(robe_c, 0.3f), hex(0x5b3d2c));
        arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(robe_c, 0.2f), kSkin);
        const float sway = fr == Frame::Walk0 ? 3.f : (fr == Frame::Walk1 ? -3.f : 0.f);
        // The hem ends 6 above the ground line, leaving the feet in view. Walking changes the last
        // width from 20 to 20.9 or 19.1.
        robe(c, j.neck + Vec2{-1, 4}, b.chest_w - 4, b.ground - 6, b.hip_w + 6 + sway * 0.3f,
             robe_c, trim);
        torso(c, b, j, robe_c);
        c.fill(capsule(j.neck + Vec2{4, 2}, j.hip + Vec2{6, -2}, 1.6f), trim);
        belt(c, b, j, darker(robe_c, 0.45f), t.trim);
        head(c, j, b.head_r, kSkin);
        // The beard appears from level 3 and lengthens with the level, its point 14 below the chin
        // and then 15.
        if (level >= 3) {
          const Vec2 chin = j.head + Vec2{b.head_r * 0.35f, b.head_r * 0.55f};
          c.draw(polygon({chin + Vec2{-8, -3}, chin + Vec2{7, -2}, chin + Vec2{-1, 11.f + level}}),
                 hex(0xf4f1ea), kInk, kLine * 0.9f);
        }
        wizard_hat(c, j.head, b.head_r, robe_c, t);
        arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, robe_c, kSkin);
        const float len = 44 + level * 3;
        staff(c, j.hand_f, j.pose.item_f, len, level >= 3 ? hex(0x6e3b1a) : hex(0x8a5a2b), orb_c,
              orb_r);
        if (fr == Frame::Attack1) {
          // This has to land on the orb that staff has just drawn, so it reuses len and orb_r. At
          // level 1 it lies 30.55 + 3.92 = 34.47 from the hand.
          const Vec2 head_pos = j.hand_f + dir(j.pose.item_f) * (len * 0.65f + orb_r * 0.7f);
          c.draw(star(head_pos, orb_r * 2.2f, orb_r * 0.8f, 8, 0),
                 alpha(lighter(orb_c, 0.5f), 0.85f), alpha(orb_c, 0.6f), 1.5f);
          // The burst has covered the staff's orb, so the orb is painted again on top.
          orb(c, head_pos, orb_r, orb_c);
        }
      },
      level == 4 ? kRoyalGlow : Color{0, 0, 0, 0});
}

}  // namespace lk::gen
