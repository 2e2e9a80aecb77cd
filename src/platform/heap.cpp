#include "platform/heap.h"

#include <cstddef>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// jemalloc's control entry, present only when the game is linked with it: a weak reference
// lets the same code run on glibc's malloc (tests, sanitizer builds).
extern "C" int mallctl(const char* name, void* old_value, std::size_t* old_len, void* new_value,
                       std::size_t new_len) __attribute__((weak));
#else
static int (*const mallctl)(const char*, void*, std::size_t*, void*, std::size_t) = nullptr;
#endif

namespace lk {

bool heap_is_jemalloc() {
  return mallctl != nullptr;
}

std::int64_t heap_live_bytes() {
  if (heap_is_jemalloc()) {
    std::uint64_t epoch = 1;  // the figures are refreshed at each new epoch
    std::size_t allocated = 0, len = sizeof allocated;
    if (mallctl("epoch", nullptr, nullptr, &epoch, sizeof epoch) != 0 ||
        mallctl("stats.allocated", &allocated, &len, nullptr, 0) != 0)
      return 0;
    return static_cast<std::int64_t>(allocated);
  }
#ifdef __GLIBC__
  const struct mallinfo2 m = mallinfo2();
  return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
#else
  return 0;
#endif
}

void heap_tune_for_window() {
  if (heap_is_jemalloc()) {
    // Freed pages go back as jemalloc's decay finds them unused (ten seconds), and all at once
    // at each scene change (heap_give_back). Handing each back as it is freed instead cost the
    // frame that enters a battle about 10 ms, the menu's pictures being freed then.
    // The window's thread, which makes and frees nearly everything, keeps no cache of small
    // blocks of its own: what such a cache holds keeps its pages from going back. Headless
    // runs keep theirs, for speed.
    bool cache = false;
    mallctl("thread.tcache.enabled", nullptr, nullptr, &cache, sizeof cache);
    return;
  }
#ifdef __GLIBC__
  // Pictures and their copies come and go by the megabyte. A fixed threshold keeps every
  // buffer from 64 KiB up in a mapping of its own, handed back whole when freed; glibc's
  // moving one would soon put them on the heap, which keeps its high-water mark for good.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  // Every thread that allocates (the loader's worker, the decoders, SDL's own) would get a heap
  // of its own, each with its own high-water mark; two are plenty for a few decodes at once.
  mallopt(M_ARENA_MAX, 2);
  // Small frees merge with their free neighbours at once instead of waiting in fast bins, so
  // the holes each scene leaves join up before the next scene's allocations split them; over
  // five-minute campaign windows the resident size at each return to the menu rose about a
  // third less.
  mallopt(M_MXFAST, 0);
#endif
}

void heap_give_back() {
  if (heap_is_jemalloc()) {
    // This thread's cached small blocks first, so that their pages can go too.
    mallctl("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
    mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);  // 4096: every arena
    return;
  }
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace lk
