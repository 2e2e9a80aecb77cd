// Melee enemies: the goblin grunt, the brute, the armoured knight and the huge ogre.
#include "enemies.hpp"
#include "gear.hpp"
#include "items.hpp"

namespace lk::gen {

namespace {

// Raised weapon for the wind-up, brought down in front for the strike.
Pose smash_pose(Frame f) {
  // The base pose supplies everything not set below, including the lean and bob that hunched_pose
  // adds to. The rear arm is the same in every frame; the switch poses the front arm and its
  // weapon.
  Pose p = base_pose(f);
  p.arm_b = 25;
  p.elbow_b = 35;
  switch (f) {
    case Frame::Attack0:
      // Angles grow clockwise on screen before mirroring, so an item at -140 points up and behind
      // the figure. The strike's 20 points ahead and slightly down, a swing of 160 degrees between
      // the two frames.
      p.arm_f = 160;
      p.elbow_f = 15;
      p.item_f = -140;
      break;
    case Frame::Attack1:
      p.arm_f = 95;
      p.elbow_f = 10;
      p.item_f = 20;
      break;
    case Frame::Death:
      // The weapon lies along the ground once the body has fallen.
      p.arm_f = 60;
      p.elbow_f = 10;
      p.item_f = 75;
      break;
    default:
      // Added rather than assigned, so any arm swing that base_pose gives these frames survives.
      p.arm_f += 15;
      p.elbow_f = 50;
      p.item_f = -55;
      break;
  }
  return p;
}

Pose hunched_pose(Frame f) {
  // The changes have to follow this call, since smash_pose assigns the wind-up angles that are
  // replaced here. The strike keeps its own angles, so the weapon now swings 170 degrees, from
  // -150 to 20.
  Pose p = smash_pose(f);
  p.lean += 12;
  p.bob += 1;
  if (f == Frame::Attack0) {
    p.arm_f = 140;
    p.item_f = -150;
  }
  return p;
}

void ears(Canvas& cv, Vec2 c, float r, Color skin) {
  // A single ear on the rear side, as figures face +x. With r = 15 its tip lies 26.25 behind and
  // 13.5 above the head centre. The root is inside the head circle, so drawing the ear before the
  // head hides the join.
  const Shape ear = polygon({c + Vec2{-r * 0.5f, -r * 0.35f}, c + Vec2{-r * 1.75f, -r * 0.9f},
                             c + Vec2{-r * 0.45f, r * 0.2f}});
  cv.draw(ear, shaded(skin, c.y - r, c.y), kInk, kLine);
  cv.fill(polygon({c + Vec2{-r * 0.6f, -r * 0.25f}, c + Vec2{-r * 1.4f, -r * 0.7f},
                   c + Vec2{-r * 0.55f, r * 0.05f}}),
          darker(skin, 0.25f));
}

void teeth(Canvas& cv, Vec2 c, float r, bool tusks) {
  // The mouth sits forward of and below the head centre: (8.25, 7.5) away for r = 15.
  const Vec2 m = c + Vec2{r * 0.55f, r * 0.5f};
  cv.draw(rect(m, {r * 0.32f, r * 0.1f}, 1), hex(0x3a1418), kInk, 1.0f);
  if (tusks) {
    // Tusks rise from the mouth and grow with the head, 6.75 high for r = 15. The small fangs in
    // the other branch hang down and have a fixed size.
    for (float dx : {-r * 0.25f, r * 0.3f})
      cv.draw(polygon({m + Vec2{dx - 2.2f, 0}, m + Vec2{dx, -r * 0.45f}, m + Vec2{dx + 2.2f, 0}}),
              hex(0xf3ead2), kInk, 1.0f);
  } else {
    for (float dx : {-r * 0.18f, r * 0.12f})
      cv.fill(polygon({m + Vec2{dx - 1.5f, -1}, m + Vec2{dx, 2}, m + Vec2{dx + 1.5f, -1}}),
              hex(0xf3ead2));
  }
}

void brow(Canvas& cv, Vec2 c, float r) {
  // The bar drops toward the front, from -0.32 r to -0.1 r along its lower edge, which gives a
  // scowl. It is drawn after the head, which would otherwise cover it.
  cv.fill(polygon({c + Vec2{r * 0.1f, -r * 0.32f}, c + Vec2{r * 0.85f, -r * 0.1f},
                   c + Vec2{r * 0.8f, -r * 0.22f}, c + Vec2{r * 0.15f, -r * 0.45f}}),
          kInk);
}

}  // namespace

void draw_grunt(Canvas& cv, Frame f) {
  Body b;
  b.head_r = 15;
  b.leg_len = 19;
  b.torso_h = 23;
  b.hip_w = 11;
  b.chest_w = 12;
  b.arm_len = 23;
  b.arm_w = 4.8f;
  b.leg_w = 5.5f;
  b.scale = 1.0f;
  const Color skin = hex(0x97a86a);
  const Color rag = hex(0xb8352d);
  // Later shapes cover earlier ones, so the order runs from the far side to the near side: rear
  // leg and arm, torso, front leg, head, then front arm and weapon. Moving a call changes what
  // overlaps what.
  figure(cv, b, f, hunched_pose, [&](Canvas& c, const Joints& j, Frame) {
    // The legs start 2 units either side of the hip, and the rear limbs use darker skin so they
    // read as further away.
    leg(c, b, j.hip + Vec2{-2, 0}, j.foot_b, darker(skin, 0.25f), hex(0x4a3a34));
    arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(skin, 0.2f), darker(skin, 0.2f));
    torso(c, b, j, rag);
    // The hem alternates between shallow and deep points to look torn. It goes on before the belt,
    // which is layered over it.
    c.fill(polygon({j.hip + Vec2{-11, -1}, j.hip + Vec2{11, -1}, j.hip + Vec2{8, 8},
                    j.hip + Vec2{3, 5}, j.hip + Vec2{-2, 9}, j.hip + Vec2{-7, 5},
                    j.hip + Vec2{-11, 8}}),
           darker(rag, 0.2f));
    belt(c, b, j, hex(0x4a3226), hex(0x8d8f94));
    leg(c, b, j.hip + Vec2{2, 0}, j.foot_f, skin, hex(0x55423a));
    ears(c, j.head, b.head_r, skin);
    head(c, j, b.head_r, skin, kEnemyEye);
    brow(c, j.head, b.head_r);
    c.draw(ellipse(j.head + Vec2{b.head_r * 1.0f, b.head_r * 0.15f}, b.head_r * 0.32f,
                   b.head_r * 0.22f),
           skin, kInk, kLine * 0.8f);
    teeth(c, j.head, b.head_r, false);
    arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, skin, skin);
    club(c, j.hand_f, j.pose.item_f, 26, 7, hex(0x8a5a2f), false);
  });
}

void draw_brute(Canvas& cv, Frame f) {
  Body b;
  b.head_r = 15;
  b.chest_w = 21;
  b.hip_w = 16;
  b.torso_h = 31;
  b.arm_len = 32;
  b.arm_w = 7.5f;
  b.leg_w = 8.5f;
  b.leg_len = 22;
  b.scale = 1.04f;
  const Color skin = hex(0x8f7ba0);
  const Color cloth = hex(0x9e2b2b);
  // The headband takes its metal colour from this tier and the shoulder plate is given the whole
  // tier, so the two pieces stay matched.
  const Tier iron{2, hex(0x6d7380), hex(0x3d4048), hex(0xff3b3b), 1};
  figure(cv, b, f, hunched_pose, [&](Canvas& c, const Joints& j, Frame) {
    leg(c, b, j.hip + Vec2{-4, 0}, j.foot_b, darker(skin, 0.25f), hex(0x3e302c));
    arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(skin, 0.2f), darker(skin, 0.2f));
    torso(c, b, j, skin);
    c.fill(ellipse(lerp(j.hip, j.neck, 0.62f) + Vec2{5, 0}, 9, 6),
           alpha(lighter(skin, 0.25f), 0.7f));
    // A strap running from behind the neck to the front of the hip. Its lower end is covered by
    // the cloth drawn next.
    c.draw(capsule(j.neck + Vec2{-8, 2}, j.hip + Vec2{10, -3}, 2.4f), hex(0x4a3226), kInk, 1.0f);
    c.draw(polygon({j.hip + Vec2{-15, -3}, j.hip + Vec2{15, -3}, j.hip + Vec2{11, 13},
                    j.hip + Vec2{-13, 12}}),
           shaded(cloth, j.hip.y - 3, j.hip.y + 13), kInk, kLine);
    belt(c, b, j, hex(0x3b2a22), hex(0xb0b4bb));
    leg(c, b, j.hip + Vec2{4, 0}, j.foot_f, skin, hex(0x45352f));
    head(c, j, b.head_r, skin, kEnemyEye);
    brow(c, j.head, b.head_r);
    teeth(c, j.head, b.head_r, true);
    // Spiked iron band across the brow.
    const Vec2 h = j.head;
    c.draw(rect(h + Vec2{-1, -b.head_r * 0.62f}, {b.head_r + 1, 2.6f}, 1.5f), iron.metal, kInk,
           1.1f);
    // For r = 15 the band's top edge is 11.9 above the head centre and the spikes start at 11.25,
    // so they overlap it with no gap. Their tips reach 20.25.
    for (float dx : {-9.f, -1.f, 7.f})
      c.draw(polygon({h + Vec2{dx - 2.5f, -b.head_r * 0.75f}, h + Vec2{dx, -b.head_r * 1.35f},
                      h + Vec2{dx + 2.5f, -b.head_r * 0.75f}}),
             hex(0xc6cad1), kInk, 1.0f);
    pauldron(c, j.shoulder_f, 10, iron);
    arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, skin, skin);
    club(c, j.hand_f, j.pose.item_f, 42, 11, hex(0x6b4427), true);
  });
}

void draw_enemy_knight(Canvas& cv, Frame f) {
  Body b;
  b.chest_w = 17;
  b.hip_w = 14;
  b.arm_w = 6;
  b.leg_w = 7;
  b.scale = 1.08f;
  const Tier dark{3, hex(0x6a7180), hex(0xc4323c), hex(0xff4040), 1.15f};
  const Color tabard = hex(0xa3202c);
  const Color plate = hex(0x596070);
  // Uses smash_pose directly, so the knight stands more upright than the hunched enemies and keeps
  // the full 160-degree raised arm.
  figure(cv, b, f, smash_pose, [&](Canvas& c, const Joints& j, Frame) {
    leg(c, b, j.hip + Vec2{-3, 0}, j.foot_b, darker(plate, 0.3f), darker(plate, 0.4f));
    arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(plate, 0.25f), darker(plate, 0.2f));
    torso(c, b, j, plate);
    const Vec2 top = lerp(j.hip, j.neck, 0.8f);
    c.draw(polygon({top + Vec2{-9, 0}, top + Vec2{9, 0}, j.hip + Vec2{8, 10}, j.hip + Vec2{0, 13},
                    j.hip + Vec2{-8, 10}}),
           shaded(tabard, top.y, j.hip.y + 12), kInk, kLine);
    c.draw(star(lerp(top, j.hip, 0.4f), 4.5f, 2, 4, 0), hex(0x1e1a22), kInk, 0.6f);
    belt(c, b, j, hex(0x2a2226), hex(0xc9ccd3));
    leg(c, b, j.hip + Vec2{3, 0}, j.foot_f, plate, darker(plate, 0.3f));
    // Closed great helm with a glowing slit.
    const Vec2 h = j.head;
    // The helmet takes the place of the usual head and eye calls and is sized from the radius Body
    // starts with, as this function does not set one.
    const float r = b.head_r;
    c.draw(taper(h + Vec2{0, r * 0.2f}, r * 0.95f, h + Vec2{0, -r * 0.45f}, r * 0.9f),
           linear(lighter(plate, 0.35f), h - Vec2{0, r}, darker(plate, 0.3f), h + Vec2{0, r}), kInk,
           kLine);
    c.draw(taper(h + Vec2{0, -r * 1.15f}, r * 0.35f, h + Vec2{-r * 1.5f, -r * 0.3f}, r * 0.2f),
           shaded(dark.trim, h.y - r * 1.4f, h.y), kInk, kLine);
    c.fill(rect(h + Vec2{r * 0.35f, -r * 0.05f}, {r * 0.6f, r * 0.09f}, 1), hex(0x140c10));
    // The glow goes down before the solid dot, so the bright core stays crisp on top of its halo.
    c.glow(circle(h + Vec2{r * 0.55f, -r * 0.05f}, 1.2f), alpha(hex(0xff3030), 0.9f), 4);
    c.fill(circle(h + Vec2{r * 0.55f, -r * 0.05f}, 1.4f), hex(0xff5a4a));
    for (int i = 0; i < 3; ++i)
      c.fill(circle(h + Vec2{r * 0.55f + i * 3.f, r * 0.4f}, 0.9f), hex(0x140c10));
    // The shield hangs on the rear hand but is drawn this late so that it lies in front of the
    // torso and helmet.
    shield(c, j.hand_b + Vec2{2, 2}, 15, dark, hex(0x7e1a24));
    pauldron(c, j.shoulder_f, 10, dark);
    arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, plate, lighter(plate, 0.1f));
    sword(c, j.hand_f, j.pose.item_f, 32, dark);
  });
}

void draw_ogre(Canvas& cv, Frame f) {
  Body b;
  b.head_r = 14;
  b.chest_w = 25;
  b.hip_w = 23;
  b.torso_h = 33;
  b.arm_len = 35;
  b.arm_w = 9.5f;
  b.leg_w = 10;
  b.leg_len = 22;
  b.scale = 1.18f;
  const Color skin = hex(0xa48a9c);
  const Color cloth = hex(0x5e2a6e);
  figure(cv, b, f, hunched_pose, [&](Canvas& c, const Joints& j, Frame) {
    leg(c, b, j.hip + Vec2{-5, 0}, j.foot_b, darker(skin, 0.25f), hex(0x3e302c));
    arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(skin, 0.2f), darker(skin, 0.2f));
    torso(c, b, j, skin);
    // The belly is centred 35% of the way from hip to neck and pushed 7 units forward, so it
    // bulges ahead of the chest.
    const Vec2 belly = lerp(j.hip, j.neck, 0.35f) + Vec2{7, 0};
    c.draw(ellipse(belly, 19, 16), shaded(lighter(skin, 0.18f), belly.y - 16, belly.y + 16), kInk,
           kLine);
    c.fill(circle(belly + Vec2{3, 3}, 1.4f), darker(skin, 0.4f));
    c.draw(polygon({j.hip + Vec2{-20, -2}, j.hip + Vec2{19, -2}, j.hip + Vec2{14, 15},
                    j.hip + Vec2{2, 11}, j.hip + Vec2{-9, 16}, j.hip + Vec2{-18, 12}}),
           shaded(cloth, j.hip.y, j.hip.y + 15), kInk, kLine);
    // Spans 4 above to 2 below the hip, which hides the top edge of the cloth at 2 above.
    c.draw(rect(j.hip + Vec2{0, -1}, {20, 3}, 1.5f), hex(0x4a3226), kInk, 1.1f);
    leg(c, b, j.hip + Vec2{5, 0}, j.foot_f, skin, hex(0x45352f));
    const Vec2 h = j.head + Vec2{4, 4};
    // head reads its position from the joints, which are const here, so a copy carries the head
    // moved 4 forward and 4 down. brow, teeth and the hair tuft must use the same h or they would
    // drift off the face.
    Joints hj = j;
    hj.head = h;
    head(c, hj, b.head_r, skin, kEnemyEye);
    brow(c, h, b.head_r);
    teeth(c, h, b.head_r, true);
    c.draw(polyline({h + Vec2{-6, -b.head_r + 1}, h + Vec2{-3, -b.head_r - 4},
                     h + Vec2{0, -b.head_r + 1}},
                    1.2f),
           hex(0x3a2a30), kInk, 0.6f);
    arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, skin, skin);
    club(c, j.hand_f, j.pose.item_f, 54, 15, hex(0x6e4a2e), false);
    // Moves the origin to the hand and turns x along the weapon, so the iron bands sit 26 and 40
    // units out at any swing angle. Their half-height grows from 11.08 to 12.2 to follow a
    // widening club. The pop restores the figure's own transform.
    c.push();
    c.translate(j.hand_f);
    c.rotate(j.pose.item_f);
    for (float x : {26.f, 40.f})
      c.draw(rect({x, 0}, {2, 9 + x * 0.08f}, 1), hex(0x7d828c), kInk, 1.0f);
    c.pop();
  });
}

}  // namespace lk::gen
