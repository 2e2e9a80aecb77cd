#pragma once
// The offscreen canvas: a surface, SDL's software renderer over it and a painter that blits
// onto it. Screenshots use it, and so does a window that has no GPU renderer.
#include <memory>

#include "platform/backend/sdl/painter.h"
#include "platform/video.h"

namespace lk::sdl {

class SdlSoftwareCanvas final : public SoftwareCanvas {
 public:
  explicit SdlSoftwareCanvas(Log& log) : log_(log) {}
  ~SdlSoftwareCanvas() override { release(); }

  // False (with a logged error) when the canvas cannot be made; caches start empty.
  bool resize(int w, int h);

  void draw(const DrawList& list) override;
  bool save_png(const std::string& path) override;
  int width() const override { return surface_ ? surface_->w : 0; }
  int height() const override { return surface_ ? surface_->h : 0; }
  Color pixel(int x, int y) const override;
  RenderCacheStats cache_stats() const override {
    return painter_ ? painter_->cache_stats() : RenderCacheStats{};
  }

  // Opaque XRGB8888 pixels of the last draw; null before the first.
  SDL_Surface* surface() const { return surface_; }

 private:
  void release();

  Log& log_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
};

}  // namespace lk::sdl
