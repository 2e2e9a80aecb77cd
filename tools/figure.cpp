/*
 * Turns an animation frame into joint positions and draws a humanoid on them. figure() asks the
 * caller's pose function for angles, has solve() turn them into points, and passes those to the
 * caller's art callback inside a transform that sizes the body and lays it down for Death. The
 * callback then calls the part functions, which paint at once, so the order of its calls decides
 * what covers what. Nothing is kept between calls: the state lives in Body, Pose, Joints and the
 * canvas.
 */
#include "figure.hpp"

namespace lk::gen {

namespace {

// A limb direction: 0 down, 90 forward, 180 up.
Vec2 limb(float deg) {
  // Sine goes to x and cosine to y because y grows downwards: 0 gives (0, 1) and 90 gives (1, 0).
  return {std::sin(radians(deg)), std::cos(radians(deg))};
}

}  // namespace

const char* frame_suffix(Frame f) {
  switch (f) {
    case Frame::Idle:
      return "idle_0";
    case Frame::Walk0:
      return "walk_0";
    case Frame::Walk1:
      return "walk_1";
    case Frame::Attack0:
      return "attack_0";
    case Frame::Attack1:
      return "attack_1";
    case Frame::Death:
      return "death_0";
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn when a new
  // frame is missing above.
  return "";
}

// Builds the joints as a chain from the hip, so bob shifts the feet along with the rest. With the
// default body and no bob the hip is at y = 114 - 24 + 1 = 91. Lean tilts the torso and is added
// to the arm angles, but leaves the legs and the item angles alone.
Joints solve(const Body& b, const Pose& p) {
  Joints j;
  j.pose = p;
  j.hip = {b.x, b.ground - b.leg_len + 1 + p.bob};
  j.foot_f = j.hip + limb(p.leg_f) * b.leg_len;
  j.foot_b = j.hip + limb(p.leg_b) * b.leg_len;
  j.up = limb(180 - p.lean);
  j.neck = j.hip + j.up * b.torso_h;
  j.head = j.neck + j.up * (b.head_r * 0.75f) + Vec2{2, 0};
  const Vec2 sh = j.hip + j.up * (b.torso_h - b.arm_w - 1);
  j.shoulder_f = sh + Vec2{2, 0};
  j.shoulder_b = sh - Vec2{3, 0};
  const float half = b.arm_len / 2;
  j.elbow_f = j.shoulder_f + limb(p.arm_f + p.lean) * half;
  // The elbow angle is relative to the upper arm. In Idle the front upper arm hangs at 15 degrees
  // and the forearm at 15 + 25 = 40.
  j.hand_f = j.elbow_f + limb(p.arm_f + p.lean + p.elbow_f) * half;
  j.elbow_b = j.shoulder_b + limb(p.arm_b + p.lean) * half;
  j.hand_b = j.elbow_b + limb(p.arm_b + p.lean + p.elbow_b) * half;
  return j;
}

// Treats the arm as two equal halves, so the elbow lies on the line through the midpoint at right
// angles to the reach. For len 26 and a hand 10 away, h = sqrt(169 - 25) = 12. With the hand
// straight ahead, side 1 puts the elbow below and -1 above; other sizes would stretch the arm.
Vec2 elbow_for(Vec2 shoulder, Vec2 hand, float len, float side) {
  const Vec2 d = hand - shoulder;
  const float dist = length(d);
  const float half = len / 2;
  const Vec2 mid = lerp(shoulder, hand, 0.5f);
  // A hand out of reach would put a negative number under the root, and one on the shoulder would
  // divide by almost zero. Both get the midpoint.
  if (dist >= len || dist < 1e-3f) return mid;
  const float h = std::sqrt(half * half - dist * dist / 4);
  return mid + Vec2{-d.y / dist, d.x / dist} * (h * side);
}

// In the walk frames each arm swings against the leg on its side. The attack frames leave the arms
// at their defaults for the caller to set. Death shares the Idle stance because figure() tips the
// whole body over.
Pose base_pose(Frame f) {
  Pose p;
  switch (f) {
    case Frame::Idle:
    case Frame::Death:
      p.leg_f = 6;
      p.leg_b = -6;
      break;
    case Frame::Walk0:
      p.leg_f = 26;
      p.leg_b = -24;
      p.arm_f = -20;
      p.arm_b = 30;
      break;
    case Frame::Walk1:
      p.leg_f = -22;
      p.leg_b = 26;
      p.arm_f = 35;
      p.arm_b = -25;
      p.bob = -2.5f;
      break;
    case Frame::Attack0:
      p.leg_f = 14;
      p.leg_b = -12;
      p.lean = -6;
      break;
    case Frame::Attack1:
      p.leg_f = 28;
      p.leg_b = -20;
      p.lean = 10;
      p.bob = 1.5f;
      break;
  }
  return p;
}

Pose staff_cast_pose(Frame f, float back_windup, float back_strike) {
  Pose p = base_pose(f);
  p.leg_f *= 0.5f;
  p.leg_b *= 0.5f;
  switch (f) {
    case Frame::Attack0:
      p.arm_f = 140;
      p.elbow_f = 10;
      p.item_f = -108;
      p.arm_b = back_windup;
      break;
    case Frame::Attack1:
      p.arm_f = 85;
      p.elbow_f = -10;
      p.item_f = -62;
      p.arm_b = back_strike;
      p.elbow_b = 0;
      break;
    // Overwrites the front arm even while walking, so the staff is held steady and only the back
    // arm swings.
    default:
      p.arm_f = 38;
      p.elbow_f = 50;
      p.item_f = -92;
      break;
  }
  return p;
}

// Any level outside 1 to 3, including 0, gets the level 4 look.
Tier tier(int level) {
  switch (level) {
    case 1:
      return {1, hex(0xa06d3f), hex(0x6e4726), hex(0x8fd3ff), 1.0f};
    case 2:
      return {2, hex(0x9ea7b3), hex(0x5d6672), hex(0x7ee0ff), 1.1f};
    case 3:
      return {3, hex(0xdfe7f0), hex(0xf5c23a), hex(0x45c8ff), 1.2f};
    default:
      return {4, hex(0x8443cc), hex(0xffd447), hex(0xff5fd2), 1.32f};
  }
}

void leg(Canvas& cv, const Body& b, Vec2 hip, Vec2 foot, Color pants, Color boot) {
  cv.draw(taper(hip, b.leg_w, foot, b.leg_w * 0.85f), shaded(pants, hip.y, foot.y), kInk, kLine);
  const Vec2 toe = foot + Vec2{3.5f, -0.5f};
  cv.draw(ellipse(toe, b.leg_w + 1.5f, b.leg_w * 0.7f), shaded(boot, toe.y - 4, toe.y + 4), kInk,
          kLine);
}

void arm(Canvas& cv, const Body& b, Vec2 shoulder, Vec2 elbow, Vec2 hand, Color sleeve,
         Color hand_color) {
  // Joined into one shape so that no outline crosses the elbow.
  const Shape s = unite(taper(shoulder, b.arm_w, elbow, b.arm_w * 0.9f),
                        taper(elbow, b.arm_w * 0.9f, hand, b.arm_w * 0.75f));
  cv.draw(s, shaded(sleeve, shoulder.y - 6, hand.y + 6, 0.15f), kInk, kLine);
  cv.draw(circle(hand, b.arm_w * 0.85f), shaded(hand_color, hand.y - 4, hand.y + 4), kInk, kLine);
}

// Both ends are pulled inwards so that the rounded caps don't reach far past hip and neck.
// chest_plate() and belt() clip to this same shape, so a change here refits them too.
Shape torso_shape(const Body& b, const Joints& j) {
  const Vec2 lo = j.hip + j.up * (b.hip_w * 0.45f);
  const Vec2 hi = j.neck - j.up * (b.chest_w * 0.45f);
  return taper(lo, b.hip_w, hi, b.chest_w);
}

void torso(Canvas& cv, const Body& b, const Joints& j, Color cloth) {
  cv.draw(torso_shape(b, j), shaded(cloth, j.neck.y, j.hip.y + 6), kInk, kLine);
}

void head(Canvas& cv, const Joints& j, float r, Color skin, Color eye) {
  const Vec2 c = j.head;
  cv.draw(circle(c, r), shaded(skin, c.y - r, c.y + r, 0.15f), kInk, kLine);
  cv.draw(circle(c + Vec2{r * 0.95f, r * 0.12f}, r * 0.2f), skin, kInk, kLine * 0.8f);
  const Vec2 e = c + Vec2{r * 0.45f, r * 0.02f};
  cv.fill(ellipse(e, r * 0.13f, r * 0.2f), eye);
  cv.fill(circle(e + Vec2{r * 0.04f, -r * 0.07f}, r * 0.05f), hex(0xffffff));
  cv.fill(capsule(e + Vec2{-r * 0.18f, -r * 0.33f}, e + Vec2{r * 0.14f, -r * 0.3f}, r * 0.05f),
          darker(skin, 0.6f));
  cv.fill(capsule(c + Vec2{r * 0.45f, r * 0.5f}, c + Vec2{r * 0.72f, r * 0.44f}, r * 0.05f),
          darker(skin, 0.55f));
}

void robe(Canvas& cv, Vec2 top, float top_w, float hem_y, float hem_w, Color cloth, Color trim) {
  const Shape s = polygon({{top.x - top_w, top.y},
                           {top.x + top_w, top.y},
                           {top.x + hem_w, hem_y},
                           {top.x - hem_w, hem_y}});
  cv.draw(s, shaded(cloth, top.y, hem_y), kInk, kLine);
  // Clipping the band to the robe makes its ends follow the slanted sides. Both width arguments
  // are measured from the centre, so the robe is twice as wide.
  cv.fill(intersect(s, rect_ltrb(top.x - hem_w - 2, hem_y - 5, top.x + hem_w + 2, hem_y + 2)),
          trim);
}

void figure(Canvas& cv, const Body& b, Frame f, const std::function<Pose(Frame)>& pose,
            const FigureArt& art, Color glow) {
  cv.push();
  if (f == Frame::Death) {
    cv.translate({42, -2});
    cv.rotate_about({b.x - 20, b.ground}, -78);
  }
  // Moving the feet to the origin, scaling and moving back keeps the ground line fixed at any
  // size. The Death tilt is set up earlier and so acts on the body after it has been scaled.
  cv.translate({b.x, b.ground});
  cv.scale(b.scale);
  cv.translate({-b.x, -b.ground});
  const Joints j = solve(b, pose(f));
  // The halo is painted before the art so that it stays behind it. The default glow has zero alpha
  // and skips this.
  if (glow.a > 0 && f != Frame::Death) {
    const float top = j.head.y - b.head_r;
    cv.glow(ellipse({b.x, (top + b.ground) / 2}, b.head_r + 6, (b.ground - top) / 2),
            alpha(glow, glow.a * 0.55f), 16);
  }
  art(cv, j, f);
  cv.pop();
  // Takes no shape, so it has to wait until the art has been painted.
  if (f == Frame::Death) cv.desaturate(0.75f, 0.28f);
}

}  // namespace lk::gen
