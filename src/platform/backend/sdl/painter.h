#pragma once
// Draws a DrawList onto an SDL_Renderer. The offscreen canvas and the window share this, so a
// screenshot shows what the window shows.
#include <cstdint>

#include "platform/backend/sdl/image_cache.h"
#include "platform/backend/sdl/variant_cache.h"
#include "platform/draw_list.h"
#include "platform/video.h"

namespace lk {
class Log;
}

namespace lk::sdl {

class Painter {
 public:
  // With `software_target` (the surface a software `renderer` draws into) images are baked
  // and blitted onto it directly, which SDL can RLE-accelerate; without it they are textures
  // drawn through the renderer, which is what a GPU renderer wants.
  Painter(SDL_Renderer* renderer, SDL_Surface* software_target, Log& log);

  // Clears to the list's colour and draws its commands in order; the caller presents.
  void paint(const DrawList& list);

  RenderCacheStats cache_stats() const {
    return {images_.sprite_count(), images_.label_count(), variants_.size(), variants_.bytes()};
  }

 private:
  // True when nothing of the turned rectangle can land on the view.
  bool outside_view(Vec2 center, Vec2 size, float angle) const;
  // The frame's new pictures, decoded side by side before drawing starts.
  void preload_sprites(const DrawList& list);
  void draw_sprite(const DrawCommand& c);
  void draw_rect(Vec2 center, Vec2 size, float angle, Color color);
  // A one-colour picture, filled without any copy of it.
  void draw_solid(Vec2 center, Vec2 size, float angle, Color color);
  void draw_text(const DrawCommand& c);
  void draw_image(const Image& image, Vec2 center, Vec2 size, float angle, bool flip_x, bool flip_y,
                  Color color);

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  std::uint64_t frame_ = 0;
  int view_w_ = 0, view_h_ = 0;
  ImageCache images_;
  VariantCache variants_;
  std::vector<std::string_view> wanted_;
};

}  // namespace lk::sdl
