/*
 * Turns a tween's progress into an eased fraction, and converts between curves and their names.
 * The ends of the range are settled before the curve is chosen, so the formulas only see t
 * strictly between 0 and 1. Names and curves are tied together by position in one table, and no
 * state is kept between calls.
 */
#include "platform/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace lk {
namespace {

// Indexed by enumerator value, so the order must match Ease. A missing entry would become a null
// pointer at the end, which the comparison in ease_from_name cannot take.
constexpr std::array<const char*, kEaseCount> kNames = {
    "Linear",      "InQuad",    "OutQuad",    "InOutQuad",   "InCubic",   "OutCubic",  "InOutCubic",
    "InQuart",     "OutQuart",  "InOutQuart", "InSine",      "OutSine",   "InOutSine", "InExpo",
    "OutExpo",     "InOutExpo", "InBack",     "OutBack",     "InOutBack", "InBounce",  "OutBounce",
    "InOutBounce", "InElastic", "OutElastic", "InOutElastic"};

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness. As n equals d * d, the first reaches 1 at t = 1/d; the
// later ones dip to 0.75, 0.9375 and 0.984375 and meet at 1.
float out_bounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float pow2(float x) {
  return std::exp2(x);
}

}  // namespace

float ease(Ease e, float t) {
  // Written as a negated test so that NaN lands here too.
  if (!(t > 0)) return 0;
  // The exact ends matter: the InExpo formula alone would give 2^-10, about 0.001, at t = 0.
  if (t >= 1) return 1;
  const float u = 1 - t;  // time left
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - u * u;
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - u * u * u * u;
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(t * kPi)) / 2;
    case Ease::InExpo:
      return pow2(10 * t - 10);
    case Ease::OutExpo:
      return 1 - pow2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? pow2(20 * t - 10) / 2 : (2 - pow2(-20 * t + 10)) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      // InBack mirrored, that is 1 - InBack(u).
      return 1 - (kBack + 1) * u * u * u + kBack * u * u;
    case Ease::InOutBack: {
      const float c = kBackInOut;
      if (t < 0.5f) {
        const float x = 2 * t;
        return x * x * ((c + 1) * x - c) / 2;
      }
      const float x = 2 * t - 2;
      return (x * x * ((c + 1) * x + c) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - out_bounce(u);
    case Ease::OutBounce:
      return out_bounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
    case Ease::InElastic:
      return -pow2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return pow2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      // Both halves share this sine. At t = 0.5 it is -1, so each half gives 0.5 there and they
      // join without a jump.
      const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(pow2(20 * t - 10) * s) / 2 : pow2(-20 * t + 10) * s / 2 + 1;
    }
  }
  // Reached only by a value that is no enumerator, which then moves linearly.
  return t;
}

std::optional<Ease> ease_from_name(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (name == kNames[static_cast<std::size_t>(i)]) return static_cast<Ease>(i);
  return std::nullopt;
}

const char* ease_name(Ease e) {
  // A negative value turns into a huge index, so the one bound check covers both sides.
  const auto i = static_cast<std::size_t>(e);
  return i < kNames.size() ? kNames[i] : "Linear";
}

}  // namespace lk
