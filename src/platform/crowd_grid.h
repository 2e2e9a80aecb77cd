#pragma once
// The instance of one behaviour class closest to a point, found through a uniform grid of the
// instances' world positions instead of a walk over all of them. The answer is exactly that of
// a walk in creation order: the smallest squared 3D distance (computed the same way) wins, the
// earlier instance a tie, and only instances that are live and pass the caller's test at the
// moment of the query count.
//
// The grid caches positions and the instance list, nothing else. It is rebuilt whenever the
// engine's list of the class changed or a watched transform moved (the instances and their
// ancestors are watched); liveness and the caller's test are judged at query time. Where a
// position cannot be cached (a layout places the object, or it is not finite) refresh() says
// so and the caller walks the list instead.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace lk {

class Engine;
struct TypeInfo;

class CrowdGrid {
 public:
  explicit CrowdGrid(const TypeInfo& type) : type_(&type) {}

  // Brings the grid up to date; false when the caller must walk the list instead.
  bool refresh(Engine& engine);
  // Whether closest() can answer for `from` (the walk's arithmetic is only mirrored for finite
  // points).
  static bool answerable(Vec3 from) {
    return std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(from.z);
  }

  // After a successful refresh(), with nothing changed since: the instance closest to `from` on
  // an object active in the hierarchy, not being destroyed, whose object passes `qualifies`; null
  // when none does, `best` is then infinity.
  template <class Qualifies>
  Behaviour* closest(Vec3 from, float& best, const Qualifies& qualifies) const;

  std::size_t size() const { return entries_.size(); }
  std::size_t rebuilds() const { return rebuilds_; }

 private:
  struct Entry {
    Behaviour* behaviour;
    GameObject* object;
    Vec3 position;
    uint32_t order;  // place in the engine's list: creation order
  };
  struct Search;

  bool any_moved() const;
  void rebuild(Engine& engine);
  void bucket();
  void link_cells();
  // The first non-empty cell of row j at column i or after it (nx_ when none), and the like along
  // column i: the searches step over empty stretches of the lane at once.
  int next_in_row(int i, int j) const { return i < nx_ ? row_next_[j * nx_ + i] : nx_; }
  int next_in_column(int i, int j) const { return j < ny_ ? column_next_[j * nx_ + i] : ny_; }

  const TypeInfo* type_;
  bool built_ = false;
  bool usable_ = false;
  uint64_t moves_ = 0, members_ = 0;
  std::size_t rebuilds_ = 0;

  std::vector<Entry> entries_;  // by cell, creation order within a cell
  std::vector<Entry> scratch_;
  std::vector<uint32_t> cell_of_;
  std::vector<uint32_t> start_;  // cell c holds entries_[start_[c] .. start_[c + 1])
  std::vector<int> row_next_, column_next_;
  double x0_ = 0, y0_ = 0, z0_ = 0, z1_ = 0;
  double xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
  double cell_ = 1, inv_cell_ = 1, slack_ = 0;
  int nx_ = 1, ny_ = 1;
};

// Lower bounds on the distance to a cell are made a little smaller than exact (slack_ in
// position, kShrink in the square), so that no rounding in the cell arithmetic or in the float
// distance can ever prune a candidate the walk would take.
struct CrowdGrid::Search {
  static constexpr double kShrink = 1 - 1e-5;
  static constexpr double kFloor = 1e-30;

  static double prunable(double gap_sq) { return gap_sq * kShrink - kFloor; }
  static double gap(double lo, double hi, double q, double slack) {
    return std::max(0.0, std::max(lo - q, q - hi) - slack);
  }
};

template <class Qualifies>
Behaviour* CrowdGrid::closest(Vec3 from, float& best, const Qualifies& qualifies) const {
  best = std::numeric_limits<float>::infinity();
  Behaviour* found = nullptr;
  uint32_t found_order = 0;
  if (entries_.empty()) return nullptr;
  const double qx = from.x, qy = from.y;
  // Gaps to the instances' bounding box (exact) and to the grid's outer edges (nominal).
  const double bx = Search::gap(xmin_, xmax_, qx, 0), by = Search::gap(ymin_, ymax_, qy, 0);
  const double gx = Search::gap(x0_, x0_ + nx_ * cell_, qx, slack_);
  const double gy = Search::gap(y0_, y0_ + ny_ * cell_, qy, slack_);
  const double gz = Search::gap(z0_, z1_, from.z, 0);
  const double gz2 = gz * gz;
  const int cx = static_cast<int>(std::clamp(std::floor((qx - x0_) * inv_cell_), 0.0, nx_ - 1.0));
  const int cy = static_cast<int>(std::clamp(std::floor((qy - y0_) * inv_cell_), 0.0, ny_ - 1.0));

  auto visit = [&](int i, int j) {
    const double cgx = Search::gap(x0_ + i * cell_, x0_ + (i + 1) * cell_, qx, slack_);
    const double cgy = Search::gap(y0_ + j * cell_, y0_ + (j + 1) * cell_, qy, slack_);
    if (Search::prunable(cgx * cgx + cgy * cgy + gz2) > best) return;
    const uint32_t c = static_cast<uint32_t>(j * nx_ + i);
    for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
      const Entry& e = entries_[k];
      const float d = (e.position - from).sqr_length();
      if (d > best) continue;
      if (d == best && (!found || e.order > found_order)) continue;
      if (e.behaviour->state().destroying || !e.object->active_in_hierarchy()) continue;
      if (!qualifies(*e.object)) continue;
      found = e.behaviour;
      found_order = e.order;
      best = d;
    }
  };

  const int rmax = std::max({cx, nx_ - 1 - cx, cy, ny_ - 1 - cy});
  for (int r = 0; r <= rmax; ++r) {
    if (r > 0) {
      // Every cell of ring r lies at least r - 1 cells beyond the query's cell along x or y.
      const double t = std::max(0.0, (r - 1) * cell_ - slack_);
      const double ax = std::max(t + gx, bx), ay = std::max(t + gy, by);
      const double ring = std::min(ax * ax + by * by, bx * bx + ay * ay);
      if (Search::prunable(ring + gz2) > best) break;
    }
    const int i0 = std::max(cx - r, 0), i1 = std::min(cx + r, nx_ - 1);
    if (cy - r >= 0)
      for (int i = next_in_row(i0, cy - r); i <= i1; i = next_in_row(i + 1, cy - r))
        visit(i, cy - r);
    if (r > 0 && cy + r < ny_)
      for (int i = next_in_row(i0, cy + r); i <= i1; i = next_in_row(i + 1, cy + r))
        visit(i, cy + r);
    if (r == 0) continue;
    const int j0 = std::max(cy - r + 1, 0), j1 = std::min(cy + r - 1, ny_ - 1);
    if (cx - r >= 0)
      for (int j = next_in_column(cx - r, j0); j <= j1; j = next_in_column(cx - r, j + 1))
        visit(cx - r, j);
    if (cx + r < nx_)
      for (int j = next_in_column(cx + r, j0); j <= j1; j = next_in_column(cx + r, j + 1))
        visit(cx + r, j);
  }
  return found;
}

}  // namespace lk
