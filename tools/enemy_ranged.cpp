// Ranged enemies: the dark archer and five robed casters whose orbs match their spells.
#include "enemies.hpp"
#include "gear.hpp"
#include "items.hpp"

namespace lk::gen {

namespace {

constexpr Color kPale = hex(0xb9a9b7);

// Starts from base_pose() and changes only the front arm and the bow. The attack frames set the
// arm outright, straight and close to level. The other frames add 22 to the swing already there,
// so the arm keeps moving with the walk: -20 becomes 2 in Walk0 and 35 becomes 57 in Walk1.
Pose bow_pose(Frame f) {
  Pose p = base_pose(f);
  if (f == Frame::Attack0 || f == Frame::Attack1) {
    p.arm_f = 84;
    p.elbow_f = 0;
    p.item_f = -4;
  } else {
    p.arm_f += 22;
    p.elbow_f = 35;
    p.item_f = -12;
  }
  return p;
}

// Fixes the back arm's two attack angles, which leaves the one-argument form that figure() takes
// as its pose.
Pose cast_pose(Frame f) {
  return staff_cast_pose(f, 70, 85);
}

struct CasterLook {
  Color robe;
  Color trim;
};

// The default serves kind 5 and any number without a case. headwear() and spell_color() switch on
// the same number, so a new kind needs its own case in all three to look distinct.
CasterLook caster_look(int kind) {
  switch (kind) {
    case 1:
      return {hex(0x8a2323), hex(0xe0a040)};
    case 2:
      return {hex(0x5b2a8c), hex(0xd9b8ff)};
    case 3:
      return {hex(0x5b5e68), hex(0x9ad860)};
    case 4:
      return {hex(0x3e4a6a), hex(0xbfefff)};
    default:
      return {hex(0x3a1e40), hex(0xff6a8a)};
  }
}

void headwear(Canvas& cv, int kind, Vec2 c, float r, const CasterLook& look) {
  switch (kind) {
    case 2:
      // The horns are drawn before the hood so that its cloth covers their roots. Both tips have a
      // negative x offset from the root, so the pair leans back instead of mirroring.
      for (float side : {-1.f, 1.f}) {
        const Vec2 root = c + Vec2{side * r * 0.5f - 2, -r * 0.7f};
        cv.draw(
            polyline({root, root + Vec2{side * 6 - 2, -8}, root + Vec2{side * 3 - 5, -15}}, 2.2f),
            hex(0xe8dcc4), kInk, 1.2f);
      }
      hood(cv, c, r, look.robe, 6);
      break;
    case 3:
      hood(cv, c, r, look.robe, 10);
      // A bone mask over the face.
      cv.draw(ellipse(c + Vec2{r * 0.5f, r * 0.15f}, r * 0.48f, r * 0.6f), hex(0xe9e2cf), kInk,
              1.2f);
      cv.fill(circle(c + Vec2{r * 0.62f, 0}, r * 0.16f), hex(0x1a1216));
      cv.glow(circle(c + Vec2{r * 0.62f, 0}, 1), alpha(spell_color(3), 0.9f), 4);
      break;
    case 4: {
      // This kind gets no hood, so the head stays bare under the brim. With r = 16 the point sits
      // 12.8 behind the head's centre and 38.4 above it.
      const Shape hat = polygon({c + Vec2{-r * 1.05f, -r * 0.35f}, c + Vec2{-r * 0.8f, -r * 2.4f},
                                 c + Vec2{r * 1.0f, -r * 0.35f}});
      cv.draw(hat, shaded(look.robe, c.y - r * 2.4f, c.y), kInk, kLine);
      cv.draw(rect(c + Vec2{0, -r * 0.4f}, {r * 1.25f, 2.4f}, 1.5f), look.trim, kInk, 1.0f);
      break;
    }
    case 5:
      hood(cv, c, r, look.robe, 8);
      for (int i = 0; i < 5; ++i) {
        // The spikes stand at angles from -150 to -30, with i = 2 straight up. Each tip points
        // along its own angle and the base corners lie 90 degrees to either side. At r = 16 a
        // spike starts 17 from the centre, ends at 24 and is 5 wide.
        const Vec2 base = c + dir(-150.f + i * 30.f) * (r + 1);
        cv.draw(polygon({base + dir(-60.f + i * 30.f) * 2.5f, base + dir(-150.f + i * 30.f) * 7.f,
                         base + dir(-240.f + i * 30.f) * 2.5f}),
                hex(0x2a2030), kInk, 1.0f);
      }
      break;
    default:
      hood(cv, c, r, look.robe, 9);
      break;
  }
}

}  // namespace

// Colours the staff orb, the casting flash, the eyes and the mask's glow, so a change here keeps
// them matched.
Color spell_color(int kind) {
  switch (kind) {
    case 1:
      return hex(0xff7a1a);
    case 2:
      return hex(0xc158ff);
    case 3:
      return hex(0x86ff3a);
    case 4:
      return hex(0x6fe3ff);
    default:
      return hex(0xff2e63);
  }
}

void draw_enemy_archer(Canvas& cv, Frame f) {
  Body b;
  const Color cloak = hex(0x8e2430);
  const Color leather = hex(0x4a3030);
  const Color pants = hex(0x3b3340);
  // Level 2 gets the highlight from chest_plate() but neither the trim line nor the gem, which
  // start at levels 3 and 4.
  const Tier iron{2, hex(0x70747e), hex(0x3d4048), hex(0xff3b3b), 1};
  figure(cv, b, f, bow_pose, [&](Canvas& c, const Joints& j, Frame fr) {
    const bool aiming = fr == Frame::Attack0 || fr == Frame::Attack1;
    const float pull = fr == Frame::Attack0 ? 1.f : 0.f;
    const float size = 22;
    leg(c, b, j.hip + Vec2{-3, 0}, j.foot_b, darker(pants, 0.2f), hex(0x231c22));
    Vec2 hand_b = j.hand_b, elbow_b = j.elbow_b;
    if (aiming) {
      const Vec2 aim = dir(j.pose.item_f);
      // Places the string hand behind the front hand along the aim line. At full pull the gap is
      // 22 * 0.35 + 22 * 0.55 + 1 = 20.8 units. Attack1 replaces this with a spot just behind the
      // shoulder, since the string has been let go.
      hand_b = j.hand_f - aim * (size * 0.35f + pull * size * 0.55f + 1) + Vec2{0, 1};
      if (fr == Frame::Attack1) hand_b = j.shoulder_b + Vec2{-9, -3};
      elbow_b = elbow_for(j.shoulder_b, hand_b, b.arm_len, -1);
    } else {
      // Drawing order is depth: at rest this arm goes under the cape and body, but while aiming it
      // waits until the end so that it lies over the chest, bow and arrow.
      arm(c, b, j.shoulder_b, elbow_b, hand_b, darker(leather, 0.2f), kPale);
    }
    cape(c, j, 34, 22, darker(cloak, 0.15f), hex(0x3a1418), fr == Frame::Walk0 ? 6.f : 2.f);
    torso(c, b, j, leather);
    chest_plate(c, b, j, iron);
    belt(c, b, j, hex(0x2a2024), hex(0x9a9ea6));
    leg(c, b, j.hip + Vec2{2, 0}, j.foot_f, pants, hex(0x2c2329));
    head(c, j, b.head_r, kPale, hex(0xff3b30));
    hood(c, j.head, b.head_r, cloak, 11);
    arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, leather, kPale);
    bow(c, j.hand_f, j.pose.item_f, size, hex(0x3f2426), hex(0x8a8f99), pull);
    if (fr == Frame::Attack0)
      arrow(c, hand_b, j.pose.item_f, 30, hex(0x3a2a24), hex(0x6b707a), hex(0x2a1a1e));
    if (aiming) arm(c, b, j.shoulder_b, elbow_b, hand_b, darker(leather, 0.1f), kPale);
  });
}

void draw_caster(Canvas& cv, int kind, Frame f) {
  Body b;
  b.hip_w = 14;
  b.scale = 1.04f;
  const CasterLook look = caster_look(kind);
  const Color orb_c = spell_color(kind);
  figure(cv, b, f, cast_pose, [&](Canvas& c, const Joints& j, Frame fr) {
    leg(c, b, j.hip, j.foot_b, darker(look.robe, 0.4f), hex(0x2a2024));
    leg(c, b, j.hip, j.foot_f, darker(look.robe, 0.3f), hex(0x32262a));
    arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(look.robe, 0.2f), kPale);
    if (fr == Frame::Attack1) c.glow(circle(j.hand_b, 2), alpha(orb_c, 0.8f), 7);
    const float sway = fr == Frame::Walk0 ? 3.f : (fr == Frame::Walk1 ? -3.f : 0.f);
    // The hem stops 6 units above the ground so that the boots show. Its half-width is 21 at rest,
    // 21.9 in Walk0 and 20.1 in Walk1.
    robe(c, j.neck + Vec2{-1, 4}, b.chest_w - 4, b.ground - 6, b.hip_w + 7 + sway * 0.3f, look.robe,
         look.trim);
    torso(c, b, j, look.robe);
    c.fill(capsule(j.neck + Vec2{4, 2}, j.hip + Vec2{6, -2}, 1.6f), look.trim);
    belt(c, b, j, darker(look.robe, 0.5f), look.trim);
    head(c, j, b.head_r, kPale, orb_c);
    // Has to follow head(), because the hoods and the mask cover parts of it.
    headwear(c, kind, j.head, b.head_r, look);
    arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, look.robe, kPale);
    const float len = 46;
    const float orb_r = 7;
    staff(c, j.hand_f, j.pose.item_f, len, hex(0x3f2a26), orb_c, orb_r);
    if (fr == Frame::Attack1) {
      // The burst is centred 46 * 0.65 + 7 * 0.7 = 34.8 units from the hand along the staff. The
      // orb comes after the star so that it stays on top.
      const Vec2 tip = j.hand_f + dir(j.pose.item_f) * (len * 0.65f + orb_r * 0.7f);
      c.draw(star(tip, orb_r * 2.2f, orb_r * 0.8f, 8, 0), alpha(lighter(orb_c, 0.5f), 0.85f),
             alpha(orb_c, 0.6f), 1.5f);
      orb(c, tip, orb_r, orb_c);
    }
  });
}

}  // namespace lk::gen
