// The bounded erase answers as std::erase_if whenever the bound is at least the number of matches,
// wherever the matches lie, for plain and owning entries.
#include "platform/erase_at_most.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lk::test {
namespace {

TEST(EraseAtMost, KeepsTheOrderAndRemovesWhatEraseIfRemoves) {
  struct Case {
    std::vector<int> list;
    std::size_t most;
  };
  const Case cases[] = {
      {{}, 0},           {{1, 2, 3}, 0},         {{-1, 2, 3}, 1},        {{1, 2, -3}, 1},
      {{-1, -2, -3}, 3}, {{1, -2, 3, -4, 5}, 2}, {{1, -2, 3, -4, 5}, 9}, {{-1, 2, -3, 4}, 2},
  };
  auto dying = [](int v) { return v < 0; };
  for (const Case& c : cases) {
    std::vector<int> want = c.list, got = c.list;
    const std::size_t erased = std::erase_if(want, dying);
    EXPECT_EQ(erase_at_most(got, c.most, dying), erased);
    EXPECT_EQ(got, want);
  }
}

TEST(EraseAtMost, MovesOwningEntriesWithoutLosingAny) {
  std::vector<std::unique_ptr<int>> list;
  for (int v : {1, -2, 3, 4, -5, 6}) list.push_back(std::make_unique<int>(v));
  EXPECT_EQ(erase_at_most(list, 2, [](const std::unique_ptr<int>& p) { return *p < 0; }), 2u);
  std::vector<int> left;
  for (const auto& p : list) left.push_back(*p);
  EXPECT_EQ(left, (std::vector<int>{1, 3, 4, 6}));
}

}  // namespace
}  // namespace lk::test
