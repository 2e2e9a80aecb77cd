#pragma once
// Turning a picture by linear sampling: how the software painter makes its turned copies.
#include <SDL.h>

namespace lk::sdl {

// Blends `source` (ARGB8888, premultiplied), turned `degrees` clockwise about its centre, onto
// the 32-bit `target` with that centre at (cx, cy): over its opaque pixels, or, `onto_empty`,
// as they are into a transparent one (which then holds premultiplied ARGB). What falls off the
// target is skipped.
void blend_turned(const SDL_Surface* source, SDL_Surface* target, float cx, float cy, int degrees,
                  bool onto_empty = false);

}  // namespace lk::sdl
