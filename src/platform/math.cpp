/*
 * Builds quaternions from angles, multiplies them and turns them back into Euler degrees, with
 * to_euler undoing the order in which euler multiplies.
 */
#include "platform/math.h"

#include <algorithm>
#include <numbers>

namespace lk {

// The axis must have unit length for a unit result: 90 degrees about z gives about (0, 0, 0.707,
// 0.707).
Quat Quat::axis_angle(Vec3 axis, float degrees) {
  float half = to_radians(degrees) * 0.5f;
  float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz
  return axis_angle({0, 1, 0}, d.y) * axis_angle({1, 0, 0}, d.x) * axis_angle({0, 0, 1}, d.z);
}

Vec3 Quat::to_euler() const {
  // Inverse of euler() for the y * x * z order.
  float sinx = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin returns NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ex, ey, ez;
  // With x near 90 or -90 degrees, y and z turn about the same line, so z is set to 0 and y takes
  // the whole turn.
  if (std::fabs(sinx) > 0.9999f) {
    ex = std::copysign(90.0f, sinx);
    ey = to_degrees(std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)));
    ez = 0;
  } else {
    ex = to_degrees(std::asin(sinx));
    ey = to_degrees(std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)));
    ez = to_degrees(std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)));
  }
  auto norm = [](float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Rounding noise around zero reads as 0: -0.001 becomes 359.999, then 0.
    if (a > 359.995f) a = 0;
    return a;
  };
  return {norm(ex), norm(ey), norm(ez)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

}  // namespace lk
