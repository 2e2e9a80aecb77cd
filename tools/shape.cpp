/*
 * Builds shapes as pairs of a distance function and a bounding box, and colours as paints that can
 * be asked for any point. Basic shapes capture their numbers by value; the combining functions
 * take over the functions of their inputs and wrap them in a new one, so a finished shape owns all
 * it needs and a query walks down the nested calls. The box is worked out separately at build
 * time, so a change to a distance formula may need a matching change to its box. Paint builders
 * only fill in fields, which Paint::at reads according to kind.
 */
#include "shape.hpp"

#include <algorithm>
#include <utility>

namespace lk::gen {

Box unite(Box a, Box b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
// A negative amount shrinks the box, which inflate relies on for insets; shrinking by more than
// half a side turns it inside out.
Box expand(Box b, float by) {
  return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

namespace {

// std::hypot guards against overflow we never meet, at several times the cost.
inline float fast_hypot(float x, float y) {
  return std::sqrt(x * x + y * y);
}

float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float bb = dot(ba, ba);
  // h is the nearest position along the segment, held between the ends. From (0,0) to (10,0), the
  // point (12,3) gives 1.2, cut to 1, so the distance is to the end point. Equal ends would divide
  // by zero and are treated as a single point.
  const float h = bb > 0 ? clamp01(dot(pa, ba) / bb) : 0.f;
  return length(pa - ba * h);
}

Box points_box(const std::vector<Vec2>& pts) {
  // Needs at least one point, as the first one seeds the box.
  Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const Vec2& p : pts) b = unite(b, Box{p.x, p.y, p.x, p.y});
  return b;
}

}  // namespace

Shape circle(Vec2 c, float r) {
  return {[c, r](Vec2 p) { return length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape ellipse(Vec2 c, float rx, float ry) {
  if (std::abs(rx - ry) < 1e-3f) return circle(c, rx);
  return {[c, rx, ry](Vec2 p) {
            const Vec2 q = p - c;
            const float k0 = fast_hypot(q.x / rx, q.y / ry);
            // At the centre both k0 and k1 go to zero, so the division below has no usable result;
            // the depth there is the shorter radius.
            if (k0 < 1e-5f) return -std::min(rx, ry);
            const float k1 = fast_hypot(q.x / (rx * rx), q.y / (ry * ry));
            // An estimate, not the exact distance: the scaled radius error divided by its rate of
            // change. On an axis it is exact: with rx 4, ry 2 and a point 6 along x, 1.5 * 0.5 /
            // 0.375 = 2.
            return k0 * (k0 - 1) / k1;
          },
          {c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

Shape rect(Vec2 c, Vec2 half, float radius, float deg) {
  radius = std::min({radius, half.x, half.y});
  // Half the diagonal reaches the corners at any angle, so a turned rectangle gets a box that is
  // roomy but large enough.
  const float ext = length(half);
  return {[c, half, radius, deg](Vec2 p) {
            // The point is turned back by the angle instead of turning the rectangle, so the rest
            // works on an upright one.
            const Vec2 q = rotate(p - c, -deg);
            const float dx = std::abs(q.x) - half.x + radius;
            const float dy = std::abs(q.y) - half.y + radius;
            const float out = fast_hypot(std::max(dx, 0.f), std::max(dy, 0.f));
            // out counts outside the straight parts, the second term inside. For half extents 10
            // and 5 with radius 2, the centre gives 0 - 3 - 2 = -5, the depth to the nearer side.
            return out + std::min(std::max(dx, dy), 0.f) - radius;
          },
          deg == 0 ? Box{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}
                   : Box{c.x - ext, c.y - ext, c.x + ext, c.y + ext}};
}

Shape rect_ltrb(float l, float t, float r, float b, float radius) {
  return rect({(l + r) / 2, (t + b) / 2}, {(r - l) / 2, (b - t) / 2}, radius);
}

Shape capsule(Vec2 a, Vec2 b, float r) {
  return {[a, b, r](Vec2 p) { return segment_distance(p, a, b) - r; },
          expand(unite(Box{a.x, a.y, a.x, a.y}, Box{b.x, b.y, b.x, b.y}), r)};
}

Shape taper(Vec2 a, float ra, Vec2 b, float rb) {
  const float h = length(b - a);
  // When one end circle holds the other there are no straight sides, so the larger circle is the
  // whole shape. This also keeps h above zero and k below 1 for the division and root that follow.
  if (h <= std::abs(ra - rb) + 1e-3f) return ra > rb ? circle(a, ra) : circle(b, rb);
  const Vec2 u = (b - a) * (1 / h);
  const Vec2 v{u.y, -u.x};
  const float k = (ra - rb) / h;
  const float m = std::sqrt(1 - k * k);
  const float rmax = std::max(ra, rb);
  return {[=](Vec2 p) {
            const Vec2 w = p - a;
            // Folded onto one side of the axis: x is the distance from it, y the position along it
            // from a.
            const Vec2 q{std::abs(dot(w, v)), dot(w, u)};
            // Position along the slanted side. Below 0 the round end at a is nearest, beyond m * h
            // the one at b, and between them the straight side.
            const float s = -k * q.x + m * q.y;
            if (s < 0) return length(q) - ra;
            if (s > m * h) return length(q - Vec2{0, h}) - rb;
            return m * q.x + k * q.y - ra;
          },
          expand(unite(Box{a.x, a.y, a.x, a.y}, Box{b.x, b.y, b.x, b.y}), rmax)};
}

Shape polygon(std::vector<Vec2> pts) {
  // The box has to be taken before pts is moved into the function below.
  const Box box = points_box(pts);
  return {[pts = std::move(pts)](Vec2 p) {
            float d = dot(p - pts[0], p - pts[0]);
            float s = 1;
            const size_t n = pts.size();
            // j trails i by one and starts at the last point, so the closing edge is included.
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              const Vec2 e = pts[j] - pts[i], w = p - pts[i];
              const Vec2 b = w - e * clamp01(dot(w, e) / dot(e, e));
              d = std::min(d, dot(b, b));
              // One end is tested with >= and the other with <, so a corner level with p is not
              // counted twice. Either direction of crossing flips the sign, so points may be
              // listed clockwise or counterclockwise.
              const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          box};
}

Shape polyline(std::vector<Vec2> pts, float r) {
  const Box box = expand(points_box(pts), r);
  return {[pts = std::move(pts), r](Vec2 p) {
            float d = length(p - pts[0]);
            for (size_t i = 1; i < pts.size(); ++i)
              d = std::min(d, segment_distance(p, pts[i - 1], pts[i]));
            return d - r;
          },
          box};
}

Shape ring(Vec2 c, float r, float thickness) {
  const float h = thickness / 2;
  return {[c, r, h](Vec2 p) { return std::abs(length(p - c) - r) - h; },
          expand(Box{c.x, c.y, c.x, c.y}, r + h)};
}

Shape star(Vec2 c, float r_out, float r_in, int points, float deg) {
  std::vector<Vec2> pts;
  // Even steps are tips and odd ones notches, so deg is the direction of the first tip; five
  // points put a corner every 36 degrees.
  for (int i = 0; i < points * 2; ++i)
    pts.push_back(c + dir(deg + 180.f * i / points) * (i % 2 ? r_in : r_out));
  return polygon(std::move(pts));
}

std::vector<Vec2> arc_points(Vec2 c, float r, float a0, float a1, int n) {
  std::vector<Vec2> pts;
  // n segments give n + 1 points, both ends included; n must be above zero.
  for (int i = 0; i <= n; ++i) pts.push_back(c + dir(a0 + (a1 - a0) * i / n) * r);
  return pts;
}

Shape terrain(std::function<float(float)> h, float x0, float x1, float top, float bottom) {
  // Sampled once at quarter steps: evaluating the curve per pixel dominated big backdrops.
  constexpr float kStep = 0.25f;
  std::vector<float> ys;
  for (float x = x0 - 2; x <= x1 + 2; x += kStep) ys.push_back(h(x));
  const float start = x0 - 2;
  return {[ys = std::move(ys), start, bottom](Vec2 p) {
            // The upper limit is size - 2 so that the i + 1 reads below stay in range.
            const float u =
                std::clamp((p.x - start) / kStep, 0.f, static_cast<float>(ys.size() - 2));
            const auto i = static_cast<size_t>(u);
            const float y = ys[i] + (ys[i + 1] - ys[i]) * (u - static_cast<float>(i));
            const float slope = (ys[i + 1] - ys[i]) / kStep;
            // Dividing by the slope term turns the vertical gap into the distance to the local
            // line: a gap of 10 at slope 1 becomes about 7.07. The sides are limited by the box
            // alone.
            return std::max((y - p.y) / std::sqrt(1 + slope * slope), p.y - bottom);
          },
          {x0, top, x1, bottom}};
}

Shape unite(Shape a, Shape b) {
  const Box box = unite(a.box, b.box);
  return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::min(a(p), b(p)); },
          box};
}

Shape intersect(Shape a, Shape b) {
  // Inputs that do not overlap give a box with its minimum above its maximum.
  const Box box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0),
                std::min(a.box.x1, b.box.x1), std::min(a.box.y1, b.box.y1)};
  return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::max(a(p), b(p)); },
          box};
}

Shape subtract(Shape a, Shape b) {
  // Cutting away cannot enlarge a, so its box still fits.
  const Box box = a.box;
  return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::max(a(p), -b(p)); },
          box};
}

Shape inflate(Shape a, float by) {
  const Box box = expand(a.box, by);
  return {[a = std::move(a.sdf), by](Vec2 p) { return a(p) - by; }, box};
}

Shape rotated(Shape a, Vec2 pivot, float deg) {
  const Box& b = a.box;
  Box box{};
  const Vec2 corners[4] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x0, b.y1}, {b.x1, b.y1}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 q = pivot + rotate(corners[i] - pivot, deg);
    // The first corner replaces the zero box; uniting with that would drag the origin in.
    box = i == 0 ? Box{q.x, q.y, q.x, q.y} : unite(box, Box{q.x, q.y, q.x, q.y});
  }
  return {[s = std::move(a.sdf), pivot, deg](Vec2 p) { return s(pivot + rotate(p - pivot, -deg)); },
          box};
}

Shape moved(Shape a, Vec2 by) {
  const Box box{a.box.x0 + by.x, a.box.y0 + by.y, a.box.x1 + by.x, a.box.y1 + by.y};
  return {[s = std::move(a.sdf), by](Vec2 p) { return s(p - by); }, box};
}

Color Paint::at(Vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return c0;
    case Kind::Linear: {
      const Vec2 d = p1 - p0;
      // p0 and p1 must differ, or this divides by zero. Points beyond either end take that end's
      // colour.
      return mix(c0, c1, clamp01(dot(p - p0, d) / dot(d, d)));
    }
    case Kind::Radial:
      return mix(c0, c1, clamp01(length(p - p0) / p1.x));
  }
  return c0;
}

Paint linear(Color c0, Vec2 p0, Color c1, Vec2 p1) {
  Paint p;
  p.kind = Paint::Kind::Linear;
  p.c0 = c0;
  p.c1 = c1;
  p.p0 = p0;
  p.p1 = p1;
  return p;
}

Paint radial(Color inner, Vec2 c, float r, Color outer) {
  Paint p;
  p.kind = Paint::Kind::Radial;
  p.c0 = inner;
  p.c1 = outer;
  p.p0 = c;
  // The radius travels in p1.x, where Paint::at looks for it, and must not be zero.
  p.p1 = {r, 0};
  return p;
}

Paint shaded(Color c, float y0, float y1, float amount) {
  // Both ends have x = 0, so the colour depends on y alone.
  return linear(lighter(c, amount), {0, y0}, darker(c, amount), {0, y1});
}

}  // namespace lk::gen
