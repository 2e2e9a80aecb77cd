#pragma once
// Whole PNG files through libpng: decoding any kind (grey, palette, with or without alpha, 16-bit,
// interlaced) into a surface, and encoding a surface. No other picture format is read.
#include <SDL.h>

#include <string>

namespace lk::sdl {

// RGB24 for a picture without transparency, else RGBA32 (bytes R, G, B, A); null with `error`
// saying why when the file is missing, no PNG or broken.
SDL_Surface* load_png(const std::string& path, std::string& error);
// The PNG bytes of `surface` (RGB, or RGBA when its format has alpha); false with `error`.
bool encode_png(SDL_Surface* surface, std::string& out, std::string& error);

}  // namespace lk::sdl
