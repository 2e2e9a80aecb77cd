// Fairy: a small flying figure with gauzy wings and a star wand.
#include "gear.hpp"
#include "items.hpp"
#include "units.hpp"

namespace lk::gen {

namespace {

// Draws the fairy as a small body with wings, a petal skirt and a wand. Unlike the walking units,
// its pose starts from a plain Pose, so fields that a frame leaves alone keep their defaults, and
// both legs hang at fixed angles. draw_fairy sets the body and colours, and figure feeds the posed
// joints to the painting callback, which lays the wings down first and the wand last.
Pose fairy_pose(Frame f) {
  Pose p;
  p.leg_f = 18;
  p.leg_b = 8;
  p.arm_b = -20;
  p.elbow_b = 30;
  switch (f) {
    case Frame::Walk0:
      p.bob = -3;
      p.arm_f = 40;
      p.item_f = -60;
      break;
    case Frame::Walk1:
      p.bob = 2;
      p.arm_f = 50;
      p.item_f = -50;
      break;
    case Frame::Attack0:
      p.arm_f = 155;
      p.elbow_f = 10;
      p.item_f = -130;
      p.lean = -8;
      break;
    case Frame::Attack1:
      p.arm_f = 95;
      p.elbow_f = 0;
      p.item_f = -5;
      p.lean = 8;
      break;
    default:
      p.arm_f = 45;
      p.elbow_f = 30;
      p.item_f = -60;
      break;
  }
  return p;
}

// The two walking frames lie 44 degrees apart, and alternating them makes the wings beat.
float wing_angle(Frame f) {
  switch (f) {
    case Frame::Walk0:
      return -32;
    case Frame::Walk1:
      return 12;
    case Frame::Death:
      return 35;
    default:
      return -12;
  }
}

// Paints a large wing and one at 0.7 of its size, both reaching backwards from the root. With deg
// at -32 they are turned to -57 and -2.
void wings(Canvas& cv, Vec2 root, float deg, Color tint, float size) {
  const Color fill = alpha(lighter(tint, 0.55f), 0.55f);
  const Color edge = alpha(darker(tint, 0.2f), 0.95f);
  for (int pair = 0; pair < 2; ++pair) {
    const float k = pair == 0 ? 1.f : 0.7f;
    const float a = deg + (pair == 0 ? -25.f : 30.f);
    // The centre is 0.55 of the size away and the half-length is 0.6, so each wing passes slightly
    // beyond the root and stays attached. At level 1 the size is 33, giving 18.15 against 19.8.
    const Vec2 c = root + dir(180 + a) * (size * 0.55f * k);
    // Turning the ellipse about its own centre by the same angle points its long axis at the root.
    const Shape w = rotated(ellipse(c, size * 0.6f * k, size * 0.3f * k), c, a);
    cv.draw(w, fill, edge, 1.6f);
    cv.fill(polyline({root, c + dir(180 + a) * (size * 0.3f * k)}, 0.6f), alpha(edge, 0.6f));
  }
}

}  // namespace

void draw_fairy(Canvas& cv, int level, Frame f) {
  const Tier t = tier(level);
  Body b;
  b.ground = 100;
  b.leg_len = 15;
  b.leg_w = 3.6f;
  b.torso_h = 21;
  b.hip_w = 8;
  b.chest_w = 8.5f;
  b.head_r = 14;
  b.arm_len = 19;
  b.arm_w = 3.6f;
  b.scale = 1.05f;
  const Color dress = level == 4 ? hex(0x8a4fd8) : (level == 3 ? hex(0x1fb58f) : hex(0x3cc46a));
  const Color wing_c = level == 4 ? hex(0xffc4f4) : (level >= 2 ? hex(0x8ff0ff) : hex(0xb8ffd8));
  const Color hair_c = level >= 3 ? hex(0xffd65a) : hex(0xf0a84a);
  const Color sparkle = level == 4 ? hex(0xff9cf0) : hex(0xfff27a);
  figure(
      cv, b, f, fairy_pose,
      [&](Canvas& c, const Joints& j, Frame fr) {
        // Testing the outer f keeps the drooping wings for a death sprite whatever frame the
        // callback is given.
        wings(c, j.neck + Vec2{-3, 5}, wing_angle(f == Frame::Death ? Frame::Death : fr), wing_c,
              30 + level * 3);
        leg(c, b, j.hip, j.foot_b, darker(kSkin, 0.1f), darker(dress, 0.3f));
        arm(c, b, j.shoulder_b, j.elbow_b, j.hand_b, darker(kSkin, 0.1f), kSkin);
        leg(c, b, j.hip, j.foot_f, kSkin, darker(dress, 0.2f));
        torso(c, b, j, dress);
        // Petal skirt.
        const Vec2 hip = j.hip + Vec2{0, -2};
        // The hem alternates between long and short points, 9, 6, 11, 6 and 9 below the hip, to
        // form the petals. It covers the tops of the legs, so it follows them.
        c.draw(polygon({hip + Vec2{-9, -4}, hip + Vec2{9, -4}, hip + Vec2{15, 9}, hip + Vec2{6, 6},
                        hip + Vec2{0, 11}, hip + Vec2{-6, 6}, hip + Vec2{-15, 9}}),
               shaded(dress, hip.y - 4, hip.y + 10), kInk, kLine);
        if (level >= 2) c.fill(capsule(hip + Vec2{-8, -3}, hip + Vec2{8, -3}, 1.3f), t.trim);
        head(c, j, b.head_r, kSkin);
        hair(c, j.head, b.head_r, hair_c);
        if (level >= 3)
          crown(c, j.head + Vec2{-1, -b.head_r * 0.85f}, 12, 6 + level, t.trim, t.gem);
        arm(c, b, j.shoulder_f, j.elbow_f, j.hand_f, kSkin, kSkin);
        const float len = 16 + level * 2;
        // Until the matching pop, the hand is the origin and x runs along the wand. Without that
        // pop the sparks below would be moved and turned too.
        c.push();
        c.translate(j.hand_f);
        c.rotate(j.pose.item_f);
        c.draw(capsule({-3, 0}, {len, 0}, 1.3f), level >= 3 ? t.trim : hex(0xe8e0d0), kInk, 1.2f);
        const float sr = 4.5f + level;
        // Level 4 glows in every frame, lower levels only when attacking. The radius at level 1 is
        // 8.25, or 13.75 on the strike.
        if (fr == Frame::Attack0 || fr == Frame::Attack1 || level == 4)
          c.glow(circle({len + 2, 0}, sr * 0.6f), alpha(sparkle, 0.8f),
                 sr * (fr == Frame::Attack1 ? 2.5f : 1.5f));
        // Subtracting the wand's angle cancels the rotation, so the star keeps one point upright:
        // -60 for the wand and -30 here add up to -90.
        c.draw(star({len + 2, 0}, sr, sr * 0.45f, 5, -90 - j.pose.item_f), sparkle, kInk, 1.2f);
        c.pop();
        if (fr == Frame::Attack1) {
          // The tip is worked out again in figure coordinates, as the wand's own frame is gone. It
          // must use the same len + 2 as the star.
          const Vec2 tip = j.hand_f + dir(j.pose.item_f) * (len + 2);
          for (int i = 0; i < 4; ++i) {
            // Four sparks fan out at -50, -17, 16 and 49 degrees, alternately 12 and 17 pixels
            // away, regardless of the wand's angle.
            const Vec2 p = tip + dir(-50.f + i * 33.f) * (12.f + (i % 2) * 5.f);
            c.fill(star(p, 3.5f, 1.3f, 4, 0), alpha(sparkle, 0.9f));
          }
        }
      },
      level == 4 ? hex(0xffb8f2, 0.9f) : Color{0, 0, 0, 0});
}

}  // namespace lk::gen
