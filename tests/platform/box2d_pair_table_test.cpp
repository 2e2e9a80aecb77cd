#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/backend/box2d/pair_table.h"

namespace lk {
namespace {

TEST(PairTableTest, KeyIsTheSameEitherWayRound) {
  EXPECT_EQ(PairTable::key(3, 9), PairTable::key(9, 3));
  EXPECT_NE(PairTable::key(3, 9), PairTable::key(3, 10));
  EXPECT_NE(PairTable::key(1, 2), 0u);
}

// Many keys, so that runs of collisions form, then erased in an order that leaves holes inside
// runs and wraps past the end of the slots: every key left is still found, every erased one not.
TEST(PairTableTest, ErasingKeepsEveryOtherKeyFindable) {
  PairTable table;
  std::map<uint64_t, uint32_t> kept;
  for (uint32_t a = 1; a <= 60; ++a)
    for (uint32_t b = a + 1; b <= a + 9; ++b) {
      const uint64_t k = PairTable::key(a, b);
      table.insert(k, a * 100 + b);
      kept[k] = a * 100 + b;
    }
  uint32_t n = 0;
  for (auto it = kept.begin(); it != kept.end();) {
    if (n++ % 3 == 0) {
      table.erase(it->first);
      EXPECT_EQ(table.find(it->first), PairTable::kNone);
      it = kept.erase(it);
    } else {
      ++it;
    }
  }
  table.erase(PairTable::key(500, 501));  // never there
  EXPECT_EQ(table.size(), kept.size());
  for (const auto& [k, v] : kept) EXPECT_EQ(table.find(k), v);
  for (const auto& [k, v] : kept) table.erase(k);
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.find(PairTable::key(1, 2)), PairTable::kNone);
}

}  // namespace
}  // namespace lk
