// Assassin: slim, hooded and masked, a dagger in each hand, crouched forward.
#include "gear.hpp"
#include "items.hpp"
#include "units.hpp"

namespace lk::gen {

namespace {

// Draws the assassin from a crouched pose and a narrow body. draw_assassin sets the proportions
// and level colours, then figure applies the pose function and runs the painting callback on the
// joints. The far leg, arm and dagger are painted first, then torso and head, and the near arm and
// dagger last.
Pose assassin_pose(Frame f) {
  Pose p = base_pose(f);
  // The attack frames assign their own lean, so this addition lasts only in the default branch.
  // The bob of 2 below is kept in every frame.
  p.lean += 10;
  p.bob += 2;
  switch (f) {
    case Frame::Attack0:
      p.arm_f = 150;
      p.elbow_f = 30;
      p.item_f = -160;
      p.arm_b = -40;
      p.elbow_b = 60;
      p.item_b = 150;
      p.lean = 0;
      break;
    // The lunge sets both legs as well as the arms, whereas the other branches leave the legs as
    // base_pose made them.
    case Frame::Attack1:
      p.arm_f = 95;
      p.elbow_f = -5;
      p.item_f = 5;
      p.arm_b = 75;
      p.elbow_b = 10;
      p.item_b = 20;
      p.lean = 22;
      p.leg_f = 38;
      p.leg_b = -30;
      break;
    default:
      p.arm_f += 35;
      p.elbow_f = 45;
      p.item_f = 25;
      p.arm_b += 20;
      p.elbow_b = 60;
      p.item_b = 40;
      break;
  }
  return p;
}

}  // namespace

void draw_assassin(Canvas& cv, int level, Frame f) {
  const Tier t = tier(level);
  Body b;
  // These proportions have to be in place before figure is called, since it receives the body
  // along with the pose function.
  b.chest_w = 11.5f;
  b.hip_w = 9.5f;
  b.arm_w = 4.5f;
  b.leg_w = 5.5f;
  b.head_r = 15;
  b.leg_len = 26;
  const Color cloth = level == 4 ? hex(0x4b2a7a) : (level == 3 ? hex(0x1f3d5c) : hex(0x2a5560));
  const Color dark = darker(cloth, 0.35f);
  // One colour serves both scarf and mask, so they read as the same cloth.
  const Color scarf = level == 4 ? t.trim : (level == 3 ? hex(0x2fb6a5) : hex(0x36a38e));
  figure(
      cv, b, f, assassin_pose,
      [&](Canvas& c, const Joints& j, Frame) {
        const float len = 17 * t.weapon;
        leg(c, b, j.hip + Vec2{-2, 0}, j.foot_b, darker(dark, 0.2f), hex(0x231c22));
        arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(cloth, 0.25f), dark);
        dagger(c, j.hand_b, j.pose.item_b, len, t);
        // The scarf trails behind the neck.
        c.draw(taper(j.neck + Vec2{-2, -2}, 3.5f, j.neck + Vec2{-18, 2}, 1.5f), scarf, kInk, kLine);
        torso(c, b, j, cloth);
        c.fill(capsule(j.neck + Vec2{-6, 2}, j.hip + Vec2{7, -3}, 1.8f), kLeather);
        if (level >= 2) chest_plate(c, b, j, t);
        belt(c, b, j, hex(0x2b2226), level >= 3 ? t.trim : hex(0x8d949c));
        leg(c, b, j.hip + Vec2{2, 0}, j.foot_f, dark, hex(0x2c2329));
        head(c, j, b.head_r, kSkin);
        // Mask over the lower face.
        const Vec2 hc = j.head;
        // The mask is a disc 0.6 larger than the head, cut off above 0.28 of its radius, 4.2
        // pixels below centre for a radius of 15. The rectangle's other sides lie beyond the disc
        // and cut nothing. The hood comes afterwards and overlaps the mask.
        c.draw(intersect(circle(hc, b.head_r + 0.6f),
                         rect_ltrb(hc.x - 20, hc.y + b.head_r * 0.28f, hc.x + 20, hc.y + 20)),
               scarf, kInk, kLine * 0.8f);
        hood(c, hc, b.head_r, cloth, 10 + level * 2);
        // The trim ellipse would reach 18.75 pixels ahead of the head's centre; the clipping
        // circle ends it at 15.5.
        if (level >= 3)
          c.stroke(intersect(ellipse(hc + Vec2{b.head_r * 0.55f, b.head_r * 0.2f}, b.head_r * 0.7f,
                                     b.head_r * 0.86f),
                             circle(hc + Vec2{-b.head_r * 0.1f, 0}, b.head_r + 2.5f)),
                   t.trim, 1.6f);
        if (level == 4)
          c.draw(circle(hc + Vec2{-b.head_r * 0.2f, -b.head_r * 0.95f}, 2.6f), t.gem, kInk, 1.0f);
        if (level >= 2) pauldron(c, j.shoulder_f, 4.5f + level, t);
        arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, cloth, dark);
        dagger(c, j.hand_f, j.pose.item_f, len, t);
      },
      level == 4 ? kRoyalGlow : Color{0, 0, 0, 0});
}

}  // namespace lk::gen
