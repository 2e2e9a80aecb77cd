#include "platform/backend/sdl/image_cache.h"

#include <SDL_image.h>

#include "platform/log.h"

namespace lk::sdl {

ImageCache::ImageCache(SDL_Renderer* texture_renderer, Log& log)
    : texture_renderer_(texture_renderer), log_(log), fonts_(log) {}

ImageCache::~ImageCache() {
  for (auto& [path, image] : sprites_) destroy(image);
  for (auto& [key, label] : labels_) destroy(label.image);
}

std::size_t ImageCache::KeyHash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  h = h * 1000003 ^ std::hash<std::string_view>{}(k.font);
  return h * 1000003 ^ static_cast<std::size_t>(k.size * 4 + static_cast<int>(k.align));
}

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

const Image* ImageCache::sprite(std::string_view path) {
  auto it = sprites_.find(path);
  if (it == sprites_.end()) {
    std::string name(path);
    SDL_Surface* loaded = IMG_Load(name.c_str());
    // One pixel layout for every image keeps the blitters on their fast paths.
    SDL_Surface* converted =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    Image image = adopt(converted);
    if (!image) log_.warning("sprite '" + name + "' could not be loaded: " + error_text());
    it = sprites_.emplace(std::move(name), image).first;
  }
  return it->second ? &it->second : nullptr;
}

const Image* ImageCache::label(std::string_view font, int pixel_size, TextAlign align,
                               std::string_view text, std::uint64_t frame) {
  if (text.empty() || pixel_size <= 0) return nullptr;
  auto it = labels_.find(KeyView{font, pixel_size, align, text});
  if (it == labels_.end()) {
    Key key{std::string(font), pixel_size, align, std::string(text)};
    Image image = adopt(fonts_.render(key.font, pixel_size, align, key.text));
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
    if (it->second.image) released(it->second.image);
    destroy(it->second.image);
    it = labels_.erase(it);
  }
}

}  // namespace lk::sdl
