#pragma once
// std::erase_if for a list where at most `most` entries match: once that many are out, the rest
// only moves up, unread. In a large list of pointers, reading each entry is a wait on memory.
#include <cstddef>
#include <utility>
#include <vector>

namespace lk {

template <class T, class Match>
std::size_t erase_at_most(std::vector<T>& list, std::size_t most, const Match& match) {
  auto in = list.begin(), out = list.begin();
  std::size_t removed = 0;
  for (; in != list.end() && removed < most; ++in) {
    if (match(*in))
      ++removed;
    else if (removed > 0)
      *out++ = std::move(*in);
    else
      ++out;
  }
  if (removed == 0) return 0;
  list.erase(std::move(in, list.end(), out), list.end());
  return removed;
}

}  // namespace lk
