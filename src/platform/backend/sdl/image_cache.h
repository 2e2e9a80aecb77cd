#pragma once
// Sprites loaded once per path, and labels rasterised once per (font, size, alignment, text)
// and released when left undrawn for a while. Images become textures on a GPU renderer and
// stay plain surfaces for the software painter, opaque ones in the canvas's own XRGB layout; a
// picture of a single colour keeps no pixels at all.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/font_cache.h"
#include "platform/backend/sdl/sdl_common.h"
#include "platform/draw_list.h"

namespace lk {
class Log;
}

namespace lk::sdl {

class ImageCache {
 public:
  // With a renderer, images are uploaded as textures to it; without, they stay surfaces.
  ImageCache(SDL_Renderer* texture_renderer, Log& log);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // nullptr when the file cannot be loaded; that is warned about once per path.
  const Image* sprite(std::string_view path);
  // Decodes those of the sprites not loaded yet side by side on a few threads, so that a frame
  // needing many new pictures at once (the first) does not wait for them one by one.
  void preload(const std::vector<std::string_view>& paths);
  // nullptr when the text is empty or cannot be rendered.
  const Image* label(std::string_view font, int pixel_size, TextAlign align, std::string_view text,
                     std::uint64_t frame);
  // Releases labels unused since long before `frame`, telling `released` about each first.
  void sweep(std::uint64_t frame, const std::function<void(const Image&)>& released);
  std::size_t sprite_count() const { return sprites_.size(); }
  std::size_t label_count() const { return labels_.size(); }

 private:
  struct KeyView {
    std::string_view font;
    int size;
    TextAlign align;
    std::string_view text;
    bool operator==(const KeyView&) const = default;
  };
  struct Key {
    std::string font;
    int size;
    TextAlign align;
    std::string text;
    KeyView view() const { return {font, size, align, text}; }
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(k.view()); }
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView view(const KeyView& k) { return k; }
    static KeyView view(const Key& k) { return k.view(); }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return view(a) == view(b);
    }
  };
  struct Label {
    Image image;
    std::uint64_t last_used = 0;
  };

  static constexpr unsigned kPreloadThreads = 4;
  // All of a load but the texture: safe on any thread. `surface` is null for a one-colour
  // picture (then `image` says it all) and on failure (then `error` says why).
  struct Decoded {
    SDL_Surface* surface = nullptr;
    Image image;
    std::string error;
  };
  static Decoded decode(const std::string& path, bool software);
  // On the renderer's thread: the cached image, with the failure warned about.
  Image finish(const std::string& path, Decoded decoded);
  static void classify(const SDL_Surface* surface, bool alpha, Image& image);
  // Takes ownership of `surface` (ARGB8888, or XRGB8888 when opaque) and makes the image kind
  // this cache hands out.
  Image adopt(SDL_Surface* surface);

  SDL_Renderer* texture_renderer_;
  Log& log_;
  FontCache fonts_;
  // Failures are stored as empty images, so they are neither retried nor warned about again.
  std::unordered_map<std::string, Image, StringHash, std::equal_to<>> sprites_;
  std::unordered_map<Key, Label, KeyHash, KeyEqual> labels_;
};

}  // namespace lk::sdl
