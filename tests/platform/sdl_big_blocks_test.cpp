// The blocks SDL is given hold what is written to them whichever side of the big-block size they
// fall, and keep it when grown or shrunk across it; zeroed ones read as zeroes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include "platform/backend/sdl/big_blocks.h"

namespace lk::sdl {
namespace {

// Runs the block functions at sizes on both sides of kBigFrom, with fill and holds writing and
// checking one pattern between the calls. As 7 is odd, the pattern repeats only every 256 bytes,
// so contents shifted by less than that show up.
void fill(void* block, std::size_t size) {
  auto* b = static_cast<unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<unsigned char>(i * 7 + 3);
}

bool holds(const void* block, std::size_t size) {
  auto* b = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i)
    if (b[i] != static_cast<unsigned char>(i * 7 + 3)) return false;
  return true;
}

TEST(BigBlocks, ZeroedBlocksReadAsZeroes) {
  for (std::size_t size : {std::size_t{24}, kBigFrom - 1, kBigFrom, 3 * kBigFrom + 5}) {
    SCOPED_TRACE(size);
    auto* b = static_cast<unsigned char*>(block_calloc(size, 1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
    bool zero = true;
    for (std::size_t i = 0; i < size; ++i) zero = zero && b[i] == 0;
    EXPECT_TRUE(zero);
    block_free(b);
  }
  // The byte count, about twice SIZE_MAX, does not fit in size_t, so the call must return null,
  // not a block of the wrapped size.
  EXPECT_EQ(block_calloc(SIZE_MAX / 2, 4), nullptr);
}

TEST(BigBlocks, ResizedBlocksKeepTheirBytes) {
  struct Case {
    const char* name;
    std::size_t from, to;
  } cases[] = {
      {"small to small", 100, 5000},
      {"small to big", 5000, 2 * kBigFrom},
      {"big to bigger", kBigFrom, 4 * kBigFrom},
      {"big to small", 2 * kBigFrom, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* b = block_malloc(c.from);
    ASSERT_NE(b, nullptr);
    fill(b, c.from);
    b = block_realloc(b, c.to);
    ASSERT_NE(b, nullptr);
    // Only the smaller size survives a resize, 300 bytes in the last case; the refill below then
    // shows that a grown tail can be used.
    EXPECT_TRUE(holds(b, std::min(c.from, c.to)));
    fill(b, c.to);
    EXPECT_TRUE(holds(b, c.to));
    block_free(b);
  }
  // Resizing null must act as a plain allocation, and freeing null must be accepted.
  void* b = block_realloc(nullptr, kBigFrom);
  ASSERT_NE(b, nullptr);
  block_free(b);
  block_free(nullptr);
}

}  // namespace
}  // namespace lk::sdl
#endif
