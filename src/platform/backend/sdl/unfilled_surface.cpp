#include "platform/backend/sdl/unfilled_surface.h"

#include <climits>
#include <cstdint>

namespace lk::sdl {

SDL_Surface* unfilled_surface(int w, int h, Uint32 format) {
  const int bits = SDL_BITSPERPIXEL(format);
  // SDL's own rows are padded to four bytes.
  const std::int64_t pitch = (std::int64_t(w) * SDL_BYTESPERPIXEL(format) + 3) & ~std::int64_t(3);
  // What SDL alone handles (empty, odd or too big) it makes, and reports, itself.
  if (w <= 0 || h <= 0 || SDL_ISPIXELFORMAT_FOURCC(format) || bits < 8 ||
      pitch * h > std::int64_t(INT_MAX))
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, bits, format);
  void* pixels = SDL_SIMDAlloc(static_cast<std::size_t>(pitch * h));
  if (!pixels) {
    SDL_OutOfMemory();
    return nullptr;
  }
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, bits, static_cast<int>(pitch), format);
  if (!s) {
    SDL_SIMDFree(pixels);
    return nullptr;
  }
  // Owned as SDL's new surfaces own theirs: freeing the surface (or encoding its runs) frees
  // the pixels.
  s->flags = (s->flags & ~Uint32(SDL_PREALLOC)) | SDL_SIMD_ALIGNED;
  return s;
}

}  // namespace lk::sdl
