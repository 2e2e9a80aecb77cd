#pragma once
// Draws a DrawList onto an SDL_Renderer. The offscreen canvas and the window share this, so a
// screenshot shows what the window shows.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

  // A software painter's renderer now draws into `software_target` (the same size or not).
  void retarget(SDL_Surface* software_target) { target_ = software_target; }
  // Takes a picture decoded ahead (see PreparedPictures).
  void adopt_decoded(const std::string& path, ImageCache::Decoded decoded) {
    images_.adopt_decoded(path, std::move(decoded));
  }
  // Takes a big picture's copy made from its file (see VariantCache::bake_from_file).
  void adopt_cut(const std::string& path, int w, int h, const Shape& shape, Image cut);
  // The copy a big unturned sprite of `c` is drawn from on a view of that size (see draw_image),
  // for making it ahead; false when `c` draws no such copy.
  static bool big_look(const DrawCommand& c, int view_w, int view_h, Shape& look);
  // Another scene is coming: the next frame drawn under a cover over the whole view releases
  // the pictures it hides.
  void expect_new_scene() { let_go_of_hidden_ = true; }
  // Still waiting for that cover.
  bool letting_go() const { return let_go_of_hidden_; }
  // The big pictures given a new copy since the last call, each with how it was drawn.
  std::map<std::string, Shape, std::less<>> take_cuts() { return std::exchange(cuts_, {}); }
  // Clears to the list's colour and draws its commands in order; the caller presents.
  void paint(const DrawList& list);

  RenderCacheStats cache_stats() const {
    return {images_.sprite_count(), images_.label_count(), variants_.size(), variants_.bytes()};
  }

 private:
  // True when nothing of the turned rectangle can land on the view.
  bool outside_view(Vec2 center, Vec2 size, float angle) const;
  // The frame's new pictures from command `from` on, decoded side by side before drawing starts.
  void preload_sprites(const DrawList& list, std::size_t from);
  // Before `image` gets a new big copy: its big copies drawn in no look of this frame go first.
  void release_unwanted_big_copies(const Image& image, std::string_view sprite);
  void draw_sprite(const DrawCommand& c);
  void draw_rect(Vec2 center, Vec2 size, float angle, Color color);
  // A one-colour picture, filled without any copy of it.
  void draw_solid(Vec2 center, Vec2 size, float angle, Color color);
  void draw_text(const DrawCommand& c);
  // A sprite's or label's (no `sprite` path) pixels may be freed once copied.
  void draw_image(const Image& image, Vec2 center, Vec2 size, float angle, bool flip_x, bool flip_y,
                  Color color, std::string_view sprite = {});
  // Cuts a big copy at `whole` to what of it lands on the view; false when nothing does.
  static bool cut_to_view(Shape& shape, const SDL_Rect& whole, int view_w, int view_h);
  // A copy of a big picture whose pixels are not held, made straight from its file.
  bool copy_from_file(const Image& image, std::string_view path, const Shape& shape);
  // After a frame: sprites give up their pixels once copied; a new scene lets go of what the
  // old one drew.
  void tidy(int scene);
  // An opaque sprite or rect, upright, over all of the view.
  bool covers_view(const DrawCommand& c);
  void let_go_before(const DrawList& list);
  // Releases the sprites, labels and copies not drawn in this frame (but for sprites decoded
  // ahead and not drawn yet, when `keep_waiting`).
  void let_go_of_undrawn(bool keep_waiting);

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  std::uint64_t frame_ = 0;
  int view_w_ = 0, view_h_ = 0;
  int scene_ = -1;
  bool covered_ = false;  // this frame started from a cover
  bool hiding_ = false;   // and that cover lay over other commands
  bool let_go_of_hidden_ = false;
  std::vector<const Image*> copied_;         // sprites first copied this frame
  std::vector<const Image*> copied_labels_;  // and labels
  ImageCache images_;
  VariantCache variants_;
  std::vector<std::string_view> wanted_;
  // The frame's big sprites and how each is drawn; `looks_` is scratch for one of them.
  std::vector<std::pair<std::string_view, Shape>> big_looks_;
  std::vector<Shape> looks_;
  std::map<std::string, Shape, std::less<>> cuts_;  // the latest of each picture
};

}  // namespace lk::sdl
