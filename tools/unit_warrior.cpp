// Warrior: sword and shield, blue tunic, armour growing with the level.
#include "gear.hpp"
#include "items.hpp"
#include "units.hpp"

namespace lk::gen {

namespace {

// Starts from the shared base pose and overrides the arms. The attack frames set absolute angles,
// while the default case adds 12 to arm_f, so whatever value base_pose gave each other frame is
// kept and only shifted.
Pose warrior_pose(Frame f) {
  Pose p = base_pose(f);
  p.arm_b = 55;
  p.elbow_b = 40;
  switch (f) {
    case Frame::Attack0:
      p.arm_f = 165;
      p.elbow_f = 15;
      p.item_f = -150;
      p.arm_b = 35;
      break;
    case Frame::Attack1:
      p.arm_f = 100;
      p.elbow_f = 5;
      p.item_f = 8;
      p.arm_b = 30;
      break;
    default:
      p.arm_f += 12;
      p.elbow_f = 55;
      p.item_f = -42;
      break;
  }
  return p;
}

}  // namespace

void draw_warrior(Canvas& cv, int level, Frame f) {
  const Tier t = tier(level);
  Body b;
  b.chest_w = 15.5f + level * 0.5f;
  const Color tunic = level == 4 ? hex(0x2a4fc4) : hex(0x2f74d6);
  const Color pants = hex(0x2b3763);
  const Color boot = level == 1 ? kLeather : darker(t.metal, 0.15f);
  const Color glove = level == 1 ? kLeather : t.metal;
  figure(
      cv, b, f, warrior_pose,
      [&](Canvas& c, const Joints& j, Frame) {
        // Parts are painted back to front, so the order of these calls is the depth order: cape,
        // back leg and back arm lie under the torso, the shield covers body and helmet where they
        // overlap, and the front arm and sword come last. The frame argument is ignored because
        // the joints and j.pose already carry it; the sword takes its angle from item_f, set in
        // warrior_pose.
        if (level >= 3) cape(c, j, 40, 26, level == 4 ? hex(0x6a2fb0) : hex(0x2457b8), t.trim, 6);
        leg(c, b, j.hip + Vec2{-3, 0}, j.foot_b, darker(pants, 0.2f), darker(boot, 0.2f));
        arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(tunic, 0.2f), glove);
        torso(c, b, j, tunic);
        chest_plate(c, b, j, t);
        belt(c, b, j, kLeather, level >= 3 ? t.trim : hex(0xb9b1a0));
        leg(c, b, j.hip + Vec2{2, 0}, j.foot_f, pants, boot);
        head(c, j, b.head_r, kSkin);
        helmet(c, j.head, b.head_r, t, level == 4 ? hex(0xff4fa0) : hex(0x3d8bff));
        shield(c, j.hand_b + Vec2{2, 2}, 12 + level * 1.3f, t, hex(0x2f74d6));
        if (level >= 2) pauldron(c, j.shoulder_f, 7 + level, t);
        arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, tunic, glove);
        sword(c, j.hand_f, j.pose.item_f, 30 * t.weapon, t);
      },
      level == 4 ? kRoyalGlow : Color{0, 0, 0, 0});
}

}  // namespace lk::gen
