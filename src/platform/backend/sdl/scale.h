#pragma once
// Linear scaling of 32-bit pixels, or of the visible part of a big picture, then mirroring and
// tint: how the software painter bakes its unturned copies. Going through a renderer instead costs
// a texture copy of the source, temporary surfaces and a premultiply round trip, several times
// slower for the big backgrounds a first frame shows.
#include <SDL.h>

#include <functional>

namespace lk::sdl {

struct ScaleJob {
  bool flip_x = false, flip_y = false;
  SDL_Color tint{255, 255, 255, 255};
  bool opaque_source = false;  // the source's fourth byte is read as 255, whatever it holds
};

// Fills all of `out` with `source` scaled to its size. Both are 32-bit with the channel layout
// of ARGB8888 (XRGB8888 is the same in memory). False when SDL could not scale.
bool scale_linear(SDL_Surface* source, SDL_Surface* out, const ScaleJob& job);

// Fills `out` with the part of `source` scaled to full_w x full_h (then mirrored as `job` says)
// whose top left is (x0, y0): what the same cut of a whole scaled copy would hold, without
// making the whole copy. `source` may also be 24-bit RGB; `out` is ARGB8888 or XRGB8888.
bool scale_part(SDL_Surface* source, int full_w, int full_h, int x0, int y0, SDL_Surface* out,
                const ScaleJob& job);

// The same cut as scale_part, from a source_w x source_h picture of 8-bit R, G, B bytes that
// `next_row` hands over one row at a time, top first (false: it could not). Only two rows of
// the picture are ever held.
bool scale_part_rows(int source_w, int source_h, const std::function<bool(Uint8*)>& next_row,
                     int full_w, int full_h, int x0, int y0, SDL_Surface* out, const ScaleJob& job);

}  // namespace lk::sdl
