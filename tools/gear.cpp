/*
 * Paints clothing and armour over a figure that is already posed. Head pieces are placed from a
 * centre and radius, while body pieces follow the joints and the torso outline, so they lean with
 * the wearer. Most are simple shapes cut or joined before one outline is drawn, with details
 * painted on top. Where a Tier is given, its level decides which details appear. Each call paints
 * at once, so callers draw the covered body part first and anything that hangs behind it earlier
 * still.
 */
#include "gear.hpp"

namespace lk::gen {

namespace {

// Cuts a circle flat at `bottom`. The box's other three sides lie one unit outside the circle, so
// only the lower edge cuts.
Shape dome(Vec2 c, float r, float over, float bottom) {
  return intersect(circle(c, r + over),
                   rect_ltrb(c.x - r - over - 1, c.y - r - over - 1, c.x + r + over + 1, bottom));
}

}  // namespace

void helmet(Canvas& cv, Vec2 c, float r, const Tier& t, Color plume) {
  const float rim = c.y - r * 0.34f;
  // The plume comes first so that the shell hides its root.
  if (t.level >= 3) {
    const std::vector<Vec2> feather =
        arc_points(c + Vec2{-r * 0.35f, -r * 0.25f}, r * 0.95f, -95, -190, 8);
    cv.draw(taper(c + Vec2{0, -r * 1.15f}, r * 0.32f, c + Vec2{-r * 1.25f, -r * 0.45f}, r * 0.18f),
            shaded(plume, c.y - r * 1.4f, c.y), kInk, kLine);
    cv.fill(polyline(feather, 0.6f), alpha(lighter(plume, 0.4f), 0.8f));
  }
  const Color metal = t.metal;
  const Shape d = dome(c, r, 2.0f, rim);
  // The cap is finished here with a short peak at the front. Everything below belongs to the metal
  // helms of level 2 and up.
  if (t.level == 1) {
    cv.draw(d, shaded(metal, c.y - r, rim), kInk, kLine);
    cv.draw(rect({c.x + r * 0.35f, rim}, {r * 0.85f, 1.8f}, 1.5f), darker(metal, 0.2f), kInk,
            kLine * 0.8f);
    return;
  }
  // Joins a plate over the back of the head to the dome, so that one outline runs round both. It
  // ends 0.35 r behind the centre, which leaves the face free.
  const Shape guard =
      unite(d, rect_ltrb(c.x - r - 2, rim - 2, c.x - r * 0.35f, c.y + r * 0.55f, 2));
  cv.draw(guard, shaded(metal, c.y - r, c.y + r * 0.5f, 0.3f), kInk, kLine);
  cv.fill(ellipse(c + Vec2{-r * 0.25f, -r * 0.7f}, r * 0.35f, r * 0.15f), hex(0xffffff, 0.45f));
  cv.draw(rect({c.x, rim}, {r + 2.2f, 2.2f}, 1.5f), t.level >= 3 ? t.trim : darker(metal, 0.25f),
          kInk, kLine * 0.8f);
  cv.draw(rect({c.x + r * 0.88f, rim + r * 0.3f}, {1.6f, r * 0.36f}, 1), darker(metal, 0.1f), kInk,
          kLine * 0.7f);
  // Painted last so that it sits on the finished shell.
  if (t.level == 4) crown(cv, {c.x, c.y - r * 0.7f}, r * 0.9f, r * 0.6f, t.trim, t.gem);
}

// Wraps the head in a circle that narrows to a point behind it. A larger peak also lowers the
// point: with r = 16, a peak of 6 ends 22 behind the centre and 2.2 above it, while 11 ends 27
// behind and 0.7 above.
void hood(Canvas& cv, Vec2 c, float r, Color cloth, float peak) {
  const Shape back = taper(c + Vec2{-r * 0.1f, 0}, r + 2.5f,
                           c + Vec2{-r - peak, -r * 0.25f + peak * 0.3f}, r * 0.25f);
  // Cutting a real hole lets the face painted earlier show through, so head() must run before
  // this.
  const Shape face_hole = ellipse(c + Vec2{r * 0.55f, r * 0.2f}, r * 0.62f, r * 0.78f);
  cv.draw(subtract(back, face_hole), shaded(cloth, c.y - r, c.y + r), kInk, kLine);
  // The rim is a slightly larger ellipse than the hole, clipped to the hood's round part so that
  // it doesn't stick out in front.
  cv.stroke(intersect(ellipse(c + Vec2{r * 0.55f, r * 0.2f}, r * 0.7f, r * 0.86f),
                      circle(c + Vec2{-r * 0.1f, 0}, r + 2.5f)),
            darker(cloth, 0.45f), 1.5f);
}

void hair(Canvas& cv, Vec2 c, float r, Color color) {
  // The dome covers the crown and the ellipse fills the back of the head down past the ears'
  // height, leaving the front clear.
  const Shape s = unite(dome(c + Vec2{-1, 0}, r, 1.5f, c.y - r * 0.3f),
                        ellipse(c + Vec2{-r * 0.55f, -r * 0.05f}, r * 0.55f, r * 0.62f));
  cv.draw(s, shaded(color, c.y - r, c.y + r * 0.4f), kInk, kLine);
  cv.fill(polyline(arc_points(c + Vec2{-r * 0.2f, r * 0.1f}, r * 0.85f, -160, -110, 5), 0.7f),
          lighter(color, 0.3f));
}

void chest_plate(Canvas& cv, const Body& b, const Joints& j, const Tier& t) {
  const Shape body = torso_shape(b, j);
  const Vec2 mid = lerp(j.hip, j.neck, 0.62f);
  const Shape plate =
      intersect(inflate(body, 0.6f), ellipse(mid, b.chest_w * 1.1f, b.torso_h * 0.42f));
  cv.draw(
      plate,
      linear(lighter(t.metal, 0.35f), mid - Vec2{6, 10}, darker(t.metal, 0.25f), mid + Vec2{6, 10}),
      kInk, kLine * 0.8f);
  // The details add up with level: a highlight from 2, an inset trim line from 3 and a gem at 4.
  if (t.level >= 2) cv.fill(ellipse(mid + Vec2{3, -4}, 3.5f, 2), hex(0xffffff, 0.45f));
  if (t.level >= 3) cv.stroke(inflate(plate, -1.6f), t.trim, 1.8f);
  if (t.level == 4) cv.draw(circle(mid + Vec2{1, 0}, 2.8f), t.gem, kInk, 1.0f);
}

void pauldron(Canvas& cv, Vec2 shoulder, float size, const Tier& t) {
  const Shape s = intersect(circle(shoulder, size),
                            rect_ltrb(shoulder.x - size - 1, shoulder.y - size - 1,
                                      shoulder.x + size + 1, shoulder.y + size * 0.45f));
  cv.draw(s, shaded(t.metal, shoulder.y - size, shoulder.y + size * 0.5f, 0.3f), kInk, kLine);
  if (t.level >= 3)
    cv.fill(intersect(s, rect_ltrb(shoulder.x - size - 1, shoulder.y + size * 0.1f,
                                   shoulder.x + size + 1, shoulder.y + size * 0.45f)),
            t.trim);
}

void belt(Canvas& cv, const Body& b, const Joints& j, Color strap, Color buckle) {
  const Vec2 c = j.hip + j.up * 3.f;
  // The strap is a level bar wider than the body, clipped to the torso so that its ends stop at
  // the body's edge.
  cv.fill(intersect(inflate(torso_shape(b, j), 0.4f), rect(c, {b.hip_w + 3, 2.6f})), strap);
  cv.draw(rect(c + Vec2{b.hip_w * 0.55f, 0}, {2.4f, 2.8f}, 0.8f), buckle, kInk, 1.0f);
}

void cape(Canvas& cv, const Joints& j, float len, float width, Color cloth, Color lining,
          float sway) {
  const Vec2 top = j.neck + Vec2{-3, 1};
  // The hem hangs behind the neck even without sway. For width 22, a sway of 2 sets it back 8.8 +
  // 2 = 10.8 units and a sway of 6 sets it back 14.8.
  const Vec2 hem = top + Vec2{-width * 0.4f - sway, len};
  const Shape s = polygon({top + Vec2{-2, -2}, top + Vec2{5, 0}, hem + Vec2{width * 0.45f, 0},
                           hem + Vec2{width * 0.1f, -3}, hem + Vec2{-width * 0.3f, 1},
                           hem + Vec2{-width * 0.6f, -4}});
  cv.draw(s, shaded(cloth, top.y, hem.y), kInk, kLine);
  cv.fill(intersect(s, rect_ltrb(hem.x - width, hem.y - 5, hem.x + width, hem.y + 2)), lining);
}

void crown(Canvas& cv, Vec2 base, float w, float h, Color gold, Color gem) {
  const float hw = w / 2;
  // `base` is the middle of the lower edge. The outer points spread one unit past it on each side
  // and the middle one is 15% taller.
  const Shape s = polygon({{base.x - hw, base.y},
                           {base.x - hw - 1, base.y - h},
                           {base.x - hw * 0.5f, base.y - h * 0.55f},
                           {base.x, base.y - h * 1.15f},
                           {base.x + hw * 0.5f, base.y - h * 0.55f},
                           {base.x + hw + 1, base.y - h},
                           {base.x + hw, base.y}});
  cv.draw(s, shaded(gold, base.y - h, base.y, 0.25f), kInk, kLine * 0.9f);
  cv.draw(circle({base.x, base.y - h * 0.35f}, h * 0.2f), gem, kInk, 0.9f);
  // Repeats the offsets of the three points above, so the two must change together. The exact test
  // against 0 holds because the middle entry is a literal zero.
  for (float dx : {-hw - 1, 0.f, hw + 1})
    cv.draw(circle({base.x + dx, base.y - (dx == 0 ? h * 1.15f : h)}, h * 0.14f), gold, kInk, 0.8f);
}

}  // namespace lk::gen
