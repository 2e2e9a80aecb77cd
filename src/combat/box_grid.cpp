#include "combat/box_grid.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {
// A box or search spanning more cells than this along x or y is not filed by cell.
constexpr int32_t kMostCellsAcross = 8;
// Cell numbers stay well inside int32_t, however far out a box lies.
constexpr double kCellLimit = 1 << 29;
constexpr std::size_t kFewestBuckets = 64;

bool finite(const WorldBox& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}
bool has_nan(const WorldBox& b) {
  return std::isnan(b.x0) || std::isnan(b.y0) || std::isnan(b.x1) || std::isnan(b.y1);
}

void drop(std::vector<uint32_t>& list, uint32_t id) {
  auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}
}  // namespace

void BoxGrid::reset(double cell, std::size_t count) {
  std::size_t buckets = kFewestBuckets;
  while (buckets < 4 * count) buckets *= 2;
  // Emptying the buckets in use empties them all.
  for (uint32_t id = 0; id < entries_.size(); ++id) remove(id);
  if (buckets > buckets_.size()) buckets_.assign(buckets, {});
  inv_cell_ = cell > 0 && std::isfinite(cell) ? 1 / cell : 1;
}

// Monotone in v, so two overlapping boxes always share a cell.
int32_t BoxGrid::cell_of(float v) const {
  const double c = std::floor(static_cast<double>(v) * inv_cell_);
  return static_cast<int32_t>(std::clamp(c, -kCellLimit, kCellLimit));
}

bool BoxGrid::cells_of(const WorldBox& box, Cells& out) const {
  if (!finite(box)) return false;
  out = {cell_of(box.x0), cell_of(box.y0), cell_of(box.x1), cell_of(box.y1)};
  return out.x1 - out.x0 < kMostCellsAcross && out.y1 - out.y0 < kMostCellsAcross;
}

const std::vector<uint32_t>& BoxGrid::bucket(int32_t cx, int32_t cy) const {
  uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(cx)) * 0x9E3779B97F4A7C15ull ^
               static_cast<uint64_t>(static_cast<uint32_t>(cy)) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  return buckets_[static_cast<std::size_t>(h & (buckets_.size() - 1))];
}

std::vector<uint32_t>& BoxGrid::bucket(int32_t cx, int32_t cy) {
  return const_cast<std::vector<uint32_t>&>(static_cast<const BoxGrid&>(*this).bucket(cx, cy));
}

void BoxGrid::put(uint32_t id, const WorldBox& box) {
  if (id >= entries_.size()) entries_.resize(id + 1);
  Entry& e = entries_[id];
  Cells cells{};
  const bool in_cells = !has_nan(box) && cells_of(box, cells);
  // A box that moved within its cells stays filed as it was.
  if (in_cells && e.filed == Filed::in_cells && cells.x0 == e.cells.x0 && cells.y0 == e.cells.y0 &&
      cells.x1 == e.cells.x1 && cells.y1 == e.cells.y1) {
    e.box = box;
    return;
  }
  remove(id);
  if (has_nan(box)) return;
  e.box = box;
  e.cells = cells;
  if (!in_cells) {
    e.filed = Filed::aside;
    aside_.push_back(id);
    return;
  }
  e.filed = Filed::in_cells;
  for (int32_t cy = e.cells.y0; cy <= e.cells.y1; ++cy)
    for (int32_t cx = e.cells.x0; cx <= e.cells.x1; ++cx) bucket(cx, cy).push_back(id);
}

void BoxGrid::remove(uint32_t id) {
  if (id >= entries_.size()) return;
  Entry& e = entries_[id];
  if (e.filed == Filed::aside) drop(aside_, id);
  if (e.filed == Filed::in_cells)
    for (int32_t cy = e.cells.y0; cy <= e.cells.y1; ++cy)
      for (int32_t cx = e.cells.x0; cx <= e.cells.x1; ++cx) drop(bucket(cx, cy), id);
  e.filed = Filed::no;
}

}  // namespace lk
