#pragma once
// The size a label is drawn at, measured as the renderers draw it (the same fonts, the same
// fallback to the default font) and with no display, so labels can be fitted to their rects.
#include <memory>
#include <string>

#include "platform/math.h"

namespace lk {

class Log;

// A label as drawn: its picture's size, and the rows its glyphs' ink covers, from the picture's
// top. A label's picture is centred on its rect, so the ink is what must stay inside.
struct TextExtent {
  Vec2 size;
  float ink_top = 0;
  float ink_bottom = 0;
  // Whether every pixel drawn lies within a rect of `box` pixels centred on the picture.
  bool fits(Vec2 box) const;
};

class TextMetrics {
 public:
  // Backed by the SDL font library; works headless.
  static std::unique_ptr<TextMetrics> create(Log& log);
  virtual ~TextMetrics() = default;
  // `text` drawn at `pixel_size` in the font file `font` (empty: the default font), lines split
  // at '\n'; all zero when nothing would be drawn.
  virtual TextExtent measure(const std::string& font, int pixel_size, const std::string& text) = 0;
};

// The pixel size a label is drawn at: `wanted` rounded, or the largest whole size below it at
// which the text fits inside `box` (never below one pixel). A text that fits is never enlarged.
int fit_pixel_size(TextMetrics& metrics, const std::string& font, float wanted, Vec2 box,
                   const std::string& text);

}  // namespace lk
