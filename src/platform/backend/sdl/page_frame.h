#pragma once
// The page's frame, for the browser build's window without a GPU. The painter paints into XRGB
// pixels of the frame's own, the order the pictures and their copies already have, so that an
// opaque copy lands as a row copy; SDL's own window pixels are in the canvas's RGBA order, onto
// which every blit would turn every pixel, and SDL then writes each pixel's alpha once more in
// script. Here the finished frame is turned into RGBA once, in one pass, and handed to the canvas.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lk::sdl {

// `count` XRGB8888 pixels (SDL's RGB888) as the canvas's opaque RGBA bytes.
void rgba_from_xrgb(const std::uint32_t* in, std::uint32_t* out, std::size_t count);

class PageFrame {
 public:
  PageFrame() = default;
  PageFrame(const PageFrame&) = delete;
  PageFrame& operator=(const PageFrame&) = delete;
  ~PageFrame() { release(); }

  bool fits(int w, int h) const { return surface_ && surface_->w == w && surface_->h == h; }
  // A w x h frame with a software renderer over it; a painter over the old one must go first.
  // False when it cannot be made.
  bool fit(int w, int h);
  SDL_Surface* surface() const { return surface_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The frame as RGBA; what show() hands to the canvas.
  const std::vector<std::uint32_t>& rgba() const { return rgba_; }
  // Turns the frame into RGBA and, in the page, puts it on the canvas where SDL's window
  // surface would have gone.
  void show();

 private:
  void release();

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<std::uint32_t> rgba_;
};

}  // namespace lk::sdl
