#pragma once
// PNG fixtures written and read back through the game's own libpng code.
#include <SDL.h>

#include <fstream>
#include <string>

#include "platform/backend/sdl/png_file.h"

namespace lk::test {

// 0 when written, else -1 with SDL's error set.
inline int save_png(SDL_Surface* surface, const std::string& path) {
  std::string png, error;
  if (!sdl::encode_png(surface, png, error)) return SDL_SetError("%s", error.c_str());
  std::ofstream out(path, std::ios::binary);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return out ? 0 : SDL_SetError("cannot write %s", path.c_str());
}

// Null with SDL's error set when it cannot be read.
inline SDL_Surface* load_png(const std::string& path) {
  std::string error;
  SDL_Surface* s = sdl::load_png(path, error);
  if (!s) SDL_SetError("%s", error.c_str());
  return s;
}

}  // namespace lk::test
