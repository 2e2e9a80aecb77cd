#pragma once
// Ready-to-blit copies of surfaces for the software painter: scaled, mirrored and tinted once,
// turned to a whole degree from that upright copy, then RLE-encoded (or, when opaque or very
// big, kept for a plain copy or blend). SDL's software RenderCopyEx builds temporary surfaces on
// every call, and its colour-modulated blits are several times slower than plain alpha blits; a
// baked copy is a single fast blit, frame after frame.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/sdl_common.h"

namespace lk::sdl {

struct Shape {
  int w = 0, h = 0;  // size before turning
  int angle = 0;     // whole degrees clockwise, 0..359
  bool flip_x = false, flip_y = false;
  SDL_Color tint{255, 255, 255, 255};
  // Unturned only: the cut of the w x h copy to make (all of it when empty). A big picture
  // partly off the view keeps only what can be seen.
  SDL_Rect part{0, 0, 0, 0};
  bool plain = false;    // unturned, premultiplied ARGB kept as pixels to read, not for blitting
  bool passing = false;  // a coarse turn of a sprite still turning (not part of the key)
};

class VariantCache {
 public:
  // Past this many bytes of copies, the least recently drawn ones go early: a few full
  // screens, far more than a frame of the game draws.
  static constexpr std::size_t kBudgetBytes = 12u << 20;
  // A turn this close to one of the frame before is taken for the same sprite turning on.
  static constexpr int kTurningDegrees = 6;

  VariantCache() = default;
  ~VariantCache();
  VariantCache(const VariantCache&) = delete;
  VariantCache& operator=(const VariantCache&) = delete;

  // `source` (a surface image, which its cache keeps at one address) in `shape`: its size is the
  // turned bounding box, centred on the original's centre. An empty image when baking failed.
  const Image& get(const Image& source, const Shape& shape, std::uint64_t frame);
  // Whether `get` would find the copy made already (so the source's pixels are not needed).
  bool has(const Image& source, const Shape& shape) const;
  // Whether a turned `shape` looks like a sprite still turning: the same picture, size, mirror
  // and tint was drawn in the frame before a few degrees off, and not at this very angle. Such
  // a sprite is better drawn from coarser, shared turns than baked anew every frame.
  bool turning(const Image& source, const Shape& shape, std::uint64_t frame);
  // An unturned copy of a big picture made straight from its file, row by row, so that its
  // pixels are never all held: `w` x `h` is the picture's size. Empty (and `error` says why)
  // when the file is not a plain RGB PNG of that size (see PngRows) or is broken.
  static Image bake_from_file(const std::string& path, int w, int h, const Shape& shape,
                              std::string& error);
  // The same from a picture decoded whole (`source` holds its pixels); any thread.
  static Image bake_from_pixels(const Image& source, const Shape& shape);
  // Takes `baked` (see bake_from_file) as the copy of `source` in `shape`, kept by the sweeps
  // until first drawn.
  void adopt(const Image& source, const Shape& shape, Image baked);
  // Drops every copy of an image that is about to be freed.
  void forget(const Image& source);
  void sweep(std::uint64_t frame);
  // Releases every copy not drawn in `frame`.
  void sweep_unused_since(std::uint64_t frame);
  // Releases the big copies (kBigBytes and up) not drawn in `frame` of pictures drawn another
  // way in it (a panel growing or shrinking would otherwise leave a big copy behind at every
  // step), and, unless `covered` (what a full-view cover hides comes back with it), those not
  // drawn for kBigIdleFrames (a closed panel).
  void sweep_big(std::uint64_t frame, bool covered);
  // Before a new big copy of `source` is made: releases its big copies not drawn in `frame` in
  // none of the looks (size, turn, mirror and tint, whatever the cut) of `wanted`, the ones still
  // to be drawn in it. A panel growing or fading in then never holds two full copies at once.
  void release_big_unwanted(const Image& source, std::uint64_t frame,
                            std::span<const Shape> wanted);
  static constexpr std::size_t kBigBytes = 256u << 10;
  // A see-through copy this big is blended as it is: encoding it would hold it twice for a
  // moment, and a translucent panel, the usual such copy, blits no faster encoded.
  static constexpr std::size_t kUnencodedBytes = 1u << 20;
  static constexpr std::uint64_t kBigIdleFrames = 6;
  std::size_t size() const { return variants_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Key {
    const Image* source;
    std::uint64_t geometry;
    std::uint64_t part;
    std::uint32_t tint;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = std::hash<const void*>{}(k.source);
      h = h * 1000003 ^ std::hash<std::uint64_t>{}(k.geometry);
      h = h * 1000003 ^ std::hash<std::uint64_t>{}(k.part);
      return h * 1000003 ^ k.tint;
    }
  };
  static Shape normalised(const Shape& shape);
  static Key key_of(const Image& source, const Shape& shape);
  struct Variant {
    Image image;
    std::uint64_t last_used = 0;
    bool waiting = false;  // made ahead for a scene to come: kept until first drawn
  };

  Image bake(const Image& source, const Shape& shape, std::uint64_t frame);
  static Image bake_unturned(const Image& source, const Shape& shape);
  // The surface an unturned copy is made in, and the copy once its pixels are in.
  static SDL_Surface* unturned_surface(bool opaque_source, const Shape& shape);
  static Image finish_unturned(SDL_Surface* out, const Shape& shape);
  // Marks a blended copy for run-length encoding at its first blit, unless it is very big.
  static void encode_if_small(SDL_Surface* out);
  template <class Pred>
  void release_if(Pred pred);
  void trim_to(std::size_t target, std::uint64_t frame);

  std::unordered_map<Key, Variant, KeyHash> variants_;
  // Angles each look (a key without its angle) was turned to, this frame and the one before.
  std::unordered_map<Key, std::vector<int>, KeyHash> angles_now_, angles_before_;
  std::uint64_t angles_frame_ = 0;
  // The frame each source was last drawn in.
  std::unordered_map<const Image*, std::uint64_t> drawn_in_;
  std::size_t bytes_ = 0;
};

}  // namespace lk::sdl
