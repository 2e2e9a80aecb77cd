#pragma once
// Sprites loaded once per path and kept until a scene change leaves them undrawn, and labels
// rasterised once per (font, size, alignment, text) and released when left undrawn for a
// while. Images become textures on a GPU renderer and stay plain surfaces for the software
// painter, opaque ones in the canvas's own XRGB layout; a picture of a single colour keeps no
// pixels at all. A big opaque picture keeps its decoded RGB layout. The software painter frees
// a sprite's pixels once it has its copy, and decodes them again if another is needed, keeping
// them while new copies keep being made.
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

  // Pictures of at least this many bytes (as 32-bit pixels) count as big.
  static constexpr std::size_t kLargeBytes = 1u << 20;
  static bool large(const Image& image) {
    return static_cast<std::size_t>(image.w) * static_cast<std::size_t>(image.h) * 4 >= kLargeBytes;
  }

  // nullptr when the file cannot be loaded; that is warned about once per path.
  const Image* sprite(std::string_view path, std::uint64_t frame);
  // Decodes those of the sprites not loaded yet side by side on a few threads, so that a frame
  // needing many new pictures at once (the first) does not wait for them one by one.
  void preload(const std::vector<std::string_view>& paths);

  // All of a load but the texture: safe on any thread. `surface` is null for a one-colour
  // picture (then `image` says it all) and on failure (then `error` says why).
  struct Decoded {
    SDL_Surface* surface = nullptr;
    Image image;
    std::string error;
  };
  static Decoded decode(const std::string& path, bool software);
  // Takes a sprite decoded elsewhere (see decode), not drawn yet.
  void adopt_decoded(const std::string& path, Decoded decoded);
  // A sprite's pixels were read for a new copy in `frame`: they are freed, unless it was
  // restored before. A big plain RGB PNG is remembered as one: later loads of it hold no pixels
  // (see `streams`).
  void drop_source(const Image* sprite, std::uint64_t frame);
  // The same for a label (from `label`): rasterised again when another copy is needed.
  void drop_label_source(const Image* label, std::uint64_t frame);
  // Rasterises a dropped label again, for good; false when that fails.
  bool restore_label(const Image* label);
  // Takes a big picture whose copy was made straight from its file: its entry holds no pixels.
  const Image* adopt_unheld(const std::string& path, int w, int h);
  // Whether the pixel-less big picture `sprite` may have a copy made straight from its file in
  // `frame`: not again within a second (then it is decoded whole, for good, as a picture shown
  // in ever new ways is better).
  bool streams(const Image* sprite, std::uint64_t frame);
  static constexpr std::uint64_t kStreamAgainAfterFrames = 60;
  // Decodes a dropped sprite again, for good; false when that fails.
  bool restore(const Image* sprite);
  // Frees again the pixels of sprites and labels made again (see restore) but not read for a
  // copy since long before `frame`: a battle's every unit would otherwise keep its picture for
  // good.
  void drop_idle_sources(std::uint64_t frame);
  static constexpr std::uint64_t kIdleSourceFrames = 600;
  // Releases sprites whose paths are not in `kept`, telling `released` about each first.
  template <class Set>
  void release_sprites_except(const Set& kept, const std::function<void(const Image&)>& released) {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
      if (kept.count(it->first)) {
        ++it;
        continue;
      }
      released(it->second.image);
      destroy(it->second.image);
      it = sprites_.erase(it);
    }
  }
  // Releases sprites and labels not drawn in `frame`, telling `released` about each first;
  // sprites decoded ahead and not drawn yet stay when `keep_waiting`.
  void trim(std::uint64_t frame, const std::function<void(const Image&)>& released,
            bool keep_waiting = false);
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
    bool keep = false;            // rasterised again after a drop: drawn in more than one colour
    std::uint64_t copied_in = 0;  // the last frame its pixels were read for a copy
  };
  struct Sprite {
    Image image;
    std::uint64_t last_used = 0;
    bool keep = false;            // decoded again after a drop: shown in more ways than one copy
    std::uint64_t copied_in = 0;  // the last frame its pixels were read for a copy
    bool waiting = false;         // decoded ahead for a scene to come, not drawn yet
    bool streamed = false;        // a copy of it was made from its file, in `streamed_in`
    std::uint64_t streamed_in = 0;
  };
  struct Size {
    int w = 0, h = 0;
  };

  static constexpr unsigned kPreloadThreads = 4;
  // On the renderer's thread: the cached image, with the failure warned about.
  Image finish(const std::string& path, Decoded decoded);
  using Sprites = std::unordered_map<std::string, Sprite, StringHash, std::equal_to<>>;
  // The entry (and its path) holding `sprite`, or end().
  Sprites::iterator entry_of(const Image* sprite);
  using Labels = std::unordered_map<Key, Label, KeyHash, KeyEqual>;
  Labels::iterator label_of(const Image* label);
  // Frees a sprite's or label's pixels; they can be made again (see restore, restore_label).
  static void free_pixels(Image& image);
  static void classify(const SDL_Surface* surface, bool alpha, Image& image);
  // Takes ownership of `surface` (ARGB8888, or XRGB8888 when opaque) and makes the image kind
  // this cache hands out.
  Image adopt(SDL_Surface* surface);

  SDL_Renderer* texture_renderer_;
  Log& log_;
  FontCache fonts_;
  // Failures are stored as empty images, so they are neither retried nor warned about again.
  Sprites sprites_;
  Labels labels_;
  // Big plain RGB PNGs seen so far: loaded again, they hold no pixels.
  std::unordered_map<std::string, Size, StringHash, std::equal_to<>> unheld_;
};

}  // namespace lk::sdl
