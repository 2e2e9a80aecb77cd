#include "platform/backend/sdl/page_frame.h"

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lk::sdl {
namespace {

#ifdef __EMSCRIPTEN__
// clang-format off
// The RGBA pixels straight from the game's memory (a new view when that memory has grown), onto
// the whole canvas. The frame is opaque, and so
// is the canvas: the browser need not blend it over the page.
EM_JS(void, put_on_canvas, (const void* pixels, int w, int h), {
  var canvas = Module["canvas"];
  if (!canvas) return;
  var f = Module.lanekeepFrame || (Module.lanekeepFrame = {});
  if (f.canvas !== canvas) {
    f.canvas = canvas;
    f.ctx = canvas.getContext("2d", {alpha: false});
    f.image = null;
  }
  if (!f.ctx) return;
  // SDL sizes the canvas in the screen's pixels (twice the page's on many phones): the frame is
  // the page's size, and the canvas, kept at that size, is stretched over its place.
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  if (!f.image || f.buffer !== HEAPU8.buffer || f.pixels !== pixels || f.w !== w || f.h !== h) {
    f.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
    f.buffer = HEAPU8.buffer;
    f.pixels = pixels;
    f.w = w;
    f.h = h;
  }
  f.ctx.putImageData(f.image, 0, 0);
});
// clang-format on
#endif

}  // namespace

void rgba_from_xrgb(const std::uint32_t* in, std::uint32_t* out, std::size_t count) {
  // Little-endian: 0x00RRGGBB is the bytes B, G, R; the canvas wants R, G, B, A. Two pixels at
  // a time in one 64-bit word: the pass over a whole frame is a good share of a slow phone's frame.
  constexpr std::uint64_t kAlpha = 0xFF000000FF000000u, kGreen = 0x0000FF000000FF00u,
                          kLow = 0x000000FF000000FFu;
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    std::uint64_t p;
    std::memcpy(&p, in + i, sizeof p);
    const std::uint64_t q = kAlpha | (p & kGreen) | ((p >> 16) & kLow) | ((p & kLow) << 16);
    std::memcpy(out + i, &q, sizeof q);
  }
  for (; i < count; ++i) {
    const std::uint32_t p = in[i];
    out[i] = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
  }
}

bool PageFrame::fit(int w, int h) {
  if (fits(w, h)) return true;
  release();
  if (w <= 0 || h <= 0) return false;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    release();
    return false;
  }
  rgba_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  return true;
}

void PageFrame::show() {
  if (!surface_) return;
  const auto w = static_cast<std::size_t>(surface_->w);
  for (int y = 0; y < surface_->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    rgba_from_xrgb(row, rgba_.data() + static_cast<std::size_t>(y) * w, w);
  }
#ifdef __EMSCRIPTEN__
  put_on_canvas(rgba_.data(), surface_->w, surface_->h);
#endif
}

void PageFrame::release() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
  rgba_ = {};
}

}  // namespace lk::sdl
