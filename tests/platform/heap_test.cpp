// The memory log's heap figure follows what is held, whichever allocator the build has.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace lk {
namespace {

TEST(Heap, LiveBytesCountABlockWhileItIsHeld) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's memory is not the game's";
#endif
  const std::int64_t before = heap_live_bytes();
  if (before == 0) GTEST_SKIP() << "this allocator tells no figure";
  constexpr std::size_t kBlock = 4u << 20;
  void* block = std::malloc(kBlock);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBlock);
  const std::int64_t held = heap_live_bytes();
  std::free(block);
  heap_give_back();
  const std::int64_t after = heap_live_bytes();
  EXPECT_GE(held - before, static_cast<std::int64_t>(kBlock));
  EXPECT_LT(after, held - static_cast<std::int64_t>(kBlock) / 2);
}

}  // namespace
}  // namespace lk
