#pragma once
// Fonts by (file, pixel size), falling back to DejaVu Sans when a file is missing, and
// rasterising of labels in white (tinted later, when drawn). The opened fonts are shared by
// every cache of the process (the window's, the text measurer's) and bounded in number: one
// costs about 200 KB, and a session asks for dozens of sizes.
#include <SDL_ttf.h>

#include <string>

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
};

}  // namespace lk::sdl
