#include "platform/crowd_grid.h"

#include "platform/engine.h"

namespace lk {

namespace {

// Marks the object's position, and the frames of all its ancestors, as something a cache
// depends on. False when a layout places any of them: such positions are not cached.
bool watch_chain(GameObject& o) {
  o.watch(GameObject::kWatchPosition);
  if (o.laid_out()) return false;
  for (GameObject* p = o.parent(); p; p = p->parent()) {
    p->watch(GameObject::kWatchFrame);
    if (p->laid_out()) return false;
  }
  return true;
}

bool finite(Vec3 p) {
  return CrowdGrid::answerable(p);
}

}  // namespace

bool CrowdGrid::refresh(Engine& engine) {
  const uint64_t members = engine.instances_version(*type_);
  if (built_ && members == members_ && engine.watched_moves() == moves_) return usable_;
  // A watched change elsewhere (another class's crowd, a label) leaves every position as found.
  if (built_ && usable_ && members == members_ && !any_moved()) {
    moves_ = engine.watched_moves();
    return usable_;
  }
  rebuild(engine);
  built_ = true;
  members_ = members;
  moves_ = engine.watched_moves();
  ++rebuilds_;
  return usable_;
}

// Each object and its ancestors were watched when found: a change of any of them since marks it.
bool CrowdGrid::any_moved() const {
  for (const Entry& e : entries_)
    for (const GameObject* g = e.object; g; g = g->parent())
      if (g->changed_at() > moves_) return true;
  return false;
}

void CrowdGrid::rebuild(Engine& engine) {
  scratch_.clear();
  usable_ = true;
  const std::vector<Behaviour*>& list = engine.instances(*type_);
  for (std::size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    if (!b) continue;
    GameObject& o = b->game_object();
    if (!watch_chain(o)) usable_ = false;
    Vec3 p = o.position();
    if (!finite(p)) usable_ = false;
    scratch_.push_back({b, &o, p, static_cast<uint32_t>(i)});
  }
  if (!usable_ || scratch_.empty()) {
    entries_.clear();
    return;
  }
  bucket();
}

// Sizes the grid to about one cell per instance over their bounding box and sorts the
// instances into cells, keeping creation order within each.
void CrowdGrid::bucket() {
  const std::size_t n = scratch_.size();
  double xmin = scratch_[0].position.x, xmax = xmin;
  double ymin = scratch_[0].position.y, ymax = ymin;
  z0_ = z1_ = scratch_[0].position.z;
  for (const Entry& e : scratch_) {
    xmin = std::min<double>(xmin, e.position.x), xmax = std::max<double>(xmax, e.position.x);
    ymin = std::min<double>(ymin, e.position.y), ymax = std::max<double>(ymax, e.position.y);
    z0_ = std::min<double>(z0_, e.position.z), z1_ = std::max<double>(z1_, e.position.z);
  }
  const double w = xmax - xmin, h = ymax - ymin;
  const double area = w * h;
  double cell =
      area > 0 ? std::sqrt(area / static_cast<double>(n)) : std::max(w, h) / static_cast<double>(n);
  // Far from zero the cell must stay well above the rounding of the coordinates.
  const double magnitude =
      std::max({std::fabs(xmin), std::fabs(xmax), std::fabs(ymin), std::fabs(ymax)});
  cell = std::max(cell, 1e-6 * (1 + magnitude));
  const double max_cells = 2.0 * static_cast<double>(n) + 2;
  while ((std::floor(w / cell) + 1) * (std::floor(h / cell) + 1) > max_cells) cell *= 1.25;
  x0_ = xmin_ = xmin;
  y0_ = ymin_ = ymin;
  xmax_ = xmax;
  ymax_ = ymax;
  cell_ = cell;
  inv_cell_ = 1 / cell;
  slack_ = 0.01 * cell;
  nx_ = static_cast<int>(std::floor(w / cell)) + 1;
  ny_ = static_cast<int>(std::floor(h / cell)) + 1;

  const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
  start_.assign(cells + 1, 0);
  cell_of_.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const Vec3 p = scratch_[k].position;
    const int i = static_cast<int>(std::clamp(std::floor((p.x - x0_) * inv_cell_), 0.0, nx_ - 1.0));
    const int j = static_cast<int>(std::clamp(std::floor((p.y - y0_) * inv_cell_), 0.0, ny_ - 1.0));
    cell_of_[k] = static_cast<uint32_t>(j * nx_ + i);
    ++start_[cell_of_[k] + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
  entries_.resize(n);
  for (std::size_t k = 0; k < n; ++k) entries_[start_[cell_of_[k]]++] = scratch_[k];
  // The placing loop advanced every start to the next cell's; shift them back.
  for (std::size_t c = cells; c > 0; --c) start_[c] = start_[c - 1];
  start_[0] = 0;
  link_cells();
}

void CrowdGrid::link_cells() {
  const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
  row_next_.resize(cells);
  column_next_.resize(cells);
  auto filled = [&](int i, int j) {
    const std::size_t c = static_cast<std::size_t>(j * nx_ + i);
    return start_[c] != start_[c + 1];
  };
  for (int j = 0; j < ny_; ++j) {
    int next = nx_;
    for (int i = nx_ - 1; i >= 0; --i) {
      if (filled(i, j)) next = i;
      row_next_[j * nx_ + i] = next;
    }
  }
  for (int i = 0; i < nx_; ++i) {
    int next = ny_;
    for (int j = ny_ - 1; j >= 0; --j) {
      if (filled(i, j)) next = j;
      column_next_[j * nx_ + i] = next;
    }
  }
}

}  // namespace lk
