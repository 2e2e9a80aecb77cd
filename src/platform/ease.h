#pragma once
// Easing curves for tweens: stateless functions of t in 0..1.
#include <optional>
#include <string_view>

namespace lk {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutElastic) + 1;
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t is clamped to 0..1 (NaN reads as 0); ease(e, 0) == 0 and ease(e, 1) == 1 exactly. Back and
// elastic curves overshoot in between.
float ease(Ease e, float t);

// Names are the enumerators' own: "Linear", "InQuad", "OutQuad", ...
std::optional<Ease> ease_from_name(std::string_view name);
const char* ease_name(Ease e);

}  // namespace lk
