#pragma once
// Plain value types shared by every platform service and the game.
#include <cmath>
#include <numbers>

namespace lk {

// Angles: content and transforms use degrees, the math library radians.
constexpr float to_radians(float degrees) {
  return degrees * (std::numbers::pi_v<float> / 180.0f);
}
constexpr float to_degrees(float radians) {
  return radians / (std::numbers::pi_v<float> / 180.0f);
}

struct Vec2 {
  float x = 0, y = 0;
  Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vec3&) const = default;
  Vec2 xy() const { return {x, y}; }
  float sqr_length() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(sqr_length()); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Unit quaternion (x, y, z, w).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quat&) const = default;

  static Quat axis_angle(Vec3 axis, float degrees);
  // Degrees applied about z, then x, then y.
  static Quat euler(Vec3 degrees);
  Vec3 to_euler() const;
  Quat operator*(const Quat& o) const;
  Vec3 rotate(Vec3 v) const;
  Quat inverse() const { return {-x, -y, -z, w}; }
};

// Inline: transforms and boxes call it for every level of every chain, several corners at once.
inline Vec3 Quat::rotate(Vec3 v) const {
  // v' = q v q*
  Vec3 u{x, y, z};
  auto cross = [](Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

}  // namespace lk
