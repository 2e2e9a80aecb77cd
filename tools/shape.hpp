// Geometry, colours and signed-distance shapes for the art generator.
// Shapes are distance functions (negative inside) so that anti-aliasing and outlines of any
// width come from one evaluation per pixel, with no supersampling.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace lk::gen {

constexpr float kPi = 3.14159265358979f;

struct Vec2 {
  float x = 0;
  float y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float k) {
  return {a.x * k, a.y * k};
}
inline float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 a) {
  return std::sqrt(dot(a, a));
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
inline float radians(float deg) {
  return deg * kPi / 180.f;
}
// Screen y points down, so a positive angle turns clockwise on screen.
inline Vec2 rotate(Vec2 v, float deg) {
  const float c = std::cos(radians(deg)), s = std::sin(radians(deg));
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Unit vector at `deg`: 0 points +x, 90 points down, -90 points up.
inline Vec2 dir(float deg) {
  return rotate({1, 0}, deg);
}
inline float clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};
constexpr Color hex(uint32_t rgb, float a = 1.f) {
  return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}
inline Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
inline Color darker(Color c, float k) {
  return mix(c, {0, 0, 0, c.a}, k);
}
inline Color lighter(Color c, float k) {
  return mix(c, {1, 1, 1, c.a}, k);
}
inline Color alpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

struct Box {
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;
};
Box unite(Box a, Box b);
Box expand(Box b, float by);

using Sdf = std::function<float(Vec2)>;
struct Shape {
  Sdf sdf;
  Box box;
};

Shape circle(Vec2 c, float r);
Shape ellipse(Vec2 c, float rx, float ry);
// A rectangle of half extents `half` about `c`, corners rounded by `radius`, turned by `deg`.
Shape rect(Vec2 c, Vec2 half, float radius = 0, float deg = 0);
Shape rect_ltrb(float l, float t, float r, float b, float radius = 0);
Shape capsule(Vec2 a, Vec2 b, float r);
// A capsule whose radius runs from ra at a to rb at b.
Shape taper(Vec2 a, float ra, Vec2 b, float rb);
Shape polygon(std::vector<Vec2> pts);
Shape polyline(std::vector<Vec2> pts, float r);
Shape ring(Vec2 c, float r, float thickness);
Shape star(Vec2 c, float r_out, float r_in, int points, float deg = -90);
// Points along a circular arc from a0 to a1 degrees, for bows, swirls and smiles.
std::vector<Vec2> arc_points(Vec2 c, float r, float a0, float a1, int n = 12);

// The region below the curve y = h(x) down to `bottom`, for hills and ground edges.
Shape terrain(std::function<float(float)> h, float x0, float x1, float top, float bottom);

Shape unite(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape inflate(Shape a, float by);
Shape rotated(Shape a, Vec2 pivot, float deg);
Shape moved(Shape a, Vec2 by);

// Fill colour as a function of position in the shape's own coordinates.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color c0;
  Color c1;
  Vec2 p0;
  Vec2 p1;
  Paint() = default;
  Paint(Color c) : c0(c), c1(c) {}  // NOLINT: a colour is the common paint
  Color at(Vec2 p) const;
};
Paint linear(Color c0, Vec2 p0, Color c1, Vec2 p1);
Paint radial(Color inner, Vec2 c, float r, Color outer);
// Light at the top, shade at the bottom: the house style for rounded parts.
Paint shaded(Color c, float y0, float y1, float amount = 0.22f);

}  // namespace lk::gen
