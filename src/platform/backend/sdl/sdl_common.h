#pragma once
// Small helpers shared by the SDL backend files.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace lk::sdl {

// Cached images that nobody drew for this many frames are released.
inline constexpr std::uint64_t kEvictAfterFrames = 300;
inline constexpr std::uint64_t kSweepEveryFrames = 60;

// What the painter draws from: a texture on a GPU renderer, or a surface it blits itself. A
// picture of one colour keeps neither and is drawn as a filled rectangle.
struct Image {
  SDL_Texture* texture = nullptr;
  SDL_Surface* surface = nullptr;
  int w = 0;
  int h = 0;
  bool opaque = false;   // every pixel has alpha 255; such a surface is XRGB8888
  bool solid = false;    // every pixel is `color`
  bool dropped = false;  // a big picture whose pixels were freed once baked; decoded on demand
  SDL_Color color{255, 255, 255, 255};
  explicit operator bool() const { return texture || surface || solid || dropped; }
};

inline void destroy(Image& image) {
  if (image.texture) SDL_DestroyTexture(image.texture);
  if (image.surface) SDL_FreeSurface(image.surface);
  image = {};
}

inline Uint8 to_byte(float channel) {
  return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

inline SDL_Color to_sdl(Color c) {
  return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
}

inline std::string error_text() {
  return SDL_GetError();
}

// Lets string-keyed maps be searched with a string_view without building a string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace lk::sdl
