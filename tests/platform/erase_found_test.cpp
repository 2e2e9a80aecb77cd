// Erasing found entries answers as std::erase_if over membership, wherever the entries lie, with
// entries asked for twice or not in the list at all.
#include "platform/erase_found.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace lk::test {
namespace {

TEST(EraseFound, KeepsTheOrderAndRemovesExactlyTheEntriesGiven) {
  struct Case {
    std::vector<int> list, gone;
  };
  const Case cases[] = {
      {{}, {}},
      {{}, {4}},
      {{1, 2, 3}, {}},
      {{1, 2, 3}, {1}},
      {{1, 2, 3}, {3}},
      {{1, 2, 3}, {3, 1, 2}},
      {{1, 3, 5, 7, 9}, {7, 3}},
      {{1, 3, 5, 7, 9}, {4, 10, 0, 5}},  // 4, 10 and 0 are not in it
      {{1, 3, 5, 7, 9}, {5, 5, 9}},      // 5 asked for twice
  };
  std::vector<std::size_t> scratch;
  for (const Case& c : cases) {
    std::vector<int> want = c.list, got = c.list;
    auto listed = [&](int v) { return std::find(c.gone.begin(), c.gone.end(), v) != c.gone.end(); };
    const std::size_t erased = std::erase_if(want, listed);
    EXPECT_EQ(erase_found(got, c.gone, std::less<int>(), scratch), erased);
    EXPECT_EQ(got, want);
  }
}

}  // namespace
}  // namespace lk::test
