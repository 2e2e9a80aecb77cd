#pragma once
// The memory functions SDL is given (platform/video.h: use_prefaulted_big_blocks): blocks of
// kBigFrom bytes and more are mappings of their own with their pages in place, handed back
// whole when freed; smaller ones come from the C library. Only where the kernel can do so.
#include <cstddef>

namespace lk::sdl {

inline constexpr std::size_t kBigFrom = 1 << 20;

void* block_malloc(std::size_t size);
void* block_calloc(std::size_t count, std::size_t each);
void* block_realloc(void* block, std::size_t size);
void block_free(void* block);

}  // namespace lk::sdl
