// SDL's big blocks (a decoded picture, a scaled copy: megabytes each, every byte written at
// once) taken from the kernel with their pages already in place: faulting them in one page at a
// time costs several times the work. Smaller blocks come from the C library as before.
#include "platform/backend/sdl/big_blocks.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/video.h"

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define LK_BIG_BLOCKS 1
#endif

namespace lk {

#ifdef LK_BIG_BLOCKS
namespace sdl {
namespace {

// Before every block: its size, and whether it is a mapping of its own. Sixteen bytes keep the
// C library's alignment.
struct alignas(16) Header {
  std::size_t size;
  std::size_t mapped;
};

std::size_t mapping_bytes(std::size_t size) {
  return sizeof(Header) + size;
}

void* give(Header* h, std::size_t size, std::size_t mapped) {
  if (!h) return nullptr;
  h->size = size;
  h->mapped = mapped;
  return h + 1;
}

void* map_block(std::size_t size) {
  void* p = mmap(nullptr, mapping_bytes(size), PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return p == MAP_FAILED ? nullptr : give(static_cast<Header*>(p), size, 1);
}

}  // namespace

void* block_malloc(std::size_t size) {
  if (size >= kBigFrom) return map_block(size);
  return give(static_cast<Header*>(std::malloc(sizeof(Header) + size)), size, 0);
}

void* block_calloc(std::size_t count, std::size_t each) {
  if (each && count > (SIZE_MAX - sizeof(Header)) / each) return nullptr;
  const std::size_t size = count * each;
  if (size >= kBigFrom) return map_block(size);  // a fresh mapping reads as zeroes
  return give(static_cast<Header*>(std::calloc(1, sizeof(Header) + size)), size, 0);
}

void block_free(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->mapped)
    munmap(h, mapping_bytes(h->size));
  else
    std::free(h);
}

void* block_realloc(void* p, std::size_t size) {
  if (!p) return block_malloc(size);
  Header* h = static_cast<Header*>(p) - 1;
  if (!h->mapped && size < kBigFrom)
    return give(static_cast<Header*>(std::realloc(h, sizeof(Header) + size)), size, 0);
  void* moved = block_malloc(size);
  if (!moved) return nullptr;
  std::memcpy(moved, p, h->size < size ? h->size : size);
  block_free(p);
  return moved;
}

}  // namespace sdl

void use_prefaulted_big_blocks() {
  // Only before SDL has handed out any block: one freed here must have come from here.
  if (SDL_GetNumAllocations() > 0) return;
  SDL_SetMemoryFunctions(sdl::block_malloc, sdl::block_calloc, sdl::block_realloc, sdl::block_free);
}
#else
void use_prefaulted_big_blocks() {}
#endif

}  // namespace lk
