// Merging by found places orders entries as std::merge does, wherever the new ones fall, with new
// entries equal to old ones (the old stay first) and to each other (kept in their order).
#include "platform/insert_found.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace lk::test {
namespace {

TEST(InsertFound, MergesAsStdMergeDoesAndCarriesAParallelList) {
  using Entry = std::pair<int, char>;  // ordered by the number alone; the letter tells them apart
  auto less = [](const Entry& a, const Entry& b) { return a.first < b.first; };
  struct Case {
    std::vector<Entry> list, added;
  };
  const Case cases[] = {
      {{}, {}},
      {{}, {{1, 'n'}, {2, 'n'}}},
      {{{1, 'o'}, {2, 'o'}}, {}},
      {{{3, 'o'}, {5, 'o'}}, {{1, 'n'}}},                      // before every one
      {{{3, 'o'}, {5, 'o'}}, {{9, 'n'}, {9, 'm'}}},            // after every one, equal pair
      {{{1, 'o'}, {3, 'o'}, {5, 'o'}}, {{3, 'n'}, {4, 'n'}}},  // one equal to an old one
      {{{1, 'o'}, {3, 'o'}, {3, 'p'}, {5, 'o'}}, {{0, 'n'}, {3, 'n'}, {3, 'm'}, {6, 'n'}}},
  };
  std::vector<std::size_t> places;
  for (const Case& c : cases) {
    std::vector<Entry> want;
    std::merge(c.list.begin(), c.list.end(), c.added.begin(), c.added.end(),
               std::back_inserter(want), less);
    std::vector<Entry> got = c.list;
    // A list kept beside it: 1 for an old entry, 0 for a new one.
    std::vector<int> beside(c.list.size(), 1), want_beside;
    for (const Entry& e : want) {
      const bool old = std::find(c.list.begin(), c.list.end(), e) != c.list.end();
      want_beside.push_back(old ? 1 : 0);
    }
    merge_places(got, c.added, less, places);
    insert_at_places(got, places, [&](std::size_t j) { return c.added[j]; });
    insert_at_places(beside, places, [](std::size_t) { return 0; });
    EXPECT_EQ(got, want);
    EXPECT_EQ(beside, want_beside);
  }
}

}  // namespace
}  // namespace lk::test
