#include "platform/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace lk {

bool TextExtent::fits(Vec2 box) const {
  // Half a pixel of slack: what is drawn is in whole pixels, the rect is not.
  constexpr float kSlack = 0.5f;
  const float top = (box.y - size.y) / 2;  // the picture's top inside the rect
  return size.x <= box.x + kSlack && top + ink_top >= -kSlack && top + ink_bottom <= box.y + kSlack;
}

int fit_pixel_size(TextMetrics& metrics, const std::string& font, float wanted, Vec2 box,
                   const std::string& text) {
  const int size = std::max(1, static_cast<int>(std::lround(wanted)));
  const TextExtent drawn = metrics.measure(font, size, text);
  if (drawn.size.x <= 0 || drawn.fits(box)) return size;
  // Step down from the requested size; labels are a few dozen pixels, so this is short, and
  // hinting makes neighbouring sizes differ unevenly, so no guess is trusted.
  int fitted = size - 1;
  for (; fitted > 1; --fitted)
    if (metrics.measure(font, fitted, text).fits(box)) break;
  return std::max(fitted, 1);
}

}  // namespace lk
