#pragma once
// Erases given entries from a sorted list, keeping the order of the rest: each is found by binary
// search, and only the entries after the first one found move up. In a large list of pointers,
// reading every entry (as a sweep by a flag must) is a wait on memory for each.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace lk {

// Erases the entries at `places` (sorted, distinct), keeping the order of the rest.
template <class T>
void erase_places(std::vector<T>& list, const std::vector<std::size_t>& places) {
  if (places.empty()) return;
  std::size_t out = places.front();
  for (std::size_t k = 0; k < places.size(); ++k) {
    const std::size_t end = k + 1 < places.size() ? places[k + 1] : list.size();
    for (std::size_t in = places[k] + 1; in < end; ++in) list[out++] = std::move(list[in]);
  }
  list.resize(out);
}

// `list` is sorted by `less`, with no two entries equal under it; entries of `gone` not in `list`
// are passed over. `positions` is left holding the places they had. Returns how many went.
template <class T, class Gone, class Less>
std::size_t erase_found(std::vector<T>& list, const Gone& gone, const Less& less,
                        std::vector<std::size_t>& positions) {
  positions.clear();
  for (const auto& g : gone) {
    auto it = std::lower_bound(list.begin(), list.end(), g, less);
    if (it != list.end() && *it == g)
      positions.push_back(static_cast<std::size_t>(it - list.begin()));
  }
  if (positions.empty()) return 0;
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  erase_places(list, positions);
  return positions.size();
}

}  // namespace lk
