#pragma once
// Ready-to-blit copies of surfaces for the software painter: scaled, turned to a whole degree,
// mirrored and tinted once, then RLE-encoded (or, when opaque, kept for a plain copy). SDL's
// software RenderCopyEx builds temporary surfaces on every call, and its colour-modulated blits
// are several times slower than plain alpha blits; a baked copy is a single fast blit, frame
// after frame.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/sdl_common.h"

namespace lk::sdl {

struct Shape {
  int w = 0, h = 0;  // size before turning
  int angle = 0;     // whole degrees clockwise, 0..359
  bool flip_x = false, flip_y = false;
  SDL_Color tint{255, 255, 255, 255};
};

class VariantCache {
 public:
  // Past this many bytes of copies, the least recently drawn ones go early.
  static constexpr std::size_t kBudgetBytes = 64u << 20;

  VariantCache() = default;
  ~VariantCache();
  VariantCache(const VariantCache&) = delete;
  VariantCache& operator=(const VariantCache&) = delete;

  // `source` (a surface image) in `shape`: its size is the turned bounding box, centred on the
  // original's centre. An empty image when baking failed.
  const Image& get(const Image& source, const Shape& shape, std::uint64_t frame);
  // Drops every copy of a surface that is about to be freed.
  void forget(const SDL_Surface* source);
  void sweep(std::uint64_t frame);
  std::size_t size() const { return variants_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Key {
    const SDL_Surface* source;
    std::uint64_t geometry;
    std::uint32_t tint;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = std::hash<const void*>{}(k.source);
      h = h * 1000003 ^ std::hash<std::uint64_t>{}(k.geometry);
      return h * 1000003 ^ k.tint;
    }
  };
  struct Variant {
    Image image;
    std::uint64_t last_used = 0;
  };

  static Image bake(const Image& source, const Shape& shape);
  static Image bake_unturned(const Image& source, const Shape& shape);
  template <class Pred>
  void release_if(Pred pred);
  void trim_to(std::size_t target, std::uint64_t frame);

  std::unordered_map<Key, Variant, KeyHash> variants_;
  std::size_t bytes_ = 0;
};

}  // namespace lk::sdl
