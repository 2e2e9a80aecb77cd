#include "platform/backend/sdl/scale.h"

#include <algorithm>
#include <cstring>

namespace lk::sdl {
namespace {

Uint32* row_of(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

inline Uint32 channel(Uint32 p, int shift, Uint32 factor) {
  return (((p >> shift) & 255u) * factor + 127u) / 255u << shift;
}

inline Uint32 modulate(Uint32 p, SDL_Color t) {
  return channel(p, 24, t.a) | channel(p, 16, t.r) | channel(p, 8, t.g) | channel(p, 0, t.b);
}

}  // namespace

bool scale_linear(SDL_Surface* source, SDL_Surface* out, const ScaleJob& job) {
  // SDL stretches only between surfaces of one format; a view of `out` in the source's format
  // takes the pixels, whose layout is the same.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(out->pixels, out->w, out->h, 32,
                                                         out->pitch, source->format->format);
  if (!view) return false;
  bool scaled = true;
  if (source->w == out->w && source->h == out->h) {
    for (int y = 0; y < out->h; ++y)
      std::memcpy(row_of(out, y), row_of(source, y), static_cast<std::size_t>(out->w) * 4);
  } else {
    scaled = SDL_SoftStretchLinear(source, nullptr, view, nullptr) == 0;
  }
  SDL_FreeSurface(view);
  if (!scaled) return false;

  if (job.flip_y)
    for (int top = 0, bottom = out->h - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(row_of(out, top), row_of(out, top) + out->w, row_of(out, bottom));
  const bool alpha_out = SDL_ISPIXELFORMAT_ALPHA(out->format->format);
  const Uint32 force = job.opaque_source && alpha_out ? 0xFF000000u : 0;
  const SDL_Color t = job.tint;
  const bool tinted = t.r != 255 || t.g != 255 || t.b != 255 || t.a != 255;
  for (int y = 0; y < out->h; ++y) {
    Uint32* row = row_of(out, y);
    if (job.flip_x) std::reverse(row, row + out->w);
    if (force)
      for (int x = 0; x < out->w; ++x) row[x] |= force;
    if (tinted)
      for (int x = 0; x < out->w; ++x) row[x] = modulate(row[x], t);
  }
  return true;
}

}  // namespace lk::sdl
