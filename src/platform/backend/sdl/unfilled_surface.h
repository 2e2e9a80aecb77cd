#pragma once
// A new surface as SDL_CreateRGBSurfaceWithFormat makes it (the same pitch, memory SDL frees
// with it), but with its pixels left as the allocator gives them rather than zeroed: for a
// picture whose every row is written next (a decoded file, a scaled copy). Zeroing a
// full-screen one first costs about a third of a millisecond.
#include <SDL.h>

namespace lk::sdl {

// nullptr with SDL's error set when it cannot be made.
SDL_Surface* unfilled_surface(int w, int h, Uint32 format);

}  // namespace lk::sdl
