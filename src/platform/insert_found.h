#pragma once
// Merges sorted new entries into a sorted list in std::merge's order (an entry of the list before
// a new one equal to it): each new one's place is found by binary search, and only the entries
// after the first place move. In a large list of pointers, comparing every entry (as a merge must)
// is a wait on memory for each.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace lk {

// For each of `added` (sorted by `less`), how many entries of `list` (sorted by `less`) std::merge
// puts before it.
template <class T, class Less>
void merge_places(const std::vector<T>& list, const std::vector<T>& added, const Less& less,
                  std::vector<std::size_t>& places) {
  places.clear();
  auto from = list.begin();
  for (const T& a : added) {
    from = std::upper_bound(from, list.end(), a, less);
    places.push_back(static_cast<std::size_t>(from - list.begin()));
  }
}

// Puts value(j) after places[j] (not decreasing) of the entries already in `list`, and after the
// values put before it, keeping the order of the rest.
template <class T, class Value>
void insert_at_places(std::vector<T>& list, const std::vector<std::size_t>& places,
                      const Value& value) {
  std::size_t end = list.size();
  list.resize(end + places.size());
  for (std::size_t j = places.size(); j-- > 0;) {
    const auto at = list.begin() + static_cast<std::ptrdiff_t>(places[j]);
    std::move_backward(at, list.begin() + static_cast<std::ptrdiff_t>(end),
                       list.begin() + static_cast<std::ptrdiff_t>(end + j + 1));
    at[static_cast<std::ptrdiff_t>(j)] = value(j);
    end = places[j];
  }
}

}  // namespace lk
