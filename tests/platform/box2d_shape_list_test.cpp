// A body's shape list keeps the order a vector would, forward and backward, as shapes come and go
// across the change from one kept in place to several kept apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/backend/box2d/shape_list.h"

namespace lk::test {
namespace {

TEST(ShapeList, KeepsTheOrderOfAVectorAsShapesComeAndGo) {
  struct Step {
    bool add;
    uint32_t id;
  };
  const std::vector<Step> runs[] = {
      {},
      {{true, 7}},
      {{true, 7}, {false, 7}, {true, 9}},
      {{true, 7}, {false, 8}},  // not in it
      {{true, 1}, {true, 2}, {true, 3}, {false, 2}, {true, 4}},
      {{true, 1}, {true, 2}, {false, 1}, {false, 2}, {true, 5}, {true, 6}},
      {{true, 3}, {true, 3}, {false, 3}},  // the first of two equal ones goes
  };
  for (const std::vector<Step>& run : runs) {
    ShapeList list;
    std::vector<uint32_t> want;
    for (const Step& s : run) {
      if (s.add) {
        list.push_back(s.id);
        want.push_back(s.id);
      } else {
        list.erase(s.id);
        if (auto it = std::find(want.begin(), want.end(), s.id); it != want.end()) want.erase(it);
      }
      EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.end()), want);
      EXPECT_EQ(std::vector<uint32_t>(list.rbegin(), list.rend()),
                std::vector<uint32_t>(want.rbegin(), want.rend()));
      EXPECT_EQ(list.empty(), want.empty());
    }
  }
}

}  // namespace
}  // namespace lk::test
