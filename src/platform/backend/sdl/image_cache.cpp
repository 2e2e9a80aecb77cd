/*
 * Turns sprite paths and label texts into images to draw: textures when a renderer is given,
 * surfaces otherwise. A sprite is decoded without touching the cache, which lets helper threads do
 * it, and then finished on the calling thread, which logs failures and makes textures. Once a
 * surface has been copied elsewhere its pixels can be dropped while the entry keeps its size, and
 * restoring decodes or renders them again. Callers get pointers into the entries and hand them
 * back to name one, so a pointer is good only until its entry is evicted. Frame numbers stamped on
 * the entries decide what is dropped or evicted.
 */
#include "platform/backend/sdl/image_cache.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "platform/backend/sdl/png_file.h"
#include "platform/backend/sdl/png_rows.h"
#include "platform/log.h"

namespace lk::sdl {

ImageCache::ImageCache(SDL_Renderer* texture_renderer, Log& log)
    : texture_renderer_(texture_renderer), log_(log), fonts_(log) {}

// The renderer must still exist here: destroying it frees its textures, which would then be freed
// twice.
ImageCache::~ImageCache() {
  for (auto& [path, sprite] : sprites_) destroy(sprite.image);
  for (auto& [key, label] : labels_) destroy(label.image);
}

std::size_t ImageCache::KeyHash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  h = h * 1000003 ^ std::hash<std::string_view>{}(k.font);
  // Each size has four slots for the alignment: size 12 covers 48 to 51 and size 13 starts at 52.
  // The multiplications make order count, so swapping text and font changes the hash.
  return h * 1000003 ^ static_cast<std::size_t>(k.size * 4 + static_cast<int>(k.align));
}

// One look at every pixel: whether any is see-through and whether they all match.
void ImageCache::classify(const SDL_Surface* s, bool alpha, Image& image) {
  if (s->w <= 0 || s->h <= 0) return;
  // Pixels must be 32 bits wide, with any alpha in the top byte. Without alpha that byte means
  // nothing, so it is masked out of the comparison.
  const Uint32 mask = alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
  const Uint32 first = *static_cast<const Uint32*>(s->pixels) & mask;
  bool opaque = true, solid = true;
  // Stops once no answer can change: with alpha when a see-through pixel and a differing one have
  // both been met, without alpha at the first differing row.
  for (int y = 0; y < s->h && ((alpha && opaque) || solid); ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      opaque = opaque && (!alpha || row[x] >> 24 == 255);
      solid = solid && (row[x] & mask) == first;
    }
  }
  image.opaque = opaque;
  image.solid = solid;
  if (solid) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(first, s->format, &r, &g, &b, &a);
    image.color = {r, g, b, alpha ? a : Uint8(255)};
  }
}

// Takes over the surface: it either lives on in the image or is freed once the texture is made,
// even if making it failed.
Image ImageCache::adopt(SDL_Surface* surface) {
  Image image;
  if (!surface) return image;
  image.w = surface->w;
  image.h = surface->h;
  if (!texture_renderer_) {
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    image.surface = surface;
    return image;
  }
  image.texture = SDL_CreateTextureFromSurface(texture_renderer_, surface);
  SDL_FreeSurface(surface);
  if (!image.texture) return {};
  SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
  return image;
}

// A file that fails to load leaves an empty entry, so later frames get nullptr without decoding
// and warning again while the entry lasts.
const Image* ImageCache::sprite(std::string_view path, std::uint64_t frame) {
  auto it = sprites_.find(path);
  if (it == sprites_.end()) {
    std::string name(path);
    // Only the size is known for these; the entry is made without pixels rather than by decoding
    // the whole file.
    if (auto big = unheld_.find(path); big != unheld_.end()) {
      adopt_unheld(name, big->second.w, big->second.h);
      it = sprites_.find(path);
    } else {
      it = sprites_.emplace(name, Sprite{finish(name, decode(name, !texture_renderer_))}).first;
    }
  }
  it->second.last_used = frame;
  it->second.waiting = false;
  return it->second.image ? &it->second.image : nullptr;
}

namespace {

// The entry of `entries` (sprites or labels) holding `image`, or end().
template <class Entries>
typename Entries::iterator entry_holding(Entries& entries, const Image* image) {
  // Found by address, not by content: a copy of the Image would not match, and the search walks
  // the entries one by one.
  auto it = entries.begin();
  while (it != entries.end() && &it->second.image != image) ++it;
  return it;
}

}  // namespace

ImageCache::Sprites::iterator ImageCache::entry_of(const Image* sprite) {
  return entry_holding(sprites_, sprite);
}

ImageCache::Labels::iterator ImageCache::label_of(const Image* label) {
  return entry_holding(labels_, label);
}

void ImageCache::free_pixels(Image& image) {
  SDL_FreeSurface(image.surface);
  image.surface = nullptr;
  image.dropped = true;
}

void ImageCache::drop_source(const Image* sprite, std::uint64_t frame) {
  auto it = entry_of(sprite);
  if (it == sprites_.end()) return;
  Sprite* entry = &it->second;
  // Stamped even when nothing is freed, because drop_idle_sources() counts the idle time from the
  // last copy.
  entry->copied_in = frame;
  // An entry that had to be restored is kept, or it would be decoded again for the next copy.
  if (entry->keep || !entry->image.surface) return;
  // Three bytes per pixel means decode() left the file's own layout. If the row reader also finds
  // the same width, the size is remembered and sprite() can later do without a full decode.
  if (!texture_renderer_ && entry->image.surface->format->BytesPerPixel == 3 && large(*sprite) &&
      PngRows(it->first).width() == sprite->w)
    unheld_[it->first] = {sprite->w, sprite->h};
  free_pixels(entry->image);
}

void ImageCache::drop_label_source(const Image* label, std::uint64_t frame) {
  auto it = label_of(label);
  if (it == labels_.end()) return;
  it->second.copied_in = frame;
  if (!it->second.keep && it->second.image.surface) free_pixels(it->second.image);
}

// Renders the label again from its key and puts the surface into the same entry, so the caller's
// pointer stays good.
bool ImageCache::restore_label(const Image* label) {
  auto it = label_of(label);
  if (it == labels_.end()) return false;
  Label& entry = it->second;
  if (entry.image.surface) return true;
  const Key& key = it->first;
  SDL_Surface* again = fonts_.render(key.font, key.size, key.align, key.text);
  // The same text in the same font comes out the same; anything else is not this label.
  if (!again || again->w != entry.image.w || again->h != entry.image.h) {
    if (again) SDL_FreeSurface(again);
    return false;
  }
  SDL_SetSurfaceBlendMode(again, SDL_BLENDMODE_BLEND);
  entry.image.surface = again;
  entry.image.dropped = false;
  entry.keep = true;
  return true;
}

bool ImageCache::restore(const Image* sprite) {
  auto it = entry_of(sprite);
  if (it == sprites_.end()) return false;
  Sprite& entry = it->second;
  if (entry.image.surface) return true;
  Image image = finish(it->first, decode(it->first, !texture_renderer_));
  // There is no surface if decoding failed, the picture is one plain colour, or images are
  // textures; the old entry then stays as it was.
  if (!image.surface) {
    destroy(image);
    return false;
  }
  // Replacing the whole image also clears its dropped mark.
  entry.image = image;
  entry.keep = true;
  return true;
}

void ImageCache::drop_idle_sources(std::uint64_t frame) {
  auto drop_idle = [frame](auto& entries) {
    for (auto& [name, entry] : entries) {
      // Frame numbers must not run backwards: the difference is unsigned and would wrap to a huge
      // idle time.
      if (!entry.keep || !entry.image.surface || frame - entry.copied_in <= kIdleSourceFrames)
        continue;
      free_pixels(entry.image);
      // From now on the entry may be dropped right after a copy again, until another restore sets
      // keep.
      entry.keep = false;
    }
  };
  drop_idle(sprites_);
  drop_idle(labels_);
}

const Image* ImageCache::adopt_unheld(const std::string& path, int w, int h) {
  unheld_[path] = {w, h};
  auto it = sprites_.find(path);
  if (it == sprites_.end()) {
    Sprite sprite;
    sprite.image.w = w;
    sprite.image.h = h;
    sprite.image.opaque = true;
    sprite.image.dropped = true;
    // Not drawn yet, so trim() can be told to spare it; the first sprite() call clears this.
    sprite.waiting = true;
    it = sprites_.emplace(path, sprite).first;
  } else if (it->second.image.surface && !it->second.keep) {
    // Decoded whole ahead, before its copy was known: the copy comes from the file instead.
    free_pixels(it->second.image);
  }
  return &it->second.image;
}

// A yes is recorded as a stream at this frame, so ask only when about to stream. Asking again too
// soon gives false.
bool ImageCache::streams(const Image* sprite, std::uint64_t frame) {
  auto it = entry_of(sprite);
  if (it == sprites_.end()) return false;
  Sprite& entry = it->second;
  if (entry.image.surface || !unheld_.contains(it->first) ||
      (entry.streamed && frame - entry.streamed_in < kStreamAgainAfterFrames))
    return false;
  entry.streamed = true;
  entry.streamed_in = frame;
  return true;
}

void ImageCache::trim(std::uint64_t frame, const std::function<void(const Image&)>& released,
                      bool keep_waiting) {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    // Only sprites asked for in this very frame survive, so call this after the frame's sprite()
    // calls.
    if (it->second.last_used == frame || (keep_waiting && it->second.waiting)) {
      ++it;
      continue;
    }
    released(it->second.image);
    destroy(it->second.image);
    it = sprites_.erase(it);
  }
  // Shifting the frame makes sweep() as strict for labels: one used this frame has an age of
  // exactly kEvictAfterFrames and stays, one used a frame earlier is one over and goes.
  sweep(frame + kEvictAfterFrames, released);
}

// Takes over the decoded surface. An entry already there wins, since callers may hold its pointer,
// and the newcomer is freed.
void ImageCache::adopt_decoded(const std::string& path, Decoded decoded) {
  if (sprites_.contains(path)) {
    if (decoded.surface) SDL_FreeSurface(decoded.surface);
    return;
  }
  Sprite sprite{finish(path, std::move(decoded))};
  sprite.waiting = true;
  sprites_.emplace(path, sprite);
}

void ImageCache::preload(const std::vector<std::string_view>& paths) {
  std::vector<std::string> missing;
  for (std::string_view p : paths)
    if (!sprites_.contains(p) && !unheld_.contains(p) &&
        std::find(missing.begin(), missing.end(), p) == missing.end())
      missing.emplace_back(p);
  if (missing.empty()) return;
  // Sized before the threads start: each index is handed out once, so no two threads write the
  // same slot and no lock is needed.
  std::vector<Decoded> decoded(missing.size());
  const bool software = !texture_renderer_;
  // A few threads take the files in turn; the textures are made here, on the renderer's thread.
  // SDL's own threads, because SDL frees what it keeps per thread (its error text) only for them.
  std::atomic<std::size_t> next{0};
  std::function<void()> work = [&] {
    for (std::size_t i = next++; i < missing.size(); i = next++)
      decoded[i] = decode(missing[i], software);
  };
  auto run = [](void* fn) {
    (*static_cast<std::function<void()>*>(fn))();
    return 0;
  };
  unsigned helpers =
      std::min<unsigned>(static_cast<unsigned>(std::max(SDL_GetCPUCount(), 1)), kPreloadThreads);
  // The calling thread works too, hence one less: 8 processors and 3 files give 2 helpers if
  // kPreloadThreads allows 3. That limit must be at least 1, or the subtraction wraps.
  helpers = std::min<unsigned>(helpers, static_cast<unsigned>(missing.size())) - 1;
  std::vector<SDL_Thread*> threads;
  for (unsigned t = 0; t < helpers; ++t)
    if (SDL_Thread* thread = SDL_CreateThread(run, "lk-decode", &work)) threads.push_back(thread);
  // Takes whatever the helpers do not, so the files get decoded even if no thread could be
  // created.
  work();
  // The threads use this function's locals by reference, so they must end before the results are
  // read and before it returns.
  for (SDL_Thread* thread : threads) SDL_WaitThread(thread, nullptr);
  for (std::size_t i = 0; i < missing.size(); ++i)
    sprites_.emplace(missing[i], Sprite{finish(missing[i], std::move(decoded[i]))});
}

// Reports through the result instead of the log. A solid picture comes back as size and colour
// with no surface; neither solid nor a surface means failure, with the reason in error.
ImageCache::Decoded ImageCache::decode(const std::string& path, bool software) {
  Decoded d;
  SDL_Surface* loaded = load_png(path, d.error);
  if (!loaded) return d;
  // One pixel layout for every image keeps the blitters on their fast paths; a picture without
  // an alpha channel takes the canvas's own, so that drawing it is a plain copy.
  bool alpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || loaded->format->palette ||
               SDL_HasColorKey(loaded);
  if (!alpha && software && loaded->format->BytesPerPixel == 3) {
    // Filled in early only so that large() can judge the size; cleared again below if the picture
    // is converted after all.
    d.image = Image{nullptr, nullptr, loaded->w, loaded->h};
    d.image.opaque = true;
    // Only ever scaled, straight from its own layout: a converted copy would be a third bigger.
    if (large(d.image)) {
      d.surface = loaded;
      return d;
    }
    d.image = {};
  }
  // Palettes and colour keys may hide see-through pixels, so such pictures go through ARGB and
  // classify() finds out.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(
      loaded, alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    d.error = error_text();
    return d;
  }
  d.image.w = converted->w;
  d.image.h = converted->h;
  classify(converted, alpha, d.image);
  if (d.image.solid) {
    SDL_FreeSurface(converted);
    return d;
  }
  // The file had an alpha channel but no pixel uses it, so the software canvas can copy this
  // picture too instead of blending.
  if (d.image.opaque && alpha && software) {
    SDL_Surface* plain = SDL_ConvertSurfaceFormat(converted, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(converted);
    if (!plain) {
      d.error = error_text();
      d.image = {};
      return d;
    }
    converted = plain;
  }
  d.surface = converted;
  return d;
}

Image ImageCache::finish(const std::string& path, Decoded d) {
  // Tested first: a solid picture has no surface and would otherwise be reported as a failure.
  if (d.image.solid) return d.image;
  if (!d.surface) {
    log_.warning("sprite '" + path + "' could not be loaded: " + d.error);
    return {};
  }
  Image made = adopt(d.surface);
  if (!made) log_.warning("sprite '" + path + "' could not be loaded: " + error_text());
  // adopt() starts from a fresh image and sets blending, so what decode() found is carried over
  // and an opaque surface is switched to plain copying.
  made.opaque = d.image.opaque;
  if (made.surface && made.opaque) SDL_SetSurfaceBlendMode(made.surface, SDL_BLENDMODE_NONE);
  return made;
}

const Image* ImageCache::label(std::string_view font, int pixel_size, TextAlign align,
                               std::string_view text, std::uint64_t frame) {
  if (text.empty() || pixel_size <= 0) return nullptr;
  // Looked up through views, so a label already held costs no string copies; only a miss builds a
  // Key.
  auto it = labels_.find(KeyView{font, pixel_size, align, text});
  if (it == labels_.end()) {
    Key key{std::string(font), pixel_size, align, std::string(text)};
    Image image = adopt(fonts_.render(key.font, pixel_size, align, key.text));
    // The key is moved only after rendering has read it. A failed render is stored as well, and
    // gives nullptr until it is swept.
    it = labels_.emplace(std::move(key), Label{image, 0}).first;
  }
  it->second.last_used = frame;
  return it->second.image ? &it->second.image : nullptr;
}

void ImageCache::sweep(std::uint64_t frame, const std::function<void(const Image&)>& released) {
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (frame - it->second.last_used <= kEvictAfterFrames) {
      ++it;
      continue;
    }
    // The callback runs before the image is destroyed, so it can still look at it; labels that
    // failed to render go without a call.
    if (it->second.image) released(it->second.image);
    destroy(it->second.image);
    it = labels_.erase(it);
  }
}

}  // namespace lk::sdl
