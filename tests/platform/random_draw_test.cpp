// Random draws are our own arithmetic over the generator's bits, so a seed gives the same run with
// every standard library: the mapping and the engine's first draws for a seed are pinned here.
#include "platform/random_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/probe.h"

namespace lk::test {
namespace {

TEST(RandomDraw, MapsBitsToTheRangeBothEndsIncluded) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  struct Case {
    uint64_t bits;
    int lo, hi, drawn;
  } cases[] = {
      {0, 0, 99, 0},         {99, 0, 99, 99},
      {100, 0, 99, 0},       {12345, -3, 3, 1},  // 12345 % 7 = 4 steps up from -3
      {~0ull, 0, 6, 1},                          // 2^64 - 1 = 1 (mod 7)
      {41, 5, 5, 5},                             // one value
      {41, 5, 2, 5},                             // empty range: the low end
      {0, kMin, kMax, kMin}, {~0ull, kMin, kMax, kMax},
  };
  for (const Case& c : cases)
    EXPECT_EQ(draw_between(c.bits, c.lo, c.hi), c.drawn)
        << c.bits << " in " << c.lo << ".." << c.hi;
}

TEST(RandomDraw, ASeedGivesTheseDrawsWithEveryLibrary) {
  // The generators' bits are fixed by the language (the 10000th of a default 64-bit one is
  // 9981545732273789042); only the standard distributions differ between libraries.
  std::mt19937_64 bits(11);
  std::vector<int> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(draw_between(bits(), 0, 99));
  EXPECT_EQ(drawn, (std::vector<int>{67, 65, 45, 41, 4}));
}

TEST(RandomDraw, TheEnginesFirstDrawsForASeed) {
  World w(std::string(LK_FIXTURES) + "/core", 7);
  std::vector<int> drawn;
  for (int i = 0; i < 6; ++i) drawn.push_back(w->random_int(0, 1000));
  EXPECT_EQ(drawn, (std::vector<int>{615, 892, 721, 286, 283, 347}));
}

}  // namespace
}  // namespace lk::test
