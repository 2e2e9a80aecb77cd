/*
 * Keeps ready-made copies of pictures, keyed by the source image's address and its packed shape,
 * cut and tint. A draw goes through get, which normalises the shape, looks it up and bakes on a
 * miss: an unturned copy is scaled from the source, a turned one comes from an upright copy cached
 * here too. Copies can also be baked apart from the cache and handed to adopt, which marks them as
 * waiting, so that sweeps and trims pass them over until get first returns them. As keys hold
 * addresses, forget must run before an image's address is reused.
 */
#include "platform/backend/sdl/variant_cache.h"

#include <array>
#include <cmath>
#include <numbers>

#include "platform/backend/sdl/image_cache.h"
#include "platform/backend/sdl/png_rows.h"
#include "platform/backend/sdl/rotate.h"
#include "platform/backend/sdl/scale.h"
#include "platform/backend/sdl/unfilled_surface.h"

namespace lk::sdl {
namespace {

// The first bit above the two mirrors in pack_geometry, named so that release_big_unwanted can
// tell an upright copy from its key alone.
constexpr std::uint64_t kPlainBit = std::uint64_t(1) << 43;

// Sizes get 16 bits each and must stay below 65536, or two shapes would share a key; nine bits
// hold any angle from 0 to 359. `passing` is left out, so a copy baked during a passing turn also
// serves later draws at that angle.
std::uint64_t pack_geometry(const Shape& s) {
  return static_cast<std::uint64_t>(s.w & 0xFFFF) | static_cast<std::uint64_t>(s.h & 0xFFFF) << 16 |
         static_cast<std::uint64_t>(s.angle & 0x1FF) << 32 |
         static_cast<std::uint64_t>(s.flip_x) << 41 | static_cast<std::uint64_t>(s.flip_y) << 42 |
         (s.plain ? kPlainBit : 0);
}

std::uint64_t pack_part(const SDL_Rect& r) {
  return static_cast<std::uint64_t>(r.x & 0xFFFF) | static_cast<std::uint64_t>(r.y & 0xFFFF) << 16 |
         static_cast<std::uint64_t>(r.w & 0xFFFF) << 32 |
         static_cast<std::uint64_t>(r.h & 0xFFFF) << 48;
}

std::uint32_t pack_tint(SDL_Color c) {
  return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
         static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

// The turned bounding box, widened so that it and the original differ by an even number of
// pixels: both then share a centre exactly.
int bounding(int along, int across, double cos_a, double sin_a) {
  // At 90 degrees the cosine comes out a hair above zero, and without the 1e-3 a 100 by 50 picture
  // would round up to 51 across. At 45 degrees its width is 106.07, so 107, then 108 to differ
  // from 100 by an even number.
  int extent = static_cast<int>(std::ceil(along * cos_a + across * sin_a - 1e-3));
  extent = std::max(extent, 1);
  // The difference can be negative, where % gives -1, so the test is against 0 and not 1.
  if ((extent - along) % 2 != 0) ++extent;
  return extent;
}

// Worked out from the size alone, so that what is added to bytes_ on insertion is exactly what is
// taken off on release, whether or not the surface was encoded meanwhile.
std::size_t image_bytes(const Image& image) {
  return static_cast<std::size_t>(image.w) * static_cast<std::size_t>(image.h) * 4;
}

// ARGB8888 pixels, in place.
void premultiply(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint32 p = row[x], a = p >> 24;
      if (a == 255) continue;
      auto channel = [&](int shift) { return (((p >> shift) & 255) * a + 127) / 255; };
      row[x] = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
    }
  }
}

// ARGB8888 pixels, in place.
void unpremultiply(SDL_Surface* surface) {
  // 255 / alpha in 16.16, so that no pixel needs a division.
  static const auto kInverse = [] {
    std::array<Uint32, 256> t{};
    // Entry 0 stays zero, as there is nothing to divide by; the loop below skips that alpha.
    for (Uint32 a = 1; a < 256; ++a) t[a] = (255u << 16) / a;
    return t;
  }();
  for (int y = 0; y < surface->h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint32 p = row[x];
      Uint32 a = p >> 24;
      if (a == 0 || a == 255) continue;
      const Uint32 inverse = kInverse[a];
      // With alpha 128 the inverse is 130560, and a channel of 100 becomes 199. The largest
      // product, 255 times the inverse of 1, still fits 32 bits with the rounding added. The cap
      // catches a channel that is larger than its alpha.
      auto channel = [&](int shift) {
        return std::min<Uint32>(255, (((p >> shift) & 255) * inverse + 0x8000) >> 16);
      };
      row[x] = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
    }
  }
}

}  // namespace

VariantCache::~VariantCache() {
  for (auto& [key, v] : variants_) destroy(v.image);
}

// Brings shapes that look the same to one form, so that they share one copy.
Shape VariantCache::normalised(const Shape& requested) {
  Shape shape = requested;
  if (shape.angle == 180) {  // a half turn is both mirrors
    shape.angle = 0;
    shape.flip_x = !shape.flip_x;
    shape.flip_y = !shape.flip_y;
  }
  // A cut that covers the whole copy is no cut, and a turned copy is made whole, so both drop the
  // part.
  if (shape.angle != 0 || (shape.part.x == 0 && shape.part.y == 0 && shape.part.w == shape.w &&
                           shape.part.h == shape.h))
    shape.part = {};
  return shape;
}

VariantCache::Key VariantCache::key_of(const Image& source, const Shape& shape) {
  return {&source, pack_geometry(shape), pack_part(shape.part), pack_tint(shape.tint)};
}

bool VariantCache::has(const Image& source, const Shape& shape) const {
  return variants_.count(key_of(source, normalised(shape))) != 0;
}

// True when this look was drawn in the frame before at a nearby angle but not at this same one.
// One equal angle is enough for false.
bool VariantCache::turning(const Image& source, const Shape& shape, std::uint64_t frame) {
  // The first call of a new frame moves the angles along; after a skipped frame the old ones say
  // nothing about movement and are dropped.
  if (frame != angles_frame_) {
    angles_before_.swap(angles_now_);
    if (frame != angles_frame_ + 1) angles_before_.clear();
    angles_now_.clear();
    angles_frame_ = frame;
  }
  Shape look = shape;
  look.angle = 0;
  look.passing = false;
  Key key = key_of(source, look);
  angles_now_[key].push_back(shape.angle);
  auto it = angles_before_.find(key);
  if (it == angles_before_.end()) return false;
  bool near = false;
  for (int a : it->second) {
    if (a == shape.angle) return false;
    // The shorter way round counts: 359 and 2 are 357 apart one way and 3 the other.
    int apart = std::abs(a - shape.angle) % 360;
    near = near || std::min(apart, 360 - apart) <= kTurningDegrees;
  }
  return near;
}

const Image& VariantCache::get(const Image& source, const Shape& requested, std::uint64_t frame) {
  Shape shape = normalised(requested);
  Key key = key_of(source, shape);
  auto it = variants_.find(key);
  if (it == variants_.end()) {
    // Checked before baking, so the total may exceed the budget by what is baked next. Going down
    // to three quarters leaves room, so that not every miss trims again.
    if (bytes_ > kBudgetBytes) trim_to(kBudgetBytes / 4 * 3, frame);
    // May call get again for the upright copy and so insert into the map; `it` is set afresh
    // afterwards. A failed bake is stored too, as an empty image of no bytes, and is not retried
    // until it is released.
    Image baked = bake(source, shape, frame);
    bytes_ += image_bytes(baked);
    it = variants_.emplace(key, Variant{baked, 0}).first;
  }
  it->second.last_used = frame;
  it->second.waiting = false;
  drawn_in_[&source] = frame;
  return it->second.image;
}

Image VariantCache::bake(const Image& source, const Shape& shape, std::uint64_t frame) {
  // A source without pixels can still be turned if its upright copy is cached, so only the
  // unturned case gives up here.
  if (!source.surface && shape.angle == 0) return {};
  if (shape.angle == 0) return bake_unturned(source, shape);
  // Turned from an upright copy of the final size, which later turns reuse.
  Shape upright = shape;
  upright.angle = 0;
  // Gives the upright copy a key of its own and makes finish_unturned premultiply it, as
  // blend_turned expects.
  upright.plain = true;
  const Image& flat = get(source, upright, frame);
  if (!flat) return {};
  double radians = shape.angle * std::numbers::pi / 180.0;
  double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
  int w = bounding(shape.w, shape.h, c, s), h = bounding(shape.h, shape.w, c, s);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return {};
  // New surfaces are zeroed: transparent black, which the turned copy is written over.
  blend_turned(flat.surface, out, w / 2.0f, h / 2.0f, shape.angle, true);
  // The blend leaves premultiplied pixels, while SDL's blend mode multiplies by alpha itself;
  // skipping this would darken soft edges.
  unpremultiply(out);
  SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
  // Runs of transparent and opaque pixels then cost next to nothing to blit; a passing turn is
  // not blitted often enough to repay the encoding.
  if (!shape.passing) encode_if_small(out);
  return Image{nullptr, out, w, h};
}

SDL_Surface* VariantCache::unturned_surface(bool opaque_source, const Shape& shape) {
  // An opaque copy drawn without blending is a plain row copy onto the canvas.
  bool opaque = opaque_source && shape.tint.a == 255 && !shape.plain;
  bool cut = shape.part.w > 0 && shape.part.h > 0;
  int w = cut ? shape.part.w : shape.w, h = cut ? shape.part.h : shape.h;
  // The scalers write every row whole.
  return unfilled_surface(w, h, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
}

Image VariantCache::finish_unturned(SDL_Surface* out, const Shape& shape) {
  bool opaque = out->format->format == SDL_PIXELFORMAT_RGB888;
  // A plain copy is left unencoded, so its pixels can be read directly when turning.
  if (shape.plain) {
    premultiply(out);
  } else if (opaque) {
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
  } else {
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    encode_if_small(out);
  }
  Image image{nullptr, out, out->w, out->h};
  image.opaque = opaque;
  return image;
}

void VariantCache::encode_if_small(SDL_Surface* out) {
  if (static_cast<std::size_t>(out->w) * static_cast<std::size_t>(out->h) * 4 < kUnencodedBytes)
    SDL_SetSurfaceRLE(out, 1);
}

Image VariantCache::bake_unturned(const Image& source, const Shape& shape) {
  if (!source.surface) return {};
  SDL_Surface* out = unturned_surface(source.opaque, shape);
  if (!out) return {};
  bool cut = shape.part.w > 0 && shape.part.h > 0;
  ScaleJob job{shape.flip_x, shape.flip_y, shape.tint, source.opaque};
  // Big pictures, and any not in 32-bit pixels, go through the scaler that can cut.
  bool whole = !cut && source.surface->format->BytesPerPixel == 4 && !ImageCache::large(source);
  if (whole ? !scale_linear(source.surface, out, job)
            : !scale_part(source.surface, shape.w, shape.h, cut ? shape.part.x : 0,
                          cut ? shape.part.y : 0, out, job)) {
    SDL_FreeSurface(out);
    return {};
  }
  return finish_unturned(out, shape);
}

Image VariantCache::bake_from_file(const std::string& path, int w, int h, const Shape& requested,
                                   std::string& error) {
  Shape shape = normalised(requested);
  if (shape.angle != 0 || shape.w <= 0 || shape.h <= 0) {
    error = "a turned copy";
    return {};
  }
  PngRows rows(path);
  // Also catches a file that could not be read, whose own error is then passed on.
  if (rows.width() != w || rows.height() != h) {
    error = rows.error().empty() ? "the picture changed size" : rows.error();
    return {};
  }
  // The rows carry no alpha, so the picture counts as opaque.
  SDL_Surface* out = unturned_surface(true, shape);
  if (!out) {
    error = error_text();
    return {};
  }
  bool cut = shape.part.w > 0 && shape.part.h > 0;
  ScaleJob job{shape.flip_x, shape.flip_y, shape.tint, true};
  if (!scale_part_rows(
          w, h, [&](Uint8* row) { return rows.next(row); }, shape.w, shape.h,
          cut ? shape.part.x : 0, cut ? shape.part.y : 0, out, job)) {
    error = rows.error();
    SDL_FreeSurface(out);
    return {};
  }
  return finish_unturned(out, shape);
}

Image VariantCache::bake_from_pixels(const Image& source, const Shape& requested) {
  Shape shape = normalised(requested);
  // Turning needs the cached upright copy, which this path does not use.
  if (shape.angle != 0) return {};
  return bake_unturned(source, shape);
}

// Takes ownership of `baked`: an empty one, or one whose key is already present, is destroyed.
void VariantCache::adopt(const Image& source, const Shape& shape, Image baked) {
  Key key = key_of(source, normalised(shape));
  if (variants_.count(key) || !baked) {
    destroy(baked);
    return;
  }
  bytes_ += image_bytes(baked);
  variants_.emplace(key, Variant{baked, 0, true});
}

template <class Pred>
void VariantCache::release_if(Pred pred) {
  for (auto it = variants_.begin(); it != variants_.end();) {
    if (pred(it->first, it->second)) {
      // Must come before destroy, which resets the size to zero.
      bytes_ -= image_bytes(it->second.image);
      destroy(it->second.image);
      it = variants_.erase(it);
    } else {
      ++it;
    }
  }
}

void VariantCache::forget(const Image& source) {
  drawn_in_.erase(&source);
  release_if([&](const Key& key, const Variant&) { return key.source == &source; });
  angles_now_.clear();  // the image's address may be reused
  angles_before_.clear();
}

// Oldest first, and never one drawn in the current frame.
void VariantCache::trim_to(std::size_t target, std::uint64_t frame) {
  std::vector<std::pair<std::uint64_t, std::size_t>> candidates;  // last use, bytes
  candidates.reserve(variants_.size());
  for (const auto& [key, v] : variants_)
    if (v.last_used < frame && !v.waiting)
      candidates.emplace_back(v.last_used, image_bytes(v.image));
  std::sort(candidates.begin(), candidates.end());
  std::size_t remaining = bytes_;
  std::uint64_t cutoff = 0;
  // Whole frames go, not single copies. With 100 bytes held, a target of 85 and copies of 20 and
  // 30 last used in frame 5, the first brings it to 80 and sets the cutoff to 6, so both are
  // released.
  for (const auto& [last_used, bytes] : candidates) {
    if (remaining <= target) break;
    remaining -= bytes;
    cutoff = last_used + 1;
  }
  release_if([&](const Key&, const Variant& v) { return !v.waiting && v.last_used < cutoff; });
}

void VariantCache::sweep(std::uint64_t frame) {
  // The subtraction is unsigned, so `frame` must not be behind a copy's last use.
  release_if([&](const Key&, const Variant& v) {
    return !v.waiting && frame - v.last_used > kEvictAfterFrames;
  });
}

void VariantCache::sweep_big(std::uint64_t frame, bool covered) {
  // A big copy not drawn this frame goes when it has been idle too long, unless `covered`, or at
  // once when its source was drawn this frame in another form.
  release_if([&](const Key& key, const Variant& v) {
    if (v.waiting || v.last_used >= frame || image_bytes(v.image) < kBigBytes) return false;
    if (!covered && frame - v.last_used > kBigIdleFrames) return true;
    auto it = drawn_in_.find(key.source);
    return it != drawn_in_.end() && it->second == frame;
  });
}

void VariantCache::release_big_unwanted(const Image& source, std::uint64_t frame,
                                        std::span<const Shape> wanted) {
  release_if([&](const Key& key, const Variant& v) {
    // An upright copy kept to turn from is left to the usual sweeps.
    if (key.source != &source || v.waiting || v.last_used >= frame || (key.geometry & kPlainBit) ||
        image_bytes(v.image) < kBigBytes)
      return false;
    for (const Shape& look : wanted) {
      Key k = key_of(source, normalised(look));
      // The part is not compared, so another cut of a wanted size and tint stays.
      if (k.geometry == key.geometry && k.tint == key.tint) return false;
    }
    return true;
  });
}

void VariantCache::sweep_unused_since(std::uint64_t frame) {
  release_if([&](const Key&, const Variant& v) { return !v.waiting && v.last_used < frame; });
  // Without the angle history, the next call of turning for a look returns false.
  angles_now_.clear();
  angles_before_.clear();
}

}  // namespace lk::sdl
