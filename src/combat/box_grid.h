#pragma once
// World boxes filed by number in a grid of square cells, hashed into a table, so that the boxes
// that may overlap a given one are found among the few in its cells. Two overlapping boxes always
// share a cell; a box too large for the cells (or not finite) is kept aside and offered to every
// search, and a search too large for them offers every box.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "combat/text_popup.h"

namespace lk {

class BoxGrid {
 public:
  // Empties the grid, with cells of side `cell` and room for about `count` boxes.
  void reset(double cell, std::size_t count);
  // Files box number `id` (moving it if it was filed); NaN boxes, which overlap nothing, too.
  void put(uint32_t id, const WorldBox& box);
  void remove(uint32_t id);
  std::size_t room() const { return buckets_.size() / 4; }

  // Offers `take` the number of every filed box that overlaps `box` (WorldBox::overlaps), some
  // perhaps twice, until it returns true; true then.
  template <class Take>
  bool any(const WorldBox& box, const Take& take) const;

 private:
  struct Cells {
    int32_t x0, y0, x1, y1;
  };
  enum class Filed : uint8_t { no, in_cells, aside };
  struct Entry {
    WorldBox box{};
    Cells cells{};
    Filed filed = Filed::no;
  };

  // Where a box falls; false when it is too large for the cells or not finite.
  bool cells_of(const WorldBox& box, Cells& out) const;
  int32_t cell_of(float v) const;
  std::vector<uint32_t>& bucket(int32_t cx, int32_t cy);
  const std::vector<uint32_t>& bucket(int32_t cx, int32_t cy) const;

  double inv_cell_ = 1;
  std::vector<std::vector<uint32_t>> buckets_;  // a power of two of them
  std::vector<uint32_t> aside_;
  std::vector<Entry> entries_;  // by id
};

template <class Take>
bool BoxGrid::any(const WorldBox& box, const Take& take) const {
  auto offer = [&](uint32_t id) { return box.overlaps(entries_[id].box) && take(id); };
  for (uint32_t id : aside_)
    if (offer(id)) return true;
  Cells c;
  if (!cells_of(box, c)) {
    for (uint32_t id = 0; id < entries_.size(); ++id)
      if (entries_[id].filed == Filed::in_cells && offer(id)) return true;
    return false;
  }
  for (int32_t cy = c.y0; cy <= c.y1; ++cy)
    for (int32_t cx = c.x0; cx <= c.x1; ++cx)
      for (uint32_t id : bucket(cx, cy))
        if (offer(id)) return true;
  return false;
}

}  // namespace lk
