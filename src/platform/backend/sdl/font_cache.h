#pragma once
// Fonts by (file, pixel size), falling back to DejaVu Sans when a file is missing, and
// rasterising of labels in white (tinted later, when drawn).
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/draw_list.h"
#include "platform/text_metrics.h"

namespace lk {
class Log;
}

namespace lk::sdl {

inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontCache {
 public:
  explicit FontCache(Log& log);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // A white ARGB8888 surface the caller owns; nullptr (after a warning) on failure.
  SDL_Surface* render(const std::string& font_path, int pixel_size, TextAlign align,
                      const std::string& text);
  // What render() would give, without drawing; false (all zero) when it would give nothing.
  bool measure(const std::string& font_path, int pixel_size, const std::string& text,
               TextExtent& out);

 private:
  TTF_Font* font(const std::string& path, int pixel_size);

  Log& log_;
  bool ready_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> missing_;
};

}  // namespace lk::sdl
