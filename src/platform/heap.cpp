#include "platform/heap.h"

#include <cstddef>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/types.h>

#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// jemalloc's control entry, present only when the game is linked with it: a weak reference
// lets the same code run on glibc's malloc (tests, sanitizer builds).
extern "C" int mallctl(const char* name, void* old_value, std::size_t* old_len, void* new_value,
                       std::size_t new_len) __attribute__((weak));
#else
static int (*const mallctl)(const char*, void*, std::size_t*, void*, std::size_t) = nullptr;
#endif

namespace lk {
namespace {

// Every arena's, and the default of those made later.
void set_decay(const char* what, ssize_t ms) {
  mallctl((std::string("arenas.") + what).c_str(), nullptr, nullptr, &ms, sizeof ms);
  unsigned arenas = 0;
  std::size_t len = sizeof arenas;
  if (mallctl("arenas.narenas", &arenas, &len, nullptr, 0) != 0) return;
  for (unsigned i = 0; i < arenas; ++i) {
    std::string name = "arena." + std::to_string(i) + "." + what;
    mallctl(name.c_str(), nullptr, nullptr, &ms, sizeof ms);
  }
}

}  // namespace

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
    // Freed pages go back at once instead of after ten seconds: a scene's pictures are freed
    // together, and the next scene's would otherwise stack on top of them.
    set_decay("dirty_decay_ms", 0);
    set_decay("muzzy_decay_ms", 0);
    // The window's thread, which makes and frees nearly everything, keeps no cache of small
    // blocks of its own: in 10-minute campaign windows such caches held about 1 MB more at
    // each return to the menu. Headless runs keep theirs, for speed.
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
