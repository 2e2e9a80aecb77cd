#pragma once
// The allocator's side of the game's memory: what it has handed out, and what it keeps free.
// glibc's malloc by default; jemalloc where the game is linked with it (LK_JEMALLOC), whose
// size classes and page-by-page release keep a long window's freed scenes from lingering as
// scattered free chunks between returns to the menu.
#include <cstdint>

namespace lk {

// Whether the allocator in use is jemalloc.
bool heap_is_jemalloc();
// Bytes handed out and not yet freed; 0 where the allocator does not say.
std::int64_t heap_live_bytes();
// For a window that runs for hours and frees a scene's pictures at a time: freed memory goes
// back to the system rather than waiting for reuse. Before the window's first pictures.
void heap_tune_for_window();
// Hands back to the system what the allocator holds free, after a scene's worth was freed.
void heap_give_back();

}  // namespace lk
