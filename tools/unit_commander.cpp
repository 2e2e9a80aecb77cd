// Commander: the big one, with a cape, a war banner on his back hand and a sword.
#include "gear.hpp"
#include "items.hpp"
#include "units.hpp"

namespace lk::gen {

namespace {

// Draws the commander as a larger, broader body with a banner and cape behind him. draw_commander
// chooses colours and proportions, and figure turns the pose into joints for the painting
// callback. Painting runs from the banner and cape through the far limbs and torso to the near arm
// and sword, so the order of calls decides what hides what.
Pose commander_pose(Frame f) {
  Pose p = base_pose(f);
  // The banner arm is fixed before the switch and no branch moves it, so the pole stays steady in
  // every frame; only Attack1 tips it, from -96 to -88.
  p.arm_b = 30;
  p.elbow_b = 50;
  p.item_b = -96;
  switch (f) {
    case Frame::Attack0:
      p.arm_f = 150;
      p.elbow_f = 20;
      p.item_f = -128;
      break;
    case Frame::Attack1:
      p.arm_f = 105;
      p.elbow_f = 5;
      p.item_f = 12;
      p.item_b = -88;
      break;
    default:
      p.arm_f += 15;
      p.elbow_f = 60;
      p.item_f = -30;
      break;
  }
  return p;
}

}  // namespace

void draw_commander(Canvas& cv, int level, Frame f) {
  const Tier t = tier(level);
  Body b;
  b.chest_w = 18;
  b.hip_w = 14.5f;
  b.arm_w = 6.2f;
  b.leg_w = 7;
  b.torso_h = 31;
  b.scale = 1.1f;
  b.ground = 116;
  const Color tunic = level == 4 ? hex(0x2c46b0) : hex(0x2a62c9);
  const Color cape_c = level == 4 ? hex(0x7a35c8) : (level >= 2 ? hex(0x1f4fb0) : hex(0x2b6bd4));
  const Color flag = level == 4 ? hex(0x7a35c8) : hex(0x2f7ae0);
  const Color pants = hex(0x2b3660);
  // Level 1 wears leather boots and gloves; from level 2 both take the tier's metal.
  const Color boot = level == 1 ? kLeather : darker(t.metal, 0.2f);
  const Color glove = level == 1 ? kLeather : t.metal;
  figure(
      cv, b, f, commander_pose,
      [&](Canvas& c, const Joints& j, Frame fr) {
        // The cape swings 8 and 4 in the two walking frames and 2 in any other.
        const float sway = fr == Frame::Walk0 ? 8.f : (fr == Frame::Walk1 ? 4.f : 2.f);
        banner(c, j.hand_b, j.pose.item_b, 58 + level * 3, flag, t.trim,
               level >= 3 ? t.trim : hex(0xf2f2f2));
        cape(c, j, 46, 34, cape_c, level >= 2 ? t.trim : hex(0xd9b25a), sway);
        leg(c, b, j.hip + Vec2{-3, 0}, j.foot_b, darker(pants, 0.2f), darker(boot, 0.2f));
        arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(tunic, 0.2f), glove);
        torso(c, b, j, tunic);
        chest_plate(c, b, j, t);
        belt(c, b, j, kLeather, t.level >= 2 ? t.trim : hex(0xc9a24a));
        leg(c, b, j.hip + Vec2{3, 0}, j.foot_f, pants, boot);
        head(c, j, b.head_r, kSkin);
        // A moustache marks the veteran.
        c.draw(ellipse(j.head + Vec2{b.head_r * 0.6f, b.head_r * 0.42f}, 5, 2.2f), hex(0x6b4a2e),
               kInk, 1.0f);
        // At level 1 the helmet and pauldron borrow the second tier's look, while the chest plate
        // and sword keep their own.
        helmet(c, j.head, b.head_r, t.level == 1 ? tier(2) : t,
               level == 4 ? hex(0xffd447) : hex(0xe23b3b));
        // This plume must follow the helmet to lie on top of it. It runs back from above the head,
        // narrowing from 4 to 2.
        if (level == 1)
          c.draw(taper(j.head + Vec2{0, -b.head_r * 1.1f}, 4,
                       j.head + Vec2{-b.head_r, -b.head_r * 1.4f}, 2),
                 hex(0x2f7ae0), kInk, kLine);
        pauldron(c, j.shoulder_f, 8 + level, level == 1 ? tier(2) : t);
        arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, tunic, glove);
        sword(c, j.hand_f, j.pose.item_f, 28 * t.weapon, t);
      },
      level == 4 ? kRoyalGlow : Color{0, 0, 0, 0});
}

}  // namespace lk::gen
