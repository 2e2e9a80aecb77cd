#include "platform/backend/sdl/font_cache.h"

#include "platform/backend/sdl/sdl_common.h"
#include "platform/log.h"

namespace lk::sdl {

FontCache::FontCache(Log& log) : log_(log) {
  ready_ = TTF_Init() == 0;
  if (!ready_) log_.error("text rendering unavailable: " + error_text());
}

FontCache::~FontCache() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ready_) TTF_Quit();
}

TTF_Font* FontCache::font(const std::string& requested, int pixel_size) {
  const std::string& path =
      requested.empty() || missing_.contains(requested) ? std::string(kDefaultFont) : requested;
  auto key = std::make_pair(path, pixel_size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // SDL_ttf sizes are points at 72 dpi, where a point is a pixel.
  TTF_Font* opened = TTF_OpenFont(path.c_str(), pixel_size);
  if (!opened && path != kDefaultFont) {
    log_.warning("font '" + path + "' could not be opened (" + error_text() +
                 "); using the default font");
    missing_.insert(path);
    return font(kDefaultFont, pixel_size);
  }
  if (!opened) log_.warning("default font could not be opened: " + error_text());
  fonts_.emplace(std::move(key), opened);
  return opened;
}

SDL_Surface* FontCache::render(const std::string& font_path, int pixel_size, TextAlign align,
                               const std::string& text) {
  if (!ready_ || text.empty() || pixel_size <= 0) return nullptr;
  TTF_Font* f = font(font_path, pixel_size);
  if (!f) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (text.find('\n') == std::string::npos) {
    surface = TTF_RenderUTF8_Blended(f, text.c_str(), white);
  } else {
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
  }
  if (!surface) log_.warning("text '" + text + "' could not be rendered: " + error_text());
  return surface;
}

}  // namespace lk::sdl
