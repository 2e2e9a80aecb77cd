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
  // Ink and width grow about in proportion to the size: start from the proportional guess and
  // step to the largest size that really fits (hinting makes sizes a pixel off either way). Each
  // size tried opens a font, so few are tried.
  const float ink = drawn.ink_bottom - drawn.ink_top;
  float share = drawn.size.x > box.x ? box.x / drawn.size.x : 1.0f;
  if (ink > box.y) share = std::min(share, box.y / ink);
  int fitted =
      std::clamp(static_cast<int>(std::floor(static_cast<float>(size) * share)), 1, size - 1);
  if (metrics.measure(font, fitted, text).fits(box)) {
    while (fitted + 1 < size && metrics.measure(font, fitted + 1, text).fits(box)) ++fitted;
    return fitted;
  }
  while (fitted > 1 && !metrics.measure(font, fitted - 1, text).fits(box)) --fitted;
  return std::max(fitted - 1, 1);
}

}  // namespace lk
