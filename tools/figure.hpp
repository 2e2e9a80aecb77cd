// The shared humanoid rig: poses, joints and body parts for units and enemies.
// Figures are drawn facing +x in a 128-pixel design space with the feet on `Body::ground`.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "canvas.hpp"

namespace lk::gen {

constexpr Color kInk = hex(0x1d1626);
constexpr float kLine = 2.2f;

enum class Frame { Idle, Walk0, Walk1, Attack0, Attack1, Death };
constexpr std::array<Frame, 6> kFrames = {Frame::Idle,    Frame::Walk0,   Frame::Walk1,
                                          Frame::Attack0, Frame::Attack1, Frame::Death};
const char* frame_suffix(Frame f);

// Angles in degrees. Limbs: 0 hangs straight down, 90 points forward (+x), 180 straight up.
// Items: 0 points +x, -90 points up.
struct Pose {
  float bob = 0;  // + moves everything above the feet down
  float lean = 0;
  float leg_f = 0, leg_b = 0;
  float arm_f = 15, arm_b = -15;
  float elbow_f = 25, elbow_b = 25;
  float item_f = -60, item_b = -60;
};

struct Body {
  float x = 64;
  float ground = 114;
  float leg_len = 24;
  float leg_w = 6.5f;
  float torso_h = 30;
  float hip_w = 13;
  float chest_w = 15;
  float head_r = 16;
  float arm_len = 26;
  float arm_w = 5.5f;
  float scale = 1.12f;  // about the feet
};

struct Joints {
  Vec2 hip, neck, head, up;
  Vec2 foot_f, foot_b;
  Vec2 shoulder_f, shoulder_b, elbow_f, elbow_b, hand_f, hand_b;
  Pose pose;
};
Joints solve(const Body& b, const Pose& p);
// Elbow for a two-part arm of total length `len` reaching `hand`; `side` picks the bend.
Vec2 elbow_for(Vec2 shoulder, Vec2 hand, float len, float side);

// Standard walk cycle and idle stance; kinds adjust arms and items per frame.
Pose base_pose(Frame f);
// A staff caster's stance: short steps, the staff raised and brought down; the back arm swings
// to `back_windup` and `back_strike` degrees.
Pose staff_cast_pose(Frame f, float back_windup, float back_strike);

// Material progression by unit level 1..4: leather, iron, steel and gold, royal purple and gold.
struct Tier {
  int level = 1;
  Color metal;
  Color trim;
  Color gem;
  float weapon = 1;  // weapon size factor
};
Tier tier(int level);

void leg(Canvas& cv, const Body& b, Vec2 hip, Vec2 foot, Color pants, Color boot);
void arm(Canvas& cv, const Body& b, Vec2 shoulder, Vec2 elbow, Vec2 hand, Color sleeve,
         Color hand_color);
Shape torso_shape(const Body& b, const Joints& j);
void torso(Canvas& cv, const Body& b, const Joints& j, Color cloth);
// Round head with a face looking +x; `eye_y` shifts the eyes (e.g. under a hood).
void head(Canvas& cv, const Joints& j, float r, Color skin, Color eye = kInk);
// A skirt or robe from the hips (or chest) down to `hem_y`.
void robe(Canvas& cv, Vec2 top, float top_w, float hem_y, float hem_w, Color cloth, Color trim);
// A figure's whole look for one frame, given its joints.
using FigureArt = std::function<void(Canvas&, const Joints&, Frame)>;
// Draws `art` in the frame's pose: fallen and greyed for Death; `glow` adds a halo.
void figure(Canvas& cv, const Body& b, Frame f, const std::function<Pose(Frame)>& pose,
            const FigureArt& art, Color glow = {0, 0, 0, 0});

}  // namespace lk::gen
